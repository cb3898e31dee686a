#pragma once

// The collaboration event page and its mission list.
//
// `VelmorPageScript` is a page of the main scene, opened by "Pages/VelmorPage". It fixes its mode when `Init` runs
// (the page calls it itself on its first frame when its opener did not): held (the minigame and mission tabs) or
// ended (the shop period only: tabs disabled, the end text shown). A page opened without a schedule shows the
// finished message and goes back. Every action that needs the event checks the time again itself.
//
// The reward track stays usable in both modes; the fortune draw and the missions only while the event is held. The
// first visit tells the event's story and shows the points the start gave.
//
// `VelmorMissionListScript` rebuilds its rows from the user's current missions on every `Init`; each
// `VelmorMissionListItemScript` hands its mission to the page's receive callback. A received row's receive button
// takes no tap. Rows and the list follow the mission progress events while they live.

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "core/Signal.h"
#include "data/api/KeptRecords.h"
#include "data/master/VelmorTables.h"
#include "data/user/VelmorMissionDataLogic.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace Vesk {

class Button;
class Image;
class Label;
class ScrollView;
class ItemIconNumTextScript;
class OmikujiWindowScript;
class VelmorRewardListItemScript;
class VelmorRewardProgressScript;

using VelmorMissionReceiveAction = std::function<void(const VelmorMissionData&)>;

class VelmorMissionListItemScript : public Component {
public:
    static constexpr std::string_view TEMPLATE = "Events/VelmorMissionListItem";

    Ref<Label> _categoryText;
    Ref<Label> _titleText;
    Ref<Label> _progressText;
    Ref<Image> _progressBar;
    /// The row's reward places, in order; a place shows its parent only while it holds a reward.
    std::vector<Ref<ItemIconNumTextScript>> _rewardIcons;
    Ref<Button> _challengeButton;
    Ref<Node> _challengeBadge;
    Ref<Button> _receiveButton;
    Ref<Node> _clearImage;

    void Init(std::shared_ptr<const VelmorMissionData> mission, VelmorMissionReceiveAction onReceive);
    int32_t MissionId() const { return _missionData != nullptr ? _missionData->id : 0; }
    void SetCategoryText();
    void SetText();
    void SetProgress();
    /// The receive button while the mission is cleared (live only until it is received), the challenge button
    /// otherwise; a challenge whose place is not open yet cannot be tapped.
    void SetButton();
    void SetReward();
    void SetClearImageActive();
    /// Missions just received: this row's stamp and button follow when its mission is among them.
    void OnReceive(const std::vector<int32_t>& receivedIds);
    /// A counter moved: a row of that type takes its place in the list as it would be built now, and shows the new
    /// progress.
    void OnUpdateProgress(VelmorMissionDataLogic::VelmorMissionType missionType);
    void OnClickReceiveButton();
    void OnClickChallengeButton();
    Routine<> OnHealStamina();

    void Bind(Binder& bind) override;

protected:
    void OnCreate() override;

private:
    static constexpr std::string_view STAMINA_HEAL_POPUP_TEMPLATE = "Stage/StaminaHealPopup";
    std::shared_ptr<const VelmorMissionData> _missionData;
    VelmorMissionReceiveAction _onReceive;
};

class VelmorMissionListScript : public Component {
public:
    Ref<ScrollView> _scrollView;
    Ref<Node> _rowParent;
    Ref<Node> _badge;

    void Init(VelmorMissionReceiveAction onReceive);
    /// The shown missions that wait to be received.
    std::vector<std::shared_ptr<const VelmorMissionData>> GetCleardMissionDatas() const;
    /// Any counter moved: the badge follows.
    void OnUpdateProgress(VelmorMissionDataLogic::VelmorMissionType missionType);
    std::vector<VelmorMissionListItemScript*> Rows() const;

    void Bind(Binder& bind) override;

protected:
    void OnCreate() override;

private:
    void RefreshBadge();

    std::vector<std::shared_ptr<const VelmorMissionData>> _missionDatas;
};

class VelmorPageScript : public Component {
public:
    static constexpr std::string_view TEMPLATE = "Pages/VelmorPage";
    static constexpr std::string_view SHOP_PAGE_TEMPLATE = "Pages/VelmorShopPage";

    /// Raised with the ids of missions just received; live rows listen.
    static inline Signal<const std::vector<int32_t>&> OnMissionRewardReceive;

    Ref<Label> _periodText;
    Ref<Label> _endText;
    Ref<Label> _eventPointText;
    Ref<Button> _minigameTab;
    Ref<Button> _missionTab;
    Ref<Node> _minigamePanel;
    Ref<VelmorMissionListScript> _missionList;
    Ref<Node> _missionBadge;
    Ref<VelmorRewardProgressScript> _rewardTrack;
    Ref<OmikujiWindowScript> _omikujiWindow;

    /// Fills the page from the user's schedule; runs once.
    void Init();
    bool IsInited() const { return _inited; }
    bool IsEventEnd() const { return _isEventEnd; }
    void SelectTab(int index);
    void SetPoint();
    void SetDate();
    void SetVelmorType();
    void RefreshTotalProgress();
    /// After every draw: the points held and the track follow what it spent.
    void OnPlayMinigame();
    void OnRewadClick(VelmorRewardListItemScript& row);
    Routine<> ShowTotalPointReward(VelmorRewardData row);
    Routine<> TotalPointRewardReceive(Ref<VelmorRewardListItemScript> row);
    void MissionRewardReceive(const VelmorMissionData& mission);
    Routine<> ShowReceiveMissionRewardPopup(std::vector<VelmorMissionData> missions);
    void OnClickShopButton();
    void OnBackButton();
    void OnVelmorHelpButton();

    void Bind(Binder& bind) override;

protected:
    void OnStart() override;
    void OnFrame() override;

private:
    /// Binds the shop, back and help buttons to their handlers as the page is made.
    void ButtonInit(Binder& bind);
    Routine<> FinishedMessageThenBack();
    Routine<> FinishedMessage();
    Routine<> TalkCor();
    Routine<> FirstRewardReceiveCor();
    void RunDescriptionStory();

    bool _inited = false;
    bool _isEventEnd = false;
    std::shared_ptr<Api::VelmorApiData> _velmorScheduleData;
    std::shared_ptr<const VelmorData> _velmorData;
    int64_t _pageOpenTime = 0;
};

}  // namespace Vesk

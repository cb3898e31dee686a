#pragma once

// The theme event's page: its logo and background, period, held points, the normal and challenge stage lists, the
// talk scenes and help stories, the way to its point shop, and the start of a battle through the stage popup.
//
// The opener shows the page and calls `Init` in the same step; a page built again by going back gets no `Init` and
// initialises itself on its first frame with the event whose shop is open then. Everything the page shows is fixed
// at `Init` from the time it ran: the rows are made once, the tab state (hidden, locked or unlocked) is not looked at
// again, and a refresh that replaces the user's event record leaves the page on its own copy. Its routines (the talk
// scenes, the countdown to the second half, the popups it waits for) end with the page.

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "core/Time.h"
#include "data/Constants.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace Vesk {

namespace Api {
struct EventData;
}
struct EventTypeData;
struct StageData;

class CampaignIconsScript;
class ChallengeIconListScript;
class Image;
class Label;
class Node;
class ScrollView;
class Selectable;
class TabScript;
class UiTextTime;

/// Called by a row with its stage and the mode to play it in.
using ShowStagePopupAction = std::function<void(int32_t stageId, Constants::ChallengeMode mode)>;

class ThemeEventStageListItem : public Component {
public:
    static constexpr std::string_view TEMPLATE = "Events/ThemeEventStageListItem";
    /// Rows from this stage number on are the event's hard stages.
    static constexpr int32_t HARD_STAGE_NOMBER = 8;

    Ref<Image> _stageThumbImage;
    Ref<Label> _stageNameText;
    Ref<Label> _needStaminaText;
    Ref<Selectable> _showStagePopupButton;
    std::vector<Ref<Image>> _maxClearRankStarImages;
    /// A star of the best clear rank earned, and one not earned.
    std::string_view _starSprite = "Kit/star_on";
    std::string_view _punchedStarSprite = "Kit/star_off";
    Ref<Node> _starRow;
    Ref<Node> _clearStampImage;
    Ref<Node> _lockImageObj;
    Ref<CampaignIconsScript> _campaignIcons;
    Ref<ChallengeIconListScript> _challengeIcons;

    void Init(const EventTypeData& eventType, std::shared_ptr<const StageData> stageData,
              ShowStagePopupAction showStagePopupAction, bool isChallenge);
    void NormalStageInit();
    void ChallengeStageInit();
    Routine<> OnClickShowStagePopupButton();

    const std::shared_ptr<const StageData>& stageData() const { return _stageData; }
    bool isChallenge() const { return _isChallenge; }

    void Bind(Binder& bind) override;

private:
    std::shared_ptr<const StageData> _stageData;
    bool _isChallenge = false;
    ShowStagePopupAction _showStagePopupAction;
};

class ThemeEventStageList : public Component {
public:
    Ref<Node> _listParent;
    Ref<Node> _challengeListParent;
    Ref<ScrollView> _scrollView;
    Ref<ScrollView> _challengeScrollView;
    Ref<Label> _endText;

    void Init(const EventTypeData& eventType, ShowStagePopupAction showStagePopupAction, bool isEventEnd);
    ScrollView* GetScrollView() const { return _scrollView.Get(); }
    ScrollView* ChallengeScrollView() const { return _challengeScrollView.Get(); }
    /// The rows made, normal ones first, each list from the highest stage number down.
    std::vector<ThemeEventStageListItem*> Rows() const;

    void Bind(Binder& bind) override;
};

class ThemeEventPageScript : public Component {
public:
    static constexpr std::string_view BATTLE_POPUP_TEMPLATE = "Stage/StageStartPopup";
    static constexpr std::string_view EVENT_SHOP_PAGE_TEMPLATE = "Pages/EventShopPage";

    Ref<Image> _eventBgImage;
    Ref<Image> _eventLogoImage;
    Ref<Label> _dateText;
    Ref<Label> _pointText;
    Ref<Node> _challengeHelpButton;
    Ref<ThemeEventStageList> _stageList;
    Ref<TabScript> _listSelectTab;
    Ref<Node> _listSelectTabNode;
    Ref<Node> _listSelectTabLockText;
    Ref<UiTextTime> _challengeUnlockPeriod;

    /// Fills the page for `eventData`; null (no event and no open shop) shows the ended message and goes back.
    void Init(std::shared_ptr<const Api::EventData> eventData);
    void ShowStagePopup(int32_t stageId, Constants::ChallengeMode challengeMode);
    void SetPoint();

    void OnClickDetailButton();
    void OnClickShopButton();
    void OnEventHelpButton();
    void OnChallengeHelpButton();
    void OnBack();

    const std::shared_ptr<const Api::EventData>& eventData() const { return _eventData; }
    bool isEventEnd() const { return _isEventEnd; }
    bool inited() const { return _inited; }

    void Bind(Binder& bind) override;

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    void SetUpTabs(const EventTypeData& eventType);
    void OnSelectTab(int index);
    Routine<> ShowEndedAndGoBack();
    Routine<> StagePopupRoutine(int32_t stageId, Constants::ChallengeMode challengeMode);
    Routine<> TalkCor();
    Routine<> LeftTimeUpdateCoro();
    Routine<> ShowTalkAndRead(int32_t talkGroup, int32_t talkNum);
    Routine<> RunStoryAndWait(int32_t storyId);

    std::shared_ptr<const Api::EventData> _eventData;
    Timestamp _pageOpenTime;
    bool _isEventEnd = false;
    bool _inited = false;
};

}  // namespace Vesk

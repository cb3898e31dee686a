#pragma once

// The mission page: four tabs of missions (daily, normal, event daily, event normal), each row with its progress, its
// rewards, a way to where it is played and, once cleared, its receive button; receiving one row or every cleared row
// of the tab, and the received-rewards popup afterwards.
//
// Guarantees:
// - Receiving sends one mission/receive at a time, all with one receive time, under the page's own input block; the
//   first failure ends the run: nothing more is sent, shown or added. Rewards are added to the user state only after
//   the popup has closed, and only those within their holding limits (the server mails the rest).
// - A row whose reward was received offers no receive tap, and a receive run never sends a received mission.
// - When the app day has changed since the missions were fetched, a receive sends nothing: the player is told the
//   period ended and the missions are fetched again.
// - The rows keep copies of their table rows, so a refresh that replaces the tables' records leaves them readable.
// The page lives until the page host replaces it; its routines end with it. Main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "core/Time.h"
#include "data/master/ItemCountData.h"
#include "data/user/MissionDataLogic.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "widgets/RemainingTimeAreaScript.h"

namespace Vesk {

class Image;
class Label;
class MissionBadgeScript;
class ScrollView;
class UserData;
class Selectable;
class TabScript;
class UiTextTime;
struct MissionData;

using MissionCategory = MissionDataLogic::MissionCategory;
using MissionRows = std::vector<std::shared_ptr<const MissionData>>;

/// The time left until a daily reset or an event's end.
class MissionRemainingAreaScript : public RemainingTimeAreaScript {
public:
    void Init() override;
    /// The time left in whole seconds.
    void UpdateRemainingTime();
};

/// How many of the tab's missions were received, out of those shown.
class MissionProgressAreaScript : public Component {
public:
    Ref<Label> _progressText;

    void Init(int32_t clearCount, int32_t totalCount);

    void Bind(Binder& bind) override;
};

class MissionListItemScript : public Component {
public:
    using ReceiveAction = std::function<void(std::shared_ptr<const MissionData>)>;

    Ref<Label> _categoryText;
    Ref<Label> _missionTitleText;
    Ref<Label> _progressText;
    Ref<Image> _progressBar;
    std::vector<Ref<Node>> _rewardIconNumText;
    Ref<Selectable> _challengeButton;
    Ref<Node> _challengeBadge;
    Ref<Selectable> _receiveButton;
    Ref<Node> _clearImage;
    Ref<Node> _lockImage;
    Ref<Node> _limitedImage;
    Ref<Label> _lockMessage;

    static constexpr int REWARD_ICON_COUNT = 6;

    void Init(std::shared_ptr<const MissionData> missionData, ReceiveAction receiveAction);
    int32_t MissionId() const;
    const std::shared_ptr<const MissionData>& Data() const { return _missionData; }

    void OnClickChallengeButton();
    void OnClickReceiveButton();

    void Bind(Binder& bind) override;

private:
    void SetChallengeAvailability();
    void SelectStage(int32_t difficulty);

    std::shared_ptr<const MissionData> _missionData;
    ReceiveAction _receiveAction;
};

class MissionListScript : public Component {
public:
    Ref<ScrollView> _scrollRect;
    Ref<Node> _listItemParent;
    std::string _listItemTemplate = "Mission/MissionListItem";

    /// Replaces the rows by `missionDatas` in display order.
    void Init(const MissionRows& missionDatas, MissionListItemScript::ReceiveAction receiveAction);
    /// The cleared rows not yet received, in display order.
    MissionRows GetCleardMissionDatas() const;
    const MissionRows& Shown() const { return _missionDataList; }

    /// Display order: unreceived first, then cleared, limited, open beginner-labelled rows, then by id.
    static MissionRows Sorted(const MissionRows& missionDatas);

    void Bind(Binder& bind) override;

private:
    MissionRows _missionDataList;
};

class MissionPageScript : public Component {
public:
    static constexpr std::string_view TEMPLATE = "Pages/MissionPage";
    static constexpr std::string_view BADGE_TEMPLATE = "Mission/MissionBadge";

    MissionCategory _currentMissionType = MissionCategory::Daily;
    std::map<MissionCategory, MissionRows> _missionArrayDict;
    std::map<MissionCategory, Ref<MissionBadgeScript>> _missionBadgeDict;
    bool isEventOpen = false;

    Ref<MissionListScript> _missionList;
    Ref<MissionRemainingAreaScript> _remainingArea;
    Ref<MissionProgressAreaScript> _progressArea;
    Ref<Selectable> _allReceiveButton;
    Ref<TabScript> _selectTab;
    Ref<Selectable> _dailyToggle;
    Ref<Selectable> _normalToggle;
    Ref<Selectable> _eventDailyToggle;
    Ref<Selectable> _eventNormalToggle;
    Ref<Node> _missionBadgeBase;
    Ref<Node> _eventLmitedImage;

    /// The tab bar's order, which is not the categories' numeric order.
    static constexpr MissionCategory TAB_ORDER[] = {MissionCategory::Daily, MissionCategory::Normal,
                                                    MissionCategory::EventDaily, MissionCategory::EventNormal};
    static int TabIndexOf(MissionCategory category);

    void OnClickToggleDaily();
    void OnClickToggleNormal();
    void OnClickToggleEventDaily();
    void OnClickToggleEventNormal();
    void OnClickAllReceive();
    void OnBackKey();
    void RewardReceive(std::shared_ptr<const MissionData> missionData);
    /// Shows the current tab.
    void Init();
    void RemainingRefresh();
    void CreateBadge();
    /// Receives the missions in order, shows what came and adds it.
    [[nodiscard]] Routine<> ShowReceiveRewardPopup(MissionRows missionDatas);
    /// Merges one mission's rewards into `rewards`; true when one was left out for passing its holding limit.
    static bool AddDirectReceivableMissionRewards(const UserData& user, const MissionData& missionData,
                                                  std::vector<ItemCountData>& rewards, Timestamp receiveTime);
    [[nodiscard]] Routine<> Refresh();

    void Bind(Binder& bind) override;

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    [[nodiscard]] Routine<> Open();
    [[nodiscard]] Routine<> NoticeEventEnd();
    void SelectTab(MissionCategory category);
    void RebuildCurrentTab();
    void SetBadge(MissionCategory category, int32_t count);
    void StartReceive(MissionRows missionDatas);

    Ref<Node> _tabOn[4];
    /// When the missions shown were fetched from the server.
    Timestamp _missionsFetchedAt = Timestamp::MinValue();
    bool _receiving = false;
    bool _noticingEventEnd = false;
};

}  // namespace Vesk

/*
 * Fills the ranking page, its reward and bonus-tower popups and the button that leads to the page,
 * from the schedule, the user's ranking status and the master tables. Init stores the schedule and
 * starts the growth routine, which reads the rank once and redraws board and percentage frame by
 * frame; OnStart supplies a schedule only if Init has not run, then starts the music and the
 * talks. Each popup is instantiated, filled and only then handed to the popup manager, and the
 * page's routine waits until it closes.
 */
#include "events/ranking/RankingPageScript.h"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "core/Format.h"
#include "core/Time.h"
#include "data/api/KeptRecords.h"
#include "data/api/UsersShowApi.h"
#include "data/master/RankingTables.h"
#include "data/master/TowerTables.h"
#include "data/user/EventState.h"
#include "data/user/SessionData.h"
#include "data/user/Stories.h"
#include "data/user/TutorialManager.h"
#include "data/user/UserData.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "events/ranking/RankingBoard.h"
#include "framework/FrameworkDebug.h"
#include "framework/IPopupManager.h"
#include "framework/LocalizeUtil.h"
#include "framework/popup/PopupScript.h"
#include "framework/popup/StandardPopups.h"
#include "framework/ui/ItemIcons.h"
#include "stage/BattleStagePopupScript.h"
#include "stage/StageServices.h"
#include "widgets/MissionAnnouncementScript.h"
#include "widgets/TowerIcon.h"
#include "widgets/main/IMainScript.h"

namespace Vesk {

VESK_SCRIPT(RankingPageScript);
VESK_SCRIPT(RankingRewardInfoItemScript);
VESK_SCRIPT(RankingRewardPopupScript);
VESK_SCRIPT(RankingBonusTowerInfoItemScript);
VESK_SCRIPT(RankingBonusTowerPopupScript);
VESK_SCRIPT(RankingButtonScript);

namespace {

constexpr std::string_view NO_HOST = "現在有効なMainScriptが見つかりません";
constexpr std::string_view NO_RANKING = "現在開催中のランキングイベントは見つからなかったよ";
constexpr std::string_view PERIOD_PATTERN = "MM/dd HH:mm";
/// The board's growth: its first step, and how much each step grows on the one before.
constexpr float GROWTH_STEP = 0.1F;
constexpr float GROWTH_ACCELERATION = 0.025F;

// Moves the time to the local zone before formatting, so the period reads in the player's own
// time. The pattern has no year: 9 March, 15:30 local time becomes "03/09 15:30".
std::string LocalTime(int64_t unixMilliseconds) {
    return Format::Date(Timestamp::FromUnixMilliseconds(unixMilliseconds).ToLocal(), PERIOD_PATTERN);
}

/// Shows a popup made from `address` after `init` has filled it, and waits until it has closed.
template <class T, class F>
Routine<> ShowFilled(std::string_view address, F init) {
    // Checked before Instantiate, so that no popup is built that nothing could show.
    IPopupManager* popups = StageServices::Popups();
    if (popups == nullptr) {
        co_return;
    }
    T& popup = Instantiate<T>(address);
    // `init` is a by-value parameter, so whatever it captured lives in the coroutine's frame and
    // not in the caller's expression.
    init(popup);
    co_await popups->ShowPopup(popup.template GetComponent<PopupScript>());
}

}  // namespace

// --- The page --------------------------------------------------------------------------------------------------

void RankingPageScript::Bind(Binder& bind) {
    bind.Child("period", _periodText);
    bind.Child("highScore", _highScoreText);
    bind.Child("percentage", _percentageText);
    bind.Child("board", _board);
    // The three buttons that open popups are bound as routines because they wait for the popup to
    // close; OnBack has nothing to wait for.
    bind.Routine("OnRankingStageChallengeButtonClicked", &RankingPageScript::OnRankingStageChallengeButtonClicked);
    bind.Routine("OnBonusInfoButtonClicked", &RankingPageScript::OnBonusInfoButtonClicked);
    bind.Routine("OnRewardInfoButtonClicked", &RankingPageScript::OnRewardInfoButtonClicked);
    bind.Handler("OnBack", &RankingPageScript::OnBack);
}

void RankingPageScript::Init(std::shared_ptr<const Api::RankingBattleData> schedule) {
    // Set even for a null schedule, so that OnStart does not replace what the opener chose.
    _inited = true;
    _rankingSchedule = std::move(schedule);
    // What the page shows with no schedule at all: nothing to count, the board at its foot.
    if (_rankingSchedule == nullptr) {
        _periodText->SetText("");
        _highScoreText->SetText("0");
        _percentageText->SetText("---");
        _board->Init(100);
        // Has to follow the board's Init, which has just written 100 as a number. This branch
        // starts no growth, so `_grown` stays false.
        _board->ShowHyphenPercentageText();
        return;
    }
    // Kept in the session data, which outlives this page, so that a page built later without a
    // schedule can return to this one. A null schedule leaves the earlier id in place.
    SessionData::Instance().lastOpenedRankingScheduleId = _rankingSchedule->id;
    _highScoreText->SetText(std::to_string(GetRankingHighScore()));
    _periodText->SetText(LocalizeUtil::GetText("common_period", LocalTime(_rankingSchedule->startTime),
                                               LocalTime(_rankingSchedule->endTime)));
    StartRoutine(PercentageUpdatingEffect());
}

void RankingPageScript::OnStart() {
    // Without a user, or without a last opened schedule, Init gets null and shows the empty page.
    if (!_inited) {
        const auto user = UserData::Instance();
        Init(user != nullptr ? UserDataLogic::GetLastOpendRankingBattleData(*user) : nullptr);
    }
    StageServices::PlayBgm(ISoundManager::Bgm::Event);
    StartRoutine(Talks());
}

// On a first visit the first talk runs and the description is handed to it as its callback; on
// later visits the description is requested directly. The routine itself waits for neither.
Routine<> RankingPageScript::Talks() {
    const auto user = UserData::Instance();
    if (user == nullptr) {
        co_return;
    }
    // Captures `user` by value, because the callback may be called after this routine and its
    // locals are gone.
    const auto description = [user] {
        UserDataLogic::RunStoryIfNotComplete(*user, StoryId::RANKING_BATTLE_DESCRIPTION, true);
    };
    if (UserDataLogic::HasCompleteOnceOnlyStory(*user, StoryId::RANKING_BATTLE_FIRST_TALK)) {
        description();
        co_return;
    }
    UserDataLogic::RunStory(*user, StoryId::RANKING_BATTLE_FIRST_TALK, true,
                            static_cast<int32_t>(ISoundManager::Bgm::Event), description);
}

// The status belongs to one schedule, so its score counts only if the ids match: with a status for
// schedule 7, a page for schedule 8 shows 0.
int RankingPageScript::GetRankingHighScore() const {
    const auto user = UserData::Instance();
    if (user == nullptr || user->rankingBattleStatus == nullptr || _rankingSchedule == nullptr ||
        user->rankingBattleStatus->rankingScheduleId != _rankingSchedule->id) {
        return 0;
    }
    return user->rankingBattleStatus->highScore;
}

// The value is used as a percentile, not as a place: PercentageUpdatingEffect passes it to
// CalcHeight. 0 stands for no rank on this schedule.
int RankingPageScript::GetRankingRank() const {
    const auto user = UserData::Instance();
    if (user == nullptr || user->rankingBattleStatus == nullptr || _rankingSchedule == nullptr ||
        user->rankingBattleStatus->rankingScheduleId != _rankingSchedule->id) {
        return 0;
    }
    return user->rankingBattleStatus->rank;
}

// Adds a growing step per frame, so the duration depends on the frame rate: the heights run 100,
// 100.1, 100.225, 100.375 and so on. A rank of 50 has the target 200 and gets there in 87 steps.
Routine<> RankingPageScript::PercentageUpdatingEffect() {
    const int rank = GetRankingRank();
    // Without a rank the target equals the starting height, so the loop is skipped and `_grown` is
    // set at once.
    const float target = _board->CalcHeight(rank != 0 ? rank : 100);
    float height = _board->GetHeight100();
    float step = GROWTH_STEP;
    // Draws the starting state once, which also covers the case in which the loop never runs.
    ShowHeight(height, rank);
    while (height < target) {
        height += step;
        step += GROWTH_ACCELERATION;
        // Cuts the last step to the target, so the board does not overshoot and the loop condition
        // turns false.
        height = std::min(height, target);
        ShowHeight(height, rank);
        co_await NextFrame();
    }
    _grown = true;
}

// The height passes through a whole percentage before it reaches the board, so the board moves in
// steps of one percent. Height 100.1 gives 75 + 24.95, cut to 99, and the board is then drawn at
// the height of 99, which is 102.
void RankingPageScript::ShowHeight(float height, int rank) {
    const int percentage = _board->CalcPercentageFromHeight(height);
    _board->Init(percentage);
    // The hyphens come after the board's Init, which writes the number on every call.
    if (rank == 0) {
        _percentageText->SetText("---");
        _board->ShowHyphenPercentageText();
    } else {
        // A height below the lowest board converts to more than 100; the clamp keeps the label
        // between 1 and 100, while the board gets the value as it is.
        _percentageText->SetText(std::to_string(std::clamp(percentage, 1, 100)));
    }
}

Routine<> RankingPageScript::OnRankingStageChallengeButtonClicked() {
    FrameworkDebug::Log("called RankingPageScript#OnRankingStageChallengeButtonClicked");
    IMainScript* host = IMainScript::GetCurrentMainScript();
    if (host == nullptr) {
        FrameworkDebug::LogError(std::string(NO_HOST));
        co_return;
    }
    IPopupManager* popups = StageServices::Popups();
    const auto ranking = _rankingSchedule != nullptr ? _rankingSchedule->GetRankingData() : nullptr;
    if (popups == nullptr || ranking == nullptr) {
        co_return;
    }
    auto& popup = Instantiate<BattleStagePopupScript>(BATTLE_POPUP_TEMPLATE);
    popup.Init(host, ranking->stage_id, _rankingSchedule, nullptr, Constants::ChallengeMode::OFF, false);
    // Shares ownership of the popup's script, so that `next` can still be read once the popup has
    // closed.
    const auto result = std::static_pointer_cast<BattleStagePopupScript>(popup.shared_from_this());
    co_await popups->ShowPopup(popup.GetComponent<PopupScript>());
    // Any other outcome leaves the player on this page.
    if (result->next == BattleStagePopupScript::Next::BattleScene) {
        MissionAnnouncementScript::ClearDisplayMission();
        Engine::Instance().LoadScene(std::string(Constants::Scenes::BattleScene));
    }
}

Routine<> RankingPageScript::OnBonusInfoButtonClicked() {
    FrameworkDebug::Log("called RankingPageScript#OnBonusInfoButtonClicked");
    const auto ranking = _rankingSchedule != nullptr ? _rankingSchedule->GetRankingData() : nullptr;
    if (ranking == nullptr) {
        co_return;
    }
    co_await ShowFilled<RankingBonusTowerPopupScript>(
        BONUS_TOWER_POPUP_TEMPLATE, [ranking](RankingBonusTowerPopupScript& popup) { popup.Init(*ranking); });
}

Routine<> RankingPageScript::OnRewardInfoButtonClicked() {
    FrameworkDebug::Log("called RankingPageScript#OnRewardInfoButtonClicked");
    const auto ranking = _rankingSchedule != nullptr ? _rankingSchedule->GetRankingData() : nullptr;
    if (ranking == nullptr) {
        co_return;
    }
    co_await ShowFilled<RankingRewardPopupScript>(REWARD_POPUP_TEMPLATE,
                                                  [ranking](RankingRewardPopupScript& popup) { popup.Init(*ranking); });
}

void RankingPageScript::OnBack() {
    IMainScript* host = IMainScript::GetCurrentMainScript();
    if (host == nullptr) {
        FrameworkDebug::LogError(std::string(NO_HOST));
        return;
    }
    host->OnBack();
}

// --- The reward popup ------------------------------------------------------------------------------------------

void RankingRewardInfoItemScript::Bind(Binder& bind) {
    bind.Child("range", _scoreRankRangeText);
    bind.Child("rewardParent", _rewardParent);
    bind.Child("underDotline", _underDotline);
}

// Names the percentiles a reward band covers. With bands ending at 1, 5 and 10, the last one
// starts after 5 and reads 6 to 10. A band one percentile wide, such as 2 after 1, shows a single
// number, and so does the band with no better one before it, where the lookup gives 0.
std::string RankingRewardInfoItemScript::GetScoreRankRangeText(int rewardGroup, int scoreRank) {
    const int lower = RankingRewardHolder::Instance().FindHigherScoreRank(rewardGroup, scoreRank);
    if (lower != 0 && scoreRank != lower + 1) {
        return LocalizeUtil::GetText("ranking_reward_group_range", lower + 1, scoreRank);
    }
    return LocalizeUtil::GetText("ranking_reward_group_percent", scoreRank);
}

void RankingRewardInfoItemScript::Init(int rewardGroup, int scoreRank) {
    _scoreRankRangeText->SetText(GetScoreRankRangeText(rewardGroup, scoreRank));
    const auto row = RankingRewardHolder::Instance().FindByRewardGroupAndScoreRank(rewardGroup, scoreRank);
    // A missing row counts as no rewards: the item keeps its range text and the height
    // EXTRA_HEIGHT.
    const auto rewards = row != nullptr ? row->CreateItemCountData() : std::vector<ItemCountData>{};
    float widgetHeight = 0.0F;
    for (const ItemCountData& reward : rewards) {
        auto& widget = Instantiate<CommonItemAndCountScript>(REWARD_TEMPLATE, _rewardParent.Get());
        widget.Init(reward);
        // The widgets come from one template, so the last one's height stands for all in the sum
        // below. Three rewards 60 high give 3 * 60 + 110 = 290.
        widgetHeight = widget.GetNode().Rect().sizeDelta.y;
    }
    GetNode().Rect().sizeDelta.y = widgetHeight * static_cast<float>(rewards.size()) + EXTRA_HEIGHT;
}

void RankingRewardInfoItemScript::SetUnderDotlineVisible(bool visible) {
    _underDotline->SetActive(visible);
}

void RankingRewardPopupScript::Bind(Binder& bind) {
    bind.Child("itemParent", _itemParent);
    bind.Handler("Close", [this] { ClosePopupOf(*this); });
}

void RankingRewardPopupScript::Init(const RankingData& ranking) {
    const auto bands = RankingRewardHolder::Instance().FindScoreRanks(ranking.reward_group_id);
    for (size_t i = 0; i < bands.size(); ++i) {
        auto& item = Instantiate<RankingRewardInfoItemScript>(RankingRewardInfoItemScript::TEMPLATE, _itemParent.Get());
        item.Init(ranking.reward_group_id, bands[i]);
        // The line separates neighbours, so the last band has none: of three bands, the first two
        // get it. A group without bands leaves the popup's list empty.
        item.SetUnderDotlineVisible(i + 1 < bands.size());
    }
}

// --- The bonus-tower popup -------------------------------------------------------------------------------------

void RankingBonusTowerInfoItemScript::Bind(Binder& bind) {
    bind.Child("effect", _effectText);
    bind.Child("iconParent", _iconParent);
    bind.Child("underDotline", _underDotline);
}

void RankingBonusTowerInfoItemScript::Init(const RankingData& ranking) {
    _effectText->SetText(LocalizeUtil::GetText("ranking_bonus_bonus"));
    for (const int32_t id : ranking.GetBonusTowerIds()) {
        // An id with no tower in the table is passed over, and the remaining ids still get their
        // icons.
        if (const auto tower = TowerDataHolder::Instance().Find(id, nullptr)) {
            CreateIcon(*tower);
        }
    }
}

void RankingBonusTowerInfoItemScript::CreateIcon(const TowerData& tower) {
    auto& icon = Instantiate<TowerIconCanvasScript>(TOWER_ICON_TEMPLATE, _iconParent.Get());
    icon.Init(tower.id, false, true, Constants::ChallengeMode::OFF);
    icon.SetSize({ICON_SIZE, ICON_SIZE});
    // The list shows only which towers get the bonus, so cost, level and the bonus mark are
    // switched off.
    icon.SetCostEnabled(false);
    icon.SetLvEnabled(false);
    icon.SetRankingBonusEnabled(false);
}

void RankingBonusTowerInfoItemScript::SetUnderDotlineVisible(bool visible) {
    _underDotline->SetActive(visible);
}

void RankingBonusTowerPopupScript::Bind(Binder& bind) {
    bind.Child("itemParent", _itemParent);
    bind.Handler("Close", [this] { ClosePopupOf(*this); });
    bind.Child("description", _description);
}

void RankingBonusTowerPopupScript::Init(const RankingData& ranking) {
    // One item holds the icons of all bonus towers, so no dotted line is needed below it. It has
    // to exist before the description is moved to the end, or it would come after the description.
    auto& item =
        Instantiate<RankingBonusTowerInfoItemScript>(RankingBonusTowerInfoItemScript::TEMPLATE, _itemParent.Get());
    item.Init(ranking);
    item.SetUnderDotlineVisible(false);
    // The description stands below the towers.
    _description->SetAsLastSibling();
}

// --- The entry button ------------------------------------------------------------------------------------------

void RankingButtonScript::Bind(Binder& bind) {
    bind.Child("button", _button);
    bind.Handler("OnClick", &RankingButtonScript::OnClick);
}

// Sets the visibility at creation, so the button does not wait for its first frame to be right.
void RankingButtonScript::OnCreate() {
    RefreshVisible();
}

// Checked every frame, as a battle starts and ends by the clock and nothing here is notified of
// it.
void RankingButtonScript::OnFrame() {
    RefreshVisible();
}

void RankingButtonScript::RefreshVisible() {
    const auto user = UserData::Instance();
    const bool shown = user != nullptr && TutorialManager::HasFinishedTutorial(*user) &&
                       UserDataLogic::GetNowHoldingRankingBattleData(*user, Clock::NowUnixMilliseconds()) != nullptr;
    // Switches the child body and not this component's own node, whose OnFrame must go on running
    // to show the button again.
    _button->SetActive(shown);
}

void RankingButtonScript::OnClick() {
    IMainScript* host = IMainScript::GetCurrentMainScript();
    if (host == nullptr) {
        FrameworkDebug::LogError(std::string(NO_HOST));
        return;
    }
    const auto user = UserData::Instance();
    // Asks the clock again, since the battle may have ended after the last refresh; the click is
    // then only logged.
    if (user != nullptr && UserDataLogic::GetNowHoldingRankingBattleData(*user, Clock::NowUnixMilliseconds())) {
        host->ShowRankingPage();
        return;
    }
    FrameworkDebug::Log(std::string(NO_RANKING));
}

}  // namespace Vesk

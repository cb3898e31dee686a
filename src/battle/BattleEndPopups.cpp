/*
 * Fills and runs the popups that end a battle: stage clear, ranking result and game over. The
 * clear popup is the involved one: Init stores the result and fills the rewards, OnStart pops in
 * the marks on the first tab, and closing that tab leads to a second one with a ClearTowerScript
 * row for each tower used. A single tween handle, _seq, serves both tabs and is killed before it
 * is reused. Tutorial phases and the three-star story hang on the ends of these sequences and on
 * the close handler, so their order decides when the player can move on.
 */
#include "battle/BattleEndPopups.h"

#include <fmt/format.h>

#include "battle/BattleManager.h"
#include "battle/BattleModel.h"
#include "battle/BattleServices.h"
#include "core/Format.h"
#include "data/master/ItemCountData.h"
#include "data/master/StageTables.h"
#include "data/master/TowerTables.h"
#include "data/user/SessionData.h"
#include "data/user/Stories.h"
#include "data/user/TowerDataLogic.h"
#include "data/user/TutorialManager.h"
#include "data/user/UserData.h"
#include "data/user/UserDataRecords.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Template.h"
#include "engine/animation/Animation.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "framework/LocalizeUtil.h"
#include "framework/UiResourceUtil.h"
#include "framework/popup/StandardPopups.h"
#include "framework/ui/ItemIcons.h"
#include "widgets/TowerIcon.h"

namespace Vesk {

namespace {

// With the gap below, each mark takes 0.4 seconds; three stars after the 0.3 second delay are done
// at about 1.5 seconds.
constexpr double MARK_POP_SECONDS = 0.3;
constexpr double MARK_GAP_SECONDS = 0.1;
constexpr double SEQUENCE_DELAY_SECONDS = 0.3;
constexpr double TAB_FADE_SECONDS = 0.75;
constexpr float REWARD_ICON_SCALE = 0.75F;

// Binds children named by prefix and index, such as star3_0 to star3_2. The list gets its full
// size before the loop, so the references handed to the binder are not invalidated by growth.
void BindList(Binder& bind, std::string_view prefix, int count, std::vector<Ref<Node>>& into) {
    into.assign(static_cast<size_t>(count), {});
    for (int i = 0; i < count; ++i) {
        bind.Child(fmt::format("{}{}", prefix, i), into[static_cast<size_t>(i)]);
    }
}

// A finished tutorial counts as being in no phase, whatever value tutorialPhase still holds.
bool InTutorialPhase(TutorialPhase phase) {
    const auto user = UserData::Instance();
    return !TutorialManager::HasFinishedTutorial(*user) && user->tutorialPhase.value() == phase;
}

void SetGroup(CanvasGroup& group, float alpha, bool interactable, bool blocks) {
    group.alpha = alpha;
    group.interactable = interactable;
    group.blocksRaycasts = blocks;
}

}  // namespace

// --- One affection row ---

void ClearTowerScript::Bind(Binder& bind) {
    bind.Child("icon", _towerIcon);
    bind.Child("love", _heartIcon);
    bind.Child("remaining", _remaining);
    bind.Child("kirakira", _kirakiraAnime);
}

// Compares the tower's love level from before the battle with the present one and sparkles only if
// the level id rose; more points within the same level do not count. The model is kept as a plain
// pointer, so it has to outlive the row.
void ClearTowerScript::Init(const BattleModel& model, int32_t towerId) {
    const auto user = UserData::Instance();
    _model = &model;
    _lovePoint = TowerDataLogic::GetUserTower(*user, towerId).love.value();
    _towerIcon->sprite = UiResourceUtil::GetShelfTowerIconSprite(towerId);
    _heartIcon->lovePoint(_lovePoint);
    auto& loves = TowerLoveDataHolder::Instance();
    const auto before = model.beforeBattleLove.find(towerId);
    // A tower absent from the snapshot is treated as having had 0 love before the battle.
    _old = loves.FindLevel(before != model.beforeBattleLove.end() ? before->second : 0);
    const auto current = loves.FindLevel(_lovePoint);
    // The next level is looked up as the current id plus one, so ids must run without gaps; a gap
    // would show "MAX" too early. With 70 points and the next level at 100, the row shows 30
    // remaining.
    const auto next = current != nullptr ? loves.Find(current->id + 1, nullptr) : nullptr;
    const bool rose = _old != nullptr && current != nullptr && _old->id < current->id;
    // The sparkle runs on real time: the battle stands still while the result shows.
    _kirakiraAnime->time = AnimationTime::Real;
    _kirakiraAnime->GetNode().SetActive(rose);
    if (rose) {
        _kirakiraAnime->Play(0, true);
    }
    _remaining->SetText(next != nullptr ? LocalizeUtil::GetText("common_remaining", next->love - _lovePoint)
                                        : std::string("MAX"));
}

bool ClearTowerScript::IsSparkling() const {
    // Asks for activity in the whole hierarchy, so a row that is itself switched off reports false
    // even if its level rose.
    return _kirakiraAnime->GetNode().ActiveInHierarchy();
}

// --- The clear popup ---

void StageClearPopupScript::Bind(Binder& bind) {
    BindList(bind, "star1_", 1, _star1Image);
    BindList(bind, "star2_", 2, _star2Image);
    BindList(bind, "star3_", 3, _star3Image);
    BindList(bind, "ex_", 1, _exImage);
    BindList(bind, "challenge_", 1, _challengeImage);
    BindList(bind, "reward_", 4, _rewardItemImages);
    bind.Child("xp", _xpText);
    bind.Child("coin", _coinText);
    bind.Child("tab0", _tab0);
    bind.Child("tab1", _tab1);
    _towers.assign(BattleModel::SLOT_COUNT, {});
    for (int i = 0; i < BattleModel::SLOT_COUNT; ++i) {
        bind.Child(fmt::format("tower{}", i), _towers[static_cast<size_t>(i)]);
    }
    bind.Handler("OnPopupClose", &StageClearPopupScript::OnPopupClose);
}

// Must run before OnStart, which picks the marks from the stage id and rank stored here.
void StageClearPopupScript::Init(const BattleReward& battleReward, int32_t clearRank, bool show3StarClearInfo) {
    _clearRank = clearRank;
    _show3StarClearInfo = show3StarClearInfo;
    _stageId = battleReward.stageId;
    _xpText->SetText(fmt::format("+{}", battleReward.xp));
    _coinText->SetText(fmt::format("+{}", battleReward.coin));
    // Every mark starts at scale 0. ShowTab0 enlarges only the list that ShownMarks picks, so the
    // other lists stay invisible without being switched off.
    for (auto* marks : {&_star1Image, &_star2Image, &_star3Image, &_exImage, &_challengeImage}) {
        for (auto& mark : *marks) {
            mark->transform.scale = {0.0F, 0.0F};
        }
    }
    // Amounts of zero are left out, and those present move up to fill the slots from the first on.
    // Ordinary and EX jewels stay separate entries, so at most four are made, matching the four
    // bound slots.
    std::vector<ItemCountData> rewards;
    if (battleReward.jewel >= 1) {
        rewards.emplace_back(ItemType::FreeJewel, 0, battleReward.jewel);
    }
    if (battleReward.exJewel >= 1) {
        rewards.emplace_back(ItemType::FreeJewel, 0, battleReward.exJewel);
    }
    if (battleReward.medal > 0) {
        const auto stage = StageDataHolder::Instance().Find(battleReward.stageId, nullptr);
        // The medal's id comes from the stage table and falls back to 0 when the stage is not
        // found; the amount is shown either way.
        rewards.emplace_back(ItemType::TowerMedal, stage != nullptr ? stage->tower_medal : 0, battleReward.medal);
    }
    if (battleReward.eventPoint >= 1) {
        rewards.emplace_back(ItemType::EventPoint, 0, battleReward.eventPoint);
    }
    for (size_t i = 0; i < rewards.size() && i < _rewardItemImages.size(); ++i) {
        auto& icon = Instantiate<ItemIconNumTextScript>(_iconTextTemplate, _rewardItemImages[i].Get());
        icon.SetData(rewards[i], false);
        icon.GetNode().Rect().anchoredPosition = {0.0F, 0.0F};
        icon.GetNode().transform.scale = {REWARD_ICON_SCALE, REWARD_ICON_SCALE};
    }
    // An empty slot would still take its place in the row and push the rewards off its centre.
    for (size_t i = 0; i < _rewardItemImages.size(); ++i) {
        _rewardItemImages[i]->SetActive(i < rewards.size());
    }
}

// Challenge mode and coin rush stages come first, then the EX level, and only a plain stage shows
// stars by rank. A rank other than 2 or 3 shows one star. The result refers to the member list
// itself, which lets ShowTab0 tell the lists apart by address.
const std::vector<Ref<Node>>& StageClearPopupScript::ShownMarks() const {
    const auto& session = SessionData::Instance();
    const auto stage = StageDataHolder::Instance().Find(_stageId, nullptr);
    if (session.selectedChallengeMode != Constants::ChallengeMode::OFF ||
        (stage != nullptr && stage->IsCoinRushStage())) {
        return _challengeImage;
    }
    if (session.selectedExLevel == 0) {
        return _clearRank == 2 ? _star2Image : _clearRank == 3 ? _star3Image : _star1Image;
    }
    return _exImage;
}

void StageClearPopupScript::OnStart() {
    BattleServices::PlaySe(ISoundManager::Se::Battle_Win);
    ShowTab0();
}

// Queues a sound, a pop and a short gap for each mark, so the marks appear one after another. The
// tutorial step and the story are appended last and therefore wait until the marks are in place.
void StageClearPopupScript::ShowTab0() {
    SetGroup(*_tab0, 1.0F, true, true);
    SetGroup(*_tab1, 0.0F, false, false);
    _seq.Kill();
    _seq = Tween::Sequence().SetOwner(*this).SetDelay(SEQUENCE_DELAY_SECONDS);
    const auto& marks = ShownMarks();
    for (const auto& mark : marks) {
        _seq.AppendCallback([] { BattleServices::PlaySe(ISoundManager::Se::Star); });
        _seq.Append(Tween::Scale(*mark, {1.0F, 1.0F}, MARK_POP_SECONDS).SetEase(Ease::OutBack));
        _seq.AppendInterval(MARK_GAP_SECONDS);
    }
    const bool starBranch = &marks == &_star1Image || &marks == &_star2Image || &marks == &_star3Image;
    // The phase is tested while the sequence is being built, not when the callback runs. Until
    // that callback moves the tutorial on, OnPopupClose ignores the player in this phase.
    if (starBranch && InTutorialPhase(TutorialPhase::_66_PLAYER_WAIT_FOR_CLEAR_LAST_WAVE)) {
        _seq.AppendCallback([] { TutorialManager::ProceedTutorialPhase(*UserData::Instance()); });
    }
    // The three-star story runs whichever marks show, so that the popup always becomes closable.
    if (_show3StarClearInfo) {
        const Ref<StageClearPopupScript> self(this);
        _seq.AppendCallback([self] {
            UserDataLogic::RunStory(*UserData::Instance(), StoryId::THREE_STARS_EVALUATION_DESCRIPTION, true);
            // The popup is looked up only after the story call, as it may be gone by then.
            // Clearing the flag is what lets OnPopupClose act again.
            if (auto* popup = self.Get()) {
                popup->_show3StarClearInfo = false;
            }
        });
    }
}

void StageClearPopupScript::ShowTab1() {
    SetGroup(*_tab0, 0.0F, false, false);
    // The tab blocks raycasts from the start but is not interactable until its fade ends, so taps
    // during the fade neither work its buttons nor fall through to what lies behind.
    SetGroup(*_tab1, 0.0F, false, true);
    for (auto& row : _towers) {
        row->GetNode().SetActive(false);
    }
    auto* controller = BattleManager::Instance();
    const BattleModel* battle = controller != nullptr ? &controller->model : nullptr;
    // Counts filled rows separately from the team's slots, so empty slots leave no holes: tower
    // ids 5, 0, 7 fill rows 0 and 1. Without a running battle or a grouping the rows stay hidden.
    size_t next = 0;
    if (battle != nullptr && battle->currentGroupingInfo != nullptr) {
        for (const int32_t towerId : battle->currentGroupingInfo->towerIds) {
            if (towerId > 0 && next < _towers.size()) {
                auto& row = *_towers[next++];
                row.GetNode().SetActive(true);
                row.Init(*battle, towerId);
            }
        }
    }
    // The first tab's sequence is stopped before its handle is reused; a mark still popping in is
    // no longer seen, as that tab is now transparent.
    _seq.Kill();
    const Ref<CanvasGroup> tab(_tab1);
    _seq = Tween::Sequence().SetOwner(*this);
    _seq.Append(Tween::To(
        *_tab1, [tab] { return tab.Get() != nullptr ? tab->alpha : 1.0F; },
        [tab](float alpha) {
            if (auto* group = tab.Get()) {
                group->alpha = alpha;
            }
        },
        1.0F, TAB_FADE_SECONDS));
    _seq.AppendCallback([tab] {
        if (auto* group = tab.Get()) {
            group->interactable = true;
        }
    });
}

// Serves both tabs: the first press leads to the tower rows and the second closes the popup.
// Nothing happens while the three-star story is pending, or on the first tab while the tutorial
// waits for phase 66 to be passed.
void StageClearPopupScript::OnPopupClose() {
    if (_show3StarClearInfo) {
        return;
    }
    if (_currentTab == 0) {
        const auto user = UserData::Instance();
        if (TutorialManager::HasFinishedTutorial(*user) ||
            user->tutorialPhase.value() != TutorialPhase::_66_PLAYER_WAIT_FOR_CLEAR_LAST_WAVE) {
            _currentTab = 1;
            ShowTab1();
        }
        return;
    }
    // This phase ends with the player's own confirmation, so it is advanced here, just before the
    // popup closes.
    if (InTutorialPhase(TutorialPhase::_69_PLAYER_CONFIRM_STAGE_CLEAR_RESULT)) {
        TutorialManager::ProceedTutorialPhase(*UserData::Instance());
    }
    ClosePopupOf(*this);
}

void StageClearPopupScript::OnDestroy() {
    _seq.Kill();
}

// --- The ranking result ---

void RankingResultPopupScript::Bind(Binder& bind) {
    bind.Child("score", _scoreText);
    bind.Child("highScore", _highScore);
    bind.Handler("OnPopupClose", &RankingResultPopupScript::OnPopupClose);
}

// The old high score has to be the one from before this battle, since only a strictly higher score
// reveals the mark; equalling the record does not. A score of 12345 is written with a thousands
// separator, as 12,345.
void RankingResultPopupScript::Init(const BattleModel& model, int32_t oldHighscore) {
    const int32_t score = model.rankingScore.value();
    _scoreText->SetText(LocalizeUtil::GetText("ranking_score_point", Format::String("{0:#,0}", score)));
    if (score > oldHighscore) {
        Node& mark = *_highScore;
        mark.SetActive(true);
        mark.transform.scale = {0.0F, 0.0F};
        // OutBack overshoots the full size a little before settling, which gives the mark its pop.
        _tween = Tween::Scale(mark, {1.0F, 1.0F}, 1.0).SetEase(Ease::OutBack).SetOwner(*this);
    }
}

void RankingResultPopupScript::OnStart() {
    BattleServices::PlaySe(ISoundManager::Se::Battle_Win);
}

void RankingResultPopupScript::OnPopupClose() {
    ClosePopupOf(*this);
}

void RankingResultPopupScript::OnDestroy() {
    // The popup can be closed within the second the mark takes to grow, so the tween is stopped
    // along with it.
    _tween.Kill();
}

// --- The game-over popup ---

void GameOverPopupScript::Bind(Binder& bind) {
    bind.Handler("OnPopupClose", &GameOverPopupScript::OnPopupClose);
}

// A defeat has no result to fill in, so this popup needs no Init: it plays its sound and waits to
// be closed.
void GameOverPopupScript::OnStart() {
    BattleServices::PlaySe(ISoundManager::Se::Battle_Lose);
}

void GameOverPopupScript::OnPopupClose() {
    ClosePopupOf(*this);
}

VESK_SCRIPT(ClearTowerScript);
VESK_SCRIPT(StageClearPopupScript);
VESK_SCRIPT(RankingResultPopupScript);
VESK_SCRIPT(GameOverPopupScript);

}  // namespace Vesk

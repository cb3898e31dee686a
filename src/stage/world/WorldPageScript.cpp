/*
 * Runs the World tab: it puts up one world's map, moves between worlds and difficulties, and opens
 * a stage's popup on a tap. A tap travels from the stage button's signal through the world screen
 * to the page, whose routine shows the popup and may then load the battle scene. currentWorld and
 * _selectedDifficulty say which map to show, while SessionData carries the last stage across a
 * battle. On start the page must read that session state and settle the unlock announcements
 * before it shows a map, because showing one overwrites it.
 */
#include "stage/world/WorldPageScript.h"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "core/Fault.h"
#include "core/Log.h"
#include "data/master/StageTables.h"
#include "data/master/TowerTables.h"
#include "data/user/SessionData.h"
#include "data/user/StageProgress.h"
#include "data/user/Stories.h"
#include "data/user/TutorialManager.h"
#include "data/user/UserData.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Template.h"
#include "engine/UiRectExtensions.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "engine/ui/SceneDrawing.h"
#include "framework/IPopupManager.h"
#include "framework/ISoundManager.h"
#include "framework/LocalizeUtil.h"
#include "framework/UiResourceUtil.h"
#include "framework/popup/PopupScript.h"
#include "framework/tutorial/TutorialHandlerScript.h"
#include "stage/BattleStagePopupScript.h"
#include "stage/StageServices.h"
#include "widgets/MissionAnnouncementScript.h"
#include "widgets/campaign/CampaignScripts.h"
#include "widgets/main/BottomMenuScript.h"
#include "widgets/main/IMainScript.h"

namespace Vesk {

VESK_SCRIPT(StageNoScript);
VESK_SCRIPT(StageButtonScript);
VESK_SCRIPT(WorldPageScript);

namespace {

using Difficulty = StageData::StageDifficulty;

constexpr const char* NO_HOST = "現在有効なMainScriptが見つかりません";
/// The hard face tints the page's floor to a dusk blue.
constexpr Colour HARD_TINT{128, 128, 255, 255};
constexpr int32_t NORMAL_CAMPAIGN = 10;
constexpr int32_t HARD_CAMPAIGN = 11;
/// The medal above a stage bobs this far, once a second each way.
constexpr float MEDAL_BOB = 5.0F;
constexpr double MEDAL_BOB_SECONDS = 1.0;
/// The tutorial's circle sits a little below the stage's centre and a little wider than it.
constexpr float TUTORIAL_CIRCLE_DROP = 5.0F;
// Added once to the full width and height, so it leaves 15 on either side: a stage 80 wide gets a
// circle 110 wide.
constexpr float TUTORIAL_CIRCLE_MARGIN = 30.0F;

// The pointer is dereferenced directly, so the user data instance must exist before a page or
// button of this file starts.
UserData& User() {
    return *UserData::Instance();
}

// Wrapped in an optional because the story calls take an optional track; calls with no track to
// name pass std::nullopt instead.
std::optional<int32_t> MainBgm() {
    return static_cast<int32_t>(ISoundManager::Bgm::Main);
}

/// The world screens' own elements: `<world-screen world="1">` is the screen's root, and
/// `<stage-button stage="1001"/>` builds one stage's button in place.
const bool ELEMENTS = [] {
    // Registration happens while this file's globals are initialised; the bool exists just to give
    // the lambda a place to run.
    RegisterElement("world-screen", [](Node& node, const ElementContext& context) {
        node.Rect();
        auto& screen = node.AddComponent<WorldScreenScript>();
        context.Read("world", screen.worldNo);
    });
    RegisterElement("stage-button", [](Node& node, const ElementContext& context) {
        int stageId = 0;
        // The stage attribute is required: without it the id stays 0 and the fault is reported
        // through the element's context.
        if (!context.Read("stage", stageId)) {
            context.Fault("a stage button needs its stage");
        }
        auto& button = Instantiate<StageButtonScript>(StageButtonScript::TEMPLATE, &node);
        // The button's OnStart looks its stage up by this id, so the id has to be in place before
        // the button starts.
        button._stageId = stageId;
        // The spot on the map is as large as the button standing on it.
        node.Rect().sizeDelta = button.GetNode().Rect().sizeDelta;
    });
    return true;
}();

}  // namespace

// --- The stage number ----------------------------------------------------------------------------------------------

void StageNoScript::Bind(Binder& bind) {
    bind.Child("digit2", _digit2);
    bind.Child("digit1", _digit1);
}

// The number is a public field with no setter, so it is polled; Refresh returns at once while it
// is unchanged.
void StageNoScript::OnFrame() {
    Refresh();
}

void StageNoScript::Refresh() {
    // Compares the number as it was given, before clamping. _currentNo starts at -1, so a first
    // value of 0 or more gets drawn.
    if (no == _currentNo) {
        return;
    }
    _currentNo = no;
    // Clamping keeps both digits within 0 to 9: 0 is drawn as 1, and 120 as 99.
    const int32_t n = std::clamp(no, 1, 99);
    // Below 10 the tens digit is hidden instead of showing a leading zero: 7 is a lone num_7,
    // while 27 is num_2 and num_7.
    _digit2->GetNode().SetActive(n > 9);
    if (n > 9) {
        _digit2->SetSprite(fmt::format("WorldMap/num_{}", n / 10));
    }
    _digit1->SetSprite(fmt::format("WorldMap/num_{}", n % 10));
}

// --- One stage button ----------------------------------------------------------------------------------------------

void StageButtonScript::Bind(Binder& bind) {
    bind.Child("content", contentParent);
    bind.Child("face", _face);
    bind.Child("stars", _starImage);
    bind.Child("ribbon", _ribbonImage);
    bind.Child("number", _stageNoScript);
    bind.Child("medalFrame", _dropMedalFrame);
    bind.Child("medal", _dropMedalImage);
    bind.Child("crown", _exCrownImage);
    bind.Child("remaining", _remainingChallangeCountText);
    bind.Handler("OnClick", &StageButtonScript::OnClick);
}

void StageButtonScript::OnStart() {
    _stage = StageDataHolder::Instance().Find(_stageId, nullptr);
    if (_stage == nullptr) {
        // _stage stays null on this path, which is what OnFrame tests before it refreshes, so an
        // unknown stage never reaches the user data queries.
        ReportFault(fmt::format("a stage button names stage {}, which the stage table lacks", _stageId));
        GetNode().SetActive(false);
        return;
    }
    // The choice is normal or not normal, so a very hard stage wears the hard marker as well.
    _face->SetSprite(_stage->Difficulty() == Difficulty::NORMAL ? "WorldMap/marker" : "WorldMap/marker_hard");
    // A value of 0 or less means the stage drops no medal; the frame is then hidden and no tween
    // is made.
    const int32_t medal = _stage->tower_medal;
    _dropMedalFrame->SetActive(medal > 0);
    if (medal > 0) {
        _dropMedalImage->sprite = UiResourceUtil::GetTowerMedalIconThumbSprite(medal);
        // Loops without end, so it stops through its owner or through the Kill in OnDestroy, never
        // by itself.
        _dropMedalFrameMoveSeq = Tween::MoveBy(*_dropMedalFrame, {0.0F, MEDAL_BOB, 0.0F}, MEDAL_BOB_SECONDS)
                                     .SetEase(Ease::InOutSine)
                                     .SetLoops(-1, LoopType::Yoyo)
                                     .SetOwner(*this);
    }
    // The number is drawn right away, so it does not have to wait for the digit component's own
    // frame update.
    _stageNoScript->no = _stage->stage_no;
    _stageNoScript->Refresh();
    // Starts hidden so that Refresh alone decides: a locked stage stays hidden, an unlocked one
    // appears within this same call.
    contentParent->SetActive(false);
    Refresh();
}

void StageButtonScript::OnFrame() {
    if (_stage != nullptr) {
        Refresh();
    }
}

// Compares each record with the value last drawn and touches sprites and texts just when they
// differ, which keeps the call cheap enough to make every frame.
void StageButtonScript::Refresh() {
    UserData& user = User();
    // Goes one way: once the content is shown, the unlock query is skipped and nothing here hides
    // the content again.
    if (!contentParent->ActiveSelf() && UserDataLogic::IsUnlockedStage(user, _stageId, Constants::ChallengeMode::OFF)) {
        contentParent->SetActive(true);
    }
    // The cached values stay untouched while the stage is locked, so the first pass after the
    // unlock still draws the stars.
    if (!contentParent->ActiveSelf()) {
        return;
    }
    const int32_t rank = UserDataLogic::GetStageClearRank(user, _stageId);
    if (rank != _currentStar) {
        _currentStar = rank;
        // The clamp keeps the name within stars_0 to stars_3 whatever rank comes back; the ribbon
        // needs a rank of at least 1.
        _starImage->SetSprite(fmt::format("WorldMap/stars_{}", std::clamp(rank, 0, 3)));
        _ribbonImage->SetActive(rank > 0);
    }
    // The count is asked for with the current time, so it is compared on every pass and not just
    // after a battle.
    const int32_t remaining = UserDataLogic::GetRemainingStageChallangeCount(user, _stageId, Clock::Now());
    if (remaining != _currentRemainingCount) {
        _currentRemainingCount = remaining;
        Node& label = _remainingChallangeCountText->GetNode();
        // A negative count hides the label; 0 still shows, as 0/3.
        label.SetActive(remaining >= 0);
        // Always read against three runs, whatever the stage's own limit.
        _remainingChallangeCountText->SetText(fmt::format("{}/3", remaining));
        label.SetAsLastSibling();
    }
    const bool crownShown =
        UserDataLogic::HasUnlockedExStageMode(user) && UserDataLogic::IsExStageExistsStage(user, _stageId);
    // Folds two answers into one value to compare: 0 is no crown, 1 an unlit crown, 2 a lit one
    // for a cleared level 1. The clear is looked up just when a crown is to be shown.
    const int crown = !crownShown ? 0 : UserDataLogic::HasClearedExStageLevel(user, _stageId, 1) ? 2 : 1;
    if (crown != _currentCrown) {
        _currentCrown = crown;
        _exCrownImage->GetNode().SetActive(crownShown);
        if (crownShown) {
            _exCrownImage->SetSprite(crown == 2 ? "WorldMap/crown_on" : "WorldMap/crown_off");
        }
    }
}

// A locked stage swallows the tap here, so listeners receive only ids of stages whose content is
// showing.
void StageButtonScript::OnClick() {
    if (contentParent->ActiveSelf()) {
        OnClickEvent.Invoke(_stageId);
    }
}

void StageButtonScript::OnDestroy() {
    _dropMedalFrameMoveSeq.Kill(false);
}

// --- World screen --------------------------------------------------------------------------------------------------

std::string WorldScreenScript::Address(int32_t worldId, int32_t difficulty) {
    // World 3 gives WorldScreen_3 on normal, WorldScreen_3H on hard and WorldScreen_3VH on very
    // hard; any other difficulty falls back to the plain name.
    const char* suffix = difficulty == 1 ? "H" : difficulty == 2 ? "VH" : "";
    return fmt::format("Local/WorldScreenVariant/WorldScreen_{}{}", worldId, suffix);
}

void WorldScreenScript::OnCreate() {
    // Optional: a screen without this node leaves the reference empty, GetTutorialStage then gives
    // null, and the tutorial step draws no circle.
    if (Node* stage = GetNode().FindDeep("TutorialStage")) {
        _tutorialStage = stage;
    }
    // Buttons are collected once, here, so they must already stand in the screen's tree when it is
    // created; one added later would have no listener.
    for (auto* button : GetNode().GetComponentsInChildren<StageButtonScript>(true)) {
        button->OnClickEvent.AddListener(*this, [this](int32_t stageId) { OnClickBattle(stageId); });
    }
}

// Logs early that no host is there; the screen stays usable, and ShowStagePopup makes its own
// check when a stage is tapped.
void WorldScreenScript::OnStart() {
    if (IMainScript::GetCurrentMainScript() == nullptr) {
        Log::Error(NO_HOST);
    }
}

void WorldScreenScript::OnClickBattle(int32_t stageId) {
    // The routine is started on the page and not on this screen, because ShowWorldScreen destroys
    // the screen when the world changes. Outside a page the tap does nothing.
    if (auto* page = GetNode().GetComponentInParent<WorldPageScript>()) {
        page->StartRoutine(page->ShowStagePopup(stageId));
    }
}

// --- The page ------------------------------------------------------------------------------------------------------

void WorldPageScript::Bind(Binder& bind) {
    bind.Child("worldMapRoot", _worldMapRoot);
    bind.Child("nextWorld", _nextWorld);
    bind.Child("prevWorld", _prevWorld);
    bind.Child("background", _bgImage);
    bind.Child("cheddo", cheddoAnime);
    bind.Child("wimble", wimbleAnime);
    bind.Child("worldName", _worldName);
    bind.Child("difficultyPanel", _difficultyPanel);
    bind.Child("normalButton", _normalButton);
    bind.Child("hardButton", _hardButton);
    bind.Child("campaignIcons", _campaignIcons);
    bind.Handler("OnNextWorld", &WorldPageScript::OnNextWorld);
    bind.Handler("OnPrevWorld", &WorldPageScript::OnPrevWorld);
    // The argument is the difficulty of the face that was pressed, not the one to switch to;
    // OnDifficultyButton turns it round.
    bind.Handler("OnNormalFace", [this] { OnDifficultyButton(0); });
    bind.Handler("OnHardFace", [this] { OnDifficultyButton(1); });
    bind.Handler("OnSelectRankingEventButton", &WorldPageScript::OnSelectRankingEventButton);
    bind.Handler("OnSelectMission", &WorldPageScript::OnSelectMission);
    bind.Routine("OnSelectWorldSelect", &WorldPageScript::OnSelectWorldSelect);
}

void WorldPageScript::OnCreate() {
    // The handler hears the phase from its own start, which comes before the page's: it must know whom to tell.
    _tutorialHandleScript = GetNode().AddComponent<TutorialHandlerScript>();
    _tutorialHandleScript->OnEnterTutorialPhase = [this](TutorialPhase phase) { OnEnterTutorialPhase(phase); };
}

void WorldPageScript::OnStart() {
    // The mission and ranking pages are built elsewhere in the game; their buttons show once their pages are there.
    for (const auto& [button, page] :
         {std::pair{"mission", MISSION_PAGE_TEMPLATE}, std::pair{"ranking", RANKING_PAGE_TEMPLATE}}) {
        if (Node* node = GetNode().FindDeep(button)) {
            node->SetActive(StageServices::HasTemplate(page));
        }
    }
    // Both arrows stay hidden until ShowWorldScreen has worked out which neighbours exist.
    _nextWorld->GetNode().SetActive(false);
    _prevWorld->GetNode().SetActive(false);
    // Added ahead of the SetValue calls below, so that the name label can follow them.
    currentWorld.AddListener(*this, &WorldPageScript::RefreshWorldName);

    const auto last = StageDataHolder::Instance().Find(SessionData::Instance().lastSelectedNormalStageId, nullptr);
    if (last != nullptr) {
        currentWorld.SetValue(last->world_id);
        _selectedDifficulty = last->difficulty;
        // Must come before ShowWorldScreen, which marks the battle as announced and replaces the
        // last selected stage with the first stage of the world it shows.
        ShowSpecialFirstClearOrUnlockedPopupIfNeeded(*last);
    } else if (const auto first = UserDataLogic::GetLastUnlockedWorldFirstStage(User(), _selectedDifficulty)) {
        // With no stage chosen yet this session, the page opens on the world of the last unlocked
        // first stage; if there is none either, currentWorld keeps its initial 1.
        currentWorld.SetValue(first->world_id);
    }
    ShowExStageUnlockedPopupIfNeeded();
    ShowWorldScreen(currentWorld.value(), _selectedDifficulty);
    StartRoutine(RefreshRoutine());
}

void WorldPageScript::OnDestroy() {
    currentWorld.RemoveListeners(*this);
}

void WorldPageScript::RefreshWorldName(const int32_t& world) {
    _worldName->SetText(LocalizeUtil::GetText("world_name", world));
}

// Catches unlocks that arrive while the page is open, by asking again twice a second instead of
// listening for them.
Routine<> WorldPageScript::RefreshRoutine() {
    while (true) {
        co_await WaitRealSeconds{0.5};
        RefreshWorldMoveButtonVisible();
        // Runs just while the panel is hidden, which means hard mode was still locked at the last
        // check. Once the panel shows, this stops, so the campaign icons are not set up again
        // every half second.
        if (!_difficultyPanel->ActiveSelf()) {
            RefreshDifficultyButton(_selectedDifficulty);
        }
    }
}

// Set _selectedDifficulty before calling: the arrows read that field, not the difficulty passed
// in, to find the highest world.
void WorldPageScript::ShowWorldScreen(int32_t worldId, int32_t difficulty) {
    RefreshDifficultyButton(difficulty);
    for (const auto& child : _worldMapRoot->Children()) {
        Destroy(*child);
    }
    // Cleared before the new screen is built, so the reference never names the old screen during
    // the build.
    _showingWorld = {};
    auto& screen = Instantiate<WorldScreenScript>(WorldScreenScript::Address(worldId, difficulty), _worldMapRoot.Get());
    screen.GetNode().Rect().anchoredPosition = {0.0F, 0.0F};
    _showingWorld = screen;
    RefreshWorldMoveButtonVisible(worldId);

    const auto stages = StageDataHolder::Instance().FindByWorldId(worldId, static_cast<Difficulty>(difficulty));
    // Records the first stage of the shown world and difficulty as the session's choice. A world
    // without stages in the table leaves the session as it was.
    if (!stages.empty()) {
        auto& session = SessionData::Instance();
        session.selectedStageId = stages.front()->id;
        session.lastSelectedNormalStageId = stages.front()->id;
        // The map now stands on a stage of its own choosing, so nothing from an earlier battle is left to announce.
        session.wasLastSelectedNormalStageClearedBeforeBattle = true;
    }
    static constexpr std::array<std::pair<int32_t, StoryId>, 7> FIRST_SHOWS{{
        {3, StoryId::FIRST_SHOW_WORLD_3},
        {5, StoryId::FIRST_SHOW_WORLD_5},
        {8, StoryId::FIRST_SHOW_WORLD_8},
        {11, StoryId::FIRST_SHOW_WORLD_11},
        {14, StoryId::FIRST_SHOW_WORLD_14},
        {17, StoryId::FIRST_SHOW_WORLD_17},
        {20, StoryId::FIRST_SHOW_WORLD_20},
    }};
    // Matches on the world number alone, so the hard map of world 3 asks for the same story as the
    // normal one; a story already complete is not run again.
    for (const auto& [world, story] : FIRST_SHOWS) {
        if (world == worldId) {
            UserDataLogic::RunStoryIfNotComplete(User(), story, true, MainBgm());
        }
    }
}

void WorldPageScript::RefreshDifficultyButton() {
    RefreshDifficultyButton(_selectedDifficulty);
}

void WorldPageScript::RefreshDifficultyButton(int32_t difficulty) {
    // Here any difficulty other than 0 counts as not normal, while the panel, tint and campaign
    // below test for exactly 1.
    cheddoAnime->SetActive(difficulty != 0);
    wimbleAnime->SetActive(difficulty == 0);
    if (UserDataLogic::HasUnlockedHardMode(User())) {
        _difficultyPanel->SetActive(true);
        const bool hard = difficulty == 1;
        _normalButton->SetActive(!hard);
        _hardButton->SetActive(hard);
        _bgImage->colour = hard ? HARD_TINT : Colour::White();
        _campaignType = hard ? HARD_CAMPAIGN : NORMAL_CAMPAIGN;
    } else {
        // While hard mode is locked the campaign is the normal one whatever difficulty was passed,
        // and the background keeps its colour.
        _difficultyPanel->SetActive(false);
        _campaignType = NORMAL_CAMPAIGN;
    }
    // Both the icon node and its component may be absent; the rest of the page works without them.
    if (CampaignIconsScript* icons = _campaignIcons ? _campaignIcons->GetComponent<CampaignIconsScript>() : nullptr) {
        icons->Init(static_cast<CampaignData::CampaignType>(_campaignType));
    }
}

void WorldPageScript::OnDifficultyButton(int difficulty) {
    // Each face switches to the other difficulty.
    _selectedDifficulty = difficulty == 0 ? 1 : 0;
    const int32_t highest =
        _selectedDifficulty == 1 ? GetCurrentPlayableMaxHardWorld() : GetCurrentPlayableMaxNormalWorld();
    // Hard worlds may reach less far than normal ones: from normal world 5 with hard open up to 2,
    // the page lands on hard world 2. The inner max covers a highest of 0, since std::clamp needs
    // its upper bound to be no less than its lower.
    currentWorld.SetValue(std::clamp(currentWorld.value(), 1, std::max(1, highest)));
    ShowWorldScreen(currentWorld.value(), _selectedDifficulty);
    UserDataLogic::RunStoryIfNotComplete(User(), StoryId::HARD_WORLD_FIRST_SHOW, true);
}

// Walks up from world 1 and stops at the first world whose opening stage is locked or missing from
// the table. With worlds 1 and 2 open and 3 locked it returns 2; with world 1 locked it returns 0.
// A gap therefore hides every world after it.
int32_t WorldPageScript::PlayableMaxWorld(int32_t difficulty, int32_t maxWorld) const {
    auto& stages = StageDataHolder::Instance();
    for (int32_t world = 1; world <= maxWorld; ++world) {
        const auto first = stages.FindByStageInfo(world, static_cast<Difficulty>(difficulty), 1);
        if (first == nullptr || !UserDataLogic::IsUnlockedStage(User(), first->id, Constants::ChallengeMode::OFF)) {
            return world - 1;
        }
    }
    return maxWorld;
}

int32_t WorldPageScript::GetCurrentPlayableMaxNormalWorld() const {
    return PlayableMaxWorld(0, _maxNormalWorld);
}

int32_t WorldPageScript::GetCurrentPlayableMaxHardWorld() const {
    return PlayableMaxWorld(1, _maxHardWorld);
}

bool WorldPageScript::ExistsNextWorldOf(int32_t worldId) const {
    const int32_t highest =
        _selectedDifficulty == 1 ? GetCurrentPlayableMaxHardWorld() : GetCurrentPlayableMaxNormalWorld();
    // With worlds open up to 4, world 3 has a next one and world 4 has none.
    return worldId != highest;
}

void WorldPageScript::RefreshWorldMoveButtonVisible() {
    RefreshWorldMoveButtonVisible(currentWorld.value());
}

void WorldPageScript::RefreshWorldMoveButtonVisible(int32_t worldId) {
    _prevWorld->GetNode().SetActive(worldId != 1);
    _nextWorld->GetNode().SetActive(ExistsNextWorldOf(worldId));
}

// Checks no limit itself: it relies on the arrow being hidden at the highest playable world, as
// OnPrevWorld relies on its arrow being hidden at world 1.
void WorldPageScript::OnNextWorld() {
    currentWorld.SetValue(currentWorld.value() + 1);
    ShowWorldScreen(currentWorld.value(), _selectedDifficulty);
}

void WorldPageScript::OnPrevWorld() {
    currentWorld.SetValue(currentWorld.value() - 1);
    ShowWorldScreen(currentWorld.value(), _selectedDifficulty);
}

// Suspends until the popup closes, then acts on what the player chose in it. Without a host or a
// popup manager it logs and ends before anything is built.
Routine<> WorldPageScript::ShowStagePopup(int32_t stageId) {
    IMainScript* host = IMainScript::GetCurrentMainScript();
    IPopupManager* popups = StageServices::Popups();
    if (host == nullptr || popups == nullptr) {
        Log::Error(NO_HOST);
        co_return;
    }
    auto& popup = Instantiate<BattleStagePopupScript>(BATTLE_POPUP_TEMPLATE);
    popup.Init(host, stageId, nullptr, nullptr, Constants::ChallengeMode::OFF, false);
    // Holds shared ownership across the wait, so the popup's choice can still be read after the
    // popup has closed and its node may be gone.
    const auto result = std::static_pointer_cast<BattleStagePopupScript>(popup.shared_from_this());
    co_await popups->ShowPopup(popup.GetComponent<PopupScript>());
    // Any other outcome leaves the player on the map with nothing changed here.
    if (result->next == BattleStagePopupScript::Next::BattleScene) {
        MissionAnnouncementScript::ClearDisplayMission();
        Engine::Instance().LoadScene(std::string(Constants::Scenes::BattleScene));
    }
}

void WorldPageScript::OnSelectRankingEventButton() {
    IMainScript* host = IMainScript::GetCurrentMainScript();
    if (host == nullptr) {
        Log::Error(NO_HOST);
        return;
    }
    host->ShowRankingPage();
}

void WorldPageScript::OnSelectMission() {
    IMainScript* host = IMainScript::GetCurrentMainScript();
    if (host == nullptr) {
        Log::Error(NO_HOST);
        return;
    }
    host->ShowOnPageCanvas(MISSION_PAGE_TEMPLATE, false);
}

Routine<> WorldPageScript::OnSelectWorldSelect() {
    // Without a popup manager the tap has no effect.
    if (IPopupManager* popups = StageServices::Popups()) {
        co_await popups->ShowMessagePopup("", "Comming Soon", "OK");
    }
}

// --- Announcements ---------------------------------------------------------------------------------------------

void WorldPageScript::ShowSpecialFirstClearOrUnlockedPopupIfNeeded(const StageData& stage) {
    auto& session = SessionData::Instance();
    UserData& user = User();
    // Goes on just when the stage was not yet cleared before the battle and is cleared now; a lost
    // battle or a repeat win announces nothing.
    if (session.wasLastSelectedNormalStageClearedBeforeBattle || !UserDataLogic::HasClearedStage(user, stage.id)) {
        return;
    }
    // Set before any story runs, so reopening the page does not announce the same clear twice.
    session.wasLastSelectedNormalStageClearedBeforeBattle = true;

    // The checks run in a fixed order and the first match returns, so one clear gives at most one
    // of these announcements even if it unlocks several things.
    if (IsNextWorldUnlockStage(stage)) {
        // The story's text argument is the world that opened: clearing the last stage of world 2
        // passes 3.
        const std::vector<std::string> world{std::to_string(stage.world_id + 1)};
        if (stage.difficulty == 0) {
            UserDataLogic::RunStory(user, StoryId::WORLD_UNLOCKED, false, std::nullopt, {}, world);
        } else if (stage.difficulty == 1) {
            UserDataLogic::RunStory(user, StoryId::HARD_WORLD_UNLOCKED, false, std::nullopt, {}, world);
        }
        return;
    }
    if (IsHardModeUnlockStage(stage)) {
        // Clearing the condition stage opens hard mode from its start, hence the fixed world 1.
        UserDataLogic::RunStory(user, StoryId::HARD_WORLD_UNLOCKED, false, std::nullopt, {}, {"1"});
        return;
    }
    // Until the first coin rush story has been completed this branch is skipped, and the stage
    // goes on to the tower check below.
    if (IsCoinRushUnlockStage(stage) &&
        UserDataLogic::HasCompleteOnceOnlyStory(user, StoryId::COIN_RUSH_FIRST_UNLOKED)) {
        const auto coinRush = CoinRushDataHolder::Instance().FindByUnlockStageId(stage.id);
        // Falls back to id 0 when no coin rush row names this stage.
        UserDataLogic::RunStory(user, StoryId::COIN_RUSH_UNLOKED, false, std::nullopt, {},
                                {std::to_string(coinRush != nullptr ? coinRush->id : 0)});
        return;
    }
    const auto tower = TowerDataHolder::Instance().FindByUnlockConditionStageId(stage.id);
    if (tower == nullptr) {
        return;
    }
    const std::vector<std::string> name{LocalizeUtil::GetText(fmt::format("tower_{}", tower->id))};
    // The shop story is handed over as a callback instead of being called next. The lambda
    // captures nothing and fetches the user data afresh, so it does not depend on this page or on
    // the stage reference.
    UserDataLogic::RunStory(
        user, StoryId::TOWER_MEDAL_UNLOCKED, false, std::nullopt,
        [] { UserDataLogic::RunStoryIfNotComplete(User(), StoryId::FIRST_ADDED_ENEMY_TO_SHOP, true, MainBgm()); },
        name);
}

// True when the stage that follows lies in another world. The final stage has no successor and
// gives false.
bool WorldPageScript::IsNextWorldUnlockStage(const StageData& stage) {
    const auto next = StageDataHolder::Instance().FindNextStageOf(stage.id, Constants::ChallengeMode::OFF);
    return next != nullptr && next->world_id != stage.world_id;
}

bool WorldPageScript::IsHardModeUnlockStage(const StageData& stage) {
    // The condition stage may be null, in which case no stage unlocks hard mode.
    const auto hardUnlock = UserDataLogic::GetHardModeUnlockConditionStage();
    return hardUnlock != nullptr && hardUnlock->id == stage.id;
}

bool WorldPageScript::IsCoinRushUnlockStage(const StageData& stage) {
    const auto stageIds = UserDataLogic::GetCoinRushUnlockConditionStageIds();
    return std::ranges::find(stageIds, stage.id) != stageIds.end();
}

void WorldPageScript::ShowExStageUnlockedPopupIfNeeded() {
    UserData& user = User();
    // The completed story is itself the record that this was announced, so no session flag is
    // needed.
    if (UserDataLogic::HasUnlockedExStageMode(user) &&
        !UserDataLogic::HasCompleteOnceOnlyStory(user, StoryId::EX_STAGE_UNLOCKED)) {
        StartRoutine(ExStageAnnouncement());
    }
}

Routine<> WorldPageScript::ExStageAnnouncement() {
    // Lets popups already on screen close first. A missing popup manager counts as none open,
    // otherwise the routine would wait for ever.
    co_await WaitUntil{[] {
        IPopupManager* popups = StageServices::Popups();
        return popups == nullptr || popups->GetPopupCount() == 0;
    }};
    UserDataLogic::RunStory(User(), StoryId::EX_STAGE_UNLOCKED, true, std::nullopt,
                            [] { UserDataLogic::RunStory(User(), StoryId::EX_STAGE_DESCRIPTION, false); });
}

// --- Tutorial ------------------------------------------------------------------------------------------------------

void WorldPageScript::OnEnterTutorialPhase(TutorialPhase phase) {
    switch (phase) {
        case TutorialPhase::_5_GUIDE_TOUCH_STAGE_1_1:
        case TutorialPhase::_71_GUIDE_GACHA_1:
        case TutorialPhase::_72_GUIDE_GACHA_2:
            _tutorialHandleScript->ShowSystemMessageWindow(true, {}, phase);
            break;
        case TutorialPhase::_6_PLAYER_TOUCH_STAGE_1_1: {
            Node* stage = _showingWorld ? _showingWorld->GetTutorialStage() : nullptr;
            IBlockerManager* blocker = StageServices::Blocker();
            // The map may not be up yet or may lack a tutorial stage; the phase then passes
            // without a highlight.
            if (stage == nullptr || blocker == nullptr) {
                break;
            }
            // The screen may have just been built, so layouts are brought up to date before the
            // rectangle is read; stale ones would misplace the circle.
            SceneDrawing::UpdateLayouts();
            const Rect rect = UiLayout::WorldRect(*stage);
            // A stage at 100, 200 that measures 80 by 80 gives a centre of 140, 235 and a circle
            // of 110 by 110.
            blocker->ShowHighlight(
                HighlightType::CIRCLE, {rect.x + rect.width / 2, rect.y + rect.height / 2 - TUTORIAL_CIRCLE_DROP},
                {rect.width + TUTORIAL_CIRCLE_MARGIN, rect.height + TUTORIAL_CIRCLE_MARGIN}, true, false);
            break;
        }
        case TutorialPhase::_73_PLAYER_GOTO_GACHA: {
            IMainScript* host = IMainScript::GetCurrentMainScript();
            BottomMenuScript* menu = host != nullptr ? host->GetBottomMenuScript() : nullptr;
            IBlockerManager* blocker = StageServices::Blocker();
            if (menu == nullptr || blocker == nullptr) {
                break;
            }
            const auto& buttons = menu->GetButtons();
            // The tab is picked by position, so index 3 needs at least four buttons; with fewer,
            // the highlight is left out.
            if (static_cast<int32_t>(buttons.size()) <= GACHA_TAB) {
                break;
            }
            const Node& button = buttons[GACHA_TAB]->GetNode();
            SceneDrawing::UpdateLayouts();
            // The tab lies outside this page, so the hole is placed in world space.
            const Rect rect = UiLayout::WorldRect(button);
            blocker->ShowHighlight(HighlightType::RECTANGLE, {rect.x + rect.width / 2, rect.y + rect.height / 2},
                                   {rect.width, rect.height}, true, false);
            break;
        }
        // The remaining phases need nothing from this page.
        default:
            break;
    }
}

}  // namespace Vesk

/*
 * Shows one stage before it is played and carries the player into the battle or through skipped
 * runs. Init puts a stage and its mode into the members, then a chain of refresh methods draws
 * from them; the arrows simply call Init again with a neighbouring stage. The Ex, skip, challenge
 * and coin rush flags are shared by nearly all refreshes, so whoever changes a flag must rerun
 * those that read it. Proceeding leads to Skip, or to StartBattle and then BattleRoutine, which
 * fills the session and makes the start call before closing. A stage must be set before the player
 * can act; callbacks that may come earlier test for it.
 */
#include "stage/BattleStagePopupScript.h"

#include <algorithm>

#include <fmt/format.h>

#include "api/BattleApiService.h"
#include "battle/BattleManager.h"
#include "core/Fault.h"
#include "core/Log.h"
#include "core/Time.h"
#include "data/api/BattleStageInfo.h"
#include "data/api/KeptRecords.h"
#include "data/master/SettingUtil.h"
#include "data/master/ShopTables.h"
#include "data/master/StageTables.h"
#include "data/user/BattleMaxHp.h"
#include "data/user/Campaigns.h"
#include "data/user/CoinRush.h"
#include "data/user/FormationSelection.h"
#include "data/user/MissionDataLogic.h"
#include "data/user/PlayerLevel.h"
#include "data/user/SessionData.h"
#include "data/user/StageProgress.h"
#include "data/user/Stories.h"
#include "data/user/TowerDataLogic.h"
#include "data/user/TutorialManager.h"
#include "data/user/UserData.h"
#include "data/user/UserDataRecords.h"
#include "engine/Node.h"
#include "engine/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "engine/ui/SceneDrawing.h"
#include "engine/ui/ScrollView.h"
#include "framework/IPopupManager.h"
#include "framework/LocalizeUtil.h"
#include "framework/UiResourceUtil.h"
#include "framework/popup/PopupScript.h"
#include "framework/popup/StandardPopups.h"
#include "framework/tutorial/TutorialHandlerScript.h"
#include "framework/ui/KitElements.h"
#include "framework/ui/UiButtonScript.h"
#include "platform/AnalyticsManager.h"
#include "platform/AttributionManager.h"
#include "stage/CoinRushCountHealPopup.h"
#include "stage/EnemyPreview.h"
#include "stage/StageServices.h"
#include "stage/StaminaHealConfirmPopupScript.h"
#include "stage/skip/BattleSkipPopups.h"
#include "stage/world/WorldPageScript.h"
#include "widgets/ChallengeIconScript.h"
#include "widgets/MonthlyPassIcon.h"
#include "widgets/TowerIcon.h"
#include "widgets/campaign/CampaignScripts.h"
#include "widgets/main/IMainScript.h"

namespace Vesk {

VESK_SCRIPT(BattleStagePopupScript);

namespace {

/// Enemy icons are made a little larger than their template.
constexpr float ENEMY_ICON_SCALE = 1.1F;

using Difficulty = StageData::StageDifficulty;
using ChallengeMode = Constants::ChallengeMode;

// A reward of zero is shown as a dash, so 0 gives "-" and 120 gives "120".
std::string GetRewardValueByString(int32_t value) {
    return value == 0 ? std::string("-") : std::to_string(value);
}

// Switches a node on or off and passes over a reference that is empty, so a layout without that
// part still works.
void Show(const Ref<Node>& node, bool shown) {
    if (Node* each = node.Get()) {
        each->SetActive(shown);
    }
}

// The same for a component: its whole node is switched, together with everything below it.
template <class T>
void Show(const Ref<T>& component, bool shown) {
    if (T* each = component.Get()) {
        each->GetNode().SetActive(shown);
    }
}

// For use while a user is loaded; the pointer is not checked. OnDestroy asks for the instance
// itself instead, as it can run when there is none.
UserData& User() {
    return *UserData::Instance();
}

TutorialPhase CurrentPhase() {
    return TutorialManager::GetCurrentTutorialPhase(User());
}

// Picks the campaign group a stage belongs to. Event stages are decided first, then coin rush, and
// the rest are ordinary. Every difficulty other than NORMAL counts as hard, so a hard event stage
// gives EventHardBattle, while a coin rush stage gives CoinRush whatever its difficulty.
CampaignData::CampaignType CampaignTypeOf(const StageData& stage) {
    const bool hard = stage.Difficulty() != Difficulty::NORMAL;
    if (stage.IsEventStage()) {
        return hard ? CampaignData::CampaignType::EventHardBattle : CampaignData::CampaignType::EventNormalBattle;
    }
    if (stage.IsCoinRushStage()) {
        return CampaignData::CampaignType::CoinRush;
    }
    return hard ? CampaignData::CampaignType::HardBattle : CampaignData::CampaignType::NormalBattle;
}

/// The badge's sprite in each language; the badges carry their words in a label of their own, so one drawing
/// serves every language.
struct LangSprite {
    LocalizeUtil::Lang lang;
    const char* sprite;
};
using LangSprites = std::array<LangSprite, 3>;
constexpr LangSprites NORMAL_BADGE{{{LocalizeUtil::Lang::Ja, "WorldMap/badge_normal"},
                                    {LocalizeUtil::Lang::En, "WorldMap/badge_normal"},
                                    {LocalizeUtil::Lang::Zh_hant, "WorldMap/badge_normal"}}};
constexpr LangSprites HARD_BADGE{{{LocalizeUtil::Lang::Ja, "WorldMap/badge_hard"},
                                  {LocalizeUtil::Lang::En, "WorldMap/badge_hard"},
                                  {LocalizeUtil::Lang::Zh_hant, "WorldMap/badge_hard"}}};
constexpr LangSprites CHALLENGE_BADGE{{{LocalizeUtil::Lang::Ja, "WorldMap/badge_challenge"},
                                       {LocalizeUtil::Lang::En, "WorldMap/badge_challenge"},
                                       {LocalizeUtil::Lang::Zh_hant, "WorldMap/badge_challenge"}}};
constexpr LangSprites COIN_RUSH_BADGE{{{LocalizeUtil::Lang::Ja, "WorldMap/badge_coin_rush"},
                                       {LocalizeUtil::Lang::En, "WorldMap/badge_coin_rush"},
                                       {LocalizeUtil::Lang::Zh_hant, "WorldMap/badge_coin_rush"}}};

}  // namespace

// --- Binding -------------------------------------------------------------------------------------------------------

void BattleStagePopupScript::Bind(Binder& bind) {
    bind.Child("staminaCost", _staminaCostText);
    bind.Child("skipStaminaCost", _skipStaminaCostText);
    bind.Child("xp", _xpText);
    bind.Child("coin", _coinText);
    bind.Child("eventPoint", _eventPointText);
    bind.Child("jewel", _jewelText);
    bind.Child("staminaFrom", _playerStaminaFromText);
    bind.Child("staminaTo", _playerStaminaToText);
    bind.Child("groupName", _groupName);
    bind.Child("skipCount", _skipCountText);
    bind.Child("remaining", _remainingChallengeText);
    bind.Child("tomorrow", _challengeTomorrowText);
    bind.Child("difficulty", _difficultyImage);
    bind.Child("difficultyLabel", _difficultyLabel);
    bind.Child("maxClearRank", _maxClearRank);
    // The list gets its three empty references first, because the loop binds into elements that
    // must already exist. The children are named rankStar0 to rankStar2.
    _maxClearRankStarImages.assign(3, {});
    for (size_t i = 0; i < _maxClearRankStarImages.size(); ++i) {
        bind.Child(fmt::format("rankStar{}", i), _maxClearRankStarImages[i]);
    }
    bind.Child("debugClear", _debug3StarsClearButton);
    bind.Child("firstClearReward", _firstClearRewardGroup);
    bind.Child("firstClearNormalReward", _firstClearNormalReward);
    bind.Child("threeStarTitle", _threeStarClearRewardTitleImage);
    bind.Child("exTitle", _firstExStageClearRewardTitleImage);
    bind.Child("clear1", _clearImage1);
    bind.Child("clear2", _clearImage2);
    bind.Child("clear3", _clearImage3);
    bind.Child("dropItem", _dropItemImage);
    bind.Child("remainingIcon", _remainingChallengeImage);
    bind.Child("coinIcon", _coinRewardIcon);
    bind.Child("battleSkipTab", _battleSkipTabNode);
    bind.Child("battleGroup", _battleGroup);
    bind.Child("skipGroup", _skipGroup);
    bind.Child("coinRushGroup", _coinRushGroup);
    bind.Child("staminaBar", _staminaBar);
    bind.Child("staminaConsumption", _staminaConsumption);
    bind.Child("coinRushRemaining", _coinRushRemainingCountText);
    bind.Child("coinRushHeal", _coinRushRemainingCountHealButton);
    bind.Child("help", _helpButton);
    bind.Child("skipLocked", _skipLockedImage);
    bind.Child("proceedBlocker", _proceedButtonBlocker);
    bind.Child("proceed", _battleButton);
    bind.Child("stageArrows", _stagePrevNextArrowButtons);
    bind.Child("campaignIcons", _campaignIcons);
    bind.Child("monthlyPass", _monthlyPassIcon);
    bind.Child("groupGrid", _groupGrid);
    bind.Child("enemyScroll", _enemyIconsSroll);
    bind.Child("exButton", _exModeButton);
    bind.Child("exButtonRoot", _exModeButtonRoot);
    bind.Child("exClearReward", _exModeClearReward);
    bind.Child("skipTabBlocker", _skipTabBlocker);
    bind.Child("popupBg", _popupBgImage);
    bind.Child("clearRankStars", _clearRankStars);
    bind.Child("exClearCrown", _exClearCrown);
    bind.Child("exClearCrownImage", _exClearCrownImage);
    bind.Child("challengeClear", _challengeClearImage);
    bind.Child("challengeModeIcon", _challengeModeIcon);
    bind.Child("challengeModeIconZh", _challengeModeIconZh);
    bind.Child("challengeReward", _challengeRewardObj);
    bind.Child("challengeRewardText", _challengeRewardText);

    bind.Routine("OnProceedButtonClicked", &BattleStagePopupScript::OnProceedButtonClicked);
    bind.Handler("OnClose", &BattleStagePopupScript::OnClose);
    bind.Routine("OnEditGroupButtonClicked", &BattleStagePopupScript::OnEditGroupButtonClicked);
    bind.Routine("OnExModeButtonClicked", &BattleStagePopupScript::OnExModeButtonClicked);
    bind.Handler("OnSkipCountPlusButtonClicked", &BattleStagePopupScript::OnSkipCountPlusButtonClicked);
    bind.Handler("OnSkipCountMinusButtonClicked", &BattleStagePopupScript::OnSkipCountMinusButtonClicked);
    bind.Routine("OnDebug3StarClearButtonClicked", &BattleStagePopupScript::OnDebug3StarClearButtonClicked);
    // Index 0 is the battle tab and index 1 the skip tab. The tab component is looked up at the
    // tap, since it does not exist until OnCreate adds it.
    bind.Handler("OnSelectBattleTab", [this] { battleSkipTab->OnSelectIndex(0); });
    bind.Handler("OnSelectSkipTab", [this] { battleSkipTab->OnSelectIndex(1); });
}

// Builds what the layout cannot hold by itself: the tab bar's component, the arrow listeners and
// the tutorial handler. Everything here is independent of the stage, which arrives through Init.
void BattleStagePopupScript::OnCreate() {
    if (auto* popup = GetComponent<PopupScript>()) {
        // The stage's name is written into the popup frame's title. Without a frame the reference
        // stays empty and Init leaves the name out.
        _stageNameText = popup->titleLabel;
    }
    _proceedButtonLabel = ButtonLabel(_battleButton->GetComponent<Button>());
    // The tab bar's two faces: the chosen tab is drawn on, the other off and tappable.
    auto& tab = _battleSkipTabNode->AddComponent<TabScript>();
    battleSkipTab = tab;
    tab._TabButtons.resize(2);
    const std::array<const char*, 2> keys{"battle_stage_tab_battle", "battle_stage_tab_skip"};
    for (size_t i = 0; i < tab._TabButtons.size(); ++i) {
        // Each tab is drawn by two nodes, tabOn and tabOff followed by its index, so the first
        // uses tabOn0 and tabOff0. A face the layout lacks simply leaves its references unset.
        auto& button = tab._TabButtons[i];
        button.localizeKey = keys[i];
        const Node& node = battleSkipTab->GetNode();
        if (Node* on = node.FindDeep(fmt::format("tabOn{}", i))) {
            button.onButton = on->GetComponent<Selectable>();
            button.onLabel = on->GetComponentInChildren<Label>(true);
        }
        if (Node* off = node.FindDeep(fmt::format("tabOff{}", i))) {
            button.offButton = off->GetComponent<Selectable>();
            button.offLabel = off->GetComponentInChildren<Label>(true);
        }
    }
    // The coin-rush recovery popup is the events' screen; its button shows only once that screen is there.
    if (_coinRushRemainingCountHealButton) {
        _coinRushRemainingCountHealButton->GetNode().SetActive(
            StageServices::HasTemplate(COIN_RUSH_COUNT_HEAL_POPUP_TEMPLATE));
    }
    _stagePrevNextArrowButtons->prevArrowButton->onClick.AddListener(*this,
                                                                     [this] { OnPrevStageArrowButtonClicked(); });
    _stagePrevNextArrowButtons->nextArrowButton->onClick.AddListener(*this,
                                                                     [this] { OnNextStageArrowButtonClicked(); });
    // The handler hears the phase from its own start, which follows the popup's.
    _tutorialHandleScript = GetNode().AddComponent<TutorialHandlerScript>();
    _tutorialHandleScript->OnEnterTutorialPhase = [this](TutorialPhase phase) { OnEnterTutorialPhase(phase); };
}

// Attaches the listeners that need a loaded user, draws the formation and starts the two routines
// that run beside the popup.
void BattleStagePopupScript::OnStart() {
    battleSkipTab->onSelectedEvent.AddListener(*this, [this](int index) { OnSkipModeValueChanged(index); });
    if (auto* heal = _coinRushRemainingCountHealButton.Get()) {
        // The click is attached only if the bound control really is a Button; any other kind of
        // control is left without one.
        if (auto* button = dynamic_cast<Button*>(heal)) {
            button->onClick.AddListener(*this, [this] { StartRoutine(ShowCoinRushCountHealPopup(false)); });
        }
    }
    if (auto* help = dynamic_cast<Button*>(_helpButton.Get())) {
        help->onClick.AddListener(*this, [this] { StartRoutine(OnHelpButton()); });
    }
    UserData::Instance()->stamina.AddListener(*this, &BattleStagePopupScript::OnStaminaChanged);
    // A play given back, from this popup's own recovery button or its short-of-plays check, shows at once.
    const Ref<BattleStagePopupScript> self(this);
    // This event is shared by all popups, so the handler is registered under this popup's address
    // and taken off in OnDestroy. It ignores the news unless a coin rush stage is on display.
    ICoinRushCountHealPopup::OnCountHeal.Add(this, [self] {
        if (BattleStagePopupScript* popup = self.Get();
            popup != nullptr && popup->_currentStageData != nullptr && popup->_isCoinRush) {
            popup->RefreshCoinRushChallengeCount();
        }
    });
    // The grid itself carries the icons' size, so they keep their own layout inside it.
    for (int i = 0; i < FORMATION_SLOTS; ++i) {
        (void)GetTowerIcon(i);
    }
    RefreshFormation();
    StartRoutine(RemainingCountRoutine());
    StartRoutine(EnemyIconStoryCheck());
    // Marks that the first story check has been started here. From now on Init starts the check
    // itself for each new stage; before this point it leaves that to OnStart.
    _isOpend = true;
}

// Takes back the registrations that outlive the popup. The user may already be gone at this point,
// for instance after the session has ended, hence the test.
void BattleStagePopupScript::OnDestroy() {
    if (auto user = UserData::Instance()) {
        user->stamina.RemoveListeners(*this);
    }
    ICoinRushCountHealPopup::OnCountHeal.Remove(this);
}

// Stamina can change before a stage has been set, and the cost is worked out from the stage, so
// such early news is ignored. Init draws the current value later anyway.
void BattleStagePopupScript::OnStaminaChanged(const int32_t& stamina) {
    if (_currentStageData != nullptr) {
        RefreshStaminaText(stamina);
    }
}

// --- Init ----------------------------------------------------------------------------------------------------------

void BattleStagePopupScript::Init(IMainScript* mainScript, int32_t stageId,
                                  std::shared_ptr<const Api::RankingBattleData> rankingSchedule,
                                  std::shared_ptr<const Api::EventData> eventData, ChallengeMode challengeMode,
                                  bool isCoinRush) {
    // Looks the stage up by id and passes it on. An unknown id is reported and leaves the popup
    // exactly as it was, with its earlier stage or with none.
    auto stage = StageDataHolder::Instance().Find(stageId, nullptr);
    if (stage == nullptr) {
        ReportFault(fmt::format("the stage popup was asked for stage {}, which the stage table lacks", stageId));
        return;
    }
    Init(mainScript, std::move(stage), std::move(rankingSchedule), std::move(eventData), challengeMode, isCoinRush);
}

// Draws the whole popup for a stage. It runs on opening, on every arrow move and after a debug
// win, so each refresh must also undo what the former stage left behind. The order counts: the
// members come first, the runs left before the skip count is limited, and the challenge refresh
// after the Ex refresh, because it hides parts that the Ex refresh shows.
void BattleStagePopupScript::Init(IMainScript* mainScript, std::shared_ptr<const StageData> stageData,
                                  std::shared_ptr<const Api::RankingBattleData> rankingSchedule,
                                  std::shared_ptr<const Api::EventData> eventData, ChallengeMode challengeMode,
                                  bool isCoinRush) {
    // The host is the live one whenever it is needed; a pointer to it is never kept across frames.
    (void)mainScript;
    _currentStageData = std::move(stageData);
    _rankingSchedule = std::move(rankingSchedule);
    _eventData = std::move(eventData);
    _challengeMode = challengeMode;
    _isCoinRush = isCoinRush;
    const StageData& stage = *_currentStageData;
    UserData& user = User();

    if (isCoinRush) {
        _coinRewardIcon->SetSprite("WorldMap/coin_max");
        // A coin rush stage promises its highest possible coin amount from a table of its own. If
        // the table has no row for the stage, a dash is shown.
        const auto coinRush = CoinRushDataHolder::Instance().FindByStageId(stage.id);
        _coinText->SetText(GetRewardValueByString(coinRush != nullptr ? coinRush->max_coin : 0));
    } else {
        _coinRewardIcon->SetSprite("Icons/coin");
        _coinText->SetText(GetRewardValueByString(stage.coin));
    }
    _eventPointText->SetText(std::to_string(stage.event_point));
    if (Node* parent = _eventPointText->GetNode().Parent()) {
        // The parent holds the icon as well as the number, so switching it removes the whole entry
        // on stages without event points.
        parent->SetActive(stage.event_point != 0);
    }
    if (Label* name = _stageNameText.Get()) {
        name->SetText(stage.GetStageName());
    }
    _xpText->SetText(GetRewardValueByString(stage.xp));
    _staminaCostText->SetText(std::to_string(stage.stamina));

    // The Ex button needs the mode to be unlocked and an ordinary stage: no event, no ranking
    // battle, no coin rush, and NORMAL difficulty.
    Show(_exModeButtonRoot, UserDataLogic::HasUnlockedExStageMode(user) && _eventData == nullptr &&
                                _rankingSchedule == nullptr && stage.Difficulty() == Difficulty::NORMAL && !isCoinRush);
    // The Ex choice survives an arrow move only if the new stage may be played in that mode. Going
    // to a stage that may not be turns it off, and coming back does not turn it on again.
    _exMode = _exMode && UserDataLogic::CanChallengeExStage(user, stage.id);

    // Sets _remainingChallengeCount, which the limit on the skip count just below and the blocker
    // later on both read. It must therefore come before them.
    RefreshRemainingChallengeCount();
    RefreshDropImage();
    RefreshMaxStageClearRank();

    // A count carried over from another stage stays; only a count below two falls back to one. On a stage with a
    // daily limit the count never asks for more runs than are left today (nor for fewer than one).
    if (GetCurrentSkipCount() < 2) {
        SetCurrentSkipCount(1);
    } else if (_remainingChallengeCount != -1) {
        // With 3 runs left a carried count of 5 becomes 3, and with none left it becomes 1. The
        // value -1 stands for no daily limit and leaves the count alone.
        SetCurrentSkipCount(std::max(1, std::min(_remainingChallengeCount, GetCurrentSkipCount())));
    }

    RefreshDifficultyBadge();
    // Ranking and coin rush stages have no stars, no first-clear rewards and no skip tab, so these
    // parts are hidden as one set.
    const bool rankingOrCoinRush = stage.IsRankingStage() || isCoinRush;
    Show(_maxClearRank, !rankingOrCoinRush);
    Show(_firstClearRewardGroup, !rankingOrCoinRush);
    Show(_battleSkipTabNode, !rankingOrCoinRush);
    // The free win is a developer's shortcut: only a debug package shows it, however often the stage changes.
    Show(_debug3StarsClearButton, !rankingOrCoinRush && StageServices::IsDebugPackage());
    RefreshCampaignIcons();
    InitEnemyIcon();

    RefreshForSkipMode();
    RefreshForExMode();
    RefreshForChallengeMode();
    RefreshStaminaText();
    RefreshNextPreviousStageArrowVisible();
    if (_isOpend) {
        StartRoutine(EnemyIconStoryCheck());
    }
}

// Chooses picture and word together by a fixed precedence: coin rush, then challenge, then hard,
// with normal as what remains. A hard stage opened as a challenge therefore carries the challenge
// badge.
void BattleStagePopupScript::RefreshDifficultyBadge() {
    const StageData& stage = *_currentStageData;
    const LangSprites* sprites = &NORMAL_BADGE;
    const char* key = "battle_stage_badge_normal";
    if (_isCoinRush) {
        sprites = &COIN_RUSH_BADGE;
        key = "battle_stage_badge_coin_rush";
    } else if (_challengeMode != ChallengeMode::OFF) {
        sprites = &CHALLENGE_BADGE;
        key = "battle_stage_badge_challenge";
    } else if (stage.Difficulty() != Difficulty::NORMAL) {
        sprites = &HARD_BADGE;
        key = "battle_stage_badge_hard";
    }
    const LocalizeUtil::Lang lang = LocalizeUtil::lang();
    // Each set has one entry for a language. If the current language is not among them, the loop
    // ends without a match and the image keeps its former sprite.
    for (const auto& each : *sprites) {
        if (each.lang == lang) {
            _difficultyImage->SetSprite(each.sprite);
            _difficultyImage->SetNativeSize();
            break;
        }
    }
    _difficultyLabel->SetText(LocalizeUtil::GetText(key));
    // Event and ranking stages show no badge, except when opened as a challenge, whose badge
    // appears in any case.
    Show(_difficultyImage,
         (_eventData == nullptr && _rankingSchedule == nullptr) || _challengeMode != ChallengeMode::OFF);
}

void BattleStagePopupScript::RefreshCampaignIcons() {
    // Challenges and ranking battles take no campaign bonus, so their icons are not shown.
    const StageData& stage = *_currentStageData;
    const bool shown = _challengeMode == ChallengeMode::OFF && !stage.IsRankingStage();
    Show(_campaignIcons, shown);
    // The icons are set up only when they are to be seen. The campaign type is derived from the
    // stage each time, so moving from a normal to a hard stage changes the icons.
    if (CampaignIconsScript* icons = _campaignIcons ? _campaignIcons->GetComponent<CampaignIconsScript>() : nullptr;
        icons != nullptr && shown) {
        icons->Init(CampaignTypeOf(stage));
    }
    // The monthly pass icon is set up regardless of the campaign icons, and only needs to know
    // whether this is a coin rush.
    if (MonthlyPassIcon* pass = _monthlyPassIcon ? _monthlyPassIcon->GetComponent<MonthlyPassIcon>() : nullptr) {
        pass->Init(_isCoinRush);
    }
}

void BattleStagePopupScript::RefreshDropImage() {
    const int32_t medal = _currentStageData->tower_medal;
    Show(_dropItemImage, medal > 0);
    // The medal's frame goes with it: an empty frame would promise a drop there is not.
    if (Node* frame = _dropItemImage->GetNode().Parent()) {
        frame->SetActive(medal > 0);
    }
    if (medal > 0) {
        // The sprite is looked up only for a real medal number. For zero the image is hidden and
        // its old sprite does not matter.
        _dropItemImage->sprite = UiResourceUtil::GetTowerMedalIconSprite(medal);
    }
}

// Lights as many stars as the best rank reached: rank 2 turns on stars 0 and 1 and leaves star 2
// dark, and rank 0 leaves all dark. The clear stamp asks for a rank above 2, that is all three
// stars.
void BattleStagePopupScript::RefreshMaxStageClearRank() {
    const int32_t rank = UserDataLogic::GetStageClearRank(User(), _currentStageData->id);
    Show(_clearImage2, rank > 2);
    for (size_t i = 0; i < _maxClearRankStarImages.size(); ++i) {
        _maxClearRankStarImages[i]->SetSprite(static_cast<int32_t>(i) < rank ? "Kit/star_on" : "Kit/star_off");
    }
}

// --- Runs left --------------------------------------------------------------------------------------------------

void BattleStagePopupScript::RefreshRemainingChallengeCount() {
    if (_isCoinRush) {
        RefreshRemainingCoinRushChallengeCount();
        return;
    }
    _remainingChallengeCount =
        UserDataLogic::GetRemainingStageChallangeCount(User(), _currentStageData->id, Clock::Now());
    // The value -1 means the stage has no daily limit, which is different from 0, where today's
    // runs are used up. The number is shown only for limited stages, the hint about tomorrow only
    // for used-up ones.
    const bool limited = _remainingChallengeCount != -1;
    Show(_remainingChallengeText, limited);
    Show(_remainingChallengeImage, limited);
    Show(_challengeTomorrowText, limited && _remainingChallengeCount <= 0);
    if (limited) {
        _remainingChallengeText->SetText(
            LocalizeUtil::GetText("battle_stage_remaining", _remainingChallengeCount, SHOWN_DAILY_LIMIT));
    }
}

// A coin rush is paid in plays instead of stamina, so the daily-limit texts, the stamina parts and
// the battle group make way for the coin rush group. The one-second timer comes through here too,
// which does no harm, as setting the same state again changes nothing.
void BattleStagePopupScript::RefreshRemainingCoinRushChallengeCount() {
    Show(_remainingChallengeText, false);
    Show(_remainingChallengeImage, false);
    Show(_challengeTomorrowText, false);
    Show(_staminaBar, false);
    Show(_staminaConsumption, false);
    Show(_battleGroup, false);
    Show(_coinRushGroup, true);
    RefreshCoinRushChallengeCount();
}

// The plays left are the configured limit minus today's clears: a limit of 3 with 1 clear leaves
// 2. This is called after a recovery as well as by the timer.
void BattleStagePopupScript::RefreshCoinRushChallengeCount() {
    const int32_t limit = SettingUtil::Find("coin_rush_challenge_count_limit").int_value;
    _remainingChallengeCount = limit - UserDataLogic::GetCoinRushClearCount(User(), Clock::Now());
    _coinRushRemainingCountText->SetText(
        LocalizeUtil::GetText("coin_rush_remaining_count", _remainingChallengeCount, limit));
    // A recovery can be asked for only once every play has been used. The blocker depends on the
    // same number and is refreshed right after.
    _coinRushRemainingCountHealButton->interactable = _remainingChallengeCount == 0;
    RefreshProceedButtonBlockerEnable();
}

Routine<> BattleStagePopupScript::RemainingCountRoutine() {
    // The app day can change while the popup is open, which frees the daily runs.
    while (true) {
        co_await WaitRealSeconds{1.0};
        // The timer starts in OnStart and may tick before a stage is set; such a tick is skipped
        // and the next one tries again.
        if (_currentStageData != nullptr) {
            RefreshRemainingChallengeCount();
            RefreshProceedButtonBlockerEnable();
        }
    }
}

// --- Modes -----------------------------------------------------------------------------------------------------

void BattleStagePopupScript::OnSkipModeValueChanged(int selectedIndex) {
    _skipMode = selectedIndex == 1;
    if (_currentStageData != nullptr) {
        RefreshForSkipMode();
    }
}

// Applies _skipMode to the two groups, the start button's words and the lock picture. The blocker
// and the stamina cost are refreshed at the end because both depend on the mode as well.
void BattleStagePopupScript::RefreshForSkipMode() {
    Show(_battleGroup, !_skipMode && !_isCoinRush);
    Show(_skipGroup, _skipMode);
    // The lock shows only on the skip tab of a stage whose skipping is not yet unlocked. The same
    // question also blocks the proceed button, so the picture and the button agree.
    Show(_skipLockedImage, _skipMode && !UserDataLogic::IsUnlockedSkipStage(User(), _currentStageData->id));
    _proceedButtonLabel->SetText(
        LocalizeUtil::GetText(_skipMode ? "battle_stage_skip_start" : "battle_stage_battle_start"));
    RefreshProceedButtonBlockerEnable();
    RefreshStaminaText();
}

// Redraws everything that differs between the normal and the Ex version of a stage: background,
// crown or stars, reward titles, jewels and the enemies' levels. It is called with the flag off as
// well, which puts the normal parts back.
void BattleStagePopupScript::RefreshForExMode() {
    // Ex runs cannot be skipped. If the skip tab was chosen, it is reset to battle first and the
    // skip refresh is run by hand, so that the groups, button text and cost follow the change.
    if (_exMode && _skipMode) {
        _skipMode = false;
        battleSkipTab->Refresh(0);
        RefreshForSkipMode();
    }
    const StageData& stage = *_currentStageData;
    UserData& user = User();
    _exModeButton->SetSprite(_exMode ? "WorldMap/ex_on" : "WorldMap/ex_off");
    _popupBgImage->SetSprite(_exMode       ? "WorldMap/popup_bg_ex"
                             : _isCoinRush ? "WorldMap/popup_bg_coin_rush"
                                           : "WorldMap/popup_bg_normal");
    // Ex clears are recorded by level, and level 1 is the one BattleRoutine selects for an Ex
    // battle, so the crown answers for exactly that battle.
    const bool exCleared = UserDataLogic::HasClearedExStageLevel(user, stage.id, 1);
    Show(_clearRankStars, !_exMode);
    Show(_exClearCrown, _exMode);
    _exClearCrownImage->SetSprite(exCleared ? "WorldMap/crown_on" : "WorldMap/crown_off");
    Show(_skipTabBlocker, _exMode);
    Show(_threeStarClearRewardTitleImage, !_exMode);
    Show(_firstExStageClearRewardTitleImage, _exMode);
    Show(_exModeClearReward, _exMode);
    // The jewel reward belongs to the mode: the Ex reward in Ex mode, otherwise the reward for a
    // perfect clear. Zero becomes a dash.
    _jewelText->SetText(GetRewardValueByString(_exMode ? stage.ex_jewel : stage.perfect_jewel));
    const int32_t rank = UserDataLogic::GetStageClearRank(user, stage.id);
    // The stamp on the reward means it has been earned: in Ex mode by the Ex clear, otherwise by
    // reaching three stars.
    Show(_clearImage1, _exMode ? exCleared : rank > 2);
    RefreshEnemyIconForExStage();
}

// Shows the picture of the current challenge mode in the fitting language. The script's parent is
// what gets switched, so the frame around the picture comes and goes with it.
void BattleStagePopupScript::ShowChallengeIcon() {
    const bool chinese = LocalizeUtil::lang() == LocalizeUtil::Lang::Zh_hant;
    const Ref<ChallengeIconScript>& shown = chinese ? _challengeModeIconZh : _challengeModeIcon;
    const Ref<ChallengeIconScript>& other = chinese ? _challengeModeIcon : _challengeModeIconZh;
    // Both language versions are hidden first, so after a change at most one is visible.
    for (const Ref<ChallengeIconScript>* icon : {&shown, &other}) {
        if (ChallengeIconScript* script = icon->Get()) {
            if (Node* parent = script->GetNode().Parent()) {
                parent->SetActive(false);
            }
        }
    }
    ChallengeIconScript* script = shown.Get();
    // The ALL mode shows no picture of its own, so the method stops here with both versions
    // hidden.
    if (script == nullptr || _challengeMode == ChallengeMode::ALL) {
        return;
    }
    script->SetIcon(_challengeMode);
    if (Node* parent = script->GetNode().Parent()) {
        parent->SetActive(true);
    }
}

// Lays the challenge look over what the earlier refreshes drew, hiding the stars, the normal
// rewards and the event points. With challenges off it returns at once and changes nothing.
void BattleStagePopupScript::RefreshForChallengeMode() {
    if (_challengeMode == ChallengeMode::OFF) {
        return;
    }
    // Challenges cannot be skipped either, so the tab goes back to battle in the same way as for
    // Ex mode. The blocker over the skip tab then keeps it there.
    if (_skipMode) {
        _skipMode = false;
        battleSkipTab->Refresh(0);
        RefreshForSkipMode();
    }
    const StageData& stage = *_currentStageData;
    // The mode's picture stands on a parent of its own, one for Traditional Chinese and one for the rest.
    ShowChallengeIcon();
    const bool cleared =
        UserDataLogic::HasChallengeStageCleared(User(), stage.id, static_cast<int32_t>(_challengeMode) - 1);
    Show(_challengeClearImage, cleared);
    Show(_clearImage3, cleared);
    Show(_clearRankStars, false);
    Show(_threeStarClearRewardTitleImage, false);
    Show(_firstClearNormalReward, false);
    if (Node* parent = _eventPointText->GetNode().Parent()) {
        parent->SetActive(false);
    }
    Show(_skipTabBlocker, true);
    Show(_firstExStageClearRewardTitleImage, true);
    Show(_challengeRewardObj, true);
    // The reward row is found by the stage's number, not by its id. Without a row the reward
    // counts as 0 and shows as a dash.
    const auto row = EventChallengeHolder::Instance().Find(stage.stage_no, nullptr);
    _challengeRewardText->SetText(GetRewardValueByString(row != nullptr ? row->GetReward(_challengeMode) : 0));
    RefreshEnemyIconForChallengeStage();
}

// Turns Ex mode on or off for a stage that allows it. On any other stage the condition is
// explained and the flag stays as it was.
Routine<> BattleStagePopupScript::OnExModeButtonClicked() {
    if (!UserDataLogic::CanChallengeExStage(User(), _currentStageData->id)) {
        if (IPopupManager* popups = StageServices::Popups()) {
            co_await popups->ShowMessagePopup("", LocalizeUtil::GetText("battle_stage_ex_stage_condition"), "OK");
        }
        co_return;
    }
    _exMode = !_exMode;
    RefreshForExMode();
}

// --- Stamina, blocker, skip count ------------------------------------------------------------------------------

void BattleStagePopupScript::RefreshStaminaText() {
    RefreshStaminaText(User().stamina.value());
}

// Works out the cost and what would be left. In skip mode the cost is multiplied by the chosen
// count: 3 runs at 10 cost 30, so 25 stamina would leave -5, shown as a red 0. In battle mode one
// run is counted. Any change of mode, stage or count must be followed by this call.
void BattleStagePopupScript::RefreshStaminaText(int32_t newStamina) {
    const int32_t cost = (_skipMode ? GetCurrentSkipCount() : 1) * _currentStageData->stamina;
    _skipStaminaCostText->SetText(std::to_string(cost));
    _playerStaminaFromText->SetText(std::to_string(newStamina));
    const int32_t left = newStamina - cost;
    _playerStaminaToText->SetText(left < 0 ? std::string("<color=red>0</color>") : std::to_string(left));
}

// Decides whether the proceed button is covered. It uses the stored number of runs left, so that
// number has to be refreshed beforehand.
void BattleStagePopupScript::RefreshProceedButtonBlockerEnable() {
    UserData& user = User();
    bool blocked = false;
    if (_isCoinRush) {
        const Timestamp now = Clock::Now();
        // Having no plays left blocks a coin rush only if they can be recovered neither with
        // jewels nor by a video. Otherwise the button stays open, because StartBattle then offers
        // the recovery popup.
        blocked = _remainingChallengeCount == 0 && !UserDataLogic::CanCoinRushCountHealByJewel(user, now) &&
                  !UserDataLogic::CanShowCoinRushCountHealByVideo(user, now);
    } else {
        // Only an exact 0 blocks here, so -1, a stage without a daily limit, stays open. In skip
        // mode a stage not yet unlocked for skipping is blocked too.
        blocked = _remainingChallengeCount == 0 ||
                  (_skipMode && !UserDataLogic::IsUnlockedSkipStage(user, _currentStageData->id));
    }
    Show(_proceedButtonBlocker, blocked);
}

// The label itself is the only place where the skip count is kept, so the number is read back from
// its digits: "12" becomes 1, then 1 * 10 + 2. An empty text, or one containing any other
// character, gives 0, which Init treats as no choice and replaces with 1.
int32_t BattleStagePopupScript::GetCurrentSkipCount() const {
    const std::string& text = _skipCountText->Text();
    int32_t count = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return 0;
        }
        count = count * 10 + (c - '0');
    }
    return count;
}

void BattleStagePopupScript::SetCurrentSkipCount(int32_t count) {
    _skipCountText->SetText(std::to_string(count));
}

void BattleStagePopupScript::OnSkipCountPlusButtonClicked() {
    const int32_t count = GetCurrentSkipCount();
    // Without a daily limit the count stops at MAX_SKIP_COUNT. With one it stops at the runs left,
    // so with 3 left a count of 3 stays 3. With none left the bound is 1, which keeps the count
    // from falling to zero.
    SetCurrentSkipCount(_remainingChallengeCount == -1 ? std::min(count + 1, MAX_SKIP_COUNT)
                                                       : std::min(std::max(_remainingChallengeCount, 1), count + 1));
    RefreshStaminaText();
}

void BattleStagePopupScript::OnSkipCountMinusButtonClicked() {
    // One is the lowest count; pressing minus at 1 changes nothing.
    SetCurrentSkipCount(std::max(GetCurrentSkipCount() - 1, 1));
    RefreshStaminaText();
}

// Confirms and performs the skipped runs, then sets the popup up for another round. Stage and
// count are read once before the first popup, so the confirmation, the result and the sums
// afterwards all speak of the same runs.
Routine<> BattleStagePopupScript::Skip() {
    const Timestamp now = Clock::Now();
    IPopupManager* popups = StageServices::Popups();
    if (popups == nullptr) {
        co_return;
    }
    // The popup may have been left open past the end of the event, so the time is checked at the
    // tap and not only on opening.
    if (_eventData != nullptr && !_eventData->IsHeld(now.ToUnixMilliseconds())) {
        co_await popups->ShowMessagePopup(LocalizeUtil::GetText("battle_stage_finished_event_title"),
                                          LocalizeUtil::GetText("battle_stage_finished_event"), "OK");
        co_return;
    }
    // Keeps the arrows from changing the stage while the popups are up. The small guard object
    // releases the lock on every way out, including the early return after a refusal.
    _stageSwitchLock = true;
    struct Unlock {
        BattleStagePopupScript* popup;
        ~Unlock() { popup->_stageSwitchLock = false; }
    } unlock{this};
    const auto stage = _currentStageData;
    const int32_t count = GetCurrentSkipCount();

    auto& confirm = Instantiate<BattleSkipConfirmPopupScript>(BattleSkipConfirmPopupScript::TEMPLATE);
    confirm.Init(stage->id, count);
    const Ref<BattleSkipConfirmPopupScript> confirmRef(confirm);
    co_await popups->ShowPopup(confirm.GetComponent<PopupScript>());
    // The answer is read after the popup has closed. A reference that has become empty counts as a
    // refusal.
    if (!confirmRef || !confirmRef->confirmed) {
        co_return;
    }

    // The stamina texts stand still while the result shows; they are brought up to date below.
    UserData& user = User();
    // Every way from here must reach the AddListener call below, or the popup would stop following
    // the stamina.
    user.stamina.RemoveListeners(*this);
    auto& result = Instantiate<BattleSkipResultPopupScript>(BattleSkipResultPopupScript::TEMPLATE);
    result.Init(stage->id, count);
    co_await popups->ShowPopup(result.GetComponent<PopupScript>());

    const int32_t stamina = user.stamina.value();
    // The count for the next round is limited to what the stamina allows: 5 runs at 10 with 35
    // left become 3, and with 4 left the division gives 0, raised to 1. A stage that costs nothing
    // is kept out of the division and also ends up at 1.
    int32_t carried = std::max(1, std::min(count, stage->stamina > 0 ? stamina / stage->stamina : 0));
    // Must run before the daily limit is applied below, because the skipped runs have just lowered
    // the number left.
    RefreshRemainingChallengeCount();
    if (stage->daily_limit > 0) {
        // On a limited stage the runs left today bound the count further: 2 left turn a count of 3
        // into 2. When none are left the original count is kept, and the blocker refreshed below
        // stops the button instead.
        carried = _remainingChallengeCount == 0 ? count : std::max(1, std::min(_remainingChallengeCount, carried));
    }
    SetCurrentSkipCount(carried);
    // Comes after the count is written, since the cost is worked out from it.
    RefreshStaminaText(stamina);
    RefreshProceedButtonBlockerEnable();
    user.stamina.AddListener(*this, &BattleStagePopupScript::OnStaminaChanged);

    // After a level-up the popup closes itself instead of staying for another round.
    if (UserDataLogic::IsLvUp(user)) {
        ClosePopupOf(*this);
    }
}

// --- Arrows ------------------------------------------------------------------------------------------------------

bool BattleStagePopupScript::IsNextReachable(const StageData& following) const {
    const StageData& stage = *_currentStageData;
    UserData& user = User();
    if (following.world_id != stage.world_id) {
        // Crossing into another world that has an opening story asks for more: this stage cleared
        // and that story already seen. For world 2 the name looked up is FIRST_SHOW_WORLD_2. A
        // world without such a story falls through to the ordinary unlock.
        if (const auto story = FindStoryIdByName(fmt::format("FIRST_SHOW_WORLD_{}", following.world_id))) {
            return UserDataLogic::HasClearedStage(user, stage.id) &&
                   UserDataLogic::HasCompleteOnceOnlyStory(user, *story);
        }
    }
    return UserDataLogic::IsUnlockedStage(user, following.id, _challengeMode);
}

// Finds the stage for the back arrow, or null if there is none. Challenges have no arrows. The
// result is not tested for being unlocked, unlike the one for the forward arrow.
std::shared_ptr<const StageData> BattleStagePopupScript::PreviousStage() const {
    if (_currentStageData == nullptr || _challengeMode != ChallengeMode::OFF) {
        return nullptr;
    }
    const StageData& stage = *_currentStageData;
    auto previous = StageDataHolder::Instance().FindPreviousStageOf(stage.id, _challengeMode);
    if (previous == nullptr) {
        return nullptr;
    }
    const auto world = WorldDataHolder::Instance().Find(stage.world_id, nullptr);
    // Outside the normal worlds, or when the world is not in the table, the arrow must not leave
    // the current world. Between normal worlds it may.
    if (world == nullptr || !world->IsNormalTypeWorld()) {
        return previous->world_id == stage.world_id ? previous : nullptr;
    }
    return previous;
}

// The forward counterpart, with an unlock test added. Null both hides the arrow and makes a tap on
// it do nothing.
std::shared_ptr<const StageData> BattleStagePopupScript::NextStage() const {
    if (_currentStageData == nullptr || _challengeMode != ChallengeMode::OFF) {
        return nullptr;
    }
    const StageData& stage = *_currentStageData;
    auto following = StageDataHolder::Instance().FindNextStageOf(stage.id, _challengeMode);
    if (following == nullptr) {
        return nullptr;
    }
    const auto world = WorldDataHolder::Instance().Find(stage.world_id, nullptr);
    if (world == nullptr || !world->IsNormalTypeWorld()) {
        // In a special world the next stage must belong to the same world and be unlocked. The
        // rule about opening stories applies only between normal worlds.
        const bool reachable = following->world_id == stage.world_id &&
                               UserDataLogic::IsUnlockedStage(User(), following->id, _challengeMode);
        return reachable ? following : nullptr;
    }
    return IsNextReachable(*following) ? following : nullptr;
}

void BattleStagePopupScript::RefreshNextPreviousStageArrowVisible() {
    Show(_stagePrevNextArrowButtons->prevArrowButton, PreviousStage() != nullptr);
    Show(_stagePrevNextArrowButtons->nextArrowButton, NextStage() != nullptr);
}

// Shows another stage in the same popup by running Init again with the current schedules and
// modes. The direction matters only when the world changes.
void BattleStagePopupScript::MoveToStage(std::shared_ptr<const StageData> stage, bool forward) {
    if (_stageSwitchLock || stage == nullptr) {
        return;
    }
    // Noted before Init, which replaces the current stage; afterwards the old world could no
    // longer be told from the new.
    const int32_t oldWorld = _currentStageData->world_id;
    Init(IMainScript::GetCurrentMainScript(), stage, _rankingSchedule, _eventData, _challengeMode, _isCoinRush);
    if (stage->world_id == oldWorld) {
        return;
    }
    // The map behind the popup follows the stage into its world.
    if (IMainScript* host = IMainScript::GetCurrentMainScript()) {
        if (Node* page = host->CurrentPage()) {
            // The map is turned only if the page behind really is the world page. On any other
            // page the popup changes alone.
            if (auto* world = page->GetComponent<WorldPageScript>()) {
                forward ? world->OnNextWorld() : world->OnPrevWorld();
            }
        }
    }
}

void BattleStagePopupScript::OnNextStageArrowButtonClicked() {
    // Tested before NextStage is even looked up, so a locked popup does no work. MoveToStage tests
    // again for any other caller.
    if (!_stageSwitchLock) {
        MoveToStage(NextStage(), true);
    }
}

void BattleStagePopupScript::OnPrevStageArrowButtonClicked() {
    if (!_stageSwitchLock) {
        MoveToStage(PreviousStage(), false);
    }
}

// --- Formation ---------------------------------------------------------------------------------------------------

TowerIconCanvasScript* BattleStagePopupScript::GetTowerIcon(int index) {
    if (index < 0 || index >= FORMATION_SLOTS) {
        return nullptr;
    }
    auto& slot = _groupingTowerIcons[static_cast<size_t>(index)];
    if (!slot) {
        slot = Instantiate<TowerIconCanvasScript>(TOWER_ICON_TEMPLATE, _groupGrid.Get());
    }
    return slot.Get();
}

// Writes the selected formation into the icons, reusing those made earlier. It runs on opening and
// after the editor has closed.
void BattleStagePopupScript::RefreshFormation() {
    UserData& user = User();
    const auto formation = UserDataLogic::GetBattleSelectingGroupingInfo(user);
    for (int i = 0; i < FORMATION_SLOTS; ++i) {
        auto* icon = GetTowerIcon(i);
        // A formation can list fewer towers than there are slots; the slots beyond its end are
        // treated as empty instead of being read.
        const int32_t towerId = i < static_cast<int>(formation->towerIds.size())
                                    ? formation->towerIds[static_cast<size_t>(i)]
                                    : GroupingInfo::EMPTY_SLOT;
        // An empty slot is only made invisible, so it keeps its place and the formation reads slot by slot.
        if (towerId == GroupingInfo::EMPTY_SLOT) {
            icon->HideAll();
        } else {
            icon->ShowAll();
            icon->Init(towerId, false, false, _challengeMode);
        }
    }
    const std::string& name = formation->groupName.value();
    // An unnamed formation gets a default name with a number counted from one, so the formation at
    // index 0 is called number 1.
    _groupName->SetText(name.empty() ? LocalizeUtil::GetText("tower_formation_default_name",
                                                             UserDataLogic::GetBattleSelectingGroupingIndex(user) + 1)
                                     : name);
}

// Opens the formation editor and waits for it to close. Without a popup manager nothing is made at
// all.
Routine<> BattleStagePopupScript::OnEditGroupButtonClicked() {
    IPopupManager* popups = StageServices::Popups();
    if (popups == nullptr) {
        co_return;
    }
    Node& node = Instantiate(GROUPING_POPUP_TEMPLATE);
    co_await popups->ShowPopup(node.GetComponent<PopupScript>());
    // The editor saves on the server before it closes; showing the selected formation again is right either way.
    RefreshFormation();
}

// --- Enemy preview -------------------------------------------------------------------------------------------------

std::optional<std::vector<std::pair<int32_t, int32_t>>> BattleStagePopupScript::GetEnemyIdLevelArray() const {
    if (_currentStageData == nullptr) {
        return std::nullopt;
    }
    return EnemyPreview::GetEnemyIdLevelArray(*_currentStageData, _exMode, _challengeMode);
}

// Fills the enemy row for a new stage from a pool that only grows. All icons are hidden first,
// then as many as needed are shown again: going from 6 enemies to 4 reuses the first four and
// leaves the last two hidden.
void BattleStagePopupScript::InitEnemyIcon() {
    for (auto& icon : _enemyIcons) {
        icon->GetNode().SetActive(false);
    }
    const auto pairs = GetEnemyIdLevelArray();
    if (!pairs) {
        return;
    }
    // The list's row is the scroll view's content, which the view finds when it is made itself: after this popup's
    // own making, so it is read here, once the whole popup stands.
    if (!_enemyIconParent) {
        _enemyIconParent = _enemyIconsSroll->content;
    }
    if (!_enemyIconParent) {
        ReportFault("the stage popup's enemy list has no row to put its icons in");
        return;
    }
    for (size_t i = 0; i < pairs->size(); ++i) {
        // A new icon is made only when the pool is too short, and it keeps its enlarged scale when
        // it is reused later.
        if (i >= _enemyIcons.size()) {
            auto& icon = Instantiate<EnemyIconScript>(ENEMY_ICON_TEMPLATE, _enemyIconParent.Get());
            icon.GetNode().transform.scale = {ENEMY_ICON_SCALE, ENEMY_ICON_SCALE};
            _enemyIcons.emplace_back(icon);
        }
        _enemyIcons[i]->GetNode().SetActive(true);
        _enemyIcons[i]->Init((*pairs)[i].first, (*pairs)[i].second);
    }
    // Takes the row back to its left end, as the former stage may have been scrolled, and leaves
    // the vertical position alone.
    _enemyIconsSroll->SetNormalizedPosition({0.0F, _enemyIconsSroll->NormalizedPosition().y});
}

// Gives the icons already made their enemies again after a change of mode. It neither makes nor
// shows icons, so InitEnemyIcon must have run for this stage first. The second bound in the loop
// covers the case of fewer icons than enemies.
void BattleStagePopupScript::RefreshEnemyIconForExStage() {
    // A stage without a layout has nothing to re-level.
    const auto pairs = GetEnemyIdLevelArray();
    if (!pairs) {
        return;
    }
    for (size_t i = 0; i < pairs->size() && i < _enemyIcons.size(); ++i) {
        _enemyIcons[i]->Init((*pairs)[i].first, (*pairs)[i].second);
    }
}

void BattleStagePopupScript::RefreshEnemyIconForChallengeStage() {
    // The shared method already reads the challenge mode through GetEnemyIdLevelArray, so the same
    // pass serves here.
    RefreshEnemyIconForExStage();
}

// Turns a story's callback into something a routine can wait for. The flag is shared between the
// callback and the wait condition, so it lives as long as either needs it. With resumeMain the
// main music is passed along to be played afterwards; without it no music is named.
Routine<> BattleStagePopupScript::WaitStory(int32_t storyId, bool log, bool resumeMain) {
    auto shown = std::make_shared<bool>(false);
    UserDataLogic::RunStory(
        User(), storyId, log,
        resumeMain ? std::optional<int32_t>(static_cast<int32_t>(ISoundManager::Bgm::Main)) : std::nullopt,
        [shown] { *shown = true; });
    co_await WaitUntil{[shown] { return *shown; }};
}

// Plays the story about the enemy icons once, at the first fitting moment. The conditions are
// checked anew for every stage shown, and most calls end early.
Routine<> BattleStagePopupScript::EnemyIconStoryCheck() {
    if (_storyCheckRunning || _currentStageData == nullptr) {
        co_return;
    }
    const auto world = WorldDataHolder::Instance().Find(_currentStageData->world_id, nullptr);
    UserData& user = User();
    if (world == nullptr || !world->IsNormalTypeWorld() ||
        UserDataLogic::HasCompleteOnceOnlyStory(user, StoryId::ENEMY_ICON_DESCRIPTION)) {
        co_return;
    }
    // The moment has come when the seventh stage has been cleared or is the one being shown right
    // now. If the table lacks it, the story is not played from here.
    const auto seventh = StageDataHolder::Instance().FindByStageInfo(1, Difficulty::NORMAL, 7);
    if (seventh == nullptr ||
        !(UserDataLogic::HasClearedStage(user, seventh->id) || seventh->id == _currentStageData->id)) {
        co_return;
    }
    // Moving to another stage starts this check again while the story may still be running. The
    // flag stops that second one, because the story does not yet count as completed.
    _storyCheckRunning = true;
    co_await WaitStory(static_cast<int32_t>(StoryId::ENEMY_ICON_DESCRIPTION), true, false);
    _storyCheckRunning = false;
}

// Plays the explanations one after another, leaving out those for features the player has not met:
// the stars need at least one three-star clear, Ex needs its unlock. The one about enemies is
// played every time, so help is not empty.
Routine<> BattleStagePopupScript::OnHelpButton() {
    UserData& user = User();
    if (UserDataLogic::Count3StarStageClearRanksExceptTutorialStage(user) > 0) {
        co_await WaitStory(static_cast<int32_t>(StoryId::THREE_STARS_EVALUATION_DESCRIPTION), false, false);
    }
    if (UserDataLogic::HasUnlockedExStageMode(user)) {
        co_await WaitStory(static_cast<int32_t>(StoryId::EX_STAGE_DESCRIPTION), false, false);
    }
    co_await WaitStory(static_cast<int32_t>(StoryId::ENEMY_ICON_DESCRIPTION), false, false);
}

// Offers the recovery of plays. The argument tells the popup why it was opened: true when a start
// failed for lack of plays, false when the player pressed the recovery button.
Routine<> BattleStagePopupScript::ShowCoinRushCountHealPopup(bool noPlayLeft) {
    // The coin-rush recovery popup belongs to the events' screens; it is opened by its address, once it is there.
    IPopupManager* popups = StageServices::Popups();
    if (popups == nullptr || !StageServices::HasTemplate(COIN_RUSH_COUNT_HEAL_POPUP_TEMPLATE)) {
        co_return;
    }
    Node& node = Instantiate(COIN_RUSH_COUNT_HEAL_POPUP_TEMPLATE);
    if (auto* heal = node.GetComponent<ICoinRushCountHealPopup>()) {
        heal->SetCalledWhenStaminaShort(noPlayLeft);
    }
    co_await popups->ShowPopup(node.GetComponent<PopupScript>());
    // Runs whether or not anything was recovered, since the count is read afresh from the user's
    // data.
    RefreshCoinRushChallengeCount();
}

// --- Close and tutorial ------------------------------------------------------------------------------------------

void BattleStagePopupScript::OnClose() {
    // The outcome is written before closing, so it is settled by the time the popup is gone.
    // BattleRoutine does the same with the battle scene.
    next = Next::Close;
    ClosePopupOf(*this);
}

// Reacts to the tutorial phases that concern this popup and ignores the others.
void BattleStagePopupScript::OnEnterTutorialPhase(TutorialPhase phase) {
    switch (phase) {
        case TutorialPhase::_6_PLAYER_TOUCH_STAGE_1_1:
            // The highlight led the player to the stage that opened this popup. With the popup
            // open that step is done, so the highlight goes and the tutorial moves on at once.
            if (IBlockerManager* blocker = StageServices::Blocker(); blocker != nullptr && blocker->IsHighlightShow()) {
                blocker->HideHighlight();
            }
            TutorialManager::ProceedTutorialPhase(User());
            break;
        case TutorialPhase::_7_BATTLE_STAMINE_EXPLAIN:
            _tutorialHandleScript->ShowSystemMessageWindow(true, {}, TutorialPhase::_7_BATTLE_STAMINE_EXPLAIN);
            break;
        case TutorialPhase::_19_PLAYER_BATTLE_START:
            if (IBlockerManager* blocker = StageServices::Blocker()) {
                // The layout is brought up to date before the button is measured; otherwise the
                // highlight could be placed by an old position.
                SceneDrawing::UpdateLayouts();
                const Rect rect = UiLayout::WorldRect(*_battleButton);
                // The highlight is centred on the button and 10 units larger in each direction,
                // which is 5 on each side: a button 200 wide gets a frame of 210.
                blocker->ShowHighlight(HighlightType::RECTANGLE, {rect.x + rect.width / 2, rect.y + rect.height / 2},
                                       {rect.width + 10.0F, rect.height + 10.0F}, true, true);
            }
            break;
        default:
            break;
    }
}

// --- The battle ----------------------------------------------------------------------------------------------------

Routine<> BattleStagePopupScript::OnProceedButtonClicked() {
    if (_skipMode) {
        co_await Skip();
    } else {
        co_await StartBattle(false);
    }
}

Routine<> BattleStagePopupScript::OnDebug3StarClearButtonClicked() {
    co_await StartBattle(true);
}

// Checks that the player can pay for the battle, remembers the stage in the session and hands over
// to BattleRoutine. A refusal offers the matching recovery and returns, so the player has to press
// start again afterwards.
Routine<> BattleStagePopupScript::StartBattle(bool debugSkipBattleScene) {
    const Timestamp now = Clock::Now();
    const StageData& stage = *_currentStageData;
    UserData& user = User();
    IPopupManager* popups = StageServices::Popups();

    // One battle costs the stage's stamina once, whatever skip count is set. Exactly the cost is
    // enough.
    if (user.stamina.value() < stage.stamina) {
        if (popups != nullptr) {
            auto& heal = Instantiate<StaminaHealConfirmPopupScript>(STAMINA_HEAL_POPUP_TEMPLATE);
            heal.calledWhenStaminaShort = true;
            co_await popups->ShowPopup(heal.GetComponent<PopupScript>());
        }
        co_return;
    }
    // The clears are counted anew instead of trusting the number on display, which may be up to a
    // second old.
    if (_isCoinRush && SettingUtil::Find("coin_rush_challenge_count_limit").int_value ==
                           UserDataLogic::GetCoinRushClearCount(user, now)) {
        co_await ShowCoinRushCountHealPopup(true);
        co_return;
    }
    const auto world = WorldDataHolder::Instance().Find(stage.world_id, nullptr);
    auto& session = SessionData::Instance();
    // Only stages of normal worlds are remembered as the last normal stage, so an event or coin
    // rush does not overwrite it. Whether it was cleared is noted now, because the battle itself
    // may change the answer.
    if (world != nullptr && world->IsNormalTypeWorld()) {
        session.lastSelectedNormalStageId = stage.id;
        session.wasLastSelectedNormalStageClearedBeforeBattle = UserDataLogic::HasClearedStage(user, stage.id);
    }
    session.selectedStageId = stage.id;

    // Holds the stage still until the battle routine has ended. The guard object frees the arrows
    // again on every way out, such as a failed start that leaves the popup open.
    _stageSwitchLock = true;
    struct Unlock {
        BattleStagePopupScript* popup;
        ~Unlock() { popup->_stageSwitchLock = false; }
    } unlock{this};
    // The time of the tap is passed on, so the record's start time, the campaigns and the schedule
    // checks all use the same moment, even if a story plays in between.
    co_await BattleRoutine(debugSkipBattleScene, now.ToUnixMilliseconds());
}

// Builds the battle record, reports the start to the server and closes the popup towards the
// battle scene. Any return before the end leaves the popup open. The tutorial's first battle skips
// the middle part and goes straight to the black-out.
Routine<> BattleStagePopupScript::BattleRoutine(bool debugSkipBattleScene, int64_t now) {
    const auto stage = _currentStageData;
    UserData& user = User();
    auto& session = SessionData::Instance();
    IPopupManager* popups = StageServices::Popups();
    IBlockerManager* blocker = StageServices::Blocker();

    auto record = std::make_shared<BattleStageInfo>();
    record->startTime = now;
    record->stageId = stage->id;
    const auto formation = UserDataLogic::GetBattleSelectingGroupingInfo(user);
    // Writes the towers down with their present level and rarity. Empty slots are left out, so a
    // formation with 3 of its slots filled gives 3 entries in slot order.
    for (const int32_t towerId : formation->towerIds) {
        if (towerId <= 0) {
            continue;
        }
        const auto& tower = TowerDataLogic::GetUserTower(user, towerId);
        record->formation.push_back({.level = tower.towerLv.value(),
                                     .powerUp = 0,
                                     .rarity = tower.rarity.value(),
                                     .skil = 0,
                                     .towerId = towerId});
    }
    record->campaignScheduleIds =
        UserDataLogic::GetHeldingCampaignScheduleIdsWithCampaignType(user, now, CampaignTypeOf(*stage), _challengeMode);
    // The session shares this very record, not a copy. What is changed in one place is seen in the
    // other, which DebugWin makes use of.
    session.battleStageInfo = record;
    // Ex battles have a single level, 1, and 0 stands for a normal battle. The start call further
    // down sends this value.
    session.selectedExLevel = _exMode ? 1 : 0;
    session.selectedChallengeMode = _challengeMode;

    const bool tutorialStart =
        CurrentPhase() == TutorialPhase::_19_PLAYER_BATTLE_START && !TutorialManager::HasFinishedTutorial(user);
    if (tutorialStart) {
        // The tutorial's battle tells the server nothing.
        if (blocker != nullptr) {
            co_await blocker->BlackOut(true);
        }
    } else {
        // Checked at the start because the popup can outlast the schedule. Without a ranking
        // schedule this test is passed over, and the call below sends 0 as its id.
        if (stage->IsRankingStage() && _rankingSchedule != nullptr && !_rankingSchedule->IsNowHolding(now)) {
            if (popups != nullptr) {
                co_await popups->ShowMessagePopup(LocalizeUtil::GetText("battle_stage_finished_ranking_title"),
                                                  LocalizeUtil::GetText("battle_stage_finished_ranking"), "OK");
            }
            co_return;
        }
        if (_eventData != nullptr && !_eventData->IsHeld(now)) {
            if (popups != nullptr) {
                co_await popups->ShowMessagePopup(LocalizeUtil::GetText("battle_stage_finished_event_title"),
                                                  LocalizeUtil::GetText("battle_stage_finished_event"), "OK");
            }
            co_return;
        }
        if (!debugSkipBattleScene) {
            const auto story = StoryDataHolder::Instance().Find(stage->on_start_story);
            // The stage's opening story plays only until it has been completed once, and not for a
            // debug win. The battle is not reported to the server until it has finished.
            if (story != nullptr && !UserDataLogic::HasCompleteOnceOnlyStory(user, story->id)) {
                co_await WaitStory(story->id, true, true);
            }
        }
        INetworkManager* network = StageServices::Network();
        if (network == nullptr) {
            ReportFault("the stage popup has no network manager to start the battle with");
            co_return;
        }
        {
            // Covers the start call and, for a debug win, the result as well. The inner braces end
            // it before the black-out begins, and an early return ends it too.
            BlockScope block(this);
            // These general events go out before the server has answered. The ones specific to a
            // kind of battle are sent only after a successful start.
            AttributionManager::SendBattleStartEvent(stage->id);
            auto* analytics = AnalyticsManager::Instance();
            if (analytics != nullptr) {
                analytics->SendBattleStartEvent(stage->id);
            }
            bool succeeded = false;
            // Each kind of stage has its own start call, and exactly one is made. Ranking is
            // tested first, then coin rush; event and ordinary stages share the last one and
            // differ only in the analytics event.
            if (stage->IsRankingStage()) {
                auto call = NetworkService::BattleApiService::RankingBattleStart(
                    *network, _rankingSchedule != nullptr ? _rankingSchedule->id : 0, record);
                co_await std::move(call.routine);
                succeeded = call.result->IsSuccess();
                if (succeeded && analytics != nullptr) {
                    analytics->SendRankingBattleStartEvent(stage->id);
                }
            } else if (stage->IsCoinRushStage()) {
                auto call = NetworkService::CoinRushApiService::CoinRushStart(*network, record);
                co_await std::move(call.routine);
                succeeded = call.result->IsSuccess();
                if (succeeded && analytics != nullptr) {
                    analytics->SendCoinRushStartEvent(stage->id);
                }
            } else {
                auto call = NetworkService::BattleApiService::BattleStart(*network, record, session.selectedExLevel);
                co_await std::move(call.routine);
                succeeded = call.result->IsSuccess();
                if (succeeded && analytics != nullptr) {
                    stage->IsEventStage() ? analytics->SendEventBattleStartEvent(stage->id)
                                          : analytics->SendNormalBattleStartEvent(stage->id);
                }
            }
            if (!succeeded) {
                co_return;  // the network-error screen has taken over
            }
            // A debug win applies its result straight away and stays in the popup; no scene is
            // loaded.
            if (debugSkipBattleScene) {
                co_await DebugWin(now);
                co_return;
            }
        }
        // Read only after the start call has returned. With an outdated resource or client version
        // no battle scene may follow, even though the start itself succeeded.
        const auto status = session.networkStatus.Status;
        if (status == NetworkStatus::VersionStatus::INVALID_RESOURCE_VERSION ||
            status == NetworkStatus::VersionStatus::INVALID_CLIENT_VERSION) {
            co_return;  // the version handling takes over; the popup stays
        }
        if (blocker != nullptr) {
            co_await blocker->BlackOut(true);
        }
    }
    // Both ways meet here with the screen already black, if there is a blocker manager. The
    // outcome must be set before the popup closes at the end.
    next = Next::BattleScene;
    // The highlight on the start button was put up for this phase, so it is taken down and the
    // phase moved on before the popup closes.
    if (CurrentPhase() == TutorialPhase::_19_PLAYER_BATTLE_START && !TutorialManager::HasFinishedTutorial(user)) {
        if (blocker != nullptr) {
            blocker->HideHighlight();
        }
        TutorialManager::ProceedTutorialPhase(user);
    }
    ClosePopupOf(*this);
}

// Applies a won battle without playing it, on the record BattleRoutine has just placed in the
// session. The start call must already have succeeded.
Routine<> BattleStagePopupScript::DebugWin(int64_t now) {
    auto& session = SessionData::Instance();
    const auto record = session.battleStageInfo;
    record->senninIds.insert(record->senninIds.end(), {1, 1, 1});
    // The shield is reported at the user's full value, as after a battle without damage.
    record->shieldPoint = BattleLogic::GetBattleMaxHp(User(), 0, false);
    // Returns a routine and the queue it fills. The queue means something only after the routine
    // has been awaited, so the order of the next lines must stay.
    auto [apply, queue] = BattleManager::BattleWinDataApply(now, _currentStageData->id);
    co_await std::move(apply);
    // An empty queue means there is no result to show. It also has to be ruled out before the
    // first entry is read below.
    if (queue->empty()) {
        co_return;
    }
    MissionDataLogic::AddEventPointGetCountMissionProgress(User(), queue->front().eventPoint);
    // Draws the same stage again, so the new rank, rewards, arrows and runs left appear. Passing
    // false for coin rush fits, because the button leading here is hidden on those stages.
    Init(IMainScript::GetCurrentMainScript(), _currentStageData, _rankingSchedule, _eventData, _challengeMode, false);
}

}  // namespace Vesk

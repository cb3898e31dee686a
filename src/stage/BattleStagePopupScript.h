#pragma once

// The stage popup: the one way into a battle. The world map, the ranking, theme-event and coin-rush pages create it
// from "Stage/StageStartPopup", call `Init`, show it and wait; when `next` reads `BattleScene` once it has closed,
// the opener empties the mission toast queue and loads the battle scene.
//
// It shows one stage in one of five modes (a normal-type stage, its EX form, an event challenge, a ranking stage, a
// coin-rush stage): name and badge, rewards, clear state, runs left today, the enemies of its waves, and the selected
// formation, with the neighbouring stages behind its arrows and the battle/skip tab. The refreshes run in a fixed
// order (skip, then EX, then challenge), and a later one overrides what an earlier one showed.
//
// Guarantees: a battle starts only with the stamina it costs and, on a coin rush, a play left; before it closes with
// `BattleScene` it has stored in the session the stage, EX level, challenge mode and run record, and for stages of
// normal-type worlds the last selected normal stage and whether it was cleared before. While the battle flow runs the
// stage arrows do nothing; the start call runs under the popup's block key. The popup's listeners (stamina, the
// coin-rush recovery, the tutorial) end with it.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/Constants.h"
#include "data/user/TutorialPhase.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace Vesk {

namespace Api {
struct EventData;
struct RankingBattleData;
}  // namespace Api

class EnemyIconScript;
class IMainScript;
class ChallengeIconScript;
class Image;
class Label;
class Node;
class PrevNextArrowButtonsScript;
class ScrollView;
class Selectable;
class TabScript;
class TowerIconCanvasScript;
class TutorialHandlerScript;
struct StageData;

class BattleStagePopupScript : public Component {
public:
    enum class Next : int32_t {
        BattleScene = 0,
        Close = 1,
    };

    static constexpr const char* TEMPLATE = "Stage/StageStartPopup";
    static constexpr const char* TOWER_ICON_TEMPLATE = "Widget/TowerIcon";
    static constexpr const char* ENEMY_ICON_TEMPLATE = "Stage/EnemyIcon";
    static constexpr const char* GROUPING_POPUP_TEMPLATE = "Tower/FormationEditPopup";
    static constexpr const char* STAMINA_HEAL_POPUP_TEMPLATE = "Stage/StaminaHealPopup";
    static constexpr const char* COIN_RUSH_COUNT_HEAL_POPUP_TEMPLATE = "Events/CoinRushCountHealPopup";
    static constexpr int32_t FORMATION_SLOTS = 8;
    /// The runs-left text always reads against three runs, whatever the stage's own limit.
    static constexpr int32_t SHOWN_DAILY_LIMIT = 3;
    static constexpr int32_t MAX_SKIP_COUNT = 10;

    /// The opener's result: `Close` until a battle has been started.
    Next next = Next::Close;

    // Labels.
    Ref<Label> _staminaCostText;
    Ref<Label> _skipStaminaCostText;
    Ref<Label> _stageNameText;
    Ref<Label> _xpText;
    Ref<Label> _coinText;
    Ref<Label> _eventPointText;
    Ref<Label> _jewelText;
    Ref<Label> _playerStaminaFromText;
    Ref<Label> _playerStaminaToText;
    Ref<Label> _groupName;
    Ref<Label> _proceedButtonLabel;
    Ref<Label> _skipCountText;
    Ref<Label> _remainingChallengeText;
    Ref<Label> _challengeTomorrowText;

    Ref<Image> _difficultyImage;
    Ref<Label> _difficultyLabel;
    Ref<Node> _maxClearRank;
    std::vector<Ref<Image>> _maxClearRankStarImages;

    Ref<Node> _debug3StarsClearButton;
    Ref<Node> _firstClearRewardGroup;
    Ref<Node> _firstClearNormalReward;
    Ref<Node> _threeStarClearRewardTitleImage;
    Ref<Node> _firstExStageClearRewardTitleImage;
    Ref<Node> _clearImage1;
    Ref<Node> _clearImage2;
    Ref<Node> _clearImage3;
    Ref<Image> _dropItemImage;
    Ref<Node> _remainingChallengeImage;
    Ref<Image> _coinRewardIcon;

    Ref<TabScript> battleSkipTab;
    Ref<Node> _battleSkipTabNode;
    Ref<Node> _battleGroup;
    Ref<Node> _skipGroup;
    Ref<Node> _coinRushGroup;
    Ref<Node> _staminaBar;
    Ref<Node> _staminaConsumption;
    Ref<Label> _coinRushRemainingCountText;
    Ref<Selectable> _coinRushRemainingCountHealButton;
    Ref<Selectable> _helpButton;
    Ref<Node> _skipLockedImage;
    Ref<Node> _proceedButtonBlocker;
    Ref<Node> _battleButton;

    Ref<PrevNextArrowButtonsScript> _stagePrevNextArrowButtons;
    Ref<Node> _campaignIcons;
    Ref<Node> _monthlyPassIcon;
    Ref<Node> _groupGrid;

    Ref<TutorialHandlerScript> _tutorialHandleScript;
    Ref<ScrollView> _enemyIconsSroll;
    Ref<Node> _enemyIconParent;

    Ref<Image> _exModeButton;
    Ref<Node> _exModeButtonRoot;
    Ref<Node> _exModeClearReward;
    Ref<Node> _skipTabBlocker;
    Ref<Image> _popupBgImage;
    Ref<Node> _clearRankStars;
    Ref<Node> _exClearCrown;
    Ref<Image> _exClearCrownImage;
    Ref<Node> _challengeClearImage;
    Ref<ChallengeIconScript> _challengeModeIcon;
    Ref<ChallengeIconScript> _challengeModeIconZh;
    Ref<Node> _challengeRewardObj;
    Ref<Label> _challengeRewardText;

    /// Looks the stage up by id and shows it; a missing stage is reported and shows nothing new.
    void Init(IMainScript* mainScript, int32_t stageId, std::shared_ptr<const Api::RankingBattleData> rankingSchedule,
              std::shared_ptr<const Api::EventData> eventData, Constants::ChallengeMode challengeMode, bool isCoinRush);
    void Init(IMainScript* mainScript, std::shared_ptr<const StageData> stageData,
              std::shared_ptr<const Api::RankingBattleData> rankingSchedule,
              std::shared_ptr<const Api::EventData> eventData, Constants::ChallengeMode challengeMode, bool isCoinRush);

    /// Starts the battle flow; `debugSkipBattleScene` wins the stage at once instead (the developers' shortcut).
    Routine<> StartBattle(bool debugSkipBattleScene);
    TowerIconCanvasScript* GetTowerIcon(int index);

    // What the template's controls call.
    Routine<> OnProceedButtonClicked();
    void OnClose();
    Routine<> OnEditGroupButtonClicked();
    void OnNextStageArrowButtonClicked();
    void OnPrevStageArrowButtonClicked();
    Routine<> OnExModeButtonClicked();
    void OnSkipCountPlusButtonClicked();
    void OnSkipCountMinusButtonClicked();
    Routine<> OnDebug3StarClearButtonClicked();
    void OnSkipModeValueChanged(int selectedIndex);
    Routine<> OnHelpButton();
    /// `noPlayLeft`: opened because a battle was asked for with no play left, which picks the popup's wording.
    Routine<> ShowCoinRushCountHealPopup(bool noPlayLeft);

    // The refreshes, public so that the modes can be told apart from outside.
    void RefreshForSkipMode();
    void RefreshForExMode();
    void RefreshForChallengeMode();
    void ShowChallengeIcon();
    void RefreshStaminaText();
    void RefreshStaminaText(int32_t newStamina);
    void RefreshProceedButtonBlockerEnable();
    void RefreshNextPreviousStageArrowVisible();
    void RefreshRemainingChallengeCount();
    void RefreshCoinRushChallengeCount();
    void RefreshFormation();

    // The enemy preview.
    std::optional<std::vector<std::pair<int32_t, int32_t>>> GetEnemyIdLevelArray() const;
    void InitEnemyIcon();
    void RefreshEnemyIconForExStage();
    void RefreshEnemyIconForChallengeStage();
    const std::vector<Ref<EnemyIconScript>>& EnemyIcons() const { return _enemyIcons; }

    // The skip count, kept as the text of its label.
    int32_t GetCurrentSkipCount() const;
    void SetCurrentSkipCount(int32_t count);

    const std::shared_ptr<const StageData>& currentStage() const { return _currentStageData; }
    bool exMode() const { return _exMode; }
    bool skipMode() const { return _skipMode; }
    bool isCoinRush() const { return _isCoinRush; }
    Constants::ChallengeMode challengeMode() const { return _challengeMode; }
    int32_t remainingChallengeCount() const { return _remainingChallengeCount; }
    bool stageSwitchLock() const { return _stageSwitchLock; }
    /// The stages the arrows lead to now, or null where an arrow is hidden.
    std::shared_ptr<const StageData> PreviousStage() const;
    std::shared_ptr<const StageData> NextStage() const;

    void Bind(Binder& bind) override;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    void RefreshDifficultyBadge();
    void RefreshMaxStageClearRank();
    void RefreshDropImage();
    void RefreshRemainingCoinRushChallengeCount();
    void RefreshCampaignIcons();
    bool IsNextReachable(const StageData& following) const;
    void MoveToStage(std::shared_ptr<const StageData> stage, bool forward);
    void OnEnterTutorialPhase(TutorialPhase phase);
    void OnStaminaChanged(const int32_t& stamina);
    Routine<> RemainingCountRoutine();
    Routine<> EnemyIconStoryCheck();
    Routine<> BattleRoutine(bool debugSkipBattleScene, int64_t now);
    Routine<> DebugWin(int64_t now);
    Routine<> Skip();
    Routine<> WaitStory(int32_t storyId, bool log, bool resumeMain);

    IMainScript* _mainScript = nullptr;
    std::shared_ptr<const StageData> _currentStageData;
    std::shared_ptr<const Api::EventData> _eventData;
    std::shared_ptr<const Api::RankingBattleData> _rankingSchedule;
    bool _skipMode = false;
    bool _exMode = false;
    bool _isCoinRush = false;
    Constants::ChallengeMode _challengeMode = Constants::ChallengeMode::OFF;
    int32_t _remainingChallengeCount = -1;
    bool _isOpend = false;
    std::array<Ref<TowerIconCanvasScript>, FORMATION_SLOTS> _groupingTowerIcons;
    std::vector<Ref<EnemyIconScript>> _enemyIcons;
    bool _stageSwitchLock = false;
    bool _storyCheckRunning = false;
};

}  // namespace Vesk

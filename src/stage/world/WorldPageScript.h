#pragma once

// The World tab: one world at a time, drawn as its world screen (a map of its own with a button on it for each
// stage), normal or hard, with arrows to the neighbouring worlds, and the way into a stage's popup.
//
// Guarantees: the page opens on the world and difficulty of the last normal stage the player chose in this session
// (so coming back from a battle shows the map of the stage just played), and then on any later stage chosen on it.
// An unlock earned by a battle (the next world, hard mode, a coin rush, a tower's medal) is announced once, on the
// first visit after that battle. Only worlds whose first stage is unlocked can be reached. A world screen lives until
// the next world or difficulty replaces it; the page lives while the tab is shown; every routine, tween and
// listener ends with its component.

#include <cstdint>
#include <memory>

#include "core/ObservableProperty.h"
#include "core/Signal.h"
#include "data/user/TutorialPhase.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Tween.h"

namespace Vesk {

class Image;
class Label;
class Node;
class Selectable;
class TutorialHandlerScript;
struct StageData;

/// The stage number drawn in digit sprites, 1 to 99.
class StageNoScript : public Component {
public:
    int32_t no = 0;
    Ref<Image> _digit2;
    Ref<Image> _digit1;

    void Refresh();
    int32_t currentNo() const { return _currentNo; }
    void Bind(Binder& bind) override;

protected:
    void OnFrame() override;

private:
    int32_t _currentNo = -1;
};

/// One stage on a world screen. Its look follows the player's records every frame, touching what changed only.
class StageButtonScript : public Component {
public:
    static constexpr const char* TEMPLATE = "Stage/StageButton";

    int32_t _stageId = 0;
    Ref<Node> contentParent;
    Ref<Image> _face;
    Ref<Image> _starImage;
    Ref<Node> _ribbonImage;
    Ref<StageNoScript> _stageNoScript;
    Ref<Node> _dropMedalFrame;
    Ref<Image> _dropMedalImage;
    Ref<Image> _exCrownImage;
    Ref<Label> _remainingChallangeCountText;
    Signal<int32_t> OnClickEvent;

    void OnClick();
    int32_t currentStar() const { return _currentStar; }
    void Bind(Binder& bind) override;

protected:
    void OnStart() override;
    void OnFrame() override;
    void OnDestroy() override;

private:
    void Refresh();

    std::shared_ptr<const StageData> _stage;
    int32_t _currentStar = -1;
    int32_t _currentRemainingCount = -1;
    int _currentCrown = -1;
    Tween _dropMedalFrameMoveSeq;
};

/// The root of a world screen template ("Local/WorldScreenVariant/WorldScreen_<world><suffix>").
class WorldScreenScript : public Component {
public:
    int32_t worldNo = 0;
    Ref<Node> _tutorialStage;

    void OnClickBattle(int32_t stageId);
    Node* GetTutorialStage() const { return _tutorialStage.Get(); }
    /// The address of a world's screen; difficulty 0 normal, 1 hard, 2 very hard.
    static std::string Address(int32_t worldId, int32_t difficulty);

protected:
    void OnCreate() override;
    void OnStart() override;
};

class WorldPageScript : public Component {
public:
    static constexpr const char* BATTLE_POPUP_TEMPLATE = "Stage/StageStartPopup";
    static constexpr const char* MISSION_PAGE_TEMPLATE = "Pages/MissionPage";
    static constexpr const char* RANKING_PAGE_TEMPLATE = "Pages/RankingPage";
    static constexpr int32_t GACHA_TAB = 3;

    Ref<Node> _worldMapRoot;
    Ref<Selectable> _nextWorld;
    Ref<Selectable> _prevWorld;
    Ref<Image> _bgImage;
    Ref<Node> cheddoAnime;
    Ref<Node> wimbleAnime;
    Ref<Label> _worldName;
    Ref<Node> _difficultyPanel;
    Ref<Node> _normalButton;
    Ref<Node> _hardButton;
    Ref<Node> _campaignIcons;
    int32_t _maxNormalWorld = 6;
    int32_t _maxHardWorld = 6;
    Ref<TutorialHandlerScript> _tutorialHandleScript;

    IntProperty currentWorld{1};

    Routine<> ShowStagePopup(int32_t stageId);
    void OnNextWorld();
    void OnPrevWorld();
    void OnDifficultyButton(int difficulty);
    void OnSelectRankingEventButton();
    void OnSelectMission();
    Routine<> OnSelectWorldSelect();
    void ShowWorldScreen(int32_t worldId, int32_t difficulty);
    const char* GetBattleStagePopupTemplate() const { return BATTLE_POPUP_TEMPLATE; }
    void DebugWorldClear() {}

    int32_t selectedDifficulty() const { return _selectedDifficulty; }
    WorldScreenScript* showingWorld() const { return _showingWorld.Get(); }
    int32_t GetCurrentPlayableMaxNormalWorld() const;
    int32_t GetCurrentPlayableMaxHardWorld() const;
    bool ExistsNextWorldOf(int32_t worldId) const;
    void RefreshWorldMoveButtonVisible();
    void RefreshWorldMoveButtonVisible(int32_t worldId);
    void RefreshDifficultyButton();
    void RefreshDifficultyButton(int32_t difficulty);
    /// The campaign type whose bonus icons the page shows now: 10 normal, 11 hard.
    int32_t campaignType() const { return _campaignType; }

    void Bind(Binder& bind) override;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    int32_t PlayableMaxWorld(int32_t difficulty, int32_t maxWorld) const;
    void ShowSpecialFirstClearOrUnlockedPopupIfNeeded(const StageData& stage);
    // What clearing a stage unlocks, in the order the announcement asks.
    static bool IsNextWorldUnlockStage(const StageData& stage);
    static bool IsHardModeUnlockStage(const StageData& stage);
    static bool IsCoinRushUnlockStage(const StageData& stage);
    void ShowExStageUnlockedPopupIfNeeded();
    Routine<> ExStageAnnouncement();
    Routine<> RefreshRoutine();
    void RefreshWorldName(const int32_t& world);
    void OnEnterTutorialPhase(TutorialPhase phase);

    int32_t _selectedDifficulty = 0;
    int32_t _campaignType = 10;
    Ref<WorldScreenScript> _showingWorld;
};

}  // namespace Vesk

#pragma once

// The battle's result popups: the clear popup (rank marks, experience, coins and rewards on its first tab, the
// affection each formation tower gained on its second), one affection row of it (the battle-skip result uses it as
// well), the ranking result and the game-over popup. Each sits beside the `PopupScript` of its template and lives until
// the popup has closed; its tweens end with it.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/master/BattleReward.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Tween.h"

namespace Vesk {

class AnimationPlayer;
class BattleModel;
class CanvasGroup;
class Image;
class Label;
class TowerLoveIconScript;
struct TowerLoveData;

/// One tower's affection after the battle, with a sparkle when its love level rose.
class ClearTowerScript : public Component {
public:
    Ref<Image> _towerIcon;
    Ref<TowerLoveIconScript> _heartIcon;
    Ref<Label> _remaining;
    Ref<AnimationPlayer> _kirakiraAnime;

    /// `model` must hold the tower in its `beforeBattleLove`.
    void Init(const BattleModel& model, int32_t towerId);
    bool IsSparkling() const;
    void Bind(Binder& bind) override;

private:
    int32_t _lovePoint = 0;
    /// The battle the row was made for; it lives at least as long as the popup that shows the row.
    const BattleModel* _model = nullptr;
    std::shared_ptr<const TowerLoveData> _old;
};

class StageClearPopupScript : public Component {
public:
    std::vector<Ref<Node>> _star1Image;
    std::vector<Ref<Node>> _star2Image;
    std::vector<Ref<Node>> _star3Image;
    std::vector<Ref<Node>> _exImage;
    std::vector<Ref<Node>> _challengeImage;
    std::vector<Ref<Node>> _rewardItemImages;
    Ref<Label> _xpText;
    Ref<Label> _coinText;
    Ref<CanvasGroup> _tab0;
    Ref<CanvasGroup> _tab1;
    std::vector<Ref<ClearTowerScript>> _towers;
    /// The template of a reward's icon with its count.
    std::string _iconTextTemplate = "Common/ItemIcon";

    void Init(const BattleReward& battleReward, int32_t clearRank, bool show3StarClearInfo);
    void OnPopupClose();
    int32_t CurrentTab() const { return _currentTab; }
    bool Show3StarClearInfo() const { return _show3StarClearInfo; }
    /// The marks the first tab pops in: one of the five arrays.
    const std::vector<Ref<Node>>& ShownMarks() const;

    void Bind(Binder& bind) override;

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    void ShowTab0();
    void ShowTab1();

    int32_t _clearRank = 0;
    bool _show3StarClearInfo = false;
    int32_t _currentTab = 0;
    int32_t _stageId = 0;
    Tween _seq;
};

class RankingResultPopupScript : public Component {
public:
    Ref<Label> _scoreText;
    Ref<Node> _highScore;

    void Init(const BattleModel& model, int32_t oldHighscore);
    void OnPopupClose();
    void Bind(Binder& bind) override;

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    Tween _tween;
};

class GameOverPopupScript : public Component {
public:
    void OnPopupClose();
    void Bind(Binder& bind) override;

protected:
    void OnStart() override;
};

}  // namespace Vesk

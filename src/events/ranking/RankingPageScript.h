#pragma once

// The ranking battle's page and its two popups, and the entry button that leads to it.
//
// The page shows one schedule: its period, the player's high score and percentile on that schedule (0 and "---" for
// a status of another one), a board that grows from the 100 % height to the player's, and the way into the ranking
// stage through the stage popup. The opener calls `Init` with the schedule held now; a page built without it (after
// a ranking battle, or by going back) takes the last opened schedule on its first frame, held or not. It reads the
// score and rank once and keeps its own copy of the schedule, so a refresh of the user state does not change it.
// The growth routine and the popups it waits for end with the page.

#include <memory>
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace Vesk {

namespace Api {
struct RankingBattleData;
}
struct RankingData;
struct TowerData;

class Label;
class Node;
class RankingBoardScript;

class RankingPageScript : public Component {
public:
    static constexpr std::string_view BATTLE_POPUP_TEMPLATE = "Stage/StageStartPopup";
    static constexpr std::string_view BONUS_TOWER_POPUP_TEMPLATE = "Events/RankingBonusTowerPopup";
    static constexpr std::string_view REWARD_POPUP_TEMPLATE = "Events/RankingRewardPopup";

    Ref<Label> _periodText;
    Ref<Label> _highScoreText;
    Ref<Label> _percentageText;
    Ref<RankingBoardScript> _board;

    void Init(std::shared_ptr<const Api::RankingBattleData> schedule);
    int GetRankingHighScore() const;
    int GetRankingRank() const;
    Routine<> PercentageUpdatingEffect();

    Routine<> OnRankingStageChallengeButtonClicked();
    Routine<> OnBonusInfoButtonClicked();
    Routine<> OnRewardInfoButtonClicked();
    void OnBack();

    const std::shared_ptr<const Api::RankingBattleData>& rankingSchedule() const { return _rankingSchedule; }
    bool inited() const { return _inited; }
    /// True once the board has reached the player's height.
    bool grown() const { return _grown; }

    void Bind(Binder& bind) override;

protected:
    void OnStart() override;

private:
    void ShowHeight(float height, int rank);
    Routine<> Talks();

    std::shared_ptr<const Api::RankingBattleData> _rankingSchedule;
    bool _inited = false;
    bool _grown = false;
};

class RankingRewardInfoItemScript : public Component {
public:
    static constexpr std::string_view TEMPLATE = "Events/RankingRewardInfoItem";
    static constexpr std::string_view REWARD_TEMPLATE = "Events/RankingRewardItem";
    /// What the band's text and margins take beside its rewards.
    static constexpr float EXTRA_HEIGHT = 110.0F;

    Ref<Label> _scoreRankRangeText;
    Ref<Node> _rewardParent;
    Ref<Node> _underDotline;

    void Init(int rewardGroup, int scoreRank);
    static std::string GetScoreRankRangeText(int rewardGroup, int scoreRank);
    void SetUnderDotlineVisible(bool visible);

    void Bind(Binder& bind) override;
};

class RankingRewardPopupScript : public Component {
public:
    Ref<Node> _itemParent;

    void Init(const RankingData& ranking);

    void Bind(Binder& bind) override;
};

class RankingBonusTowerInfoItemScript : public Component {
public:
    static constexpr std::string_view TEMPLATE = "Events/RankingBonusTowerInfoItem";
    static constexpr std::string_view TOWER_ICON_TEMPLATE = "Widget/TowerIcon";
    static constexpr float ICON_SIZE = 96.0F;

    Ref<Label> _effectText;
    Ref<Node> _iconParent;
    Ref<Node> _underDotline;

    void Init(const RankingData& ranking);
    void CreateIcon(const TowerData& tower);
    void SetUnderDotlineVisible(bool visible);

    void Bind(Binder& bind) override;
};

class RankingBonusTowerPopupScript : public Component {
public:
    Ref<Node> _itemParent;
    Ref<Node> _description;

    void Init(const RankingData& ranking);

    void Bind(Binder& bind) override;
};

/// The entry button: its body shows while a ranking battle is held and the tutorial is over.
class RankingButtonScript : public Component {
public:
    /// The visible body of the button.
    Ref<Node> _button;

    void RefreshVisible();
    void OnClick();

    void Bind(Binder& bind) override;

protected:
    void OnCreate() override;
    void OnFrame() override;
};

}  // namespace Vesk

// The controller's head-up display: which groups show for the battle's kind, and the texts that follow the model.

#include <cmath>

#include <fmt/format.h>

#include "battle/BattleManager.h"
#include "core/Format.h"
#include "data/master/StageTables.h"
#include "engine/Node.h"
#include "engine/ui/Label.h"

namespace Vesk {

namespace {

// An unset label is skipped, so model listeners can call this whether or not the scene supplies
// the label.
void SetText(const Ref<Label>& label, const std::string& text) {
    if (Label* each = label.Get()) {
        each->SetText(text);
    }
}

void Show(const Ref<Node>& node, bool shown) {
    if (Node* each = node.Get()) {
        each->SetActive(shown);
    }
}

}  // namespace

// A ranking battle shows the bare wave number with no maximum. Otherwise wave 3 of 10 reads 3/10,
// the slash and maximum at 80% size.
std::string BattleManager::WaveText(const BattleModel& model) {
    if (model.isRankingBattle) {
        return std::to_string(model.currentWave.value());
    }
    return fmt::format("{}<size=80%>/{}</size>", model.currentWave.value(), model.maxWave.value());
}

std::string BattleManager::TimerText(float seconds) {
    // The fraction is cut, not rounded: 125.7 gives 02:05, 0.9 gives 00:00, and a negative time is
    // raised to zero first.
    const auto t = static_cast<int32_t>(std::max(seconds, 0.0F));
    return fmt::format("{:02}:{:02}", t / 60, t % 60);
}

std::string BattleManager::CoinText(int32_t coin, int32_t maxCoin) {
    return Format::String("{0:#,0}/<size=80%>{1:#,0}</size>", coin, maxCoin);
}

// Reads stageId, useTimer and the model's battle flags once, so OnStart must settle all of them
// before calling this.
void BattleManager::RegisterHud() {
    const bool scored = model.isRankingBattle || model.isCoinRush;
    Show(_scoreArea, scored);
    if (model.isRankingBattle) {
        Show(_coinCountIcon, false);
        Show(_scoreLabel, true);
    }
    if (model.isCoinRush) {
        Show(_lifeArea, false);
        Show(_coinCountIcon, true);
        Show(_scoreLabel, false);
    }
    Show(_rankingArea, useTimer);

    model.energy.AddListener(*this, [this](const int32_t& value) { RefreshEnergy(value); });
    model.hp.AddListener(*this, [this](const int32_t& value) { RefreshHp(value); });
    // Either number changes the same text, so both wave listeners ignore the value passed and
    // rebuild the text from the model.
    model.currentWave.AddListener(*this, [this](const int32_t&) { RefreshWave(model); });
    model.maxWave.AddListener(*this, [this](const int32_t&) { RefreshWave(model); });
    if (model.isRankingBattle) {
        model.rankingScore.AddListener(
            *this, [this](const int32_t& score) { SetText(_scoreText, Format::String("{0:#,0}", score)); });
    }
    if (model.isCoinRush) {
        // The cap is looked up once and captured by value for each later coin change; a stage with
        // no row shows a cap of 0.
        const auto rush = CoinRushDataHolder::Instance().FindByStageId(stageId);
        const int32_t maxCoin = rush != nullptr ? rush->max_coin : 0;
        model.coin.AddListener(*this,
                               [this, maxCoin](const int32_t& coin) { SetText(_scoreText, CoinText(coin, maxCoin)); });
    }
    if (useTimer) {
        model.rankingTimer.AddListener(*this, [this](const float& left) { SetText(_timerText, TimerText(left)); });
    }
}

void BattleManager::RefreshEnergy(int32_t energy) {
    SetText(_energyText, std::to_string(energy));
}

void BattleManager::RefreshHp(int32_t hp) {
    // Coin rush shows a dash because DamageLife takes no life in that mode.
    SetText(_lifeText, model.isCoinRush ? std::string("-") : std::to_string(hp));
}

void BattleManager::RefreshWave(const BattleModel& battleModel) {
    SetText(_waveText, WaveText(battleModel));
}

}  // namespace Vesk

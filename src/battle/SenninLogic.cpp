/*
 * Draws the boons on offer, works out the value a boon leads to, and applies the chosen one to the
 * battle model. `FieldOf` is the single place that ties a boon type to a model field, so preview
 * and application cannot disagree about the target. A draw is a shuffle cut to length, then
 * adjusted so that a reroll brings something new to the places the player can see.
 */
#include "battle/SenninLogic.h"

#include <algorithm>

#include <fmt/format.h>

#include "battle/BattleModel.h"
#include "core/Log.h"
#include "core/Random.h"
#include "data/api/BattleStageInfo.h"
#include "data/master/TowerTables.h"
#include "data/user/SessionData.h"

namespace Vesk::SenninLogic {

namespace {

using Rows = std::vector<std::shared_ptr<const SenninData>>;

/// A uniform shuffle: every row takes a fresh random key and the rows are ordered by it.
Rows Shuffled(Rows rows) {
    struct Keyed {
        double key;
        size_t index;  // ties, however unlikely, keep the table's order
        std::shared_ptr<const SenninData> row;
    };
    // The keys are drawn once up front, one per row in table order. Drawing them inside the
    // comparison would make the order inconsistent and the use of the random stream unpredictable.
    std::vector<Keyed> keyed;
    keyed.reserve(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        keyed.push_back({Random::Shared().NextDouble(), i, std::move(rows[i])});
    }
    std::ranges::sort(
        keyed, [](const Keyed& a, const Keyed& b) { return a.key != b.key ? a.key < b.key : a.index < b.index; });
    Rows out;
    for (auto& entry : keyed) {
        out.push_back(std::move(entry.row));
    }
    return out;
}

bool Excluded(const std::vector<int32_t>& excludeIds, int32_t id) {
    return std::ranges::find(excludeIds, id) != excludeIds.end();
}

std::string Ids(const Rows& rows) {
    std::string text;
    for (const auto& row : rows) {
        text += (text.empty() ? "" : ",") + std::to_string(row->id);
    }
    return text;
}

// Returns null for a type that raises nothing, such as 4 or 7, so callers must check.
IntProperty* FieldOf(BattleModel& model, int32_t type) {
    switch (type) {
        case 1:
            return &model.hp;
        case 2:
            return &model.allTowerDamage;
        case 3:
            return &model.allTowerRange;
        case 5:
            return &model.powerUpCost;
        case 6:
            return &model.energy;
        case 8:
            return &model.energyUp;
        case 9:
            return &model.skillCoolTime;
        default:
            return nullptr;
    }
}

}  // namespace

Rows GetSelectItem(bool isTutorial, int32_t num, const std::vector<int32_t>& excludeIds, bool paidUser) {
    auto& holder = SenninDataHolder::Instance();
    // The fixed offer ignores the count and the exclusions, and takes nothing from the random
    // stream.
    if (isTutorial) {
        Rows rows;
        for (const int32_t id : TUTORIAL_BOONS) {
            rows.push_back(holder.Find(id));
        }
        return rows;
    }
    const Rows all = holder.FindAll();
    Rows draw = Shuffled(all);
    draw.resize(std::min(draw.size(), static_cast<size_t>(std::max(num, 0))));
    const bool allRepeats = std::ranges::all_of(draw, [&](const auto& row) { return Excluded(excludeIds, row->id); });
    // Skipped on the first draw, when nothing is excluded, and when the exclusions are as many as
    // the table's rows, as no new row is then left.
    if (!excludeIds.empty() && allRepeats && excludeIds.size() != all.size()) {
        Rows fresh;
        for (const auto& row : all) {
            const bool inDraw = std::ranges::any_of(draw, [&](const auto& d) { return d->id == row->id; });
            if (!Excluded(excludeIds, row->id) && !inDraw) {
                fresh.push_back(row);
            }
        }
        fresh = Shuffled(std::move(fresh));
        if (!fresh.empty() && !draw.empty()) {
            // With rows 1 to 9, 1 to 6 excluded and a draw of 2, 5, 1, 3, a fresh 7 replaces the
            // last: 2, 5, 1, 7.
            draw.back() = fresh.front();
        }
    }
    // A free player sees only places 0 to 2. In that example the 7 at place 3 changes places with
    // the excluded 2, giving 7, 5, 1, 2. If the first three are all new, nothing moves.
    if (!paidUser) {
        for (size_t p = 3; p < draw.size(); ++p) {
            if (Excluded(excludeIds, draw[p]->id)) {
                continue;
            }
            for (size_t q = 0; q < 3 && q < draw.size(); ++q) {
                if (Excluded(excludeIds, draw[q]->id)) {
                    std::swap(draw[p], draw[q]);
                    break;
                }
            }
        }
    }
    Log::Debug(fmt::format("仙人選択肢All-ID: {}", Ids(all)));
    Log::Debug(fmt::format("仙人選択肢result-ID:{}", Ids(draw)));
    return draw;
}

std::pair<int32_t, int32_t> GetCurrentNextValue(const BattleModel& model, const SenninData& boon) {
    // The cast only lets `FieldOf` serve both callers; the field is just read here.
    auto* field = FieldOf(const_cast<BattleModel&>(model), boon.type);
    const int32_t current = field != nullptr ? field->value() : 0;
    const int32_t cap = boon.effect_max == 0 ? UNCAPPED : boon.effect_max;
    // With an effect of 10 and a cap of 100, 95 becomes 100, not 105. A value already at the cap
    // takes the other branch and goes up by one.
    const int32_t next = current < cap ? std::clamp(current + boon.effect, 0, cap) : current + 1;
    Log::Debug(fmt::format("{}:{} => {}, MAX={}", boon.type, current, next, boon.effect_max));
    return {current, next};
}

void SelectSenninEffect(BattleModel& model, const SenninData& boon) {
    // Uses the same calculation as the button's preview, so the player gets the value that was
    // shown.
    const auto [current, next] = GetCurrentNextValue(model, boon);
    if (auto* field = FieldOf(model, boon.type)) {
        field->SetValue(next);
        if (boon.type == 1) {
            Log::Debug(fmt::format("拠点耐久回復:+{}", next - current));
        }
    }
    // The type is recorded even when it raises no field, provided a run record exists.
    if (auto& record = SessionData::Instance().battleStageInfo) {
        record->senninIds.push_back(boon.type);
    }
}

}  // namespace Vesk::SenninLogic

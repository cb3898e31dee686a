// The cast in numbers: towers, their skills and full powers, rarities, levels, affection, enemies and boons.

#include "data/master/StageTables.h"
#include "data/master/TowerTables.h"
#include "data/user/TowerDataLogic.h"
#include "shipped/ShippedContent.h"

namespace Vesk::Shipped {
namespace {

using ShippedTowers = ShippedContent;

// The table name is copied into a string first because a string_view cannot be joined with the
// plus operator. The result reads like "enemy row 12".
std::string Where(std::string_view table, int32_t id) {
    return std::string(table) + " row " + std::to_string(id);
}

// The ids of a table, which must run from 1 without a gap.
template <class Holder>
void ExpectIdsFromOne(std::string_view table) {
    // An empty table passes this loop without a complaint, so the callers check the number of rows
    // themselves.
    int32_t expected = 1;
    for (const auto& row : Holder::Instance().FindAll()) {
        EXPECT_EQ(row->id, expected) << table << " skips an id";
        // Carries on from the id that was found, not from the one expected, so a single gap is
        // reported once. With ids 1, 2, 4, 5 only row 4 fails; row 5 is then the expected one
        // again.
        expected = row->id + 1;
    }
}

// Each of these tables is a ladder whose rows build on the one before. The ids are checked for
// gaps first, then each row is compared with its predecessor.
TEST_F(ShippedTowers, RaritiesLevelsAffectionAndBankLevelsRunWithoutGaps) {
    const auto rarities = RarityDataHolder::Instance().FindAll();
    // Six rarities are assumed elsewhere too: the per-rarity arrays of skills and full powers must
    // have six entries.
    ASSERT_EQ(rarities.size(), 6u);
    ExpectIdsFromOne<RarityDataHolder>("rarity");
    for (const auto& rarity : rarities) {
        EXPECT_GT(rarity->happy_medal, 0) << Where("rarity", rarity->id);
        EXPECT_GT(rarity->lvup_coin, 0) << Where("rarity", rarity->id);
    }
    // Starts at the second row, since the first has nothing to be compared with.
    for (size_t i = 1; i < rarities.size(); ++i) {
        EXPECT_GT(rarities[i]->awake_coin, rarities[i - 1]->awake_coin) << "awakening gets dearer with rarity";
    }

    ExpectIdsFromOne<LevelDataHolder>("level");
    const auto levels = LevelDataHolder::Instance().FindAll();
    // A minimum and not an exact count, so levels can be added at the top without touching this
    // test.
    ASSERT_GE(levels.size(), 50u);
    for (size_t i = 1; i < levels.size(); ++i) {
        // The xp must rise with every level, while stamina and shield may stay the same. An xp run
        // of 10, 20, 20 fails at the third row; a stamina run of 20, 20, 21 passes.
        EXPECT_GT(levels[i]->xp, levels[i - 1]->xp) << Where("level", levels[i]->id);
        EXPECT_GE(levels[i]->stamina, levels[i - 1]->stamina) << Where("level", levels[i]->id);
        EXPECT_GE(levels[i]->shield, levels[i - 1]->shield) << Where("level", levels[i]->id);
    }

    ExpectIdsFromOne<TowerLoveDataHolder>("tower_love");
    const auto loves = TowerLoveDataHolder::Instance().FindAll();
    // Calling front on an empty list is undefined, so the test has to stop here if there are no
    // rows.
    ASSERT_FALSE(loves.empty());
    // The lowest affection level must be open from zero, so that a tower with no affection yet
    // already has a row.
    EXPECT_EQ(loves.front()->love, 0);
    for (size_t i = 1; i < loves.size(); ++i) {
        EXPECT_GT(loves[i]->love, loves[i - 1]->love) << Where("tower_love", loves[i]->id);
    }
}

// Checks each tower row by itself, together with the rows it refers to, then looks at the few
// towers that the start of the game depends on.
TEST_F(ShippedTowers, TowersNameRowsThatExistAndAttackInTime) {
    const auto towers = TowerDataHolder::Instance().FindAll();
    EXPECT_EQ(towers.size(), 32u);
    for (const auto& tower : towers) {
        const std::string where = Where("tower", tower->id);
        EXPECT_GE(tower->rarity, 1) << where;
        // A tower may start at its highest rarity, but not above it.
        EXPECT_LE(tower->rarity, tower->rarity_max) << where;
        EXPECT_TRUE(tower->rarity_max == 5 || tower->rarity_max == 6) << where;
        // At least one of the four flags must be set. More than one is allowed here; only the
        // leads themselves are held to a single type further down.
        EXPECT_TRUE(tower->pomb || tower->chdw || tower->wimb || tower->brnt) << where << " belongs to no lead";
        // The skill and the full power are looked up through ids in the tower row, and the lookups
        // throw when the row they name is missing. Later tests dereference both results without
        // asking again.
        EXPECT_NO_THROW(tower->battleSkillData()) << where;
        EXPECT_NO_THROW(tower->fullPowerData()) << where;
        // Zero or a negative number means that the tower has no stage to clear first, so there is
        // nothing to look up.
        if (tower->unlock_condition_stage > 0) {
            EXPECT_NE(StageDataHolder::Instance().Find(tower->unlock_condition_stage, nullptr), nullptr) << where;
            EXPECT_NE(tower->unlock_condition_stage, 1001) << where << ": the lesson unlocks nothing";
        }
        EXPECT_GT(tower->cost, 0) << where;
        EXPECT_GT(tower->range, 0) << where;
        // Types 10 and above are excused from having attack power and a start time. The rest must
        // begin their blow before the next one is due, hence strictly less than the interval.
        if (tower->type < 10) {
            EXPECT_GT(tower->attack, 0) << where;
            EXPECT_LT(tower->attack_start_time, tower->interval) << where;
        }
        // For example, a start at 200 ms and a stay of 300 ms add up to 666 ms with the way back,
        // so an interval of 700 passes and one of 600 fails.
        if (tower->type == 1) {
            // A lunge, its stay and its 166 ms way back fit inside one attack interval.
            EXPECT_LE(tower->attack_start_time + tower->attack_return_time + 166, tower->interval) << where;
            EXPECT_GT(tower->attack_move, 0) << where;
        }
    }

    // The ids 1 to 4 are the leads, and the lesson test below uses the same four as its starters.
    for (const int32_t lead : {1, 2, 3, 4}) {
        const auto tower = TowerDataHolder::Instance().Find(lead);
        EXPECT_LE(tower->unlock_condition_stage, 0) << "lead " << lead << " is there from the start";
        EXPECT_FALSE(tower->IsMultiType()) << "lead " << lead;
    }
    const auto drawn = TowerDataHolder::Instance().Find(50001, nullptr);
    ASSERT_NE(drawn, nullptr) << "the lesson's draw";
    // The lesson's coin reward is compared with the cost for this tower's rarity, so a different
    // rarity here would also shift the amount expected of stage 1001.
    EXPECT_EQ(drawn->rarity, 2);
    EXPECT_TRUE(drawn->wimb);
}

// Collects what the towers use into sets and compares these with the full list of kinds. A kind
// that no tower shows any longer fails, and so does an attack type or full power that is not
// listed here.
TEST_F(ShippedTowers, TheCastCoversEveryKindOfAttackAbilitySkillAndFullPower) {
    std::set<int32_t> attackTypes, skillIds, fullKinds, fullTargets;
    std::set<std::string> abilities;
    for (const auto& tower : TowerDataHolder::Instance().FindAll()) {
        attackTypes.insert(tower->type);
        skillIds.insert(tower->skill_id);
        fullKinds.insert(tower->fullPowerData()->type);
        fullTargets.insert(tower->fullPowerData()->target);
        // Pairs each ability's name with the tower's value for it, where zero means that the tower
        // lacks it. A tower that hits one target has a multi_target of 1, so one is taken off: 1
        // becomes 0 and does not count, 2 becomes 1 and does.
        const std::pair<const char*, int32_t> values[] = {
            {"multi_target", tower->multi_target - 1},
            {"splash", tower->splash},
            {"slow", tower->slow},
            {"kb", tower->kb},
            {"critical", tower->critical},
            {"stop", tower->stop},
            {"energy_up", tower->energy_up},
            {"energy_up_auto", tower->energy_up_auto},
            {"formation_energy", tower->formation_energy},
            {"formation_shield", tower->formation_shield},
            {"formation_critical_damage", tower->formation_critical_damage}};
        for (const auto& [name, value] : values) {
            if (value > 0) {
                abilities.insert(name);
            }
        }
    }
    EXPECT_EQ(attackTypes, (std::set<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 10, 11}));
    // Eleven is the number of entries in the array above, so every ability must appear on at least
    // one tower. Adding an entry there means raising this count.
    EXPECT_EQ(abilities.size(), 11u) << ::testing::PrintToString(abilities);
    EXPECT_EQ(fullKinds, (std::set<int32_t>{10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 60}));
    EXPECT_EQ(fullTargets, (std::set<int32_t>{0, 1, 2, 3, 4, 7, 8, 9}));

    // A skill's id picks its effect; one id of each effect is enough.
    const std::vector<std::set<int32_t>> effects = {{10, 110},      {11, 111, 51, 151},
                                                    {12, 112},      {13, 113},
                                                    {20, 52, 152},  {120},
                                                    {21},           {121},
                                                    {22},           {122},
                                                    {23},           {123},
                                                    {24},           {124},
                                                    {222},          {223},
                                                    {224},          {300},
                                                    {40, 140},      {41, 141},
                                                    {90, 190, 390}, {91, 191, 391},
                                                    {92, 192, 392}, {93, 193, 393}};
    // One match in each group is enough: a tower with skill 110 covers the group of 10 and 110. A
    // group with a single id, such as 120, needs a tower with exactly that skill.
    for (const auto& effect : effects) {
        EXPECT_TRUE(std::ranges::any_of(effect, [&](int32_t id) { return skillIds.contains(id); }))
            << "no tower has a skill of " << ::testing::PrintToString(effect);
    }
    // The last two features are looked for in the skill table itself, so a row that has them is
    // enough even if no tower refers to it.
    const auto skills = TowerBattleSkillDataHolder::Instance().FindAll();
    EXPECT_TRUE(std::ranges::any_of(skills, [](const auto& s) { return s->multi.has_value(); }));
    EXPECT_TRUE(std::ranges::any_of(skills, [](const auto& s) { return s->boss_first; }));
}

// Checks that a skill or full power has the numbers its effect will ask for. The id or type of the
// row decides which arrays those are, and the other arrays may be absent.
TEST_F(ShippedTowers, SkillAndFullPowerRowsCarryWhatTheirEffectReads) {
    // Which per-rarity arrays an effect reads, by skill id.
    const std::map<int32_t, std::vector<std::string>> reads = {{10, {"attack", "range"}},
                                                               {110, {"attack", "range"}},
                                                               {11, {"attack"}},
                                                               {111, {"attack"}},
                                                               {51, {"attack"}},
                                                               {151, {"attack"}},
                                                               {12, {"range"}},
                                                               {112, {"range"}},
                                                               {13, {"attack", "bullet_hit_size"}},
                                                               {113, {"attack", "bullet_hit_size"}},
                                                               {20, {"splash"}},
                                                               {52, {"splash"}},
                                                               {152, {"splash"}},
                                                               {120, {"attack", "splash"}},
                                                               {21, {"slow"}},
                                                               {121, {"attack", "slow"}},
                                                               {22, {"kb"}},
                                                               {122, {"attack", "kb"}},
                                                               {23, {"critical"}},
                                                               {123, {"attack", "critical"}},
                                                               {24, {"stop_rate"}},
                                                               {124, {"attack", "stop_rate"}},
                                                               {222, {}},
                                                               {223, {}},
                                                               {224, {}},
                                                               {300, {"slow"}},
                                                               {40, {"damage_up_to_slow"}},
                                                               {140, {"damage_up_to_slow"}},
                                                               {41, {"damage_up_to_stop"}},
                                                               {141, {"damage_up_to_stop"}}};
    for (const auto& skill : TowerBattleSkillDataHolder::Instance().FindAll()) {
        const std::string where = Where("tower_battle_skill", skill->id);
        // Gives the row's arrays the names used in the list above, so that a name from there can
        // be looked up here. A name missing from this map would make the lookup further down
        // throw. The pointers refer to the current row, so the map is built anew for each one.
        const std::map<std::string, const RarityArray*> arrays = {{"cost", &skill->cost},
                                                                  {"interval", &skill->interval},
                                                                  {"time", &skill->time},
                                                                  {"attack", &skill->attack},
                                                                  {"range", &skill->range},
                                                                  {"multi", &skill->multi},
                                                                  {"damage", &skill->damage},
                                                                  {"splash", &skill->splash},
                                                                  {"slow", &skill->slow},
                                                                  {"kb", &skill->kb},
                                                                  {"stop", &skill->stop},
                                                                  {"critical", &skill->critical},
                                                                  {"stop_rate", &skill->stop_rate},
                                                                  {"bullet_hit_size", &skill->bullet_hit_size},
                                                                  {"damage_up_to_slow", &skill->damage_up_to_slow},
                                                                  {"damage_up_to_stop", &skill->damage_up_to_stop}};
        for (const auto& [name, values] : arrays) {
            // Arrays that a skill does not use stay unset and are passed over. One that is set
            // must cover all six rarities, even if the skill's effect never reads it.
            if (values->has_value()) {
                EXPECT_EQ((*values)->size(), 6u) << where << " " << name;
            }
        }
        EXPECT_TRUE(skill->cost.has_value() && skill->interval.has_value()) << where;
        // Area attacks are checked apart from the rest. They act at once, so they need no time,
        // and their ids do not appear in the list above.
        if (skill->type == 9) {
            EXPECT_TRUE(skill->damage.has_value()) << where << ": an area attack needs its damage";
            // The last two digits pick the effect, and the hundreds only tell variants apart: 90,
            // 190 and 390 all give 90, which slows.
            const int32_t effect = skill->id % 100;
            EXPECT_TRUE(effect >= 90 && effect <= 93) << where;
            // Effect 93 deals damage and nothing else, so it needs no second array and gets a null
            // pointer.
            const RarityArray* effectArray = effect == 90   ? &skill->slow
                                             : effect == 91 ? &skill->kb
                                             : effect == 92 ? &skill->stop
                                                            : nullptr;
            if (effectArray != nullptr) {
                EXPECT_TRUE(effectArray->has_value()) << where;
            }
            // Has to skip the rest of the loop, because the lookup by id below would end the test
            // for an area attack.
            continue;
        }
        EXPECT_TRUE(skill->type == 1 || skill->type == 2) << where << ": only these skills last";
        EXPECT_TRUE(skill->time.has_value()) << where;
        const auto found = reads.find(skill->id);
        // The entry is dereferenced below, so an unknown id must end the test. A new lasting skill
        // therefore needs a line in the list above, even if it reads no array, as with 222.
        ASSERT_NE(found, reads.end()) << where << " has an id that picks no effect";
        for (const auto& name : found->second) {
            EXPECT_TRUE(arrays.at(name)->has_value()) << where << " lacks " << name;
        }
        // Runs over the same six rarities that the arrays must have entries for, so a bad value is
        // found even at a rarity that few towers reach.
        for (int32_t rarity = 1; rarity <= 6; ++rarity) {
            EXPECT_LT(AtRarity(skill->interval, rarity), 999) << where;
            EXPECT_GT(AtRarity(skill->time, rarity), 0) << where;
        }
    }

    for (const auto& full : TowerFullPowerDataHolder::Instance().FindAll()) {
        const std::string where = Where("tower_full_power", full->id);
        // Names the one array that each type of full power draws its value from; several types
        // share one, as 10 and 15 share attack. The types are the same eleven that the towers must
        // cover in the test above, so a new type belongs in both places.
        const std::map<int32_t, const RarityArray*> kindArray = {
            {10, &full->attack},         {15, &full->attack},
            {11, &full->range},          {16, &full->range},
            {12, &full->attack},         {13, &full->multi},
            {14, &full->energy},         {17, &full->skill_time_addition},
            {18, &full->energy_up_auto}, {19, &full->energy_up_auto},
            {60, &full->energy}};
        const auto found = kindArray.find(full->type);
        // Unlike the checks on most skill arrays, these stop the test, because the lines after
        // them dereference the entry and then the array.
        ASSERT_NE(found, kindArray.end()) << where;
        ASSERT_TRUE(found->second->has_value()) << where;
        EXPECT_EQ((*found->second)->size(), 6u) << where;
        // Type 12 raises two values at once. The map can name only one array for a type, so the
        // second, range, is checked here.
        if (full->type == 12) {
            ASSERT_TRUE(full->range.has_value()) << where;
            EXPECT_EQ(full->range->size(), 6u) << where;
        }
    }
}

TEST_F(ShippedTowers, TheLessonsStartersCanBePlacedUsedAndPoweredUpWithTheEnergyItGives) {
    // The lesson hands out 50 energy for the first tower, tops it up to 60 for a skill and to 75 for the first
    // power-up, then sets 250 for the second and third. The second tower is placed with 60.
    int32_t placeableFirst = 0;
    // Counted apart from the first because the second tower has a larger budget: 60 energy where
    // the first has 50.
    int32_t placeableSecond = 0;
    for (const int32_t starter : {1, 2, 3, 4}) {
        const auto tower = TowerDataHolder::Instance().Find(starter);
        // The cost is taken at the rarity the tower starts with, which is what a new player has
        // during the lesson.
        const int32_t cost = TowerDataLogic::GetCost(starter, tower->rarity);
        // Must come before the jump below: a tower that costs 55 cannot be placed first, yet still
        // counts as a choice for the second place.
        if (cost <= 60) {
            ++placeableSecond;
        }
        if (cost > 50) {
            continue;
        }
        ++placeableFirst;
        const std::string where = Where("tower", starter);
        EXPECT_LT(tower->type, 10) << where << " must be able to fell the lesson's first enemy";
        EXPECT_LE(AtRarity(tower->battleSkillData()->cost, tower->rarity), 60) << where;
        // The power-ups cost 150, 200 and 300 percent of the tower's price. At a price of 50 the
        // first takes exactly 75, and the next two take 100 + 150 = 250, so both budgets are used
        // to the last point. Raising a percentage or lowering a budget fails at that price.
        EXPECT_LE(cost * 150 / 100, 75) << where << ": first power-up";
        EXPECT_LE(cost * 200 / 100 + cost * 300 / 100, 250) << where << ": second and third power-up";
    }
    EXPECT_GE(placeableFirst, 1);
    // Two are needed because a tower cheap enough for the first place is counted here as well.
    // With only one, nothing might be left for the second place.
    EXPECT_GE(placeableSecond, 2);
    // The loop above only asks that some starter fits. These two lines ask it of towers 1 and 2 in
    // particular, at rarity 1, because those are the ones standing in the first two formation
    // slots.
    EXPECT_LE(TowerDataLogic::GetCost(1, 1), 50) << "the first formation slot holds the tower placed first";
    EXPECT_LE(TowerDataLogic::GetCost(2, 1), 60) << "the second formation slot holds the tower placed second";
}

// Checks every enemy row by itself and collects its traits along the way; the totals after the
// loop show whether each kind of armour, resistance and boss skill still has an enemy.
TEST_F(ShippedTowers, EnemiesCoverEveryArmourResistanceAndBossSkill) {
    int32_t plain = 0;
    int32_t bosses = 0;
    std::set<int32_t> bossSkills;
    std::set<std::string> kinds;
    // Sorts a resistance into three steps: 0 is none, 1 to 99 is part, and 100 or more is full.
    const auto level = [](int32_t value) { return value == 0 ? "none" : value >= 100 ? "full" : "part"; };
    for (const auto& enemy : EnemyDataHolder::Instance().FindAll()) {
        const std::string where = Where("enemy", enemy->id);
        EXPECT_GT(enemy->hp, 0) << where;
        EXPECT_GT(enemy->speed, 0) << where;
        EXPECT_GT(enemy->attack, 0) << where;
        // Armour has its own limit: it counts as full only from 9999, so a value of 100, which
        // would be full for a resistance, is still part here.
        kinds.insert(std::string("armour ") + (enemy->armour == 0 ? "none" : enemy->armour >= 9999 ? "full" : "part"));
        kinds.insert(std::string("slow ") + level(enemy->resist_slow));
        kinds.insert(std::string("stop ") + level(enemy->resist_stop));
        kinds.insert(std::string("kb ") + level(enemy->resist_kb));
        if (enemy->summon_enemy_id > 0) {
            EXPECT_NE(EnemyDataHolder::Instance().Find(enemy->summon_enemy_id, nullptr), nullptr) << where;
            // An enemy that is summoned must not be a boss itself. This holds for any row that
            // names one, whatever its skill.
            EXPECT_FALSE(EnemyDataHolder::Instance().Find(enemy->summon_enemy_id)->boss) << where;
        }
        // Skill type 1 is the summons. The check above starts from the enemy named; this one makes
        // sure that a summoner names one at all and calls at least one of it.
        if (enemy->skill_type == 1) {
            EXPECT_GT(enemy->summon_enemy_id, 0) << where;
            EXPECT_GT(enemy->summon_count, 0) << where;
        }
        if (enemy->skill_type > 0) {
            EXPECT_TRUE(enemy->boss) << where << ": only bosses cast";
            // The animation has to end before the next cast is due, so an interval equal to its
            // length is refused too.
            EXPECT_GT(enemy->skill_interval, enemy->skill_anime) << where;
        }
        // The commander belongs to the coin rush and is left out of the counts and the hit point
        // limit below. Its armour and resistances have already been collected at this point. For
        // the others the limit works out at 23,860 hit points: 23,860 * 90,000 is 2,147,400,000,
        // and one point more goes over.
        if (enemy->id == 10001) {
            continue;
        }
        if (enemy->boss) {
            ++bosses;
            // A boss without a skill would add 0 to the set and break the comparison after the
            // loop, so this also makes sure that every boss here casts something.
            bossSkills.insert(enemy->skill_type);
        } else {
            ++plain;
        }
        // However long a ranking battle runs, the level scaling of hit points stays inside 32 bits: a battle
        // reaches at most a few hundred waves, each 50 levels above the last.
        EXPECT_LT(int64_t{enemy->hp} * 6 * 15000, int64_t{INT32_MAX}) << where;
    }
    EXPECT_EQ(plain, 16);
    // Six bosses share the five skills, so exactly one skill appears twice. Removing a boss may
    // leave the set of skills whole and still fail this count.
    EXPECT_EQ(bosses, 6);
    EXPECT_EQ(bossSkills, (std::set<int32_t>{1, 2, 3, 4, 5}));
    // Armour, slow, stop and kb each come in three steps, which makes 4 * 3 = 12 labels. When one
    // is missing, the printed set shows which.
    EXPECT_EQ(kinds.size(), 12u) << ::testing::PrintToString(kinds);

    const auto commander = EnemyDataHolder::Instance().Find(10001, nullptr);
    ASSERT_NE(commander, nullptr);
    EXPECT_TRUE(commander->boss) << "the coin-rush commander counts as a boss";
}

TEST_F(ShippedTowers, BoonsIncludeTheLessonsThreeAndMore) {
    const auto boons = SenninDataHolder::Instance().FindAll();
    EXPECT_GT(boons.size(), 4u);
    // These three ids are written out because the lesson offers exactly these boons; the count
    // above would not notice if one of them were replaced.
    for (const int32_t id : {100, 209, 309}) {
        EXPECT_NE(SenninDataHolder::Instance().Find(id, nullptr), nullptr) << id;
    }
    for (const auto& boon : boons) {
        EXPECT_GE(boon->type, 1) << Where("sennin", boon->id);
        // With the line before, this limits the type to 1 to 9.
        EXPECT_LE(boon->type, 9) << Where("sennin", boon->id);
        EXPECT_GT(boon->effect, 0) << Where("sennin", boon->id);
        ExpectText("battle_sennin_note_" + std::to_string(boon->id), Where("sennin", boon->id));
    }
}

// Goes from the rows to the text keys that are built from their ids. The keys must exist in all
// three languages, so a new tower, enemy or boss skill fails here until its texts are written.
TEST_F(ShippedTowers, EveryTowerEnemyAndSkillHasItsTexts) {
    for (const auto& tower : TowerDataHolder::Instance().FindAll()) {
        const std::string where = Where("tower", tower->id);
        ExpectText("tower_" + std::to_string(tower->id), where);
        ExpectText("tower_note_" + std::to_string(tower->id), where);
        // This key and the two after it are built from the skill, the type and the target, not
        // from the tower, so towers with the same skill share one text.
        ExpectText("tower_skill_" + std::to_string(tower->skill_id), where);
        ExpectText("tower_full_type_" + std::to_string(tower->fullPowerData()->type), where);
        ExpectText("tower_full_target_" + std::to_string(tower->fullPowerData()->target), where);
        // Tries every rarity the tower can have, since the numbers in the note come from
        // per-rarity arrays. A tower that goes from 2 to 5 has four notes to check.
        for (int32_t rarity = tower->rarity; rarity <= tower->rarity_max; ++rarity) {
            const std::string note = tower->battleSkillData()->GetNoteText(rarity);
            EXPECT_EQ(note.find('{'), std::string::npos) << where << " skill note keeps a placeholder: " << note;
        }
    }
    for (const auto& enemy : EnemyDataHolder::Instance().FindAll()) {
        ExpectText("enemy_" + std::to_string(enemy->id), Where("enemy", enemy->id));
        // Skill type 0 means that the enemy casts nothing, so no description is expected for it.
        if (enemy->skill_type > 0) {
            ExpectText("enemy_detail_skill_" + std::to_string(enemy->skill_type), Where("enemy", enemy->id));
        }
    }
}

}  // namespace
}  // namespace Vesk::Shipped

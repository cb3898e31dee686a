// The gacha's draw against the rates that gacha/show publishes, on the shipped content: over 100,000 draws of each
// series, every rarity comes within five binomial standard deviations of its published share, and each tower within
// its rarity as often as the others. Seeded, so a failure repeats.

#include <cmath>
#include <filesystem>
#include <map>

#include <gtest/gtest.h>

#include "core/Random.h"
#include "data/master/MasterContent.h"
#include "data/master/MasterTables.h"
#include "data/master/ShopTables.h"
#include "data/master/TowerTables.h"
#include "server/GachaDraw.h"

namespace Vesk::Testing {

namespace {

constexpr int DRAWS = 100000;
constexpr double SIGMAS = 5.0;

/// Whether `count` of `trials` lies within SIGMAS standard deviations of the share `p`; a share of 0 or 1 allows
/// no deviation at all.
void ExpectShare(int count, int trials, double p, const std::string& what) {
    const double mean = trials * p;
    const double sigma = std::sqrt(trials * p * (1.0 - p));
    EXPECT_LE(std::abs(count - mean), SIGMAS * sigma + 1e-9)
        << what << ": " << count << " of " << trials << " against a share of " << p;
}

TEST(GachaRatesTest, DrawsMatchThePublishedRates) {
    MasterTables::ClearAll();
    MasterContent::SetRoot(std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "content");
    Random::Seed(20260101);
    const auto series = GachaSeriesHolder::Instance().FindAll();
    ASSERT_FALSE(series.empty()) << "no gacha series in the built content";

    for (const auto& each : series) {
        SCOPED_TRACE("series " + std::to_string(each->id));
        // The rates gacha/show sends are the series' own columns.
        const std::map<int32_t, double> published = {
            {1, each->rarity1 / 100.0}, {2, each->rarity2 / 100.0}, {3, each->rarity3 / 100.0}};
        EXPECT_EQ(each->rarity1 + each->rarity2 + each->rarity3, 100) << "the published rates add up to 100 %";
        const auto lineUp = Server::GachaLineUp(each->id);
        ASSERT_FALSE(lineUp.empty());
        std::map<int32_t, std::vector<int32_t>> byRarity;
        for (const int32_t tower : lineUp) {
            byRarity[TowerDataHolder::Instance().Find(tower)->rarity].push_back(tower);
        }

        std::map<int32_t, int> towers;
        std::map<int32_t, int> rarities;
        for (int i = 0; i < DRAWS; ++i) {
            const int32_t tower = Server::DrawGachaTower(each->id, lineUp);
            ++towers[tower];
            ++rarities[TowerDataHolder::Instance().Find(tower)->rarity];
        }
        for (const auto& [rarity, share] : published) {
            if (share > 0) {
                EXPECT_FALSE(byRarity[rarity].empty()) << "a rarity with a rate has towers to give";
            }
            ExpectShare(rarities[rarity], DRAWS, share, "rarity " + std::to_string(rarity));
            for (const int32_t tower : byRarity[rarity]) {
                ExpectShare(towers[tower], rarities[rarity], 1.0 / byRarity[rarity].size(),
                            "tower " + std::to_string(tower) + " within rarity " + std::to_string(rarity));
            }
        }
    }
    MasterContent::SetReader(nullptr);
    MasterTables::ClearAll();
}

}  // namespace

}  // namespace Vesk::Testing

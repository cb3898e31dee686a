/*
 * Covers small helpers for map lookups and counters, the preset anchor table for UI rectangles,
 * and a few enum numbers. The map helpers are tried with keys that exist and keys that do not, and
 * the lookups also with no map at all.
 */
#include <unordered_map>

#include <gtest/gtest.h>

#include "core/DictionaryExtensions.h"
#include "core/UiRectExtensions.h"
#include "core/Yield.h"

namespace Vesk {
namespace {

namespace Dict = DictionaryExtensions;

TEST(DictionaryExtensions, LookupsOnPresentAndAbsentMaps) {
    const std::map<int32_t, std::string> names = {{1, "one"}, {3, "three"}};
    // A null map pointer is treated like an empty map: lookups give the fallback or nullopt.
    const std::map<int32_t, std::string>* absent = nullptr;
    EXPECT_EQ(Dict::GetValueOrDefault(names, 3, "none"), "three");
    EXPECT_EQ(Dict::GetValueOrDefault(names, 2, "none"), "none");
    EXPECT_EQ(Dict::GetValueOrDefault(absent, 1, "none"), "none");
    EXPECT_EQ(Dict::GetValueOrNull(names, 1), "one");
    EXPECT_EQ(Dict::GetValueOrNull(names, 2), std::nullopt);
    EXPECT_EQ(Dict::GetValueOrNull(absent, 1), std::nullopt);
}

TEST(DictionaryExtensions, AnyValueStopsAtTheFirstMatchInMapOrder) {
    // The entries are listed out of order because std::map visits them by key: 10 is tried first,
    // 20 matches, and 30 is never reached.
    const std::map<int32_t, int32_t> values = {{3, 30}, {1, 10}, {2, 20}};
    std::vector<int32_t> tried;
    EXPECT_TRUE(Dict::AnyValue(values, [&tried](int32_t value) {
        tried.push_back(value);
        return value >= 20;
    }));
    EXPECT_EQ(tried, (std::vector<int32_t>{10, 20}));
    EXPECT_FALSE(Dict::AnyValue(values, [](int32_t value) { return value > 30; }));
    EXPECT_FALSE(Dict::AnyValue(std::map<int32_t, int32_t>{}, [](int32_t) { return true; }));
}

TEST(DictionaryExtensions, SetOrPlusAddsOrStores) {
    std::unordered_map<int32_t, int32_t> counts = {{1, 5}};
    // Key 1 goes from 5 to 8 and then to -2, so sums may turn negative and the entry stays. A
    // missing key is stored with the given amount, even when that is 0.
    Dict::SetOrPlus(counts, 1, 3);
    Dict::SetOrPlus(counts, 1, -10);
    Dict::SetOrPlus(counts, 2, -4);
    Dict::SetOrPlus(counts, 3, 0);
    EXPECT_EQ(counts, (std::unordered_map<int32_t, int32_t>{{1, -2}, {2, -4}, {3, 0}}));
}

TEST(UiRectExtensions, PresetAnchorsPutMinAndMaxOnTheSamePoint) {
    using UiRectExtensions::Anchor;
    using UiRectExtensions::AnchorLayout;
    // x runs from left to right and y from bottom to top, so the top left corner is (0, 1). Equal
    // Min and Max make the anchor a point rather than a stretched area.
    const struct {
        AnchorLayout layout;
        int32_t number;
        glm::vec2 point;
    } rows[] = {
        {AnchorLayout::TopLeft, 0, {0, 1}},
        {AnchorLayout::TopCenter, 1, {0.5f, 1}},
        {AnchorLayout::TopRight, 2, {1, 1}},
        {AnchorLayout::MiddleLeft, 3, {0, 0.5f}},
        {AnchorLayout::MiddleCenter, 4, {0.5f, 0.5f}},
        {AnchorLayout::MiddleRight, 5, {1, 0.5f}},
        {AnchorLayout::BottomLeft, 6, {0, 0}},
        {AnchorLayout::BottomCenter, 7, {0.5f, 0}},
        {AnchorLayout::BottomRight, 8, {1, 0}},
    };
    const auto& table = UiRectExtensions::PresetAnchorDict();
    // The size check catches extra entries, which the loop over the nine known rows would not
    // notice.
    ASSERT_EQ(table.size(), 9u);
    for (const auto& row : rows) {
        // The enum numbers are pinned as well, so reordering the enumerators fails here even if
        // the table still matches.
        EXPECT_EQ(static_cast<int32_t>(row.layout), row.number);
        EXPECT_EQ(table.at(row.layout).at(Anchor::Min), row.point) << row.number;
        EXPECT_EQ(table.at(row.layout).at(Anchor::Max), row.point) << row.number;
    }
    EXPECT_EQ(static_cast<int32_t>(Anchor::Max), 1);
    EXPECT_EQ(static_cast<int32_t>(YieldState::Failure), 2);
}

}  // namespace
}  // namespace Vesk

/*
 * Checks that records survive writing to JSON and reading back, and that bad input is refused with
 * the path to the faulty member. The records declare their members through the VESK_FIELDS macros,
 * and the codec visits those lists in both directions. ItemData serves the base-member and
 * missing-value cases, Table adds a list level for error paths, and Everything gathers the member
 * types to round-trip. Read throws Json::ReadError on failure, while TryRead returns an empty
 * optional and fills in the error text.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/Json.h"

namespace Vesk {
namespace {

enum class Kind : int32_t { None = 0, Coin = 1, Jewel = 2 };

struct AbstractData {
    int32_t id = 0;
    bool enabled = false;
    VESK_FIELDS(id, enabled)
};

// The default name is not empty on purpose of the null tests: it shows whether a member was left
// alone or reset.
struct ItemData : AbstractData {
    int32_t item_type = 0;
    std::string name = "unnamed";
    std::optional<std::vector<int32_t>> tags;
    std::map<int32_t, int64_t> counts;
    VESK_FIELDS_BASE(AbstractData, item_type, name, tags, counts)
};

struct Table {
    std::vector<ItemData> rows;
    VESK_FIELDS(rows)
};

// Holds one member per kind of supported type, including wrappers such as optional, shared_ptr and
// observable properties. A member left out of the field list below would not take part in the
// round trip.
struct Everything {
    int64_t big = 0;
    uint8_t small = 0;
    uint64_t huge = 0;
    float ratio = 0;
    double exact = 0;
    Kind kind = Kind::None;
    Timestamp when = Timestamp::MinValue();
    std::map<std::string, std::vector<std::string>> named;
    std::map<int64_t, ItemData> byLong;
    std::optional<std::string> note;
    std::shared_ptr<ItemData> shared;
    nlohmann::json raw;
    IntProperty level;
    StringProperty title;
    VESK_FIELDS(big, small, huge, ratio, exact, kind, when, named, byLong, note, shared, raw, level, title)
};

TEST(Json, RecordsListTheirBaseMembersFirstAndWriteEveryMember) {
    ItemData item;
    item.id = 7;
    item.enabled = true;
    item.item_type = 3;
    item.name = "Gem";
    item.counts = {{5, 9000000000LL}, {-2, 1}};
    std::vector<std::string> names;
    // The visitor gets the name and the value of a field; only the names matter here, and base
    // members must come before derived ones.
    auto collect = [&names](const char* name, const auto&) { names.emplace_back(name); };
    std::as_const(item).VisitFields(collect);
    EXPECT_EQ(names, (std::vector<std::string>{"id", "enabled", "item_type", "name", "tags", "counts"}));

    // Both sides are parsed before comparing, so spacing and member order do not matter. Integer
    // map keys become strings, and an empty optional is written as null.
    EXPECT_EQ(nlohmann::json::parse(Json::Write(item)),
              nlohmann::json::parse(R"({"id":7,"enabled":true,"item_type":3,"name":"Gem","tags":null,
                                        "counts":{"5":9000000000,"-2":1}})"));
}

TEST(Json, EverySupportedTypeRoundTrips) {
    Everything value;
    value.big = INT64_MIN + 1;
    value.small = 255;
    value.huge = UINT64_MAX;
    value.ratio = 0.1f;
    value.exact = 0.30000000000000004;
    value.kind = Kind::Jewel;
    value.when = Timestamp::FromDate(2026, 4, 1, 9, 30, 15, 250, 540);
    // An empty key, an empty string and an empty list must all come back as they are, not vanish.
    value.named = {{"a", {"x", ""}}, {"", {}}};
    // The key 2^40 does not fit in 32 bits, so a narrowed key would not be found again.
    value.byLong[1LL << 40].name = "far";
    value.note = "";
    value.shared = std::make_shared<ItemData>();
    value.shared->tags = std::vector<int32_t>{};
    value.raw = nlohmann::json::parse(R"({"free":[1,"two",null]})");
    value.level.SetValue(12);
    value.title.SetValue("Lord");

    const std::string text = Json::Write(value);
    // A float is written with its own shortest digits; widened to double it would be
    // 0.10000000149011612.
    EXPECT_NE(text.find("\"ratio\":0.1,"), std::string::npos) << text;
    EXPECT_NE(text.find("\"when\":\"2026-04-01T09:30:15.250+09:00\""), std::string::npos) << text;
    const auto back = Json::Read<Everything>(text);
    EXPECT_EQ(back.big, value.big);
    EXPECT_EQ(back.small, 255);
    EXPECT_EQ(back.huge, UINT64_MAX);
    EXPECT_EQ(back.ratio, 0.1f);
    EXPECT_EQ(back.exact, 0.30000000000000004);
    EXPECT_EQ(back.kind, Kind::Jewel);
    EXPECT_EQ(back.when, value.when);
    // The offset is checked by itself so that a time returning at the right instant but in another
    // zone still fails.
    EXPECT_EQ(back.when.offsetMinutes, 540);
    EXPECT_EQ(back.named, value.named);
    EXPECT_EQ(back.byLong.at(1LL << 40).name, "far");
    ASSERT_TRUE(back.note.has_value());
    EXPECT_EQ(*back.note, "");
    ASSERT_NE(back.shared, nullptr);
    ASSERT_TRUE(back.shared->tags.has_value());
    EXPECT_TRUE(back.shared->tags->empty());
    EXPECT_EQ(back.raw, value.raw);
    EXPECT_EQ(back.level.value(), 12);
    EXPECT_EQ(back.title.value(), "Lord");
    // Writing the result again must give identical text, which also covers members not compared
    // one by one above.
    EXPECT_EQ(Json::Write(back), text);
}

TEST(Json, AbsentNullAndEmptyStayApart) {
    struct Case {
        const char* json;
        std::optional<std::vector<int32_t>> tags;
        std::string name;
        size_t counts;
    };
    // An absent member keeps its default, so the name stays "unnamed", while null resets a string
    // or map to empty. For an optional list, null means no value and [] means a list with nothing
    // in it. Unknown members are skipped.
    const Case cases[] = {
        {R"({})", std::nullopt, "unnamed", 0},
        {R"({"tags":null,"name":null,"counts":null})", std::nullopt, "", 0},
        {R"({"tags":[],"name":"","counts":{}})", std::vector<int32_t>{}, "", 0},
        {R"({"tags":[1,2],"counts":{"3":4},"unknown":{"deep":[1]}})", std::vector<int32_t>{1, 2}, "unnamed", 1},
    };
    for (const auto& each : cases) {
        const auto item = Json::Read<ItemData>(each.json);
        EXPECT_EQ(item.tags, each.tags) << each.json;
        EXPECT_EQ(item.name, each.name) << each.json;
        EXPECT_EQ(item.counts.size(), each.counts) << each.json;
    }
}

TEST(Json, BadInputNamesThePath) {
    struct Case {
        const char* json;
        const char* error;
    };
    // Paths use [n] counted from zero for lists and a dot for members or map keys; a fault at the
    // root has no path. 2147483648 is one past the largest int32_t and must be refused, not
    // wrapped.
    const Case cases[] = {
        {R"({"rows":[{},{},{},{"name":5}]})", "rows[3].name: expected a string"},
        {R"({"rows":[{"id":2147483648}]})", "rows[0].id: the number 2147483648 is out of range"},
        {R"({"rows":[{"id":-2147483649}]})", "rows[0].id: the number -2147483649 is out of range"},
        {R"({"rows":[{"id":1.5}]})", "rows[0].id: expected a whole number, not 1.5"},
        {R"({"rows":[{"id":null}]})", "rows[0].id: expected a number"},
        {R"({"rows":[{"enabled":1}]})", "rows[0].enabled: expected true or false"},
        {R"({"rows":[{"tags":[1,"2"]}]})", "rows[0].tags[1]: expected a number"},
        {R"({"rows":[{"counts":{"x1":1}}]})", "rows[0].counts.x1: the key \"x1\" is not a whole number"},
        {R"({"rows":{}})", "rows: expected a list"},
        {R"([])", "expected an object"},
    };
    for (const auto& each : cases) {
        std::string error;
        EXPECT_FALSE(Json::TryRead<Table>(each.json, &error).has_value()) << each.json;
        // Only the start of the message is compared, so extra detail may follow it.
        EXPECT_EQ(error.substr(0, std::string_view(each.error).size()), each.error) << each.json;
    }
    EXPECT_THROW(Json::Read<Table>("{\"rows\":"), Json::ReadError);
    EXPECT_THROW(Json::Read<Table>("{} trailing"), Json::ReadError);
    // 256 is one past the range of uint8_t, and -1 cannot be held by an unsigned member.
    EXPECT_THROW(Json::Read<Everything>(R"({"small":256})"), Json::ReadError);
    EXPECT_THROW(Json::Read<Everything>(R"({"huge":-1})"), Json::ReadError);
    EXPECT_THROW(Json::Read<Everything>(R"({"when":"yesterday"})"), Json::ReadError);
}

TEST(Json, IntegersAreExactAtTheEdgesOfTheirTypes) {
    const auto value = Json::Read<Everything>(R"({"big":-9223372036854775808,"huge":18446744073709551615,
                                                  "ratio":3,"exact":2.0})");
    EXPECT_EQ(value.big, INT64_MIN);
    EXPECT_EQ(value.huge, UINT64_MAX);
    EXPECT_EQ(value.ratio, 3.0f);
    // A number written with a fraction of zero still counts as whole, so 4.0 reads as 4 while 1.5
    // is refused.
    EXPECT_EQ(Json::Read<ItemData>(R"({"id":4.0})").id, 4);
    EXPECT_EQ(Json::Read<Everything>(R"({"big":9007199254740993})").big, 9007199254740993LL);
}

TEST(Json, TextThatIsNotUtf8IsWrittenWithReplacementCharacters) {
    ItemData item;
    // The byte 0xFF never occurs in UTF-8. The literal is split because a following "b" would
    // otherwise be read as part of the hex escape.
    item.name =
        "a\xff"
        "b";
    // The three bytes are U+FFFD, the replacement character, so one bad byte costs one character
    // and its neighbours survive.
    EXPECT_EQ(Json::Read<ItemData>(Json::Write(item)).name,
              "a\xEF\xBF\xBD"
              "b");
}

}  // namespace
}  // namespace Vesk

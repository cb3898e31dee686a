/*
 * Checks the text table through JSON literals: what its two layouts load into, what a lookup
 * answers for a known, blank or unknown key, and what remains after a refused load. Each test
 * builds its own table.
 */
#include <gtest/gtest.h>

#include "core/Fault.h"
#include "core/TextTable.h"

namespace Vesk {
namespace {

TEST(TextTable, ReadsTheRowsFormAndTheLaterRowWins) {
    TextTable table;
    ASSERT_TRUE(table.Load(R"({"rows":[
        {"key":"ok","ja":"はい","en":"OK","zh_hant":"好"},
        {"key":"gift_title","ja":"プレゼント","en":"Gift","zh_hant":"禮物"},
        {"key":"ok","ja":"了解","en":"Okay","zh_hant":""}]})"));
    // Three rows, two keys: the second "ok" row replaces the first whole, so its blank zh_hant
    // wipes out 好 as well.
    EXPECT_EQ(table.Size(), 2u);
    EXPECT_EQ(table.Get("gift_title", TextLanguage::Ja), "プレゼント");
    EXPECT_EQ(table.Get("gift_title", TextLanguage::Zh_hant), "禮物");
    EXPECT_EQ(table.Get("ok", TextLanguage::En), "Okay");
    EXPECT_EQ(table.Get("ok", TextLanguage::Zh_hant), "");  // no fallback to another language
    EXPECT_TRUE(table.Contains("ok"));
    EXPECT_FALSE(table.Contains("OK"));
}

TEST(TextTable, ReadsTheKeyedFormToo) {
    TextTable table;
    ASSERT_TRUE(table.Load(R"({"gift_title":{"ja":"プレゼント","en":"Gift","zh_hant":"禮物"},"a":{"en":"A"}})"));
    EXPECT_EQ(table.Get("gift_title", TextLanguage::En), "Gift");
    // A language absent from an entry reads as empty text, unlike a missing key, which gives the
    // key back.
    EXPECT_EQ(table.Get("a", TextLanguage::Ja), "");
}

TEST(TextTable, AMissingKeyGivesTheKeyAndIsReported) {
    TextTable table;
    ASSERT_TRUE(table.Load(R"({"rows":[]})"));
    std::vector<std::string> faults;
    // The callback holds faults by reference, so the list is declared first and outlives the
    // capture.
    const FaultCapture capture([&faults](const std::string& fault) { faults.push_back(fault); });
    const std::string& first = table.Get("unknown_key", TextLanguage::En);
    EXPECT_EQ(first, "unknown_key");
    EXPECT_EQ(table.Get("unknown_key", TextLanguage::Ja), "unknown_key");
    // Asking twice for the same key reports twice.
    EXPECT_EQ(faults.size(), 2u);
    EXPECT_NE(faults[0].find("unknown_key"), std::string::npos);
}

TEST(TextTable, ABadFileLeavesTheTableAsItWas) {
    TextTable table;
    ASSERT_TRUE(table.Load(R"({"k":{"ja":"a","en":"b","zh_hant":"c"}})"));
    std::string error;
    EXPECT_FALSE(table.Load(R"({"rows":[{"key":"k","en":5}]})", &error));
    EXPECT_EQ(error, "rows[0].en: expected a string");
    EXPECT_FALSE(table.Load("not json"));
    EXPECT_FALSE(table.Load(R"({"k":"flat"})"));
    // The refused loads name the same key k, so a half-applied load would show here.
    EXPECT_EQ(table.Get("k", TextLanguage::En), "b");
}

}  // namespace
}  // namespace Vesk

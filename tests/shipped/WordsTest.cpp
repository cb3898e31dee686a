// The tables that carry words: talks, help pages, tips, the lesson's system messages; and the text table itself.

#include <algorithm>
#include <cctype>
#include <regex>
#include <string>

#include "data/master/MasterContent.h"
#include "data/master/TalkAndHelpTables.h"
#include "data/user/TutorialManager.h"
#include "data/user/TutorialPhase.h"
#include "shipped/ShippedContent.h"

namespace Vesk::Shipped {
namespace {

using ShippedWords = ShippedContent;

TEST_F(ShippedWords, TheLessonHasItsTalksHelpPagesAndMessages) {
    for (const int32_t group : {1, 2, 3}) {
        EXPECT_FALSE(TalkDataHolder::Instance().FindGroupNo(group).empty()) << "talk group " << group;
        EXPECT_FALSE(UserHelpDataHolder::Instance().FindUserHelpDatas(group).empty()) << "help group " << group;
    }
    // Walks progress from 0 to 100 so that each phase it can map to is tried. A group id of zero
    // or less means the phase has no help pages, so it is passed over.
    for (int32_t progress = 0; progress <= 100; ++progress) {
        const int32_t group = TutorialManager::GetTutorialUserHelpGroupId(TutorialManager::GetTutorialPhase(progress));
        if (group > 0) {
            EXPECT_FALSE(UserHelpDataHolder::Instance().FindUserHelpDatas(group).empty()) << "phase " << progress;
        }
    }
    // The phases whose step opens the system-message window.
    const int32_t phases[] = {2,  3,  5,  7,  20, 22, 24, 27, 28, 31, 35, 37, 39, 41, 44, 50, 53, 57,
                              59, 60, 64, 67, 71, 72, 74, 79, 80, 82, 84, 86, 88, 90, 91, 92, 96, 98};
    TalkDataHolder::Instance().FindAll();
    SystemMsgDataHolder::Instance().FindAll();  // the message lookup reads only rows already loaded
    for (const int32_t phase : phases) {
        const auto pages = SystemMsgDataHolder::Instance().GetSystemMessage(phase);
        EXPECT_FALSE(pages.empty()) << "phase " << phase << " has no message";
        for (const auto& page : pages) {
            EXPECT_FALSE(page.empty()) << "phase " << phase;
        }
    }
    // This is the reverse check. A row passes only when GetTutorialPhase gives its group id back
    // unchanged, so a message filed under a number that maps to a different phase fails.
    for (const auto& message : SystemMsgDataHolder::Instance().FindAll()) {
        EXPECT_EQ(TutorialManager::GetTutorialPhase(message->group_id), static_cast<TutorialPhase>(message->group_id))
            << "system message " << message->id << " belongs to no phase";
    }
}

TEST_F(ShippedWords, TalksHelpAndTipsAreComplete) {
    std::map<int32_t, std::vector<int32_t>> orders;
    for (const auto& line : TalkDataHolder::Instance().FindAll()) {
        const std::string where = "talk " + std::to_string(line->id);
        // Order numbers are gathered per group over the whole table first, so the rows of one
        // group need not stand together.
        orders[line->group_no].push_back(line->group_order);
        ExpectText("talk_" + std::to_string(line->id), where);
        // A talk_chara of zero or less has no name text to check.
        if (line->talk_chara > 0) {
            ExpectText("talk_chara_name_" + std::to_string(line->talk_chara), where);
        }
        EXPECT_GT(line->bg_image, 0) << where;
    }
    // adjacent_find compares neighbours only, so the list is sorted first: 1, 3, 1 becomes 1, 1, 3
    // and the repeat is found. Gaps such as 1, 3 pass.
    for (auto& [group, list] : orders) {
        std::ranges::sort(list);
        EXPECT_EQ(std::ranges::adjacent_find(list), list.end()) << "talk group " << group << " repeats a line number";
    }
    for (const auto& page : UserHelpDataHolder::Instance().FindAll()) {
        ExpectText("user_help_" + std::to_string(page->id), "help page " + std::to_string(page->id));
    }
    // A set, so its size counts distinct groups and not tips.
    std::set<int32_t> tipGroups;
    for (const auto& tip : TipsDataHolder::Instance().FindAll()) {
        tipGroups.insert(tip->group);
        ExpectText("tips_" + std::to_string(tip->id), "tip " + std::to_string(tip->id));
    }
    EXPECT_GE(tipGroups.size(), 2u);

    const auto backgrounds = ViewModeBgHolder::Instance().FindAll();
    EXPECT_EQ(backgrounds.size(), 4u);
    EXPECT_NE(ViewModeBgHolder::Instance().Find(1, nullptr), nullptr) << "background 1 is every player's default";
}

TEST_F(ShippedWords, EveryTextHasAllThreeLanguages) {
    const auto rows = FileRows("localize.json");
    EXPECT_FALSE(rows.empty());
    for (const auto& row : rows) {
        // A row without a key throws here and ends the test, while a missing language below reads
        // as an empty string and fails just like an empty one.
        const auto key = row.at("key").get<std::string>();
        for (const char* language : {"ja", "en", "zh_hant"}) {
            EXPECT_FALSE(row.value(language, std::string()).empty()) << key << " lacks " << language;
        }
        // Chinese and Japanese are written in their own scripts, never English left in place. A text made only of
        // placeholders and signs (a ratio, a time) has no words to translate.
        const auto en = row.value("en", std::string());
        // Placeholders go first because their names may hold letters: "{min}:{sec}" is reduced to
        // ":", which has no words.
        const std::string words = std::regex_replace(en, std::regex(R"(\{[^}]*\})"), "");
        // The cast matters because isalpha is undefined for negative values, which the bytes of
        // UTF-8 text can be where char is signed.
        const bool hasWords =
            std::ranges::any_of(words, [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; });
        // Short texts, 12 bytes or fewer, and texts holding "OK" may rightly read the same in all
        // three languages, so they are not compared.
        if (hasWords && en.size() > 12 && en.find("OK") == std::string::npos) {
            EXPECT_NE(row.value("ja", std::string()), en) << key;
            EXPECT_NE(row.value("zh_hant", std::string()), en) << key;
        }
    }
}

}  // namespace
}  // namespace Vesk::Shipped

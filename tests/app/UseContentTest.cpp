// The game's start points everything at its built content folder: the templates and assets, and the packaged copies
// that the master tables fall back on until the server's arrive (the loading tips are shown before they do).

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "app/GameStart.h"
#include "data/master/MasterContent.h"
#include "data/master/TalkAndHelpTables.h"
#include "engine/Template.h"

namespace Vesk {
namespace {

TEST(UseContentTest, TheTablesReadTheirPackagedCopiesFromTheGamesContent) {
    std::string pattern = (std::filesystem::temp_directory_path() / "vesk-content-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path content = pattern;
    std::filesystem::create_directories(content / "Local/StaticData");
    std::ofstream(content / "Local/StaticData/tips.json")
        << R"({"rows": [{"id": 7, "enabled": true, "group": 2, "no": 1}, {"id": 8, "enabled": true, "group": 2, "no": 2}]})";
    // A copy, not a reference: the test moves the root, then puts it back.
    const std::string previousRoot = ContentRoot();  // NOLINT(performance-unnecessary-copy-initialization)
    TipsDataHolder::Instance().Clear();

    GameStart::UseContent(content);
    EXPECT_EQ(ContentRoot(), content.string());
    const auto tips = TipsDataHolder::Instance().FindAll();
    ASSERT_EQ(tips.size(), 2U);
    EXPECT_EQ(tips[0]->id, 7);
    EXPECT_EQ(tips[1]->group, 2);

    TipsDataHolder::Instance().Clear();
    MasterContent::SetReader(nullptr);
    SetContentRoot(previousRoot);
    std::filesystem::remove_all(content);
}

}  // namespace
}  // namespace Vesk

/*
 * Points the master tables at the built content for one test at a time, and answers whether the
 * texts, sprites and pictures they name are there. SetUp clears the tables, sets the content root
 * and loads the merged texts, then installs a provider that notes each missing key. TearDown turns
 * those notes into failures and undoes the global state, so that no test sees another's tables.
 */
#include "shipped/ShippedContent.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "data/master/MasterContent.h"
#include "data/master/MasterTables.h"
#include "data/master/MasterText.h"

namespace Vesk::Shipped {

std::filesystem::path ContentFolder() {
    // Goes up two levels from the running program, so the working directory does not matter:
    // /out/bin/tests leads to /out/content.
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "content";
}

std::vector<nlohmann::json> FileRows(std::string_view fileName) {
    const auto text = MasterContent::ReadText(MasterContent::StaticDataAddress(fileName));
    if (!text) {
        // A missing file fails the test but returns an empty list, so the caller carries on.
        ADD_FAILURE() << fileName << " is not in the built content";
        return {};
    }
    const auto root = nlohmann::json::parse(*text);
    return root.at("rows").get<std::vector<nlohmann::json>>();
}

void ShippedContent::SetUp() {
    MasterTables::ClearAll();
    MasterContent::SetRoot(ContentFolder());
    const auto localize = MasterContent::ReadText("Local/StaticData/localize.json");
    ASSERT_TRUE(localize) << "no merged text table under " << ContentFolder();
    std::string error;
    ASSERT_TRUE(_texts.Load(*localize, &error)) << error;
    // The lambda holds this fixture's pointer, so TearDown must remove it before the fixture is
    // destroyed. A missing key is returned as its own text, which lets the test run on and report
    // all of them together.
    MasterText::SetProvider([this](std::string_view key) {
        if (!_texts.Contains(key)) {
            _missingTexts.insert(std::string(key));
            return std::string(key);
        }
        return _texts.Get(key, TextLanguage::En);
    });
}

void ShippedContent::TearDown() {
    EXPECT_TRUE(_faults.empty()) << ::testing::PrintToString(_faults);
    EXPECT_TRUE(_missingTexts.empty()) << "texts asked for by the tables: " << ::testing::PrintToString(_missingTexts);
    MasterText::SetProvider(nullptr);
    MasterContent::SetReader(nullptr);
    MasterTables::ClearAll();
}

void ShippedContent::ExpectText(const std::string& key, const std::string& where) {
    if (!_texts.Contains(key)) {
        ADD_FAILURE() << where << " names the text " << key << ", which no text file holds";
        return;
    }
    for (const TextLanguage language : {TextLanguage::Ja, TextLanguage::En, TextLanguage::Zh_hant}) {
        EXPECT_FALSE(_texts.Get(key, language).empty())
            << key << " has no text in language " << static_cast<int>(language) << " (" << where << ")";
    }
}

bool ShippedContent::HasSprite(const std::string& address) {
    const auto slash = address.find('/');
    if (slash == std::string::npos) {
        return false;
    }
    const auto atlas = address.substr(0, slash);
    auto found = _atlasSprites.find(atlas);
    if (found == _atlasSprites.end()) {
        // The names are cached per atlas, so each file is parsed once. An atlas that cannot be
        // opened is cached as an empty set and every sprite in it counts as missing.
        std::set<std::string> names;
        std::ifstream file(ContentFolder() / "Local/SpriteAtlas" / (atlas + ".atlas"));
        if (file) {
            const auto record = nlohmann::json::parse(file);
            for (const auto& [name, sprite] : record.at("sprites").items()) {
                names.insert(name);
            }
        }
        found = _atlasSprites.emplace(atlas, std::move(names)).first;
    }
    return found->second.contains(address.substr(slash + 1));
}

bool ShippedContent::HasPicture(const std::string& address) {
    const auto picture = ContentFolder() / address;
    std::ifstream record(picture.string() + ".atlas");
    // Both the picture and the record beside it, named with .atlas added, must exist.
    if (!std::filesystem::is_regular_file(picture) || !record) {
        return false;
    }
    return nlohmann::json::parse(record).at("sprites").contains("");
}

}  // namespace Vesk::Shipped

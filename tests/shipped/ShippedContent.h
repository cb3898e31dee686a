#pragma once

// The built content as the game ships it: every master table read through its holder from the packaged copies, and
// the merged text table. A test that meets a fault (a missing file, a refused table) fails.

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json_fwd.hpp>

#include "core/Fault.h"
#include "core/TextTable.h"

namespace Vesk::Shipped {

/// The content folder beside the test program's own folder, as every program finds it.
std::filesystem::path ContentFolder();

/// The rows of a packaged table file as written, disabled rows included.
std::vector<nlohmann::json> FileRows(std::string_view fileName);

class ShippedContent : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /// The texts of `key` in all three languages, or a failure naming what lacks. `where` names the row.
    void ExpectText(const std::string& key, const std::string& where);

    /// Whether the sprite "<Atlas>/<name>" stands in its built atlas. Each atlas is read once for the test.
    bool HasSprite(const std::string& address);

    /// Whether the picture at `address` ("Local/Album/album_101.png") was built, with its record beside it.
    static bool HasPicture(const std::string& address);

    TextTable _texts;
    /// Keys that a table's own text lookups asked for and the text table lacks.
    std::set<std::string> _missingTexts;
    std::vector<std::string> _faults;

private:
    std::map<std::string, std::set<std::string>> _atlasSprites;
    FaultCapture _capture{[this](const std::string& message) { _faults.push_back(message); }};
};

}  // namespace Vesk::Shipped

#pragma once

// A clean slate of master tables for each test: every table and the settings empty, no packaged copies (unless a
// test installs a reader), texts that are their keys unless a test gives a pattern, and every fault collected.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "core/Fault.h"
#include "data/master/MasterContent.h"
#include "data/master/MasterTables.h"
#include "data/master/MasterText.h"
#include "data/master/SettingUtil.h"

namespace Vesk::MasterTesting {

/// The text of a table file holding `rows` (row objects separated by commas).
inline std::string TableText(std::string_view rows) {
    return "{\"rows\":[" + std::string(rows) + "]}";
}

template <class Holder>
void LoadRows(std::string_view rows) {
    ASSERT_TRUE(Holder::Instance().Load(TableText(rows))) << rows;
}

inline void LoadSettings(std::string_view rows) {
    ASSERT_TRUE(SettingUtil::Load(TableText(rows))) << rows;
}

/// The ids of found rows, in the order given.
std::vector<int32_t> Ids(const auto& rows) {
    std::vector<int32_t> ids;
    ids.reserve(rows.size());
    for (const auto& row : rows) {
        ids.push_back(row->id);
    }
    return ids;
}

class MasterFixture : public ::testing::Test {
protected:
    void SetUp() override {
        MasterTables::ClearAll();
        MasterContent::SetReader(nullptr);
        MasterText::SetProvider([this](std::string_view key) {
            const auto found = _texts.find(std::string(key));
            return found == _texts.end() ? std::string(key) : found->second;
        });
    }

    void TearDown() override {
        EXPECT_EQ(_faults, _expectedFaults);
        MasterTables::ClearAll();
        MasterContent::SetReader(nullptr);
        MasterText::SetProvider(nullptr);
    }

    std::map<std::string, std::string> _texts;
    std::vector<std::string> _faults;
    std::vector<std::string> _expectedFaults;

private:
    FaultCapture _capture{[this](const std::string& message) { _faults.push_back(message); }};
};

}  // namespace Vesk::MasterTesting

#pragma once

// Small fixtures for the tests of the session, tutorial, mission and tower rules: master rows written in the test,
// a fresh user state, a fixed clock and a watch on faults (an unexpected lazy load of an empty table is one).

#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "core/Fault.h"
#include "core/Time.h"
#include "data/TableText.h"
#include "data/master/MasterTables.h"
#include "data/master/SettingUtil.h"
#include "data/user/MissionAnnouncementQueue.h"
#include "data/user/SessionData.h"
#include "data/user/UserData.h"

namespace Vesk::Testing {

template <class Holder>
void LoadTable(std::initializer_list<std::string_view> rows) {
    ASSERT_TRUE(Holder::Instance().Load(TableRows(rows))) << "the fixture rows of a table were refused";
}

inline void LoadSettings(std::initializer_list<std::pair<std::string_view, int32_t>> values) {
    ASSERT_TRUE(SettingUtil::Load(SettingRows(values)));
}

/// Unix milliseconds of a UTC date and time.
inline int64_t Utc(int32_t year, int32_t month, int32_t day, int32_t hour = 0, int32_t minute = 0) {
    return Timestamp::FromDate(year, month, day, hour, minute).ToUnixMilliseconds();
}

/// Every test starts from empty tables, a new user state, a fresh session and an empty toast queue; a fault met on
/// the way fails it.
class RulesTest : public ::testing::Test {
protected:
    RulesTest() : _capture([this](const std::string& message) { _faults.push_back(message); }) {
        MasterTables::ClearAll();
        SessionData::Clear();
        MissionAnnouncementQueue::Clear();
        _user = std::make_shared<UserData>();
        UserData::Load(_user);
    }

    ~RulesTest() override {
        EXPECT_TRUE(_faults.empty()) << "first fault: " << (_faults.empty() ? "" : _faults.front());
        UserData::ResetInstance();
        MissionAnnouncementQueue::Clear();
        MasterTables::ClearAll();
    }

    /// Fixes the clock at a UTC instant until the test ends or the next call.
    void SetNow(int64_t unixMilliseconds) {
        _clock.reset();
        _clock.emplace(Clock::SetFixed(unixMilliseconds));
    }

    std::vector<int32_t> QueuedMissionIds() const {
        std::vector<int32_t> ids;
        for (const auto& entry : MissionAnnouncementQueue::Entries()) {
            ids.push_back(entry.missionId);
        }
        return ids;
    }

    std::shared_ptr<UserData> _user;
    std::vector<std::string> _faults;

private:
    FaultCapture _capture;
    std::optional<Clock::Override> _clock;
};

}  // namespace Vesk::Testing

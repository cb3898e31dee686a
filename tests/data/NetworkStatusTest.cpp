// The session's version judgement: dotted versions, the master-data and client-version checks, and that a found
// error stays.

#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "data/api/NetworkStatus.h"
#include "data/api/PackageUtil.h"

namespace Vesk {
namespace {

using VersionStatus = NetworkStatus::VersionStatus;

// Feeds version strings to the parser, then feeds server replies to a NetworkStatus and reads back
// both the returned judgement and the Status it keeps. The app's own version comes from
// PackageUtil, which is shared by the whole process, so the tests that set another version put
// 1.0.0 back as their last step. The master-data number to compare with sits in the NetworkStatus
// itself, and 0 there means that none is held yet.
TEST(NetworkStatus, DottedVersionsParseAndCompareByComponent) {
    struct Case {
        std::string_view text;
        std::optional<std::array<int32_t, 4>> parts;
    };
    // Two to four parts are accepted. A part that is not written is stored as -1, which keeps 1.2,
    // read as {1, 2, -1, -1}, distinct from 1.2.0. Signs, spaces, empty parts, letters and a
    // number too large for int32_t refuse the whole string.
    const Case cases[] = {
        {"1.2", std::array<int32_t, 4>{1, 2, -1, -1}},
        {"1.2.0", std::array<int32_t, 4>{1, 2, 0, -1}},
        {"10.0.3.7", std::array<int32_t, 4>{10, 0, 3, 7}},
        {"1", std::nullopt},
        {"", std::nullopt},
        {"1.2.3.4.5", std::nullopt},
        {"1..2", std::nullopt},
        {"1.2.", std::nullopt},
        {"1.-2", std::nullopt},
        {"1.+2", std::nullopt},
        {"1.2a", std::nullopt},
        {" 1.2", std::nullopt},
        {"1.99999999999", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto parsed = DottedVersion::Parse(c.text);
        // An assert, because it leaves the test on a mismatch: the dereference of c.parts below
        // then runs only when both sides hold a value.
        ASSERT_EQ(parsed.has_value(), c.parts.has_value());
        if (parsed) {
            EXPECT_EQ(parsed->parts, *c.parts);
        }
    }

    // Dereferences without a check, so it may be given only text that parses.
    const auto v = [](std::string_view text) { return *DottedVersion::Parse(text); };
    // The unwritten third part counts as -1 and so sorts below a written 0.
    EXPECT_LT(v("1.2"), v("1.2.0"));
    EXPECT_LT(v("1.9.9"), v("1.10.0"));
    EXPECT_LT(v("1.2.3"), v("1.2.3.0"));
    EXPECT_EQ(v("2.0.1"), v("2.0.1"));
    EXPECT_GT(v("2.0"), v("1.99.99.99"));
}

TEST(NetworkStatus, ValidateFindsStaleDataAndOldClients) {
    struct Case {
        const char* label;
        std::string appVersion;
        int32_t held;
        int32_t reply;
        std::string_view required;
        VersionStatus expected;
    };
    // Master data is stale only when the reply is above a held number other than 0: 5 against 6
    // fails, 5 against 4 and 0 against 99 pass. The client fails when the app is below the
    // required version.
    const Case cases[] = {
        {"all current", "1.9.9", 5, 5, "", VersionStatus::VALID},
        {"newer master data", "1.9.9", 5, 6, "", VersionStatus::INVALID_RESOURCE_VERSION},
        {"older master data", "1.9.9", 5, 4, "", VersionStatus::VALID},
        {"no master data held yet", "1.9.9", 0, 99, "", VersionStatus::VALID},
        {"required equals the app", "1.9.9", 5, 5, "1.9.9", VersionStatus::VALID},
        {"numeric, not text, order", "1.9.9", 5, 5, "1.10.0", VersionStatus::INVALID_CLIENT_VERSION},
        {"required below the app", "1.10.0", 5, 5, "1.9.9", VersionStatus::VALID},
        {"unwritten part is below 0", "1.2", 5, 5, "1.2.0", VersionStatus::INVALID_CLIENT_VERSION},
        {"required does not parse", "1.0.0", 5, 5, "latest", VersionStatus::VALID},
        {"master data first", "1.0.0", 5, 6, "9.0", VersionStatus::INVALID_RESOURCE_VERSION},
        {"app version never parsed", "dev", 0, 0, "1.0", VersionStatus::INVALID_CLIENT_VERSION},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        PackageUtil::SetAppVersion(c.appVersion);
        // A new object for each case, since a found error stays and a version read earlier is
        // remembered; the "dev" case needs a status that has never seen a readable one.
        NetworkStatus status;
        status.MasterJsonVersion = c.held;
        EXPECT_EQ(status.Validate(c.reply, c.required), c.expected);
        EXPECT_EQ(status.Status, c.expected);
    }
    PackageUtil::SetAppVersion("1.0.0");
}

// Carries the two values a reply is judged by. Validate accepts this local type through its
// getters, so their names matter.
struct FakeReply {
    int32_t masterJsonVersion = 0;
    std::string requireClientVersion;
    int32_t GetMasterJsonVersion() const { return masterJsonVersion; }
    const std::string& GetRequireClientVersion() const { return requireClientVersion; }
};

TEST(NetworkStatus, AFoundErrorStaysUntilReset) {
    PackageUtil::SetAppVersion("1.0.0");
    NetworkStatus status;
    status.MasterJsonVersion = 3;
    EXPECT_EQ(status.Validate(FakeReply{4, ""}), VersionStatus::INVALID_RESOURCE_VERSION);
    // Later answers that are in order change nothing, nor does another kind of error.
    EXPECT_EQ(status.Validate(FakeReply{3, ""}), VersionStatus::INVALID_RESOURCE_VERSION);
    // 2.0 is above the app's 1.0.0 and would fail the client check on a fresh status, but the
    // first error is kept.
    EXPECT_EQ(status.Validate(FakeReply{3, "2.0"}), VersionStatus::INVALID_RESOURCE_VERSION);

    status.Reset();
    EXPECT_EQ(status.Status, VersionStatus::VALID);
    EXPECT_EQ(status.MasterJsonVersion, 0);
    // Reset dropped the held 3 as well, so 4 is no longer newer than anything and the next call
    // can get as far as the client check.
    EXPECT_EQ(status.Validate(FakeReply{4, ""}), VersionStatus::VALID);
    EXPECT_EQ(status.Validate(FakeReply{4, "2.0"}), VersionStatus::INVALID_CLIENT_VERSION);
}

TEST(NetworkStatus, AnUnreadableAppVersionKeepsTheLastGoodOne) {
    NetworkStatus status;
    PackageUtil::SetAppVersion("not a version");
    // This status has read no good version before, so there is nothing to fall back on.
    EXPECT_FALSE(status.ClientVersion().has_value());
    PackageUtil::SetAppVersion("2.1.0");
    EXPECT_EQ(status.ClientVersion(), DottedVersion::Parse("2.1.0"));
    PackageUtil::SetAppVersion("2.x");
    // 2.x does not parse, so the answer stays 2.1.0 instead of becoming empty.
    EXPECT_EQ(status.ClientVersion(), DottedVersion::Parse("2.1.0"));
    PackageUtil::SetAppVersion("1.0.0");
}

}  // namespace
}  // namespace Vesk

/*
 * Covers several small adapters, mostly by comparing what the fakes recorded with an exact
 * expected text or count. Review flow, link building, ad quality and the cloud environment run on
 * the shared fixture; the key parser is tested on plain strings without it. Some of these adapters
 * keep static state, so the tests put it back at their end.
 */
#include <fstream>
#include <regex>

#include "core/HashUtil.h"
#include "data/api/PackageUtil.h"
#include "data/master/SettingUtil.h"
#include "platform/AdQualityManager.h"
#include "platform/ButtonOpenUrlScript.h"
#include "platform/CloudServicesManager.h"
#include "platform/PlatformFixture.h"
#include "platform/ServiceKeys.h"
#include "platform/StoreReviewUtil.h"

namespace Vesk::Testing {
namespace {

namespace Review = Util::StoreReviewUtil;
using Constants::SDKKey::ServiceKeys;

using SmallServicesTest = PlatformTest;

// Takes the counter by value, so the coroutine's own frame keeps it alive. A coroutine lambda
// would read its captures through the lambda object, which may be gone by the time it runs.
Routine<> CountReviewCheck(std::shared_ptr<int> count) {
    ++*count;
    co_return;
}

TEST_F(SmallServicesTest, AReviewIsReportedOnlyOnceTheLaunchHasCompleted) {
    auto checks = std::make_shared<int>(0);
    Review::SetReviewCheck([checks] { return CountReviewCheck(checks); });
    struct Case {
        bool requestOk;
        bool launchOk;
        int launches;
        int checks;
    };
    // Both steps succeed: one launch, one check. A failed request stops before the launch, giving
    // 0 and 0. A failed launch was still attempted, giving 1 and 0.
    for (const Case& each : {Case{true, true, 1, 1}, Case{false, true, 0, 0}, Case{true, false, 1, 0}}) {
        // Resets results and counters in place. The object's address stays the same, so the
        // installed service pointer remains valid.
        review = {};
        review.request.ok = each.requestOk;
        review.launch.ok = each.launchOk;
        *checks = 0;
        Review::ReviewStart();
        Frames(3);
        EXPECT_EQ(review.requests, 1);
        EXPECT_EQ(review.launches, each.launches);
        EXPECT_EQ(*checks, each.checks);
    }
    // A player who has reviewed is never asked again.
    user->review.SetValue(true);
    review = {};
    Review::ReviewStart();
    Frames(3);
    EXPECT_EQ(review.requests, 0);
    // The check is static and would otherwise stay in place for later tests.
    Review::SetReviewCheck(nullptr);
}

TEST_F(SmallServicesTest, TheInquiryLinkCarriesThePlayerButNotTheUuid) {
    Install(DeviceKind::Android);
    ASSERT_TRUE(SettingUtil::Load(R"({"rows": [
        {"key": "inquiry_url", "enabled": true, "string_value": "https://help.example/form"},
        {"key": "guidelines_url", "enabled": true, "string_value": "https://help.example/rules"}]})"));
    // Takes the language from the fixture's ja_JP, which becomes lang=ja in the link.
    LocalizeUtil::SetupDefaultLang();
    // The values contain spaces and a slash on purpose: they must appear as %20 and %2F in the
    // query, while the hyphen stays as it is.
    ButtonOpenUrlScript::Device() = {.osVersion = "Android OS 14 / API-34", .deviceModel = "Pixel 8"};
    Node& node = Node::Create("Inquiry");
    // The node's tag is the settings key that selects the address.
    node.tag = "inquiry_url";
    auto& button = node.AddComponent<ButtonOpenUrlScript>();
    const std::string url = button.GetUrl();
    // The digest is taken over the characters of the uuid text, hyphens included, and not over its
    // 16 binary bytes.
    const std::string digest = HashUtil::LowerHex(
        HashUtil::CreateMd5(ByteView(reinterpret_cast<const uint8_t*>(user->uuid.data()), user->uuid.size())));
    EXPECT_EQ(url,
              "https://help.example/form?uid=123456789&os=android&os_ver=Android%20OS%2014%20%2F%20API-34"
              "&device=Pixel%208&app_ver=" +
                  PackageUtil::GetAppVersion() + "&lang=ja&isu=" + digest);
    EXPECT_EQ(url.find(user->uuid), std::string::npos);
    button.OnClick();
    EXPECT_EQ(browser.opened, (std::vector<std::string>{url}));

    Node& guidelines = Node::Create("Guidelines");
    guidelines.tag = "guidelines_url";
    // Another tag gives the plain address: the player's details are added for the inquiry link and
    // not here.
    EXPECT_EQ(guidelines.AddComponent<ButtonOpenUrlScript>().GetUrl(), "https://help.example/rules");
    SettingUtil::Clear();
}

TEST_F(SmallServicesTest, AdQualityStartsOnceThenOnlyFollowsTheUserId) {
    AdQualityManager::ResetInstance();
    AdQualityManager& manager = AdQualityManager::Instance();
    manager.Init(42, "0a1b2c3d4");
    manager.Init(42, "0a1b2c3d4");
    manager.Init(43, "0a1b2c3d4");
    // The repeated Init with user 42 leaves no entry. The one with 43 sends only the new id,
    // without a second start.
    EXPECT_EQ(adQuality.calls, (std::vector<std::string>{"init 0a1b2c3d4 42", "user 43"}));
    EXPECT_FALSE(manager.adQualityConfig().testMode);
    AdQualityManager::ResetInstance();
}

TEST_F(SmallServicesTest, TheCloudEnvironmentFollowsTheDebugFlag) {
    MakeRoot(PackageSetting::ServerEnvType::DEV, true);
    EXPECT_EQ(NetworkService::CloudServicesManager::GetEnvironmentString(), "test");
    // The server stays on DEV throughout, so the change of result can only come from the debug
    // flag.
    GameManager::Instance()->SetPackageSetting({.debug = false});
    EXPECT_EQ(NetworkService::CloudServicesManager::GetEnvironmentString(), "production");
}

TEST(ServiceKeysTest, TheKeysAreCheckedWithoutShowingThem) {
    const std::string good = R"({"attribution_dev_key": "PlaceholderAttrKey0000", "attribution_app_id_ios": "1000",
        "ad_mediation_app_key_android": "0a1b2c3d4", "ad_mediation_app_key_ios": "5e6f7a8b9"})";
    ASSERT_TRUE(ServiceKeys::Parse(good).has_value());
    // Each pair spoils one value of the valid text: a key that is too short, a letter in the
    // numeric app id, upper-case letters in a key, and a key with 8 characters where 9 are
    // expected. The quotes around 1000 tie the match to the whole value.
    const std::vector<std::pair<std::string, std::string>> bad = {
        {"PlaceholderAttrKey0000", "ShortKey"},
        {"\"1000\"", "\"10a0\""},
        {"0a1b2c3d4", "0A1B2C3D4"},
        {"5e6f7a8b9", "5e6f7a8b"},
    };
    for (const auto& [from, to] : bad) {
        std::string text = good;
        // The first text of a pair must occur in the valid JSON; otherwise find gives npos and
        // replace throws.
        text.replace(text.find(from), from.size(), to);
        std::string error;
        EXPECT_FALSE(ServiceKeys::Parse(text, &error).has_value()) << to;
        // The message may say what is wrong but must not quote the rejected value, so keys do not
        // end up in logs.
        EXPECT_EQ(error.find(to), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace Vesk::Testing

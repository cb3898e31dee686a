// The title and the popups that greet a returning player, in the real game against the real server: the tap and the
// loading chain from an empty data folder and with a stored account, a request failing mid-chain, the advertising
// consent failing, the quit popup, the login bonus's days and taps, and the campaigns' icons, button and list.
//
// The title's chain ends by asking for "MainScene"; these tests end there too.

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "api/ApiCall.h"
#include "api/MissionApiService.h"
#include "core/Time.h"
#include "data/Constants.h"
#include "data/master/ShopTables.h"
#include "data/master/StageTables.h"
#include "data/user/LoginBonus.h"
#include "data/user/SessionData.h"
#include "data/user/StageProgress.h"
#include "data/user/UserData.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Template.h"
#include "engine/driver/DriverFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "engine/ui/TextInput.h"
#include "events/loginbonus/LoginBonusPopupScript.h"
#include "framework/GameManager.h"
#include "framework/IPopupManager.h"
#include "framework/IStorageManager.h"
#include "framework/LocalizeUtil.h"
#include "framework/PackageSetting.h"
#include "framework/blocker/Overlays.h"
#include "framework/popup/NetworkErrorCanvasScript.h"
#include "framework/popup/PopupScript.h"
#include "harness/GameSession.h"
#include "harness/StandInMainScript.h"
#include "platform/AdConsentService.h"
#include "platform/PlatformServices.h"
#include "platform/WebviewScript.h"
#include "scenes/notice/NoticeWebviewPopupScript.h"
#include "scenes/title/TitleSceneScript.h"
#include "widgets/campaign/CampaignScripts.h"
#include "widgets/main/IMainScript.h"

namespace Vesk {
namespace {

using Testing::DriverGameTest;
using Testing::Received;

/// The advertising-consent service, answering at once; it fails the update or the form when told to.
class FakeAdConsent final : public IAdConsentService {
public:
    // TapTitle compares this counter before and after a tap, so it is the proof that a press
    // reached the title.
    int updates = 0;
    int forms = 0;
    int resets = 0;
    // A copy of the latest request, kept so that a test can read its flags and device ids after
    // the call is over.
    AdConsentRequest lastRequest;
    // Both fail flags are read at the moment of the call, so a test may flip them between two taps
    // on the same title.
    bool failUpdate = false;
    bool failForm = false;

    AdConsentStatus GetConsentStatus() const override { return AdConsentStatus::NotRequired; }
    bool IsConsentFormAvailable() const override { return false; }
    bool CanRequestAds() const override { return true; }
    void Reset() override { ++resets; }
    void RequestConsentInfoUpdate(const AdConsentRequest& request, Done done) override {
        // The count and the request are recorded before the answer goes out, so whatever the
        // callback sets off already sees them up to date.
        ++updates;
        lastRequest = request;
        // An empty optional means success. The callback runs before this function returns, so the
        // caller has its outcome within the same call and no frame needs to pass.
        done(failUpdate ? std::optional<AdConsentError>(AdConsentError{3, "offline"}) : std::nullopt);
    }
    void LoadAndShowConsentFormIfRequired(Done dismissed) override {
        // Counted whether or not the form then fails: a failed form still raises this by one,
        // while a failed update leaves it as it was if the title stops there.
        ++forms;
        dismissed(failForm ? std::optional<AdConsentError>(AdConsentError{5, "form"}) : std::nullopt);
    }
};

const Label* LabelOf(const Node* node) {
    // Accepts null, so that a lookup that found no node can be passed straight in.
    return node != nullptr ? node->GetComponent<Label>() : nullptr;
}

std::string TextOf(const Node* root, std::string_view name) {
    const Node* node = root != nullptr ? root->FindDeep(name) : nullptr;
    const Label* label = LabelOf(node);
    // A missing node or label gives a text with the name in it instead of a crash. That text is
    // not empty, so a check that a label is empty cannot pass merely because the label is absent.
    return label != nullptr ? label->Text() : std::string("(no label " + std::string(name) + ")");
}

class TitleSceneTest : public DriverGameTest {
public:
    void SetUp() override {
        DriverGameTest::SetUp();
        // The platform is handed a pointer to this fixture's own member, so it has to be taken out
        // again before the fixture is destroyed; TearDown does that.
        PlatformServices::Install({.adConsent = &consent});
    }
    void TearDown() override {
        // The game is taken down first, while the consent service it may hold is still installed;
        // only then is the pointer withdrawn.
        DriverGameTest::TearDown();
        PlatformServices::Reset();
    }

    // Dereferences the game manager, so the session must have brought the game up before this or
    // the helpers built on it are used.
    static IStorageManager& Storage() { return *GameManager::Instance()->storageManager(); }
    /// The stored pair, without the padding the storage keeps.
    static std::pair<std::string, std::string> StoredAccount() {
        // Only zero characters at the end are cut, so "42" followed by two of them compares equal
        // to "42", and an entry made of nothing but padding becomes an empty string.
        auto [id, uuid] = Storage().LoadUserData();
        const auto trim = [](std::string& text) {
            while (!text.empty() && text.back() == '\0') {
                text.pop_back();
            }
        };
        trim(id);
        trim(uuid);
        return {id, uuid};
    }
    static IPopupManager& Popups() { return *GameManager::Instance()->popupManager(); }
    static std::string ActiveScene() { return Engine::Instance().ActiveScene().Name(); }
    static TitleSceneScript* Title() {
        // Looks through the roots of the active scene on each call and keeps nothing, so it finds
        // the new script after a reload and gives null once another scene is active.
        for (const auto& root : Engine::Instance().ActiveScene().Roots()) {
            if (auto* title = root->GetComponentInChildren<TitleSceneScript>(true)) {
                return title;
            }
        }
        return nullptr;
    }
    static LoadingProgressBlockerManager& Gauge() {
        // The manager hands out an interface, while the tests read the concrete class's percent
        // label. The cast result is dereferenced at once, so this holds only while that class is
        // the one installed.
        return *dynamic_cast<LoadingProgressBlockerManager*>(GameManager::Instance()->loadingProgressBlockerManager());
    }
    static std::string GaugeText() {
        // The label is held by a reference that may be empty; the text is then empty too, and so
        // differs from every percentage the tests wait for.
        const Label* text = Gauge().percentText.Get();
        return text != nullptr ? text->Text() : std::string();
    }
    static NetworkErrorCanvasScript* ErrorScreen() {
        auto* screen = GameManager::Instance()->GetNode().GetComponentInChildren<NetworkErrorCanvasScript>(true);
        // The screen can sit in the tree while hidden, so finding it is not enough. Null here
        // means that no error is on display, which is what the waits test for.
        return screen != nullptr && screen->GetNode().ActiveInHierarchy() ? screen : nullptr;
    }
    static std::string UserIdLabel() { return TextOf(&Title()->GetNode(), "userIdText"); }

    /// A tap on the title: a press and a release on its tap area, which takes touches but no clicks (so the driver
    /// does not count it as taken). Whether the title's consent step ran.
    ::testing::AssertionResult TapTitle() {
        // The driver's own verdict is no use for this area, so success is measured by the consent
        // counter. That needs the consent step to start before Tap returns.
        const int before = consent.updates;
        const GestureResult result = driver().Tap("tapArea");
        // Exactly one more is asked for: a tap that started the step twice fails just like one
        // that started nothing.
        if (consent.updates == before + 1) {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure() << "the tap started no consent step (" << result.problem << ")";
    }

    /// Steps until the title has asked for the main scene. Until that scene's template ships, building it reports
    /// the missing template, which is no fault of the title's and is taken here.
    bool StepUntilMainSceneAsked(double limitSeconds = 30) {
        const bool asked =
            driver().StepUntil([] { return ActiveScene() == Constants::Scenes::MainScene; }, limitSeconds);
        // Faults are taken off by this one text, so any other fault met on the way stays on the
        // session's list.
        std::erase_if(session().faults, [](const std::string& fault) {
            return fault.find("missing template 'Scenes/MainScene'") != std::string::npos;
        });
        return asked;
    }

    /// Runs a service call on the root and steps until it settles; whether it succeeded.
    bool Run(NetworkService::ApiCall<> call) {
        // The result is taken before the routine is moved into the manager, which runs it from
        // then on. This handle is how the caller learns that the call has settled.
        const auto outcome = call.result;
        (void)GameManager::Instance()->StartRoutine(std::move(call.routine));
        // A call still running after 20 seconds counts as failed: the first half is then false and
        // the result is not asked for its success.
        return driver().StepUntil([&] { return !outcome->IsRunning(); }, 20) && outcome->IsSuccess();
    }

    /// The title as a debug package shows it, its server being this session's.
    void ReloadAsDebugPackage() {
        // The setting has to be in place before the scene is loaded, because the title built by
        // that load is the one that should see a debug package. Pointers to nodes of the earlier
        // title must not be used afterwards.
        PackageSetting setting;
        setting.debug = true;
        setting.stg_server_url = PackageSetting::LocalServerUrl();
        GameManager::Instance()->SetPackageSetting(setting);
        Engine::Instance().LoadScene(std::string(Constants::Scenes::TitleScene));
        driver().Step(3);
    }

    // GoogleTest builds a new fixture for each test, so the counters start at zero and the fail
    // flags at false every time.
    FakeAdConsent consent;
};

// --- The stored account's label ---

TEST(TitleUserIdLabelTest, ShowsTheStoredIdInThreeGroups) {
    // The id is filled with zeros to nine digits and the last two groups have three digits each,
    // so a tenth digit widens the first group: 1234567890 becomes 1234-567-890. The padded case is
    // built with an explicit length, as a plain literal would end at its first zero character.
    // Text that is no number gives an empty label.
    const std::pair<std::string, std::string> cases[] = {
        {"7", "User ID:000-000-007"},
        {"123456789", "User ID:123-456-789"},
        {"1234567890", "User ID:1234-567-890"},
        {std::string("42\0\0", 4), "User ID:000-000-042"},
        {"", ""},
        {"12ab", ""},
    };
    for (const auto& [stored, shown] : cases) {
        EXPECT_EQ(UserIdLabelText(stored), shown) << "stored \"" << stored << "\"";
    }
}

// --- The chain ---

TEST_F(TitleSceneTest, ANewPlayersTapRunsTheWholeChainToTheMainScene) {
    ASSERT_TRUE(session().StartFromSplash());
    driver().Step(2);
    ASSERT_NE(Title(), nullptr);
    EXPECT_EQ(UserIdLabel(), "") << "an empty data folder holds no account";
    // Searching backwards from position 0 can match only at the very start, so this is a test for
    // the prefix "ver ".
    EXPECT_EQ(TextOf(&Title()->GetNode(), "verText").rfind("ver ", 0), 0U);
    EXPECT_TRUE(Title()->IsBlinking());

    // The consent answers at once, so after this line the chain is already on its way and the
    // gauge is due.
    ASSERT_TRUE(TapTitle());
    EXPECT_EQ(consent.updates, 1);
    EXPECT_FALSE(consent.lastRequest.tagForUnderAgeOfConsent);
    EXPECT_FALSE(consent.lastRequest.debugGeographyEea) << "no test mode in a release package";
    ASSERT_TRUE(driver().StepUntil([] { return Gauge().IsActive(); }, 2));
    // The tips are read from the tables' packaged copies: nothing has been downloaded yet.
    const Node* tips = GameManager::Instance()->GetNode().FindDeep("LoadingTips");
    ASSERT_NE(tips, nullptr);
    EXPECT_NE(TextOf(tips, "message"), "");

    // The gauge, frame by frame, and what a second tap and the back key do meanwhile.
    std::vector<std::string> shown;
    // Runs in step with `shown`: entry i is the frame at which text i was first seen. A text that
    // stays for many frames is entered once, so the difference of two neighbours is how long the
    // first of them was held.
    std::vector<int64_t> frameOf;
    bool pokedDuringChain = false;
    // The condition doubles as the recorder: it notes the gauge each time it is asked and is true
    // once the main scene is active.
    const bool asked = driver().StepUntil(
        [&] {
            const std::string now = GaugeText();
            if (shown.empty() || shown.back() != now) {
                shown.push_back(now);
                frameOf.push_back(Time::FrameCount());
            }
            // 64% is the text held for two seconds, so the tap and the back key fall well inside
            // the chain. The flag keeps this to one time, as the condition is met again on the
            // following frames.
            if (!pokedDuringChain && now == "64%") {
                pokedDuringChain = true;
                (void)driver().TapAt({0, 0});
                driver().PressBack();
            }
            return ActiveScene() == Constants::Scenes::MainScene;
        },
        30);
    // Done here because the loop above steps with its own condition in place of
    // StepUntilMainSceneAsked, which would otherwise take this fault away.
    std::erase_if(session().faults, [](const std::string& fault) {
        return fault.find("missing template 'Scenes/MainScene'") != std::string::npos;
    });
    ASSERT_TRUE(asked) << "the gauge stopped at " << GaugeText();
    EXPECT_TRUE(pokedDuringChain);
    EXPECT_EQ(consent.updates, 1) << "a tap during the chain starts nothing";
    EXPECT_EQ(Popups().GetPopupCount(), 0) << "the back key is ignored during the chain";

    // The position at which a text was first shown, or nothing if it never was, so that a skipped
    // milestone is reported by name.
    const auto at = [&](const std::string& percent) -> std::optional<size_t> {
        const auto found = std::ranges::find(shown, percent);
        return found == shown.end() ? std::nullopt : std::optional<size_t>(found - shown.begin());
    };
    // Milestones need not be neighbours in `shown`; other texts, such as 31% between 30% and 61%,
    // may stand between them. Only their order is checked here.
    size_t previous = 0;
    for (const char* milestone :
         {"10%", "20%", "30%", "61%", "62%", "63%", "64%", "65%", "74%", "75%", "76%", "77%", "78%", "79%", "100%"}) {
        const std::optional<size_t> index = at(milestone);
        ASSERT_TRUE(index.has_value()) << milestone << " never shown: " << ::testing::PrintToString(shown);
        EXPECT_GE(*index, previous) << milestone << " out of order";
        previous = *index;
    }
    // 62 to 64 a frame each (61 is reached already at the end of the user state's step), then 64 for the two
    // seconds' wait.
    const size_t i62 = *at("62%");
    EXPECT_EQ(frameOf[i62 + 1] - frameOf[i62], 1) << ::testing::PrintToString(frameOf);
    EXPECT_EQ(frameOf[i62 + 2] - frameOf[i62 + 1], 1);
    // Frames are turned into seconds by the driver's frame length, so the check does not depend on
    // how fast the machine is. At a sixtieth of a second per frame, 120 to 125 frames would pass.
    const double held = static_cast<double>(frameOf[*at("65%")] - frameOf[*at("64%")]) * driver().FrameSeconds();
    EXPECT_GE(held, 2.0);
    EXPECT_LT(held, 2.1);

    // The new account was stored, and it is the one logged in; the overlay stays up for the main scene.
    const auto [id, uuid] = StoredAccount();
    ASSERT_NE(UserData::Instance(), nullptr);
    // Storage keeps the id as text and the user data keeps it as a number, hence the conversion.
    EXPECT_EQ(id, std::to_string(UserData::Instance()->userId));
    EXPECT_FALSE(uuid.empty());
    EXPECT_TRUE(Gauge().IsActive());
    EXPECT_EQ(SessionData::Instance().prevScene, Constants::Scenes::TitleScene);
}

TEST_F(TitleSceneTest, APressAndAReleaseUpTo40UnitsApartAreATap) {
    ASSERT_TRUE(session().StartFromSplash());
    driver().Step(2);
    consent.failUpdate = true;  // each tap ends on the consent's message, so the next one meets the title again
    // One reference serves all four drags, because a failed consent leaves the same title standing
    // under its message.
    Node& area = *driver().Find("tapArea");
    const glm::vec2 centre = Driver::ScreenPlace(area);
    // The distance is the straight line, not the larger axis: (24, 32) is exactly 40 long and
    // passes, while (24.3, 32.4) is 40.5 and does not, though neither part is over 40. The move of
    // exactly -40 shows that the limit itself still counts and that direction does not matter.
    for (const auto& [moved, isTap] :
         {std::pair{glm::vec2(24.0F, 32.0F), true}, std::pair{glm::vec2(24.3F, 32.4F), false},
          std::pair{glm::vec2(-40.0F, 0.0F), true}, std::pair{glm::vec2(0.0F, 60.0F), false}}) {
        SCOPED_TRACE(::testing::PrintToString(std::pair{moved.x, moved.y}));
        // The counter is compared with its value before this drag, so each case is judged alone,
        // whatever the earlier ones added.
        const int before = consent.updates;
        (void)driver().Drag(area, centre + moved, 4);
        driver().StepSeconds(0.5);
        EXPECT_EQ(consent.updates - before, isTap ? 1 : 0);
        // A drag that counted as a tap has left the message over the title. It must be closed
        // before the next drag, which would otherwise land on the popup.
        if (consent.updates != before) {
            ASSERT_TRUE(Received(driver().Tap("OK")));
            driver().StepSeconds(0.5);
        }
    }
}

TEST_F(TitleSceneTest, AStoredAccountIsLoggedInAgainAndShownOnTheTitle) {
    // Signing up first leaves a real account in storage, so the start from the splash that follows
    // meets a returning player.
    ASSERT_TRUE(session().SignUp());
    const auto stored = StoredAccount();
    ASSERT_FALSE(stored.first.empty());
    ASSERT_TRUE(session().StartFromSplash());
    driver().Step(2);
    EXPECT_EQ(UserIdLabel(), UserIdLabelText(stored.first));
    // The line above would also hold if both sides were empty, which is what an unusable id gives.
    // This one makes sure that an id is really shown.
    EXPECT_EQ(UserIdLabel().rfind("User ID:", 0), 0U);

    ASSERT_TRUE(TapTitle());
    ASSERT_TRUE(StepUntilMainSceneAsked());
    // The whole pair is compared, so a login that kept the id but replaced the uuid would fail as
    // well.
    EXPECT_EQ(StoredAccount(), stored) << "no new account was made";
    EXPECT_EQ(std::to_string(UserData::Instance()->userId), stored.first);
}

/// A stored pair that cannot be an account: a half missing, an id that is no number or past the server's ids.
class UnusableStoredAccountTest : public TitleSceneTest,
                                  public ::testing::WithParamInterface<std::pair<const char*, const char*>> {};

TEST_P(UnusableStoredAccountTest, MakesANewAccount) {
    const auto [storedId, storedUuid] = GetParam();
    ASSERT_TRUE(session().StartFromSplash());
    // The pair is written once the game is up, and the title is then loaded again so that it
    // starts from this pair and not from the empty data folder.
    Storage().SaveUserData(storedId, storedUuid);
    Engine::Instance().LoadScene(std::string(Constants::Scenes::TitleScene));
    driver().Step(3);

    ASSERT_TRUE(TapTitle());
    ASSERT_TRUE(StepUntilMainSceneAsked());
    const auto [id, uuid] = StoredAccount();
    EXPECT_NE(id, storedId);
    EXPECT_FALSE(uuid.empty());
    EXPECT_EQ(id, std::to_string(UserData::Instance()->userId));
}

// The last two pairs are the subtle ones. "-5" reads as a number if a sign is accepted, and
// "99999999999" is made of digits only, so looking for letters would turn away neither; the sign
// and the size have to be judged too.
INSTANTIATE_TEST_SUITE_P(Pairs, UnusableStoredAccountTest,
                         ::testing::Values(std::pair{"", "a-uuid"}, std::pair{"5", ""}, std::pair{"12ab", "a-uuid"},
                                           std::pair{"-5", "a-uuid"}, std::pair{"99999999999", "a-uuid"}));

// --- A request failing mid-chain ---

struct Breakdown {
    // Becomes the last part of the test's name, so it must be unique in the list and hold only
    // letters, digits and underscores.
    const char* name;
    // True signs up before the start, so the chain logs in with a stored account; false leaves
    // storage empty, so it has to make one.
    bool storedAccount;
    /// The gauge's text at which the server stops; empty: before the tap.
    const char* stopAt;
};

class ChainBreakdownTest : public TitleSceneTest, public ::testing::WithParamInterface<Breakdown> {};

TEST_P(ChainBreakdownTest, EndsOnTheErrorScreenAndATitleThatWorks) {
    const Breakdown breakdown = GetParam();
    if (breakdown.storedAccount) {
        ASSERT_TRUE(session().SignUp());
    }
    ASSERT_TRUE(session().StartFromSplash());
    driver().Step(2);
    // Wrapped in a string so that the text itself is examined and not the pointer.
    if (std::string(breakdown.stopAt).empty()) {
        session().StopServer();
    }
    // With the server already stopped this still succeeds, because the consent step runs on the
    // fake and needs no server.
    ASSERT_TRUE(TapTitle());
    if (!std::string(breakdown.stopAt).empty()) {
        // The server is stopped once this text is on the gauge, so the requests before it have
        // been answered and the failure falls on a later one.
        ASSERT_TRUE(driver().StepUntil([&] { return GaugeText() == breakdown.stopAt; }, 20));
        session().StopServer();
    }
    ASSERT_TRUE(driver().StepUntil([] { return ErrorScreen() != nullptr; }, 20)) << "at " << GaugeText();
    const std::string stuckAt = GaugeText();
    // Three seconds is longer than the two the chain waits at 64%, so a chain that was merely
    // waiting there would have moved on by now and changed the text.
    driver().StepSeconds(3);
    EXPECT_EQ(GaugeText(), stuckAt) << "the chain goes no further";
    EXPECT_EQ(ActiveScene(), Constants::Scenes::TitleScene);

    // The server is back; the error screen's button leads to a fresh title, whose tap gets through.
    ASSERT_TRUE(session().RestartServer());
    // Kept only to be compared. The title it points to goes away with the reload, so it must not
    // be dereferenced after the tap.
    const TitleSceneScript* before = Title();
    ASSERT_TRUE(Received(driver().Tap(ErrorScreen()->_okButton->GetNode())));
    // Both conditions are needed: there may be no title at all while the scene changes, and before
    // that the old one is still found.
    ASSERT_TRUE(driver().StepUntil([&] { return Title() != nullptr && Title() != before; }, 5));
    driver().Step(2);
    EXPECT_FALSE(Gauge().IsActive());
    ASSERT_TRUE(TapTitle());
    ASSERT_TRUE(StepUntilMainSceneAsked());
    // Whether the account was stored before the server stopped or made by the second run, the
    // stored id must be that of the player now logged in.
    const auto [id, uuid] = StoredAccount();
    EXPECT_EQ(id, std::to_string(UserData::Instance()->userId));
}

// The three cases stop the server before the first request, while a new account's chain is between
// 30% and 61%, and during the pause, when the failure shows only after the wait.
INSTANTIATE_TEST_SUITE_P(Steps, ChainBreakdownTest,
                         ::testing::Values(Breakdown{"LoginOfAStoredAccount", true, ""},
                                           Breakdown{"NewAccountsMasterTables", false, "31%"},
                                           Breakdown{"DuringTheTwoSecondsWait", false, "64%"}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- The advertising consent ---

TEST_F(TitleSceneTest, AFailedConsentShowsOneMessageAndTheNextTapTriesAgain) {
    ASSERT_TRUE(session().StartFromSplash());
    driver().Step(2);
    // Taken from the game's own text table, so the search on screen works in whichever language
    // the game runs.
    const std::string message = LocalizeUtil::GetText("consent_form_error_message");
    // One pass per failure, with exactly one of the two flags set, so the message can be put down
    // to a single cause.
    for (const bool updateFails : {true, false}) {
        SCOPED_TRACE(updateFails ? "the update fails" : "the form fails");
        consent.failUpdate = updateFails;
        consent.failForm = !updateFails;
        const int formsBefore = consent.forms;
        ASSERT_TRUE(TapTitle());
        driver().StepSeconds(0.5);
        EXPECT_EQ(Popups().GetPopupCount(), 1) << "one message for one failure";
        EXPECT_NE(driver().FindText(message), nullptr);
        // A failed update ends the step before the form is asked for, so the form count rises only
        // in the second pass.
        EXPECT_EQ(consent.forms, formsBefore + (updateFails ? 0 : 1));
        EXPECT_FALSE(Gauge().IsActive());
        // The consent comes before the account is made, so a failure here must leave storage as
        // empty as it was.
        EXPECT_EQ(StoredAccount().first, "") << "nothing is stored";
        ASSERT_TRUE(Received(driver().Tap("OK")));
        driver().StepSeconds(0.5);
        EXPECT_EQ(Popups().GetPopupCount(), 0);
    }
    // The second pass left failUpdate false and failForm true, so clearing this one flag makes
    // both steps succeed.
    consent.failForm = false;
    ASSERT_TRUE(TapTitle());
    // Two failed taps and this one: the update is asked for anew on each tap, not remembered from
    // the last.
    EXPECT_EQ(consent.updates, 3);
    ASSERT_TRUE(StepUntilMainSceneAsked());
}

TEST_F(TitleSceneTest, TheDebugPackagesTestDeviceTextsSimulateTheFailures) {
    ASSERT_TRUE(session().StartFromSplash());
    ReloadAsDebugPackage();
    // Looked up after the reload, because that replaced the nodes. The pointer then serves both
    // passes, which do not load the scene again.
    Node* device = driver().Find("consentTestDeviceId");
    ASSERT_NE(device, nullptr);
    ASSERT_TRUE(device->ActiveInHierarchy()) << "a debug package shows its controls";
    EXPECT_FALSE(device->GetComponent<TextInput>()->interactable) << "only while the test mode is on";
    // Turning the test mode on is what opens the device field; the typing below depends on it.
    ASSERT_TRUE(Received(driver().Tap("consentDebugEnabled")));
    ASSERT_TRUE(device->GetComponent<TextInput>()->interactable);

    const std::string message = LocalizeUtil::GetText("consent_form_error_message");
    // The fake's fail flags stay false throughout, so the messages come from the title's own
    // handling of these two texts and not from the service.
    for (const char* text : {"consentError", "formError"}) {
        SCOPED_TRACE(text);
        ASSERT_TRUE(Received(driver().Tap(*device)));
        // Emptied first, so that the second pass does not type its text into a field still holding
        // "consentError".
        device->GetComponent<TextInput>()->SetText("");
        ASSERT_TRUE(driver().Type(text));
        ASSERT_TRUE(TapTitle());
        driver().StepSeconds(0.5);
        EXPECT_EQ(Popups().GetPopupCount(), 1);
        EXPECT_NE(driver().FindText(message), nullptr);
        EXPECT_TRUE(consent.lastRequest.debugGeographyEea);
        // The typed text travels in the request as the one test device, and the next line shows
        // that it is also kept in storage.
        EXPECT_EQ(consent.lastRequest.testDeviceHashedIds, std::vector<std::string>{text});
        EXPECT_EQ(Storage().LoadString(IStorageManager::WriteKey::CONSENT_DEVICE_ID_STRING, ""), text);
        ASSERT_TRUE(Received(driver().Tap("OK")));
        driver().StepSeconds(0.5);
    }
    // The count covers both passes: "formError" is the one that gets as far as the form.
    EXPECT_EQ(consent.forms, 1) << "\"consentError\" fails before the form";
    // One reset for each of the two taps, both made with the test mode on.
    EXPECT_EQ(consent.resets, 2) << "the test mode forgets earlier answers first";
    EXPECT_FALSE(Gauge().IsActive());
}

TEST_F(TitleSceneTest, ADebugPackageLabelsItsControlsInThePlayersLanguage) {
    ASSERT_TRUE(session().StartFromSplash());
    for (const LocalizeUtil::Lang lang :
         {LocalizeUtil::Lang::Ja, LocalizeUtil::Lang::En, LocalizeUtil::Lang::Zh_hant}) {
        // The language is changed in storage and in the running game alike, so the two agree when
        // the title is built again.
        Storage().SaveInt(IStorageManager::WriteKey::LANG_SETTING, static_cast<int32_t>(lang));
        LocalizeUtil::SetLang(lang);
        // Reloading after the switch means that the labels checked below were made under this
        // language.
        ReloadAsDebugPackage();
        for (const auto& [toggle, key] : {std::pair{"connectStagingEnv", "title_debug_staging_server"},
                                          std::pair{"tutorialSkip", "title_debug_tutorial_skip"}}) {
            EXPECT_EQ(TextOf(driver().Find(toggle), "label"), LocalizeUtil::GetText(key));
        }
        EXPECT_NE(driver().FindText(LocalizeUtil::GetText("title_debug_clear_account")), nullptr);
    }
    // The loop ends in Chinese, so the text must now differ from the English one. The comparisons
    // above would also pass if GetText gave English for every language; this line rules that out.
    EXPECT_NE(LocalizeUtil::GetText("title_debug_staging_server"), "Staging server");
}

// --- The back key ---

TEST_F(TitleSceneTest, TheBackKeyOffersToQuit) {
    ASSERT_TRUE(session().StartFromSplash());
    int quits = 0;
    // The hook takes the place of really quitting, which would end the test program; counting the
    // calls also shows that cancelling makes none.
    ExitPopupScript::SetQuitApplication([&] { ++quits; });
    driver().Step(2);
    driver().PressBack();
    driver().StepSeconds(0.5);
    ASSERT_TRUE(Title()->IsShowingExitPopup());
    EXPECT_EQ(Popups().GetPopupCount(), 1);
    EXPECT_NE(driver().FindText(LocalizeUtil::GetText("title_exit_message")), nullptr);
    // A tap on the title while the popup is open reaches the popup's blocker, not the title.
    (void)driver().TapAt({0, -300});
    // The title counts a consent update for every tap that reaches it, so zero means that the
    // popup kept this one.
    EXPECT_EQ(consent.updates, 0);

    ASSERT_TRUE(Received(driver().Tap("cancel")));
    driver().StepSeconds(0.5);
    EXPECT_FALSE(Title()->IsShowingExitPopup());
    EXPECT_EQ(Popups().GetPopupCount(), 0);
    EXPECT_EQ(quits, 0);

    // A second press after cancelling shows that closing the popup also cleared the title's own
    // note of it; otherwise no new popup would open.
    driver().PressBack();
    driver().StepSeconds(0.5);
    ASSERT_TRUE(Title()->IsShowingExitPopup());
    ASSERT_TRUE(Received(driver().Tap("ok")));
    // Checked with no step in between: the quit is asked for while the tap is being handled.
    EXPECT_EQ(quits, 1);
}

// --- The login bonus and the notice ---

/// A player past the tutorial, on the title, with the server's login bonus schedule of the first group.
class ReturningPlayerTest : public DriverGameTest {
public:
    void SetUp() override {
        DriverGameTest::SetUp();
        // The order matters: the game must be up before an account can be made, and the tutorial
        // is finished by that account. If one of these fails, GoogleTest does not run the test's
        // body.
        ASSERT_TRUE(session().StartFromSplash());
        ASSERT_TRUE(session().SignUp());
        ASSERT_TRUE(session().FinishTutorial());
        const auto& schedules = UserData::Instance()->loginBonusList;
        ASSERT_FALSE(schedules.empty()) << "the server gives each bonus group a schedule";
        // Copied into the fixture, so the tests keep the same schedule even if the user data's
        // list is changed by a later answer.
        schedule = schedules.front();
    }

    /// Receives the schedule's next day on the server, as the main scene's start-up does.
    bool Receive() {
        // The time sent is the driver's clock and not the machine's, which is how NextDay makes
        // the following call count for another day.
        INetworkManager& network = *GameManager::Instance()->networkManager();
        auto call = NetworkService::LoginBonusApiService::LoginBonusReceive(
            network, schedule.id, Timestamp::FromUnixMilliseconds(driver().UnixMilliseconds()));
        const auto outcome = call.result;
        (void)GameManager::Instance()->StartRoutine(std::move(call.routine));
        return driver().StepUntil([&] { return !outcome->IsRunning(); }, 20) && outcome->IsSuccess();
    }

    /// A day later, in the game's clock and the server's.
    void NextDay() {
        // Adding exactly 24 hours keeps the time of day, so no call lands on the wrong side of a
        // day's border. The step lets one frame run at the new time.
        driver().JumpClock(Timestamp::MS_PER_DAY);
        driver().Step();
    }

    LoginBonusPopupScript& Open() {
        // Init fills the popup before it is shown. The reference returned is good only until the
        // popup closes, so a test that taps it shut must hold a Ref to ask about it afterwards.
        auto& popup = Instantiate<LoginBonusPopupScript>(LoginBonusPopupScript::TEMPLATE);
        popup.Init(schedule, driver().UnixMilliseconds());
        // ShowPopup is a routine and needs a component to run on. This bare one on its own node
        // does that, apart from the popup, which may go away.
        host = &Node::Create("Host").AddComponent<Component>();
        (void)host->StartRoutine(
            GameManager::Instance()->popupManager()->ShowPopup(Ref<PopupScript>(popup.GetComponent<PopupScript>())));
        driver().StepSeconds(0.5);
        return popup;
    }

    static std::vector<bool> Marks(const LoginBonusPopupScript& popup) {
        std::vector<bool> marks;
        // One entry per day, the first day first; true means that the icon carries its received
        // mark, not that the server has given the reward.
        for (const LoginBonusItemIconScript* icon : popup.itemIcons()) {
            marks.push_back(icon->IsReceived());
        }
        return marks;
    }

    /// A tap anywhere on the popup (screen places are measured from its centre).
    ::testing::AssertionResult TapPopup() { return Received(driver().TapAt({0, 0})); }

    Api::UsersShowApiRes::LoginBonusSchedule schedule;
    Component* host = nullptr;
};

TEST_F(ReturningPlayerTest, TheFirstDayTakesThreeTaps) {
    // The server's receipt comes before the popup, which only tells the player about it. Without
    // it there would be no day to show.
    ASSERT_TRUE(Receive());
    LoginBonusPopupScript& popup = Open();
    // Turns false when the popup is destroyed, which the plain reference cannot tell.
    const Ref<LoginBonusPopupScript> live(&popup);
    ASSERT_EQ(popup.itemIcons().size(), 7U);
    // Days count from zero here, so the first day is 0. Its mark is still missing below although
    // the server has given the reward: the popup sets it on the second tap.
    EXPECT_EQ(popup.getIndex(), 0);
    EXPECT_EQ(Marks(popup), std::vector<bool>(7, false));
    EXPECT_EQ(popup.EffectHolder(), &popup.itemIcons()[0]->GetNode());
    EXPECT_EQ(TextOf(&popup.GetNode(), "chara"), LocalizeUtil::GetText("loginbonus_massage_today"));
    // The icon at position 2 stands for day 3, as the text counts days from one.
    EXPECT_EQ(TextOf(&popup.itemIcons()[2]->GetNode(), "day"), LocalizeUtil::GetText("loginbonus_day_title", 3));
    const std::string period = TextOf(&popup.GetNode(), "period");
    // Only the start and the separator are compared here; how the end is worked out is left to the
    // master table test.
    EXPECT_EQ(period.rfind(LangData::ToLocalDateTimeString(schedule.startTime, "yyyy/MM/dd HH:mm") + " 〜 ", 0), 0U)
        << period;

    // Today's reward is shown, then put away with its mark, and the effect moves on to tomorrow.
    ASSERT_TRUE(TapPopup());
    EXPECT_EQ(popup.touchPhase(), LoginBonusPopupScript::TouchPhase::GetItemDisplay);
    const Node* area = popup.GetNode().FindDeep("getArea");
    ASSERT_TRUE(area->ActiveInHierarchy());
    EXPECT_EQ(TextOf(area, "message"), LocalizeUtil::GetText("loginbonus_massage_receive",
                                                             popup.itemIcons()[0]->Item().GetItemName(true, false)));
    ASSERT_TRUE(TapPopup());
    EXPECT_FALSE(area->ActiveInHierarchy());
    EXPECT_EQ(Marks(popup), (std::vector<bool>{true, false, false, false, false, false, false}));
    EXPECT_EQ(popup.EffectHolder(), &popup.itemIcons()[1]->GetNode());
    EXPECT_EQ(TextOf(&popup.GetNode(), "chara"), LocalizeUtil::GetText("loginbonus_massage_next"));
    // The time gives a close begun too early the chance to finish, so the next line would notice
    // it.
    driver().StepSeconds(0.5);
    ASSERT_TRUE(live) << "two taps never close it";
    ASSERT_TRUE(TapPopup());
    driver().StepSeconds(1);
    EXPECT_FALSE(live) << "the third tap closes it";
    EXPECT_EQ(GameManager::Instance()->popupManager()->GetPopupCount(), 0);
}

TEST_F(ReturningPlayerTest, ALaterDayMarksTheDaysBeforeAndTheLastDayCompletes) {
    // Three receipts with two day changes between them bring the count to day 3, which the popup
    // shows as index 2.
    ASSERT_TRUE(Receive());
    NextDay();
    ASSERT_TRUE(Receive());
    NextDay();
    ASSERT_TRUE(Receive());
    {
        // The block ends the use of this reference with the popup's life: the three taps close it,
        // and the later part opens a new one.
        LoginBonusPopupScript& popup = Open();
        EXPECT_EQ(popup.getIndex(), 2);
        EXPECT_EQ(Marks(popup), (std::vector<bool>{true, true, false, false, false, false, false}));
        EXPECT_EQ(popup.EffectHolder(), &popup.itemIcons()[2]->GetNode());
        for (int tap = 0; tap < 3; ++tap) {
            ASSERT_TRUE(TapPopup()) << "tap " << tap;
        }
        driver().StepSeconds(1);
    }
    // The day changes before each receipt because day 3 is already taken. Four rounds lead from
    // day 3 to day 7, index 6.
    for (int day = 4; day <= 7; ++day) {
        NextDay();
        ASSERT_TRUE(Receive()) << "day " << day;
    }
    LoginBonusPopupScript& popup = Open();
    EXPECT_EQ(popup.getIndex(), 6);
    EXPECT_EQ(Marks(popup), (std::vector<bool>{true, true, true, true, true, true, false}));
    ASSERT_TRUE(TapPopup());
    ASSERT_TRUE(TapPopup());
    EXPECT_EQ(Marks(popup), std::vector<bool>(7, true));
    // After the seventh day there is no tomorrow for the effect to move to, so no icon holds it.
    EXPECT_EQ(popup.EffectHolder(), nullptr);
    EXPECT_EQ(TextOf(&popup.GetNode(), "chara"), LocalizeUtil::GetText("loginbonus_massage_complete"));
}

TEST_F(ReturningPlayerTest, AMasterTableScheduleEndsASecondBeforeItsLastDayIsOver) {
    // The same schedule written as a row of the master table, which gives a start and a number of
    // days where the server's form is used elsewhere.
    LoginBonusSchedule row;
    row.id = schedule.id;
    row.group_id = schedule.groupId;
    row.start_time = Timestamp::FromUnixMilliseconds(schedule.startTime);
    row.day = 7;
    ASSERT_TRUE(Receive());
    auto& popup = Instantiate<LoginBonusPopupScript>(LoginBonusPopupScript::TEMPLATE);
    popup.Init(row, driver().UnixMilliseconds());
    // Seven days are 604,800,000 ms, and one second less gives 604,799,000. A schedule starting at
    // midnight on the 1st therefore ends on the 7th and reads 23:59, not 00:00 on the 8th.
    const int64_t end = schedule.startTime + 7 * Timestamp::MS_PER_DAY - 1000;
    EXPECT_EQ(TextOf(&popup.GetNode(), "period"),
              LangData::ToLocalDateTimeString(schedule.startTime, "yyyy/MM/dd HH:mm") + " 〜 " +
                  LangData::ToLocalDateTimeString(end, "yyyy/MM/dd HH:mm"));
    EXPECT_EQ(popup.getIndex(), 0);
}

// --- The notice ---

TEST_F(ReturningPlayerTest, TheNoticeIsFetchedOnceWithinItsIntervalAndLoadsThePlayersPage) {
    const auto user = UserData::Instance();
    // Zero stands for a notice that was never fetched, which is what the first opening relies on.
    ASSERT_EQ(user->noticeLastAccessed, 0);
    const auto open = [&] {
        auto& notice = Instantiate<NoticeWebviewPopupScript>(NoticeWebviewPopupScript::TEMPLATE);
        host = &Node::Create("Host").AddComponent<Component>();
        (void)host->StartRoutine(
            GameManager::Instance()->popupManager()->ShowPopup(Ref<PopupScript>(notice.GetComponent<PopupScript>())));
        // Handed back as a Ref because the test closes the popup and then asks whether it is gone.
        return Ref<NoticeWebviewPopupScript>(&notice);
    };

    // Never fetched: fetched now, while a blocker holds input; then the page in the player's language loads.
    Ref<NoticeWebviewPopupScript> notice = open();
    driver().StepSeconds(0.3);
    ASSERT_NE(user->noticeLastAccessed, 0) << "fetched at once";
    ASSERT_FALSE(user->noticeUrl.empty());
    EXPECT_FALSE(user->noticeForceDisplay) << "a loaded page clears the server's request to show it";
    const auto* webview = notice->GetNode().FindDeep("webview")->GetComponent<WebviewScript>();
    std::string lang(LocalizeUtil::LangName(LocalizeUtil::lang()).substr(0, 2));
    // The cast to unsigned char is needed because tolower is not defined for negative values,
    // which a plain char may have. A name that starts with "En" gives "en" in the address.
    std::ranges::transform(lang, lang.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    EXPECT_EQ(webview->url(), user->noticeUrl + "/linux/" + lang + "/index.html");
    ASSERT_TRUE(Received(driver().Tap("PanelClose")));
    driver().StepSeconds(0.5);
    EXPECT_FALSE(notice);

    // Opened again within the interval: not fetched, the stored page after half a second.
    const int64_t fetched = user->noticeLastAccessed;
    // Ten seconds is short of the interval, so the second opening has to use what was stored by
    // the first.
    driver().JumpClock(10 * Timestamp::MS_PER_SECOND);
    notice = open();
    driver().StepSeconds(0.3);
    const auto* again = notice->GetNode().FindDeep("webview")->GetComponent<WebviewScript>();
    EXPECT_EQ(again->url(), "") << "nothing before half a second";
    // The two checks stand on either side of the half second: 0.3 seconds after opening the
    // address is still empty, at 0.7 it is set.
    driver().StepSeconds(0.4);
    EXPECT_EQ(again->url(), user->noticeUrl + "/linux/" + lang + "/index.html");
    EXPECT_EQ(user->noticeLastAccessed, fetched);
}

// --- The campaigns ---

/// The page host, as far as a campaign row's way to its page needs it: it records the tabs and pages asked for, with
/// the number of popups open at that moment.
class RecordingMainScript final : public Testing::StandInMainScript {
public:
    // The number beside each name tells the order of things: 0 means that the popup had already
    // gone when the page was asked for.
    std::vector<std::pair<std::string, int>> asked;

    Node* ShowOnPageCanvas(std::string_view page, bool) override {
        Note(std::string(page));
        return nullptr;
    }
    void OnselectBottomButton(int index) override { Note("tab " + std::to_string(index)); }
    Routine<> ShowEventPage() override {
        Note("event");
        // Makes this function a coroutine, which a Routine needs, though it waits for nothing.
        co_return;
    }
    void ShowCoinRushPage() override { Note("coin rush"); }

private:
    void Note(std::string what) {
        asked.emplace_back(std::move(what), GameManager::Instance()->popupManager()->GetPopupCount());
    }
};

class CampaignTest : public DriverGameTest {
public:
    void SetUp() override {
        DriverGameTest::SetUp();
        ASSERT_TRUE(session().StartFromSplash());
        // The tutorial is left unfinished here, because one test needs a player still in it; the
        // others finish it themselves.
        ASSERT_TRUE(session().SignUp());
        canvas = &Node::Create("CampaignCanvas");
        canvas->AddComponent<Canvas>();
    }

    /// Campaigns of the shipped kinds and one of each icon the shipped table lacks (medals by amount, an unknown
    /// bonus), each running from a minute ago until `hoursLeft` hours from now.
    void RunCampaigns(std::vector<std::pair<int32_t, int32_t>> idsAndHoursLeft) {
        // Replaces the table with six rows, without an id 5. The effect is the percentage added:
        // 50 appears in the list as a factor of 1.5 and 100 as 2.
        ASSERT_TRUE(CampaignDataHolder::Instance().Load(R"({"rows": [
            {"id": 1, "enabled": true, "campaign_type": 10, "bonus_item": 1, "bonus_type": 1, "bonus_effect": 50},
            {"id": 2, "enabled": true, "campaign_type": 10, "bonus_item": 2, "bonus_type": 1, "bonus_effect": 100},
            {"id": 3, "enabled": true, "campaign_type": 11, "bonus_item": 3, "bonus_type": 2, "bonus_effect": 50},
            {"id": 4, "enabled": true, "campaign_type": 20, "bonus_item": 9, "bonus_type": 1, "bonus_effect": 50},
            {"id": 6, "enabled": true, "campaign_type": 30, "bonus_item": 2, "bonus_type": 1, "bonus_effect": 50},
            {"id": 7, "enabled": true, "campaign_type": 30, "bonus_item": 3, "bonus_type": 1, "bonus_effect": 30}]})"));
        const int64_t now = driver().UnixMilliseconds();
        auto& list = UserData::Instance()->campaignScheduleList;
        // The server's own campaigns are removed, so what is shown depends on the given ids alone.
        // The rows keep the order in which they are passed in.
        list.clear();
        for (const auto& [id, hours] : idsAndHoursLeft) {
            // The schedule's id is set apart from the campaign's: campaign 3 runs under schedule
            // 103, so mixing the two up finds no campaign.
            list.push_back({.id = 100 + id,
                            .endTime = now + hours * Timestamp::MS_PER_HOUR,
                            .campaignId = id,
                            .startTime = now - Timestamp::MS_PER_MINUTE});
        }
    }

    CampaignPopupScript& OpenPopup() {
        auto& popup = Instantiate<CampaignPopupScript>(CampaignPopupScript::TEMPLATE);
        // The rows come from the schedules in the user data, so RunCampaigns must be called before
        // this.
        popup.Init();
        host = &Node::Create("Host").AddComponent<Component>();
        (void)host->StartRoutine(
            GameManager::Instance()->popupManager()->ShowPopup(Ref<PopupScript>(popup.GetComponent<PopupScript>())));
        driver().StepSeconds(0.5);
        return popup;
    }

    Node* canvas = nullptr;
    Component* host = nullptr;
};

TEST_F(CampaignTest, TheButtonShowsOnlyWhileACampaignRunsAfterTheTutorial) {
    ASSERT_FALSE(UserData::Instance()->campaignScheduleList.empty()) << "the server runs a campaign every day";
    auto& button = Instantiate<CampaignButtonScript>(CampaignButtonScript::TEMPLATE, canvas);
    driver().Step(2);
    // The inner node is what appears and disappears. It is looked up once and watched through the
    // tutorial, the running campaign and its end.
    const Node& shown = *button.GetNode().FindDeep("button");
    EXPECT_FALSE(shown.ActiveInHierarchy()) << "no campaign applies during the tutorial";

    ASSERT_TRUE(session().FinishTutorial());
    driver().Step(2);
    ASSERT_TRUE(shown.ActiveInHierarchy());
    ASSERT_TRUE(Received(driver().Tap("button")));
    driver().StepSeconds(0.5);
    auto* popup = GameManager::Instance()->GetNode().GetComponentInChildren<CampaignPopupScript>();
    ASSERT_NE(popup, nullptr);
    // With the server's own schedules in place, the popup must have one row for each.
    EXPECT_EQ(popup->Rows().size(), UserData::Instance()->campaignScheduleList.size());
    ASSERT_TRUE(Received(driver().Tap("PanelClose")));
    driver().StepSeconds(0.5);

    const int64_t end = UserData::Instance()->campaignScheduleList.front().endTime;
    // The jump is exactly the time left, so the clock stands at the end of the campaign, and the
    // two frames after it see it as over.
    driver().JumpClock(end - driver().UnixMilliseconds());
    driver().Step(2);
    EXPECT_FALSE(shown.ActiveInHierarchy()) << "the campaign has ended";
}

TEST_F(CampaignTest, EachKindOfBattleShowsTheIconsOfItsRunningCampaigns) {
    ASSERT_TRUE(session().FinishTutorial());
    // Campaign 2, the coins of normal battles, gets one hour and the rest five, which sets up the
    // expiry checked at the end.
    RunCampaigns({{1, 5}, {2, 1}, {3, 5}, {4, 5}, {6, 5}, {7, 5}});
    using Type = CampaignData::CampaignType;
    struct Expected {
        Type type;
        std::vector<CampaignIcon> icons;
    };
    // Campaigns 3 and 7 both give item 3, and their bonus type decides between the probability
    // icon and the drop icon. Campaign 4 runs as well, but its bonus has no icon, so nothing is
    // expected for it.
    const Expected cases[] = {
        {Type::NormalBattle, {CampaignIcon::XpDrop, CampaignIcon::CoinDrop}},
        {Type::HardBattle, {CampaignIcon::MedalProbability}},
        {Type::EventNormalBattle, {}},
        {Type::EventHardBattle, {}},
        {Type::CoinRush, {CampaignIcon::CoinDrop, CampaignIcon::MedalDrop}},
    };
    const CampaignIcon all[] = {CampaignIcon::CoinDrop, CampaignIcon::MedalDrop, CampaignIcon::MedalProbability,
                                CampaignIcon::XpDrop};
    std::vector<CampaignIconsScript*> sets;
    for (const Expected& each : cases) {
        auto& icons = Instantiate<CampaignIconsScript>(CampaignIconsScript::TEMPLATE, canvas);
        icons.Init(each.type);
        // The sets are kept so that the first can be looked at again after the clock has moved.
        sets.push_back(&icons);
    }
    driver().Step();
    for (size_t i = 0; i < std::size(cases); ++i) {
        for (const CampaignIcon icon : all) {
            // Every icon is checked in every set, so one that is shown where it does not belong
            // fails as much as a missing one.
            const bool expected = std::ranges::find(cases[i].icons, icon) != cases[i].icons.end();
            EXPECT_EQ(sets[i]->IsIconShown(icon), expected)
                << "type " << static_cast<int>(cases[i].type) << ", icon " << static_cast<int>(icon);
        }
    }

    // The coin campaign of normal battles ends within the hour: its icon goes the next frame, the other stays.
    driver().JumpClock(Timestamp::MS_PER_HOUR + Timestamp::MS_PER_MINUTE * 16);
    driver().Step();
    EXPECT_FALSE(sets[0]->IsIconShown(CampaignIcon::CoinDrop));
    EXPECT_TRUE(sets[0]->IsIconShown(CampaignIcon::XpDrop));
}

TEST_F(CampaignTest, TheListsRowsSayWhatTheyGiveAndLeadToTheirPageOnceThePopupHasGone) {
    ASSERT_TRUE(session().FinishTutorial());
    // The rows follow this order, so rows 0 to 4 are campaigns 1, 2, 3, 6 and 7; the indices below
    // count on it.
    RunCampaigns({{1, 5}, {2, 5}, {3, 5}, {6, 5}, {7, 5}});
    CampaignPopupScript& popup = OpenPopup();
    const std::vector<CampaignListItemScript*> rows = popup.Rows();
    ASSERT_EQ(rows.size(), 5U);

    // The description: the bonus's item and its factor; the icon by the bonus.
    EXPECT_NE(rows[0]->Description()->Text().find("1.5"), std::string::npos) << rows[0]->Description()->Text();
    EXPECT_NE(rows[1]->Description()->Text().find('2'), std::string::npos) << rows[1]->Description()->Text();
    // Both descriptions come from the same kind of battle and bonus, so the item and the factor
    // must be what sets them apart.
    EXPECT_NE(rows[0]->Description()->Text(), rows[1]->Description()->Text());
    const auto sprite = [](const CampaignListItemScript* row, std::string_view name) {
        // The row carries its possible pictures on nodes of their own, so the shown sprite can be
        // compared with the one it should have been taken from.
        return row->GetNode().FindDeep(name)->GetComponent<Image>()->sprite;
    };
    EXPECT_EQ(sprite(rows[0], "icon"), sprite(rows[0], "xpDropSprite"));
    EXPECT_EQ(sprite(rows[1], "icon"), sprite(rows[1], "coinDropSprite"));
    EXPECT_EQ(sprite(rows[2], "icon"), sprite(rows[2], "medalProbabilitySprite"));
    EXPECT_EQ(sprite(rows[4], "icon"), sprite(rows[4], "medalDropSprite"));

    // A new player has neither hard mode nor the coin rush: those rows cannot be tapped.
    EXPECT_TRUE(rows[0]->GoButton()->interactable);
    EXPECT_FALSE(rows[2]->GoButton()->interactable);
    EXPECT_FALSE(rows[3]->GoButton()->interactable);
    // The tap is really tried, since a button may look disabled and still take a press.
    EXPECT_FALSE(Received(driver().Tap(rows[2]->GoButton()->GetNode())));

    // A normal-battle row while a hard stage is selected: the first stage of the last open normal world, on the
    // world tab, once the popup has closed.
    auto& main = Node::Create("Main").AddComponent<RecordingMainScript>();
    driver().Step();
    SessionData::Instance().lastSelectedNormalStageId = 1101;
    // Asked for before the tap, so the expected stage comes from the player's progress as it
    // stands then. The line after the next step compares the selection with it, and it must no
    // longer be 1101.
    const auto first = UserDataLogic::GetLastUnlockedWorldFirstStage(*UserData::Instance(), 0);
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(Received(driver().Tap(rows[0]->GoButton()->GetNode())));
    // Long enough for the popup to close and for the request that waits for it to be made.
    driver().StepSeconds(1);
    // The list must hold this one entry: the world tab, asked for once and with no popup left
    // open, and no other page.
    EXPECT_EQ(main.asked, (std::vector<std::pair<std::string, int>>{{"tab 2", 0}}));
    EXPECT_EQ(SessionData::Instance().lastSelectedNormalStageId, first->id);
    EXPECT_EQ(GameManager::Instance()->popupManager()->GetPopupCount(), 0);
}

}  // namespace
}  // namespace Vesk

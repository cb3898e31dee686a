/*
 * Checks which texts the connection error screen picks for a network status, and which page, if
 * any, its OK button opens. Each test walks a table of cases over one screen: it writes the status
 * into the shared SessionData, calls Init to show the screen again, then compares the labels or
 * taps OK. Opened addresses go into a list instead of a browser, and the static hooks this needs
 * are put back in TearDown.
 */
#include "data/user/SessionData.h"
#include "framework/popup/NetworkErrorCanvasScript.h"
#include "framework/popup/PopupFixture.h"

namespace Vesk::Testing {
namespace {

using Status = NetworkStatus::VersionStatus;
using Env = PackageSetting::ServerEnvType;

class NetworkErrorTest : public PopupTest {
public:
    void SetUp() override {
        PopupTest::SetUp();
        // SessionData is a singleton, so the status is reset both here and in TearDown to keep
        // cases from leaking between tests.
        SessionData::Instance().networkStatus = NetworkStatus();
        SessionData::Instance().lastConnectionResult = "server said no";
        // Must be read before a test puts its own function in, since TearDown restores this one.
        previousEnv = NetworkErrorCanvasScript::ServerEnv();
        // The lambda holds this fixture's pointer, so it may not stay installed after the fixture
        // is gone; TearDown clears it.
        NetworkErrorCanvasScript::UrlOpener() = [this](const std::string& url) { opened.push_back(url); };
        Node& canvas = MakeCanvas("NetworkError", 30000);
        canvas.SetActive(false);
        screen = &canvas.AddComponent<NetworkErrorCanvasScript>();
        screen->_titleText = MakeLabel(canvas, "Title", {0, 200});
        screen->_bodyText = MakeLabel(canvas, "Body", {0, 0});
        auto& ok = MakeButton(canvas, "Ok", {0, -200});
        screen->_buttonText = MakeLabel(ok.GetNode(), "Label");
        screen->_okButton = ok;
        // Switched on once with all fields in place, then off, so that each test begins with a
        // hidden screen and Init has to show it.
        canvas.SetActive(true);
        canvas.SetActive(false);
    }
    void TearDown() override {
        NetworkErrorCanvasScript::UrlOpener() = nullptr;
        NetworkErrorCanvasScript::ServerEnv() = previousEnv;
        SessionData::Instance().networkStatus = NetworkStatus();
        PopupTest::TearDown();
    }
    NetworkStatus& Network() { return SessionData::Instance().networkStatus; }
    NetworkErrorCanvasScript* screen = nullptr;
    std::vector<std::string> opened;
    std::function<Env()> previousEnv;
};

TEST_F(NetworkErrorTest, TheTextsFollowTheFirstCaseThatApplies) {
    // No texts are set, so the expected strings are the text keys themselves. The first row meets
    // several conditions at once: maintenance wins over the outdated client, and the first-release
    // flag changes only the body. The base message carries the server's answer for DEV and OTHER,
    // but not for PRODUCTION or STAGING.
    struct Case {
        std::string maintenanceUrl;
        bool firstRelease;
        Status status;
        Env env;
        std::string body;
        std::string title;
        std::string button;
    };
    const Case cases[] = {
        {"https://example.org/m", true, Status::INVALID_CLIENT_VERSION, Env::DEV,
         std::string(NetworkErrorCanvasScript::FIRST_RELEASE_TEXT), "system_connection_error_title_maintenance",
         "ui_common_ok"},
        {"https://example.org/m", false, Status::VALID, Env::DEV, "system_connection_error_message_maintenance",
         "system_connection_error_title_maintenance", "ui_common_ok"},
        {"", false, Status::INVALID_CLIENT_VERSION, Env::DEV, "system_connection_error_message_app_version",
         "system_connection_error_title_app_version", "system_connection_error_btn_app_version"},
        {"", false, Status::INVALID_RESOURCE_VERSION, Env::DEV, "system_connection_error_message_resource_version",
         "system_connection_error_title_resource_version", "ui_common_ok"},
        {"", false, Status::VALID, Env::DEV, "system_connection_error_message_base\nmessage:server said no",
         "system_connection_error_title_base", "ui_common_ok"},
        {"", false, Status::VALID, Env::OTHER, "system_connection_error_message_base\nmessage:server said no",
         "system_connection_error_title_base", "ui_common_ok"},
        {"", false, Status::VALID, Env::PRODUCTION, "system_connection_error_message_base",
         "system_connection_error_title_base", "ui_common_ok"},
        {"", false, Status::VALID, Env::STAGING, "system_connection_error_message_base",
         "system_connection_error_title_base", "ui_common_ok"},
    };
    // The screen is reused, so Init has to overwrite what the last case left. After the app
    // version row, for example, the button must go back to "ui_common_ok".
    for (const Case& each : cases) {
        Network().Maintenance = {each.maintenanceUrl, each.firstRelease};
        Network().Status = each.status;
        NetworkErrorCanvasScript::ServerEnv() = [env = each.env] { return env; };
        screen->Init();
        EXPECT_TRUE(screen->IsShow());
        EXPECT_EQ(screen->_bodyText->Text(), each.body);
        EXPECT_EQ(screen->_titleText->Text(), each.title);
        EXPECT_EQ(screen->_buttonText->Text(), each.button);
    }
}

TEST_F(NetworkErrorTest, OkClosesTheScreenAndOpensOnlyASafeWayOut) {
    struct Case {
        std::string maintenanceUrl;
        Status status;
        // Addresses expected from one tap on OK, in order; empty means that nothing is opened.
        std::vector<std::string> opened;
    };
    const std::string store(NetworkErrorCanvasScript::STORE_PAGE_URL);
    // In the first row the maintenance page wins over the store, though the client version is
    // invalid too. The refused addresses are paired with VALID, which opens nothing by itself, so
    // an entry in the list could only come from the address.
    const Case cases[] = {
        {"https://example.org/maintenance", Status::INVALID_CLIENT_VERSION, {"https://example.org/maintenance"}},
        {"", Status::INVALID_CLIENT_VERSION, {store}},
        {"", Status::INVALID_RESOURCE_VERSION, {}},
        {"", Status::VALID, {}},
        // What the server sent is opened only as an absolute web address.
        {"file:///etc/passwd", Status::VALID, {}},
        {"javascript:alert(1)", Status::VALID, {}},
        {"https://example.org/a b", Status::VALID, {}},
        {"https://example.org/a\";rm -rf ~", Status::VALID, {}},
        {"http:///no-host", Status::VALID, {}},
    };
    for (const Case& each : cases) {
        // The list belongs to the fixture and would otherwise still hold the previous case's
        // address.
        opened.clear();
        Network().Maintenance = {each.maintenanceUrl, false};
        Network().Status = each.status;
        screen->Init();
        // The wait starts before the tap, and one frame shows that it stays pending while the
        // screen is open.
        auto closed = Run(screen->WaitClosed());
        Frames(1);
        EXPECT_FALSE(*closed);
        // The place where SetUp put the OK button.
        Tap({0, -200});
        Frames(1);
        EXPECT_TRUE(*closed) << each.maintenanceUrl;
        EXPECT_FALSE(screen->IsShow());
        EXPECT_FALSE(screen->GetNode().ActiveSelf());
        EXPECT_EQ(opened, each.opened) << each.maintenanceUrl;
    }
}

}  // namespace
}  // namespace Vesk::Testing

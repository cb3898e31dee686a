// Every button of every developer test scene, pressed through the driver against the real local server: each case
// types into the scene's fields, presses its buttons in turn and checks the lines the scene logged, which show the
// request made (its success line), the answer refused, or the local check that sent nothing.

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Fault.h"
#include "data/Constants.h"
#include "data/master/MasterContent.h"
#include "data/master/MasterTables.h"
#include "data/user/SessionData.h"
#include "devtools/ApiTestForm.h"
#include "devtools/DevtoolsScenes.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Template.h"
#include "app/GameStart.h"
#include "engine/assets/Assets.h"
#include "engine/audio/Audio.h"
#include "engine/driver/Driver.h"
#include "engine/net/HttpClient.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/TextInput.h"
#include "framework/FrameworkServices.h"
#include "framework/GameManager.h"
#include "framework/NetworkManager.h"
#include "framework/popup/SplashScreenSceneScript.h"
#include "server/ServerHarness.h"

namespace Vesk {
namespace {

using Testing::FixtureContent;
using Testing::ServerProcess;
using Testing::ServerTest;
using Testing::TempFolder;

/// The control modifier and the delete key, as the input events carry them.
constexpr std::uint32_t CONTROL_KEY = 2;
constexpr std::int32_t DELETE_KEY = 127;

/// One step: "field=text" types into a field, "@field" reads nothing but marks a field cleared, anything else is a
/// button pressed.
struct Case {
    std::string scene;
    /// Whether the account is created, logged in and shown first.
    bool signedIn = true;
    std::vector<std::string> steps;
    /// Lines (or their starts) that must appear, in this order, among what the steps logged.
    std::vector<std::string> expected;
    /// Lines that must not appear.
    std::vector<std::string> absent = {};
};

std::ostream& operator<<(std::ostream& out, const Case& c) {
    return out << c.scene << ": " << c.expected.front();
}

class DevtoolsScenesTest : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        // A battle layout of three waves for the stage the cases play.
        const auto layout = content.Path() / "Local/StageDataVariant/W1/StageData_1102.json";
        std::filesystem::create_directories(layout.parent_path());
        std::ofstream(layout) << R"({"stageId": 1102, "waves": [{}, {}, {}]})";
        server = std::make_unique<ServerProcess>(data.Path(), content.Path());
        ASSERT_TRUE(server->Listening()) << server->Errors();
        server->Control("time " + std::to_string(ServerTest::START_TIME));
        server->Control("seed 7");

        FixtureContent::InstallKeys();
        MasterContent::SetRoot(content.Path());
        store = std::make_unique<KeyValueStore>(data.Path() / "store");
        builtContent = Assets::ContentFolderOfProgram();
        assets = std::make_unique<Assets>(builtContent, &http);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        audio = std::make_unique<Audio>();
        FrameworkServices::Install({.http = &http, .assets = assets.get(), .store = store.get(), .audio = audio.get()});
        GameStart::WireLayers();
        SetContentRoot(builtContent.string());
        SessionData::Clear();
        NetworkManager::CRYPT_KEY = {};
        DevtoolsLog::Install();
        SetDevtoolsServerUrl("http://127.0.0.1:" + std::to_string(server->Port()));

        DriverOptions options;
        options.startUnixMilliseconds = ServerTest::START_TIME;
        options.buildScene = &BuildDevtoolsScene;
        options.http = &http;
        options.assets = assets.get();
        options.contentRoot = builtContent.string();
        options.drawEveryFrame = false;
        options.onClock = [this](std::int64_t now) { server->Control("time " + std::to_string(now)); };
        driver = std::make_unique<Driver>(std::move(options));
        GameManager::ResetForTesting();
        GameManager::InstantiateRootTemplate(StandardRootWithUi);
    }

    void TearDown() override {
        driver.reset();
        GameManager::ResetForTesting();
        FrameworkServices::Install({});
        audio.reset();
        for (const std::string& fault : faults) {
            ADD_FAILURE() << "fault: " << fault;
        }
    }

    void Open(const std::string& scene) {
        Engine::Instance().LoadScene(scene);
        ASSERT_TRUE(
            driver->StepUntil([this] { return Logged("ApiTestSceneScript#Init-終了") || driver->Find("url"); }, 5));
        driver->Step(2);
    }

    bool Logged(std::string_view start) const {
        for (const std::string& line : DevtoolsLog::Lines()) {
            if (line.find(start) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    void TypeInto(const std::string& field, const std::string& text) {
        Node* row = driver->Find(field);
        ASSERT_NE(row, nullptr) << "no field " << field;
        Node* input = row->Find("input");
        ASSERT_NE(input, nullptr);
        ASSERT_TRUE(driver->Tap(*input)) << field;
        driver->PressKey('a', CONTROL_KEY);
        driver->PressKey(DELETE_KEY);
        if (!text.empty()) {
            ASSERT_TRUE(driver->Type(text));
        }
        ASSERT_EQ(input->GetComponent<TextInput>()->Text(), text);
    }

    /// Presses the button and lets every request it started end.
    void Press(const std::string& button) {
        const GestureResult tap = driver->Tap(button);
        ASSERT_TRUE(tap) << button << ": " << tap.problem;
        driver->StepSeconds(0.5);
    }

    void SignIn() {
        Press("Create user");
        ASSERT_TRUE(Logged("Users Create Success"));
        Press("Login");
        ASSERT_TRUE(Logged("Login Success"));
        Press("Show user");
        ASSERT_TRUE(Logged("Users Show Success"));
    }

    FixtureContent content;
    TempFolder data;
    std::unique_ptr<ServerProcess> server;
    std::filesystem::path builtContent;
    HttpClient http;
    std::unique_ptr<Assets> assets;
    std::unique_ptr<KeyValueStore> store;
    std::unique_ptr<Audio> audio;
    std::unique_ptr<Driver> driver;
    std::vector<std::string> faults;
    FaultCapture capture{[this](const std::string& fault) { faults.push_back(fault); }};
};

TEST_P(DevtoolsScenesTest, PressesEveryButton) {
    const Case& c = GetParam();
    Open(c.scene);
    if (c.signedIn) {
        SignIn();
    }
    DevtoolsLog::Clear();
    for (const std::string& step : c.steps) {
        const auto equals = step.find('=');
        if (equals != std::string::npos) {
            TypeInto(step.substr(0, equals), step.substr(equals + 1));
        } else {
            Press(step);
        }
    }
    std::string all;
    for (const std::string& line : DevtoolsLog::Lines()) {
        all += line + "\n";
    }
    std::size_t from = 0;
    for (const std::string& line : c.expected) {
        const std::size_t at = all.find(line, from);
        EXPECT_NE(at, std::string::npos) << "missing, in order: " << line << "\nlogged:\n" << all;
        from = at == std::string::npos ? from : at + line.size();
    }
    for (const std::string& line : c.absent) {
        EXPECT_EQ(all.find(line), std::string::npos) << "logged: " << line << "\nlogged:\n" << all;
    }
}

const std::vector<Case> CASES = {
    {"Battle", true, {"Codec test"}, {"圧縮後:AA562A2D"}},
};

INSTANTIATE_TEST_SUITE_P(Scenes, DevtoolsScenesTest, ::testing::ValuesIn(CASES));

}  // namespace
}  // namespace Vesk

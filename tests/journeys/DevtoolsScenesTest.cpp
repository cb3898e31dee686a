// Every button of every developer test scene, pressed through the driver against the real local server: each case
// types into the scene's fields, presses its buttons in turn and checks the lines the scene logged, which show the
// request made (its success line), the answer refused, or the local check that sent nothing.

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/GameStart.h"
#include "core/Fault.h"
#include "data/Constants.h"
#include "data/api/UsersShowApi.h"
#include "data/master/MasterContent.h"
#include "data/master/MasterTables.h"
#include "data/user/SessionData.h"
#include "devtools/ApiTestForm.h"
#include "devtools/DevtoolsScenes.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Template.h"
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

/// One step: "field=text" types into a field, "#Scene" opens that scene with the same account logged in, anything
/// else is a button pressed.
struct Case {
    std::string scene;
    /// Whether the account is created, logged in and shown first.
    bool signedIn = true;
    std::vector<std::string> steps;
    /// Lines (or their starts) that must appear, in this order, among what the steps logged.
    std::vector<std::string> expected;
    /// Lines that must not appear.
    std::vector<std::string> absent = {};
    /// Whether the steps end on the list of scenes.
    bool endsOnList = false;
    /// How many requests the steps began ("通信開始" lines), where it is worth counting; -1 leaves it uncounted.
    int started = -1;
};

std::ostream& operator<<(std::ostream& out, const Case& c) {
    return out << c.scene << ": " << c.expected.front();
}

class DevtoolsScenesTest : public ::testing::TestWithParam<Case> {
public:
    void SetUp() override {
        // A battle layout of three waves for the stage the cases play.
        const auto layout = content.Path() / "Local/StageDataVariant/W1/StageData_1102.json";
        std::filesystem::create_directories(layout.parent_path());
        std::ofstream(layout) << R"({"stageId": 1102, "waves": [{}, {}, {}]})";
        content.WriteTable("sennin.json", Testing::TableRows({R"("id": 11)", R"("id": 12)", R"("id": 13)"}));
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
        DevtoolsLog::Clear();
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
        const std::size_t started = Count("ApiTestSceneScript#Init-終了");
        Engine::Instance().LoadScene(scene);
        ASSERT_TRUE(driver->StepUntil(
            [&] { return Count("ApiTestSceneScript#Init-終了") > started || driver->Find("url") != nullptr; }, 5));
        driver->Step(2);
    }

    std::size_t Count(std::string_view text) const {
        std::size_t count = 0;
        for (const std::string& line : DevtoolsLog::Lines()) {
            count += line.find(text) != std::string::npos ? 1 : 0;
        }
        return count;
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

    /// The ranking battle being held, as another account sees it.
    int32_t CurrentRankingScheduleId() {
        Testing::GameClient other(server->Port());
        other.CreateAndLogin();
        Api::UsersShowApiReq show;
        show.userId = other.userId;
        show.showTime = driver->UnixMilliseconds();
        return other.Call(show).record.value_or(Api::UsersShowApiRes{}).rankingBattleData.id;
    }

    /// Opens another scene and logs the same account in there.
    void SwitchScene(const std::string& scene) {
        const std::string userId = driver->Find("userId")->Find("input")->GetComponent<TextInput>()->Text();
        const std::string uuid = driver->Find("uuid")->Find("input")->GetComponent<TextInput>()->Text();
        Open(scene);
        TypeInto("userId", userId);
        TypeInto("uuid", uuid);
        Press("Login");
        Press("Show user");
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
        if (step.starts_with("#")) {
            SwitchScene(step.substr(1));
        } else if (equals != std::string::npos) {
            std::string text = step.substr(equals + 1);
            if (text == "RANKING") {
                text = std::to_string(CurrentRankingScheduleId());
            }
            if (text.starts_with("SERVER")) {
                text.replace(0, 6, "http://127.0.0.1:" + std::to_string(server->Port()));
            }
            TypeInto(step.substr(0, equals), text);
        } else {
            Press(step);
        }
    }
    if (c.endsOnList) {
        driver->StepSeconds(2.0);
        EXPECT_NE(driver->Find("scenes"), nullptr) << "not back on the list of scenes";
        EXPECT_EQ(driver->Find("logView"), nullptr);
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
    // What identifies the account stays in its fields: none of it reaches the log.
    for (const char* field : {"uuid", "sessionId"}) {
        Node* row = driver->Find(field);
        const std::string secret = row != nullptr ? row->Find("input")->GetComponent<TextInput>()->Text() : "";
        if (!secret.empty()) {
            EXPECT_EQ(all.find(secret), std::string::npos) << field << " was logged";
        }
    }
    for (const std::string& line : c.absent) {
        EXPECT_EQ(all.find(line), std::string::npos) << "logged: " << line << "\nlogged:\n" << all;
    }
    if (c.started >= 0) {
        // The scene's own start lines, frame-stamped; the transport's lines say more after the same words.
        std::size_t started = 0;
        for (const std::string& line : DevtoolsLog::Lines()) {
            started += line.ends_with("</b>通信開始") ? 1 : 0;
        }
        EXPECT_EQ(started, static_cast<std::size_t>(c.started)) << "logged:\n" << all;
    }
}

const std::string SENT = "通信開始";

const std::vector<Case> CASES = {
    // The base: its four buttons, and the checks that keep a request from going out.
    {"Battle",
     false,
     {"Create user", "Login", "Show user"},
     {"Users Create Success", "Login Success", "Users Show Success level:1 xp:0", "jewel=0", "stamina=50"}},
    {"Battle",
     false,
     {"Codec test"},
     {"圧縮後:AA562A2D4E2DF24C51B232343236313533B7B0D451CACB57B232AE05040000FFFF",
      R"(JSON:{"userId":123456789,"no":3})", "暗号化後:",
      "復号後:AA562A2D4E2DF24C51B232343236313533B7B0D451CACB57B232AE05040000FFFF000000000000000000000000000000\n",
      "解凍後:7B22757365724964223A3132333435363738392C226E6F223A337D", "テキスト:{\"userId\":123456789,\"no\":3}"}},
    {"Battle",
     true,
     {"sessionId=not a session", "Show user"},
     {"セッションIDは32桁の16進数で入力してください"},
     {SENT}},
    {"Battle", true, {"userId=12x", "Show user"}, {SENT, "ユーザーIDが数値ではありません"}, {"通信終了"}},
    // The battle screen.
    {"Battle", false, {"Battle start"}, {"StageID未入力"}, {SENT}},
    {"Battle", true, {"Battle win"}, {"バトル開始前"}, {SENT}},
    {"Battle",
     true,
     {"stageId=1102", "Battle start", "Battle win", "Battle win"},
     {"stage id = 1102", "Battle Start Success", "Local/StageDataVariant/W1/StageData_1102.json", "stageId:1102",
      "senninIds:[11,12]", "Battle Win Success",
      "BattleReward coin:100, medal:{towerid:1, amount:1}, xp:30, perfectJewel:20", "clearEvaluation:3",
      "eventPoint:", "バトル開始前"}},
    {"Battle", true, {"stageId=1102", "Battle start", "Battle lose"}, {"Battle Start Success", "Battle Lose Success"}},
    // The skip sends its start first; the server refuses a stage not yet cleared with three stars.
    {"Battle",
     true,
     {"stageId=1102", "Battle skip x3"},
     {SENT, "stage id = 1102", SENT, "Battle Skip stageId:1102 skipCount:3", "Battle Start Success",
      "通信エラー status:400 message:the stage has not been cleared"}},
    {"Battle", false, {"stageId=1102", "Battle start"}, {"ユーザーデータなし"}, {SENT}},
    // The theme-event screen.
    {"ThemeEvent", true, {"Event start"}, {SENT, "Event Start eventId:3", "通信終了", "Event Start Success"}},
    {"ThemeEvent", true, {"Event buy"}, {"EventItemID未入力"}, {SENT}},
    {"ThemeEvent",
     true,
     {"eventItemId=1", "Event buy"},
     {"イベントポイントが足りない needEventPoint:5, eventPoint:0"},
     {SENT}},
    {"ThemeEvent", true, {"eventItemId=99", "Event buy"}, {"EventItemIDに対応したデータがない"}, {SENT}},
    {"ThemeEvent", true, {"Event end"}, {"終了イベントなし"}, {SENT}},
    {"ThemeEvent",
     true,
     {"stageId=1102", "Battle start", "Battle win", "Battle lose"},
     {"Battle Start Success", "Battle Win Success", "バトル開始前"}},
    {"ThemeEvent", true, {"stageId=1102", "Battle skip x3"}, {"Battle Skip stageId:1102 skipCount:3"}, {"stage id = "}},
    // A skip with no run record of this screen books its rewards on its own stage and time.
    {"Battle",
     true,
     {"stageId=1102", "Battle start", "Battle win", "#ThemeEvent", "stageId=1102", "Battle skip x3"},
     {"clearEvaluation:3", "Login Success", "Battle Skip stageId:1102 skipCount:3", "Battle Skip Success",
      "Reward1\nBattleReward coin:", "Reward3\nBattleReward coin:"},
     {"通信エラー"}},
    // The tower-growth screen.
    {"TowerLevelup", true, {"User levelup"}, {"Xp不足 needXp:200"}, {SENT}},
    {"TowerLevelup",
     true,
     {"Tower levelup 1", "Tower awake 1", "Tower levelup 2", "Tower awake 2"},
     {"プレイヤーレベル不足 playerLv:1 towerLv:1", "コイン不足 currentCoin:0, needCoin:200",
      "プレイヤーレベル不足 playerLv:1 towerLv:1", "コイン不足 currentCoin:0, needCoin:200"},
     {SENT}},
    {"TowerLevelup",
     true,
     {"stageId=1102", "Battle start", "Battle win", "Battle skip x3"},
     {"Battle Start Success", "Battle Win Success", "stage id = 1102", "Battle Skip stageId:1102 skipCount:3"}},
    // The stamina screen: the level-up's test battles stop when they cannot earn experience.
    {"StaminaHeal", true, {"Heal by jewels"}, {SENT, "通信終了", "通信エラー status:400 message:not enough jewels"}},
    {"StaminaHeal", true, {"Heal by video"}, {SENT, "通信終了"}},
    {"StaminaHeal",
     true,
     {"User levelup"},
     {SENT, "Xp不足 needXp:200", "テストバトルで経験値を得られないため中止します"}},
    // The ranking screen.
    {"Ranking",
     true,
     {"rankingScheduleId=x", "Ranking start", "Ranking initialize"},
     {"数値ではありません", SENT, "数値ではありません"},
     {"通信終了"}},
    {"Ranking",
     true,
     {"rankingScheduleId=RANKING", "Ranking initialize", "Ranking start", "Ranking lose"},
     {SENT, "通信終了", SENT, "通信終了", SENT, "通信終了"},
     {"通信エラー"},
     false,
     3},
    // The formation screen.
    {"Formation", true, {"Formation buy"}, {SENT, "通信終了", "通信エラー status:400"}},
    {"Formation",
     true,
     {"formationIdx=0", "formationValue=1,2", "Formation create", "formationValue=Mine", "Formation name",
      "Formation select"},
     {SENT, "通信終了", SENT, "通信終了", SENT, "通信終了"},
     {"通信エラー"}},
    {"Formation", true, {"formationIdx=1", "formationValue=1,,2", "Formation create"}, {"数値ではありません"}, {SENT}},
    // The transfer screen: the code goes to its field and the new uuid to the base's.
    {"Transfer",
     true,
     {"Code show", "Transfer", "Code reset"},
     {SENT, "通信終了", SENT, "通信終了", "Transfer Success", SENT, "通信終了"},
     {"通信エラー"}},
    // The mailbox, mission, tower-check, tutorial and master-file screens.
    {"Mailbox",
     true,
     {"Mailbox show", "Mailbox history", "mailboxId=12", "Mailbox receive"},
     {"Print Mailboxs", SENT, "通信終了", SENT, "通信終了", "通信エラー status:400 message:no such mail waiting: 12"}},
    {"Mission",
     true,
     {"Mission show", "missionId=1", "Mission receive"},
     {"Print daily missions", "Print normal missions", SENT, "通信終了"}},
    {"TowerCheck", true, {"towerId=1", "Tower check"}, {SENT, "通信終了"}, {"通信エラー"}},
    {"TutorialComplete",
     true,
     {"progress=100", "Tutorial complete"},
     {"更新入力したprogress=100", "ユーザデータ情報のprogress=_100_COMPLETE"}},
    {"MasterJsonMetadata", true, {"Master list"}, {SENT, "通信終了"}, {"通信エラー"}},
    {"JsonDownload",
     false,
     {"url=SERVER/nothing-here", "Download"},
     {"通信エラー。httpstatus=404", "通信エラーなので何もしません"}},
    // The purchase, login-bonus, gacha, shop and coin-bank screens.
    {"Iap",
     true,
     {"caller=1", "Purchase iOS"},
     {SENT, "通信終了", "通信エラー status:400 message:no such store product"}},
    {"Iap",
     true,
     {"caller=2", "Purchase Android"},
     {SENT, "通信終了", "通信エラー status:400 message:no such store product"}},
    // In this program the error screen leads back to the list of scenes.
    {"Iap", true, {"caller=1", "Purchase iOS", "ok"}, {"通信エラー status:400"}, {}, true},
    {"LoginBonus", true, {"Bonus show", "Bonus receive"}, {SENT, "LoginBonus Show", "通信終了"}},
    {"Gacha", true, {"Gacha pull x1"}, {"GachaID未入力"}, {SENT}},
    {"Gacha", true, {"gachaId=1", "Gacha pull x10"}, {"ジュエル不足 currentjewel:0, needJewel:3000"}, {SENT}},
    {"Gacha",
     true,
     {"gachaId=2", "Gacha pull x1"},
     {"Gacha Pull gachaId:2 pullCount:1", "Gacha Pull Success",
      "Reward1\nGachaResult towerId:3, towerId:3, happyMedal:0"}},
    {"ShopTowerBuy", true, {"towerId=1", "Shop tower buy"}, {"メダル不足"}, {SENT}},
    // The bank's last emptying as a date and time; each amount as its request is built.
    {"CoinBank",
     true,
     {"Show user", "Bank with video", "Bank no video"},
     {"coin=0, idleTreasureTime=2026-01-01T", SENT, ", receiveTime=", "通信終了", SENT, ", receiveTime=", "通信終了"}},
};

INSTANTIATE_TEST_SUITE_P(Scenes, DevtoolsScenesTest, ::testing::ValuesIn(CASES));

}  // namespace
}  // namespace Vesk

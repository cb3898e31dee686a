// The transport and the storage: framing, sessions, resends, refusals and the data folder.

#include <fstream>

#include <SQLiteCpp/SQLiteCpp.h>

#include "ServerHarness.h"
#include "core/CompressExtension.h"
#include "core/CryptUtil.h"
#include "core/StringExtension.h"
#include "data/Constants.h"
#include "data/api/ApiEndpoints.h"
#include "data/master/MasterDownload.h"

namespace Vesk::Testing {

namespace {

using TransportTest = ServerTest;

// The tests drive a real server process through GameClient, checking status codes, messages,
// sessions and stored data from the outside. This helper builds the request they use as a probe:
// it succeeds for a client with a live session and its own user id, and its status tells why
// another one is turned away. Most tests log in first, then provoke a refusal or a restart and
// call again to see what still holds. The storage tests also stop or kill the server and work on
// its data folder directly.
Api::UsersShowApiReq Show(const GameClient& client) {
    Api::UsersShowApiReq request;
    request.userId = client.userId;
    request.showTime = ServerTest::START_TIME;
    return request;
}

TEST_F(TransportTest, ANewAccountLogsInAndIsShownWhole) {
    _client->CreateAndLogin();
    EXPECT_GE(_client->userId, 1);
    EXPECT_LE(_client->userId, 999999999);
    EXPECT_EQ(_client->uuid.size(), 36u);

    // The call is posted raw, because the headers and the text of the answer are checked before it
    // is parsed; a parsed record would no longer show a null member.
    const auto raw = _client->Post(Api::UsersShowApiReq::REQUEST_PARAM, Json::Write(Show(*_client)));
    ASSERT_EQ(raw.status, 200) << raw.json;
    EXPECT_EQ(raw.headers.at(std::string(Constants::HeaderName::REQUIRE_CLIENT_VERSION)), "1.0.0");
    EXPECT_GT(std::stoi(raw.headers.at(std::string(Constants::HeaderName::MASTER_JSON_VERSION))), 0);
    EXPECT_EQ(raw.json.find("null"), std::string::npos) << "users/show has no null member: " << raw.json;

    const auto shown = Json::Read<Api::UsersShowApiRes>(raw.json);
    const auto& core = shown.coreData;
    EXPECT_EQ(core.level, 1);
    EXPECT_EQ(core.bankLevel, 1);
    EXPECT_EQ(core.tutorialProgress, 0);
    EXPECT_EQ(core.stamina, 50) << "full stamina of level 1";
    EXPECT_EQ(core.gachaTicket, 0);
    EXPECT_FALSE(core.paid);
    std::vector<int32_t> towers;
    towers.reserve(shown.towerList.size());
    for (const auto& tower : shown.towerList) {
        towers.push_back(tower.id);
    }
    // The vectors are compared whole, so the order of the towers counts as well as their ids.
    EXPECT_EQ(towers, (std::vector<int32_t>{1, 2, 3, 4}));
    ASSERT_EQ(shown.formationList.size(), 1u);
    EXPECT_EQ(shown.formationList[0].idx, 0);
    // A formation has eight slots, and an empty one holds -1. The four starting towers fill the
    // first four.
    EXPECT_EQ(shown.formationList[0].towerIds, (std::vector<int32_t>{1, 2, 3, 4, -1, -1, -1, -1}));
    EXPECT_TRUE(shown.stageStatusList.empty());
    ASSERT_TRUE(shown.iapStatus.has_value());
}

TEST_F(TransportTest, AccountsAndSessionsAreChecked) {
    _client->CreateAndLogin();

    Api::LoginApiReq wrong;
    wrong.userId = _client->userId;
    // The user id is real and only the uuid behind the hash is wrong, so the refusal concerns the
    // proof and not a missing account.
    wrong.hash = Api::LoginApiReq::CreateHash(_client->userId, "not the uuid");
    const auto refused = _client->Call(wrong);
    EXPECT_EQ(refused.status, 401);
    EXPECT_FALSE(refused.message.empty());

    Api::UsersShowApiReq foreign = Show(*_client);
    // Picks an id that differs from the client's own and never falls below 1: 1 becomes 2, and 7
    // becomes 6. The session itself is valid, hence 403 here and 401 in the other cases.
    foreign.userId = _client->userId == 1 ? 2 : _client->userId - 1;
    const auto forbidden = _client->Call(foreign);
    EXPECT_EQ(forbidden.status, 403);
    EXPECT_FALSE(forbidden.message.empty());

    GameClient stranger(_server->Port());
    // 32 hex digits decode to a 16-byte key, so the session is well formed and merely unknown to
    // the server.
    stranger.sessionId = std::string(32, 'a');
    stranger.key = *StringExtension::FromHexString(stranger.sessionId);
    const auto unknown = stranger.Call(Show(*_client));
    EXPECT_EQ(unknown.status, 401);

    // A second login ends the first session; the new one works.
    const std::string firstSession = _client->sessionId;
    // Both values are copied before Login, which gives the client a new session. The old pair is
    // then used from a separate client.
    const Bytes firstKey = _client->key;
    _client->Login();
    EXPECT_EQ(_client->Call(Show(*_client)).status, 200);
    GameClient old(_server->Port());
    old.sessionId = firstSession;
    old.key = firstKey;
    EXPECT_EQ(old.Call(Show(*_client)).status, 401);
}

TEST_F(TransportTest, GarbageAndOversizedBodiesAreRefusedWithAMessage) {
    _client->CreateAndLogin();
    const std::string path(Api::UsersShowApiReq::REQUEST_PARAM.path);
    struct Case {
        const char* what;
        std::string body;
        int status;
    };
    // Wraps a text the way a real request is wrapped, encrypted with the session's own key. Such a
    // body gets past decryption and fails at a later step: without deflate at unpacking, with it
    // at the JSON or at the type of a member.
    const auto framed = [&](std::string_view json, bool deflate) {
        Bytes data = StringExtension::ToUtf8(json);
        if (deflate) {
            data = CompressExtension::Compress(data);
        }
        return std::string(AsText(CryptUtil::Encrypt(data, _client->key, CryptUtil::AES_DEFAULT_IV())));
    };
    // The 400 cases go ever deeper into the handling of a body, from no bytes at all to valid JSON
    // with a text where userId needs a number. The last two, 2 MiB and 6 MiB, are refused for
    // their size with 413.
    const std::vector<Case> cases = {
        {"empty body", "", 400},
        {"random bytes", std::string("\x13\x99\xfe garbage \x01"), 400},
        {"not deflated", framed(R"({"no": 1})", false), 400},
        {"not JSON", framed("this is not json", true), 400},
        {"a JSON array", framed("[1, 2]", true), 400},
        {"a wrong member type", framed(R"({"no": 5, "userId": "seven"})", true), 400},
        {"oversized", std::string(size_t{2} * 1024 * 1024, 'x'), 413},
        {"far too large", std::string(size_t{6} * 1024 * 1024, 'x'), 413},
    };
    for (const auto& each : cases) {
        const auto reply = _client->PostBytes(path, each.body, true);
        EXPECT_EQ(reply.status, each.status) << each.what;
        // A refusal must also carry a message member, whatever stage it came from; the status
        // alone is not enough.
        EXPECT_NE(reply.json.find("\"message\""), std::string::npos) << each.what << ": " << reply.json;
    }
    const auto noSuch = _client->PostBytes("/api/v1/no/such/endpoint", "", false);
    EXPECT_EQ(noSuch.status, 404);
    // The server is still whole.
    EXPECT_EQ(_client->Call(Show(*_client)).status, 200);
}

TEST_F(TransportTest, AResendGetsTheStoredAnswerAndIsNotAppliedAgain) {
    _client->CreateAndLogin();
    Api::TransferCodeResetApiReq reset;
    reset.userId = _client->userId;
    const auto first = _client->Call(reset);
    ASSERT_EQ(first.status, 200);
    // The number of the first call is put back and the second argument set, so this goes out as a
    // repeat of that call and not as a new one.
    reset.no = _client->lastNo;
    const auto again = _client->Call(reset, true);
    ASSERT_EQ(again.status, 200);
    EXPECT_EQ(again.record->transferCode, first.record->transferCode) << "the resend was applied a second time";

    Api::TransferCodeShowApiReq show;
    show.userId = _client->userId;
    // A separate read shows the stored code is still the first one, so the repeat neither changed
    // it nor merely hid a change behind the old answer.
    EXPECT_EQ(_client->Call(show).record->transferCode, first.record->transferCode);
    // Without the resend argument the same object counts as a new call, even though its `no` still
    // holds the earlier number, and the code changes.
    const auto next = _client->Call(reset);
    EXPECT_NE(next.record->transferCode, first.record->transferCode);
}

TEST_F(TransportTest, TransferHandsTheAccountOverOnceAndDeleteRemovesIt) {
    _client->CreateAndLogin();
    Api::TransferCodeShowApiReq show;
    show.userId = _client->userId;
    const int64_t code = _client->Call(show).record->transferCode;
    // The smallest code allowed here, 100000000000, has twelve digits, so a code never starts with
    // a zero that could get lost.
    EXPECT_GE(code, 100000000000);

    GameClient other(_server->Port());
    Api::TransferApiReq transfer;
    transfer.userId = _client->userId;
    // One off the real code. The right code is accepted right after this, so a wrong try does not
    // use it up.
    transfer.transferCode = code + 1;
    EXPECT_EQ(other.Call(transfer).status, 401) << "a wrong code";
    transfer.transferCode = code;
    // The second client has not logged in at this point: the user id and the code are all it
    // presents, and the uuid in the reply is what lets it log in afterwards.
    const auto taken = other.Call(transfer);
    ASSERT_EQ(taken.status, 200) << taken.message;
    EXPECT_EQ(taken.record->uuid, _client->uuid);
    EXPECT_EQ(other.Call(transfer).status, 401) << "a code serves one transfer";

    other.userId = _client->userId;
    other.uuid = taken.record->uuid;
    other.Login();
    Api::UsersDeleteApiReq remove;
    remove.userId = other.userId;
    EXPECT_EQ(other.Call(remove).status, 200);
    // Deleting the account ends its session too. The login below, made with the right uuid, shows
    // that the account itself is gone.
    EXPECT_EQ(other.Call(Show(other)).status, 401);
    Api::LoginApiReq login;
    login.userId = other.userId;
    login.hash = Api::LoginApiReq::CreateHash(other.userId, other.uuid);
    EXPECT_EQ(other.Call(login).status, 401) << "the deleted account cannot log in";
}

TEST_F(TransportTest, TheMasterListNamesTheContentAndItsFilesAreServedByNameOnly) {
    _client->CreateAndLogin();
    Api::MasterJsonMetadataApiReq request;
    request.userId = _client->userId;
    const auto list = _client->Call(request);
    ASSERT_EQ(list.status, 200);
    std::vector<std::string> names;
    for (const auto& file : list.record->masterJsonList) {
        names.push_back(file.name);
    }
    for (const char* expected : {"item", "level", "tower", "setting", "localize"}) {
        EXPECT_NE(std::ranges::find(names, expected), names.end()) << expected;
    }
    const auto& tower = *std::find_if(list.record->masterJsonList.begin(), list.record->masterJsonList.end(),
                                      [](const auto& file) { return file.name == "tower"; });
    // The listed address is absolute while Get takes a path, so the server's own prefix is checked
    // and then cut off.
    const std::string prefix = "http://127.0.0.1:" + std::to_string(_server->Port());
    ASSERT_TRUE(tower.url.starts_with(prefix)) << tower.url;
    const auto fetched = _client->Get(tower.url.substr(prefix.size()));
    ASSERT_EQ(fetched.status, 200);
    std::string error;
    // The file does not travel as plain JSON; it has to pass through DecodeFile before its text
    // can be searched.
    const auto text = MasterDownload::DecodeFile(AsBytes(fetched.json), true, true, &error);
    ASSERT_TRUE(text) << error;
    EXPECT_NE(text->find("\"rarity_max\": 5"), std::string::npos) << *text;

    // A file name that is not served, two paths that climb out of the master folder, one of them
    // with an encoded slash, and a path outside it. All get the same 404.
    for (const char* path :
         {"/master/album.json", "/master/..%2Fvesk.db", "/master/../Settings/keys.json", "/Settings/keys.json"}) {
        EXPECT_EQ(_client->Get(path).status, 404) << path;
    }
}

TEST_F(TransportTest, DataOfAnotherServerANewerSchemaOrDamageIsRefusedAndLeftAlone) {
    _client->CreateAndLogin();
    {
        // The first server is still running on this folder, so the second one must give up without
        // listening and say why.
        ServerProcess second(_data.Path(), _content.Path());
        EXPECT_FALSE(second.Listening());
        EXPECT_EQ(second.ExitCode(), 1);
        EXPECT_NE(second.Errors().find("another server"), std::string::npos);
    }
    // The first server has to be gone before the test writes to the database and before the next
    // process can get past the folder's lock.
    _server->Stop();
    const auto database = _data.Path() / "vesk.db";
    {
        SQLite::Database db(database.string(), SQLite::OPEN_READWRITE);
        // A schema number far above the server's own stands for data written by a newer one. The
        // block closes the connection before the bytes are read for comparison.
        db.exec("PRAGMA user_version=99");
    }
    // Reads the file anew on each call, as bytes, so that even a change which leaves the data's
    // meaning alone would be noticed.
    const auto readAll = [&] {
        std::ifstream in(database, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string newer = readAll();
    {
        ServerProcess refused(_data.Path(), _content.Path());
        EXPECT_FALSE(refused.Listening());
        EXPECT_EQ(refused.ExitCode(), 1);
        EXPECT_NE(refused.Errors().find("newer"), std::string::npos);
    }
    EXPECT_EQ(readAll(), newer) << "a refused database is left untouched";

    // The whole folder is cleared, so nothing from the earlier database lies beside the damaged
    // file and influences how it is opened.
    std::filesystem::remove_all(_data.Path());
    std::filesystem::create_directories(_data.Path());
    {
        std::ofstream out(database, std::ios::binary);
        out << "this is not a database at all, only some text that fills a few blocks";
    }
    const std::string damaged = readAll();
    {
        ServerProcess refused(_data.Path(), _content.Path());
        EXPECT_FALSE(refused.Listening());
        EXPECT_EQ(refused.ExitCode(), 1);
        EXPECT_NE(refused.Errors().find("damaged"), std::string::npos);
    }
    EXPECT_EQ(readAll(), damaged);
}

TEST_F(TransportTest, AnsweredCallsSurviveAKill) {
    _client->CreateAndLogin();
    Api::TransferCodeResetApiReq reset;
    reset.userId = _client->userId;
    const auto code = _client->Call(reset).record->transferCode;
    // Kill takes the place of Stop here, so the server gets no orderly end in which to save;
    // whatever it has answered must already be stored.
    _server->Kill();
    // The new process is built before the old object is destroyed by the assignment, so the kill
    // above must already have ended the old server and freed its folder.
    _server = std::make_unique<ServerProcess>(_data.Path(), _content.Path());
    ASSERT_TRUE(_server->Listening()) << _server->Errors();
    GameClient again(_server->Port());
    // The old session and key are used without a new login. The call therefore shows that the
    // session outlived the kill as well as the code.
    again.sessionId = _client->sessionId;
    again.key = _client->key;
    Api::TransferCodeShowApiReq show;
    show.userId = _client->userId;
    const auto reply = again.Call(show);
    ASSERT_EQ(reply.status, 200) << reply.message;
    EXPECT_EQ(reply.record->transferCode, code);
}

}  // namespace

}  // namespace Vesk::Testing

// The title scene's login chain and account transfer against the real server.

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ApiFixture.h"
#include "api/LoginApiService.h"
#include "core/CompressExtension.h"
#include "core/StringExtension.h"
#include "data/master/MasterContent.h"
#include "data/master/MasterTables.h"
#include "data/master/SettingUtil.h"
#include "data/master/StageTables.h"
#include "data/user/UserDataRecords.h"
#include "engine/LoopbackServer.h"
#include "framework/IStorageManager.h"

namespace Vesk::Testing {

namespace {

using namespace NetworkService;

using LoginServicesTest = ApiTest;

/// The stored pair as the title scene reads it: the storage leaves the padding's NULs on.
std::pair<std::string, std::string> StoredPair() {
    auto [userId, uuid] = GameManager::Instance()->storageManager()->LoadUserData();
    // When the text holds no NUL, find returns npos and substr gives the whole text back. With
    // "12" followed by padding it stops at index 2 and gives "12".
    const auto strip = [](std::string text) { return text.substr(0, text.find('\0')); };
    return {strip(userId), strip(uuid)};
}

// The order of the calls matters: Login needs the pair that CreateUser stored, the table fetch and
// UsersShow need the session that Login opened, and the last check needs the user object made at
// the start.
TEST_F(LoginServicesTest, ANewDeviceCreatesItsUserLogsInLoadsTheTablesAndFetchesItsState) {
    // Drops the user state left by the fixture's setup, so a user found after CreateUser can only
    // be the one it installed.
    UserData::ResetInstance();

    auto create = LoginApiService::CreateUser(Network(), *host);
    Succeed(create, "users/create");
    // Held until the end of the test, so the object installed after UsersShow can be compared with
    // this one.
    std::shared_ptr<UserData> created = UserData::Instance();
    ASSERT_TRUE(created);
    EXPECT_GT(created->userId, 0);
    EXPECT_NE(created->userId, _client->userId) << "a user of its own";
    EXPECT_EQ(StoredPair(), std::pair(std::to_string(created->userId), created->uuid))
        << "the pair is kept on the device";

    auto login = LoginApiService::Login(Network(), *host);
    Succeed(login, "login");
    const std::string sessionId = SessionData::Instance().sessionId;
    // Stops here on any other length, because the key comparison below relies on it: 32
    // hexadecimal digits at two a byte make 16 bytes.
    ASSERT_EQ(sessionId.size(), 32u);
    const auto key = StringExtension::FromHexString(sessionId);
    ASSERT_TRUE(key);
    // This form of std::equal takes its length from the first range alone, so CRYPT_KEY is read
    // for as many bytes as the parsed id has.
    EXPECT_TRUE(std::equal(key->begin(), key->end(), NetworkManager::CRYPT_KEY.begin()))
        << "the body key is the session id's 16 bytes";

    // The tables come from the server alone: nothing is packaged here.
    TempFolder empty;
    // With the loaded rows cleared and the content root pointing at an empty folder, a row found
    // later cannot be a leftover or come from local content.
    MasterTables::ClearAll();
    MasterContent::SetRoot(empty.Path());
    auto masters = LoginApiService::GetMasterJsons(Network(), *host);
    Succeed(masters, "masterjson/metadata/show");
    ASSERT_TRUE(StageDataHolder::Instance().Find(1102, nullptr)) << "stage.json was fetched over its table";
    EXPECT_EQ(SettingUtil::Find("formation_count_max").int_value, 3) << "setting.json too";
    EXPECT_GT(SessionData::Instance().networkStatus.MasterJsonVersion, 0);

    auto show = LoginApiService::UsersShow(Network(), *host);
    Succeed(show, "users/show");
    // Compares the two pointers, not the contents: code that kept the pointer before the call
    // still sees the filled state.
    EXPECT_EQ(UserData::Instance(), created) << "the same state object is filled and installed";
    EXPECT_EQ(created->tower.size(), 4u) << "the four leads of a new account";
    // The root is set through a static call and would otherwise keep naming the temporary folder,
    // which belongs to this test alone.
    MasterContent::SetRoot(_content.Path());
}

// The code from the reset is the one used for the transfer; the first code serves only to show
// that the reset changed it.
TEST_F(LoginServicesTest, TransferCodesAndTheDeviceTakeOver) {
    auto shown = TransferApiService::TransferCodeShow(Network());
    Succeed(shown, "transfer/code/show");
    // An assertion, since front() on an empty queue is undefined behaviour.
    ASSERT_EQ(shown.result->queue.size(), 1u);
    auto reset = TransferApiService::TransferCodeReset(Network());
    Succeed(reset, "transfer/code/reset");
    ASSERT_EQ(reset.result->queue.size(), 1u);
    const int64_t code = reset.result->queue.front();
    EXPECT_NE(code, shown.result->queue.front()) << "a new code";

    // Copied before the transfer, so the last check would notice if the call changed the id in the
    // user state.
    const int32_t userId = _user->userId;
    auto transfer = TransferApiService::TransferDevice(Network(), userId, code);
    Succeed(transfer, "transfer");
    ASSERT_EQ(transfer.result->queue.size(), 1u);
    EXPECT_TRUE(transfer.result->queue.front());
    const auto [storedId, storedUuid] = StoredPair();
    EXPECT_EQ(storedId, std::to_string(userId));
    // The new uuid is not known to the test, so it can only be checked for being there; the id has
    // an exact value to compare.
    EXPECT_FALSE(storedUuid.empty());
    EXPECT_EQ(_user->userId, userId) << "the user state waits for the next login";
}

TEST_F(LoginServicesTest, ASessionIdThatCannotMakeAKeyIsALoginError) {
    // A server of our own that answers every login with the session id of the case.
    std::string answer;
    LoopbackServer fake;
    // The handler captures `answer` by reference, so one route serves all the cases: the loop sets
    // the string before it sends its login.
    fake.Routes().Post("/api/v1/login", [&](const httplib::Request&, httplib::Response& response) {
        // The body is compressed JSON with no encryption step, and the accepted case shows that
        // the client reads a login answer in this form.
        const Bytes body = CompressExtension::Compress(AsBytes(nlohmann::json{{"sessionId", answer}}.dump()));
        response.set_content(std::string(body.begin(), body.end()), "application/octet-stream");
    });
    fake.Start();
    // SERVER_NAME is shared by the whole program, so it must be pointed back at the real server
    // once the cases are done.
    Constants::SERVER_NAME = "http://127.0.0.1:" + std::to_string(fake.Port());

    const std::string hex40 = "00112233445566778899aabbccddeeff01234567";
    struct Case {
        std::string sessionId;
        bool accepted;
    };
    // The second and third ids have the right length of 32 and fail on a single character, which
    // separates the digit check from the length check.
    const std::vector<Case> cases = {
        {"0123456789abcdef", false},                  // too short
        {"0123456789abcdef0123456789abcdeg", false},  // not hexadecimal
        {"0123456789abcdef 123456789abcdef", false},  // a space is no digit
        {hex40, true},                                // longer: its first 32 characters
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.sessionId);
        answer = each.sessionId;
        // The session, the key and the screen count are read anew for each case, so the checks do
        // not depend on the order of the cases.
        const std::string sessionBefore = SessionData::Instance().sessionId;
        const auto keyBefore = NetworkManager::CRYPT_KEY;
        const int opened = screen->inits;
        auto login = LoginApiService::Login(Network(), *host);
        // Run is used in place of Succeed because three of the four logins are meant to end in
        // failure.
        ASSERT_TRUE(Run(login));
        if (each.accepted) {
            EXPECT_TRUE(login.result->IsSuccess());
            EXPECT_EQ(SessionData::Instance().sessionId, hex40.substr(0, 32));
            // The 32 characters kept from hex40 run from "00" to "ff", so byte 0 is 0x00 and byte
            // 15 is 0xff; the trailing "01234567" plays no part.
            EXPECT_EQ(NetworkManager::CRYPT_KEY[0], 0x00);
            EXPECT_EQ(NetworkManager::CRYPT_KEY[15], 0xff);
        } else {
            EXPECT_TRUE(login.result->IsFailure());
            EXPECT_EQ(screen->inits, opened + 1) << "the network-error screen";
            EXPECT_EQ(SessionData::Instance().sessionId, sessionBefore) << "the old session stays";
            EXPECT_EQ(NetworkManager::CRYPT_KEY, keyBefore);
            // Puts the error screen away and lets three frames pass before the next case sends its
            // login.
            screen->shown = false;
            Frames(3);
        }
    }
    PointAtServer();
}

}  // namespace

}  // namespace Vesk::Testing

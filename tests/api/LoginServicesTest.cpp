// The title scene's login chain and account transfer against the real server.

#include <filesystem>

#include "ApiFixture.h"
#include "api/LoginApiService.h"
#include "core/StringExtension.h"
#include "data/master/MasterContent.h"
#include "data/master/MasterTables.h"
#include "data/master/SettingUtil.h"
#include "data/master/StageTables.h"
#include "data/user/UserDataRecords.h"
#include "framework/IStorageManager.h"

namespace Vesk::Testing {

namespace {

using namespace NetworkService;

using LoginServicesTest = ApiTest;

/// The stored pair as the title scene reads it: the storage leaves the padding's NULs on.
std::pair<std::string, std::string> StoredPair() {
    auto [userId, uuid] = GameManager::Instance()->storageManager()->LoadUserData();
    const auto strip = [](std::string text) { return text.substr(0, text.find('\0')); };
    return {strip(userId), strip(uuid)};
}

TEST_F(LoginServicesTest, ANewDeviceCreatesItsUserLogsInLoadsTheTablesAndFetchesItsState) {
    UserData::ResetInstance();

    auto create = LoginApiService::CreateUser(Network(), *host);
    Succeed(create, "users/create");
    std::shared_ptr<UserData> created = UserData::Instance();
    ASSERT_TRUE(created);
    EXPECT_GT(created->userId, 0);
    EXPECT_NE(created->userId, client->userId) << "a user of its own";
    EXPECT_EQ(StoredPair(), std::pair(std::to_string(created->userId), created->uuid))
        << "the pair is kept on the device";

    auto login = LoginApiService::Login(Network(), *host);
    Succeed(login, "login");
    const std::string sessionId = SessionData::Instance().sessionId;
    ASSERT_EQ(sessionId.size(), 32u);
    const auto key = StringExtension::FromHexString(sessionId);
    ASSERT_TRUE(key);
    EXPECT_TRUE(std::equal(key->begin(), key->end(), NetworkManager::CRYPT_KEY.begin()))
        << "the body key is the session id's 16 bytes";

    // The tables come from the server alone: nothing is packaged here.
    TempFolder empty;
    MasterTables::ClearAll();
    MasterContent::SetRoot(empty.Path());
    auto masters = LoginApiService::GetMasterJsons(Network(), *host);
    Succeed(masters, "masterjson/metadata/show");
    ASSERT_TRUE(StageDataHolder::Instance().Find(1102, nullptr)) << "stage.json was fetched over its table";
    EXPECT_EQ(SettingUtil::Find("formation_count_max").int_value, 3) << "setting.json too";
    EXPECT_GT(SessionData::Instance().networkStatus.MasterJsonVersion, 0);

    auto show = LoginApiService::UsersShow(Network(), *host);
    Succeed(show, "users/show");
    EXPECT_EQ(UserData::Instance(), created) << "the same state object is filled and installed";
    EXPECT_EQ(created->tower.size(), 4u) << "the four leads of a new account";
    MasterContent::SetRoot(content.Path());
}

TEST_F(LoginServicesTest, TransferCodesAndTheDeviceTakeOver) {
    auto shown = TransferApiService::TransferCodeShow(Network());
    Succeed(shown, "transfer/code/show");
    ASSERT_EQ(shown.result->queue.size(), 1u);
    auto reset = TransferApiService::TransferCodeReset(Network());
    Succeed(reset, "transfer/code/reset");
    ASSERT_EQ(reset.result->queue.size(), 1u);
    const int64_t code = reset.result->queue.front();
    EXPECT_NE(code, shown.result->queue.front()) << "a new code";

    const int32_t userId = user->userId;
    auto transfer = TransferApiService::TransferDevice(Network(), userId, code);
    Succeed(transfer, "transfer");
    ASSERT_EQ(transfer.result->queue.size(), 1u);
    EXPECT_TRUE(transfer.result->queue.front());
    const auto [storedId, storedUuid] = StoredPair();
    EXPECT_EQ(storedId, std::to_string(userId));
    EXPECT_FALSE(storedUuid.empty());
    EXPECT_EQ(user->userId, userId) << "the user state waits for the next login";
}

}  // namespace

}  // namespace Vesk::Testing

/*
 * Connects the input fields of a test form to connection state shared by the whole process, and
 * turns button presses into requests to the game server. Each click copies what it needs out of
 * the fields, then starts a routine that sends through SendTestRequest and writes the answer back.
 * The fields carry data from one action to the next: creating a user fills the id and uuid that a
 * login hashes, and the login fills the session id that a users show turns into the payload key.
 * No request made here leaves before WaitForRoot has seen the root come up with a network manager.
 */
#include "devtools/ApiTestSceneScript.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/CompressExtension.h"
#include "core/CryptUtil.h"
#include "core/HashUtil.h"
#include "core/Json.h"
#include "core/Time.h"
#include "core/WholeNumber.h"
#include "data/Constants.h"
#include "data/api/AccountApi.h"
#include "data/api/UsersShowApi.h"
#include "data/user/LoginSync.h"
#include "data/user/SessionData.h"
#include "data/user/UserData.h"
#include "devtools/ApiTestForm.h"
#include "devtools/ApiTestSend.h"
#include "engine/Template.h"
#include "engine/ui/TextInput.h"
#include "framework/LocalizeUtil.h"
#include "framework/NetworkManager.h"

namespace Vesk {

namespace {
constexpr std::size_t SESSION_ID_DIGITS = 32;
/// A raw deflate stream of {"userId":123456789,"no":3}.
constexpr std::string_view SELF_TEST_SAMPLE = "aa562a2d4e2df24c51b232343236313533b7b0d451cacb57b232ae05040000ffff";

// Two hex digits make one byte, so an accepted id decodes to 16 bytes in SetupCryptKey. The cast
// is needed because isxdigit is undefined for a negative char, which a non-ASCII byte can be.
bool IsSessionId(std::string_view text) {
    return text.size() == SESSION_ID_DIGITS &&
           std::ranges::all_of(text, [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

/// The self-test's key, from the program's settings; empty when the setting is missing.
std::string SelfTestKey() {
    std::ifstream file(std::filesystem::path(ContentRoot()) / "Settings/devtools.json");
    std::stringstream text;
    text << file.rdbuf();
    // With exceptions off, a missing or malformed file parses to a discarded value. That is not an
    // object, so the lookup is skipped and the key comes back empty.
    const nlohmann::json settings = nlohmann::json::parse(text.str(), nullptr, false);
    const auto key = settings.is_object() ? settings.find(ApiTestSceneScript::SELF_TEST_KEY_SETTING) : settings.end();
    return key != settings.end() && key->is_string() ? key->get<std::string>() : std::string();
}
}  // namespace

std::optional<int32_t> ParseDecimal32(std::string_view text) {
    return ParseWhole<int32_t>(text);
}
std::optional<int64_t> ParseDecimal64(std::string_view text) {
    return ParseWhole<int64_t>(text);
}

// Has to run before any click handler, since Login and UsersCreate use the field references
// untested. The buttons hold a bare `this`, so they must not be pressed once this script is gone.
void ApiTestSceneScript::Init(ApiTestFormScript& form, std::string_view serverUrl) {
    server = form.AddField("server", "Server", serverUrl);
    inputUserId = form.AddField("userId", "User id");
    inputUuid = form.AddField("uuid", "Uuid");
    inputSessionId = form.AddField("sessionId", "Session id");
    form.AddButton("Create user", [this] { UsersCreateApiClick(); });
    form.AddButton("Login", [this] { LoginApiClick(); });
    form.AddButton("Show user", [this] { UsersShowApiClick(); });
    form.AddButton("Codec test", [this] { TestButtonClick(); });
}

void ApiTestSceneScript::OnStart() {
    (void)StartRoutine(WaitForRoot());
}

Routine<> ApiTestSceneScript::WaitForRoot() {
    Log::Debug(StringExtension::LogFrameCount("ApiTestSceneScript#Init-開始"));
    Log::Debug(StringExtension::LogFrameCount("GameManager初期化終了待ち-開始"));
    // Gives up one frame per turn, so the game keeps running while the root initialises. A press
    // during the wait is turned down by SendTestRequest, as _ready is still false.
    while (!GameManager::IsInitDone()) {
        co_await NextFrame{};
    }
    Log::Debug(StringExtension::LogFrameCount("GameManager初期化終了待ち-終了"));
    _ready = GameManager::Instance() != nullptr && GameManager::Instance()->networkManager() != nullptr;
    Log::Debug(StringExtension::LogFrameCount("ApiTestSceneScript#Init-終了"));
}

void ApiTestSceneScript::SetupServerName() {
    Constants::SERVER_NAME = server ? server->Text() : std::string();
}

bool ApiTestSceneScript::SetupServerNameSessionIdCryptKey() {
    SetupServerName();
    if (!SetupSessionId()) {
        return false;
    }
    // Comes after SetupSessionId because the key is derived from the session id stored there.
    SetupCryptKey();
    return true;
}

bool ApiTestSceneScript::SetupSessionId() {
    const std::string session = inputSessionId ? inputSessionId->Text() : std::string();
    // Any other text would become a key that is not the session's, and the server could read nothing sent under it.
    if (!IsSessionId(session)) {
        Log::Debug("セッションIDは32桁の16進数で入力してください");
        return false;
    }
    SessionData::Instance().sessionId = session;
    return true;
}

void ApiTestSceneScript::SetupCryptKey() {
    const std::optional<Bytes> key = StringExtension::FromHexString(SessionData::Instance().sessionId);
    // A session id that does not decode to exactly the key's length leaves the former key in
    // force.
    if (key && key->size() == NetworkManager::CRYPT_KEY.size()) {
        std::copy_n(key->begin(), NetworkManager::CRYPT_KEY.size(), NetworkManager::CRYPT_KEY.begin());
    }
}

std::optional<int32_t> ApiTestSceneScript::GetUserId() const {
    std::optional<int32_t> id = ParseDecimal32(inputUserId ? inputUserId->Text() : std::string());
    if (!id) {
        Log::Debug("ユーザーIDが数値ではありません");
    }
    return id;
}

void ApiTestSceneScript::UsersCreateApiClick() {
    SetupServerName();
    (void)StartRoutine(UsersCreate());
}

Routine<> ApiTestSceneScript::UsersCreate() {
    // Null means that nothing was sent or the request failed. SendTestRequest has logged the
    // reason, and the fields keep their text.
    auto yield = co_await SendTestRequest(Ref<ApiTestSceneScript>(this), Api::UsersCreateApiReq{});
    if (!yield) {
        co_return;
    }
    const Api::UsersCreateApiRes res = yield->GetResult();
    inputUserId->SetText(std::to_string(res.userId));
    inputUuid->SetText(res.uuid);
    Log::Debug("Users Create Success");
}

void ApiTestSceneScript::LoginApiClick() {
    SetupServerName();
    (void)StartRoutine(Login());
}

Routine<> ApiTestSceneScript::Login() {
    Api::LoginApiReq req;
    req.lang = LocalizeUtil::GetLangAsZuboqxIntValue();
    // The hash covers the typed user id reversed and then the uuid: id 123 with uuid abc hashes
    // "321abc".
    std::string typed = inputUserId->Text();
    std::ranges::reverse(typed);
    req.hash = HashUtil::CreateSHA256(typed + inputUuid->Text());
    auto yield = co_await SendTestRequest(Ref<ApiTestSceneScript>(this), std::move(req));
    if (!yield) {
        co_return;
    }
    // IsSessionId accepts exactly 32 digits, so a longer answer is cut to fit. A shorter one is
    // kept whole and turned down at the next set-up.
    inputSessionId->SetText(yield->GetResult().sessionId.substr(0, SESSION_ID_DIGITS));
    Log::Debug("Login Success");
}

void ApiTestSceneScript::UsersShowApiClick() {
    if (!SetupServerNameSessionIdCryptKey()) {
        return;
    }
    (void)StartRoutine(UsersShow(Clock::NowUnixMilliseconds()));
}

Routine<> ApiTestSceneScript::UsersShow(int64_t showTime) {
    Api::UsersShowApiReq req;
    req.showTime = showTime;
    auto yield = co_await SendTestRequest(Ref<ApiTestSceneScript>(this), req);
    if (!yield) {
        co_return;
    }
    const Api::UsersShowApiRes res = yield->GetResult();
    auto user = std::make_shared<UserData>();
    // Uses the same moment that went out as showTime, so request and user copy refer to one time.
    UserDataLogic::ApplyUserShowApiRes(*user, res, Timestamp::FromUnixMilliseconds(showTime));
    Log::Debug("Users Show Success level:" + std::to_string(res.coreData.level) +
               " xp:" + std::to_string(res.coreData.xp));
    if (afterShowUserDebugLogAction) {
        afterShowUserDebugLogAction(user);
    }
}

// Sends nothing. The sample is unpacked once directly and once after a round trip through the
// cipher, so the first and last texts agree when decryption restores its input. The key comes from
// the settings; the live CRYPT_KEY is consulted only for its size.
void ApiTestSceneScript::TestButtonClick() {
    const Bytes sample = *StringExtension::FromHexString(SELF_TEST_SAMPLE);
    Log::Debug("圧縮後:" + StringExtension::ToHexString(sample));
    const Bytes json = CompressExtension::Decompress(sample).value_or(Bytes{});
    Log::Debug("JSON:" + StringExtension::FromUtf8(json));
    const std::optional<Bytes> key = StringExtension::FromHexString(SelfTestKey());
    if (!key || key->size() != NetworkManager::CRYPT_KEY.size()) {
        Log::Debug("設定 " + std::string(SELF_TEST_KEY_SETTING) + " がありません");
        return;
    }
    const Bytes encrypted = CryptUtil::Encrypt(sample, *key, CryptUtil::AES_DEFAULT_IV());
    Log::Debug("暗号化後:" + StringExtension::ToHexString(encrypted));
    const Bytes decrypted = CryptUtil::Decrypt(encrypted, *key, CryptUtil::AES_DEFAULT_IV());
    Log::Debug("復号後:" + StringExtension::ToHexString(decrypted));
    const Bytes inflated = CompressExtension::Decompress(decrypted).value_or(Bytes{});
    Log::Debug("解凍後:" + StringExtension::ToHexString(inflated));
    Log::Debug("テキスト:" + StringExtension::FromUtf8(inflated));
}

}  // namespace Vesk

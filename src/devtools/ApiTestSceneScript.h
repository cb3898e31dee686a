#pragma once

// The base of every developer test scene that talks to the game server: the connection inputs (server, user id,
// uuid, session id), the set-up steps that copy them into the process-wide connection state before a request goes
// out, and the actions create user, log in, show user and the payload codec's self-test.
//
// Guarantees: a request is sent only with a user id that parses and, where the session is set up, a session field of
// exactly 32 hex digits; otherwise one line is logged and nothing goes out. Keys, user ids, uuids and session ids are
// written to their fields, never to the log. Each users show fills a fresh user copy, handed to the endpoint screen
// through `afterShowUserDebugLogAction` and never installed as the process-wide user state.
// Sending is in devtools/ApiTestSend.h, which .cpp files include.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace Vesk {

class ApiTestFormScript;
class TextInput;
class UserData;

/// A decimal 32-bit (or 64-bit) integer, with blanks around it and a sign allowed; none for anything else.
std::optional<int32_t> ParseDecimal32(std::string_view text);
std::optional<int64_t> ParseDecimal64(std::string_view text);

class ApiTestSceneScript final : public Component {
public:
    /// The setting that holds the self-test's key.
    static constexpr std::string_view SELF_TEST_KEY_SETTING = "devtools_self_test_key";

    Ref<TextInput> server;
    Ref<TextInput> inputUserId;
    Ref<TextInput> inputUuid;
    Ref<TextInput> inputSessionId;
    std::function<void(std::shared_ptr<UserData>)> afterShowUserDebugLogAction;

    /// Adds the base's fields and buttons to the form; the server field starts as `serverUrl`.
    void Init(ApiTestFormScript& form, std::string_view serverUrl);

    void SetupServerName();
    /// Server name, session id and key; false (one line logged) when the session field is not 32 hex digits.
    [[nodiscard]] bool SetupServerNameSessionIdCryptKey();
    /// The session id from its field; false (one line logged) when the field is not 32 hex digits.
    [[nodiscard]] bool SetupSessionId();
    /// The payload key from the session id in force.
    void SetupCryptKey();
    /// The user id field; none, with a line logged, when it is not a decimal 32-bit number.
    std::optional<int32_t> GetUserId() const;
    /// Whether the root's network manager has been taken.
    bool IsReady() const { return _ready; }

    void UsersCreateApiClick();
    void LoginApiClick();
    void UsersShowApiClick();
    void TestButtonClick();

protected:
    void OnStart() override;

private:
    Routine<> WaitForRoot();
    Routine<> UsersCreate();
    Routine<> Login();
    Routine<> UsersShow(int64_t showTime);

    bool _ready = false;
};

}  // namespace Vesk

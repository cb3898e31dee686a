#pragma once

// Whether a game session's client and its server agree: the server is asked apart from the game, as another device of
// the same account would ask it, and its answer is held to the one law against the game's user state.

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "core/Time.h"
#include "data/api/UsersShowApi.h"
#include "data/user/UserData.h"
#include "harness/GameSession.h"
#include "harness/OneLaw.h"
#include "server/ServerHarness.h"

namespace Vesk::Testing {

/// A second client of the game's account, logged in as another device of it would log in; none, and a failed
/// expectation, without a user state. Its login ends the game's session, so a journey asks last, or logs the game in
/// again (`GameSession::LogIn`) before it goes on.
inline std::unique_ptr<GameClient> SecondClient(GameSession& session) {
    auto user = UserData::Instance();
    if (user == nullptr) {
        ADD_FAILURE() << "no user state to compare";
        return nullptr;
    }
    auto client = std::make_unique<GameClient>(session.server().Port());
    client->userId = user->userId;
    client->uuid = user->uuid;
    client->Login();
    return client;
}

/// What users/show answers `client` at the driver's time, with that time; none, and a failed expectation, when the
/// server refuses.
inline std::optional<std::pair<Timestamp, Api::UsersShowApiRes>> ShownTo(GameClient& client, GameSession& session) {
    Api::UsersShowApiReq request;
    request.userId = client.userId;
    request.showTime = session.driver().UnixMilliseconds();
    const auto reply = client.Call(request);
    if (reply.status != 200) {
        ADD_FAILURE() << "users/show answered " << reply.status << ": " << reply.message;
        return std::nullopt;
    }
    return std::pair{Timestamp::FromUnixMilliseconds(request.showTime), *reply.record};
}

/// What users/show answers a second client of the game's account, as `ShownTo` gives it.
inline std::optional<std::pair<Timestamp, Api::UsersShowApiRes>> ShownToSecondClient(GameSession& session) {
    const auto client = SecondClient(session);
    return client != nullptr ? ShownTo(*client, session) : std::nullopt;
}

/// Expects the game's user state to be what that answer gives, by the one law. `context` names the moment in
/// failures.
inline void ExpectSameStateAsServer(GameSession& session, const std::string& context) {
    if (const auto shown = ShownToSecondClient(session)) {
        ExpectSameUserState(*UserData::Instance(), shown->second, shown->first, context);
    }
}

}  // namespace Vesk::Testing

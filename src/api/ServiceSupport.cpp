/*
 * Supplies the log, clock, user lookup and failure steps that the service routines build on. A
 * missing user is reported as a fault and then ends in the same failure routine as an error
 * answer.
 */
#include "api/ServiceSupport.h"

#include "core/Fault.h"
#include "core/Log.h"
#include "core/StringExtension.h"
#include "data/user/UserData.h"
#include "framework/GameManager.h"

namespace Vesk::NetworkService::Detail {

void LogLine(std::string_view text) {
    if (Log::IsEnabled()) {
        Log::Debug(StringExtension::LogFrameCount(text));
    }
}

int64_t NowMs() {
    return Clock::NowUnixMilliseconds();
}

Timestamp UtcNow() {
    return Clock::UtcNow();
}

Routine<> Fail(std::shared_ptr<ApiOutcome> outcome) {
    outcome->SetFailure();
    // Without a game manager there is no screen to wait for, so the routine ends right after
    // marking the failure.
    if (GameManager* game = GameManager::Instance()) {
        co_await game->ShowNetworkError();
    }
}

std::shared_ptr<UserData> TakeUser() {
    std::shared_ptr<UserData> user = UserData::Instance();
    if (!user) {
        ReportFault("a server call was made before any user state was installed");
    }
    return user;
}

Routine<std::shared_ptr<UserData>> TakeUserOrFail(std::shared_ptr<ApiOutcome> outcome) {
    std::shared_ptr<UserData> user = TakeUser();
    if (!user) {
        co_await Fail(std::move(outcome));
    }
    // Null when the failure path was taken, so callers test the pointer and stop.
    co_return user;
}

}  // namespace Vesk::NetworkService::Detail

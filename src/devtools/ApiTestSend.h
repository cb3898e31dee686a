#pragma once

// Sending one request of a test scene. This header brings in the JSON library: include it from .cpp files only.

#include <memory>
#include <string>

#include "core/Log.h"
#include "core/StringExtension.h"
#include "devtools/ApiTestSceneScript.h"
#include "engine/Routine.h"
#include "framework/GameManager.h"
#include "framework/INetworkManager.h"
#include "framework/NetworkYield.h"

namespace Vesk {

/// Whether the request's start line is still to be written, or the routine that sends it has written it already
/// (one that checks what it was given before it builds the request).
enum class StartLine { Log, Logged };

/// Logs "通信開始", fills in the user id (ending, unsent, when it does not parse), sends the request through the
/// root's network manager, waits and logs "通信終了". A failed request logs its status and message and starts the
/// network-error screen; the result is then null, as it is when nothing was sent.
template <ApiRequest R>
Routine<std::shared_ptr<NetworkYield<typename R::Response>>> SendTestRequest(Ref<ApiTestSceneScript> base, R req,
                                                                             StartLine startLine = StartLine::Log) {
    using Result = std::shared_ptr<NetworkYield<typename R::Response>>;
    if (startLine == StartLine::Log) {
        Log::Debug(StringExtension::LogFrameCount("通信開始"));
    }
    if (!base || !base->IsReady() || GameManager::Instance() == nullptr) {
        Log::Debug("not ready: the root has not started");
        co_return Result{};
    }
    if constexpr (requires { req.userId; }) {
        const std::optional<int32_t> userId = base->GetUserId();
        if (!userId) {
            co_return Result{};
        }
        req.userId = *userId;
    }
    Result yield = GameManager::Instance()->networkManager()->Send(std::move(req));
    co_await yield;
    Log::Debug(StringExtension::LogFrameCount("通信終了"));
    if (yield->IsError()) {
        Log::Debug("通信エラー status:" + std::to_string(yield->GetStatusCode()) +
                   " message:" + yield->GetResult().message);
        GameManager* root = GameManager::Instance();
        root->StartRoutine(root->ShowNetworkError());
        co_return Result{};
    }
    co_return yield;
}

}  // namespace Vesk

#pragma once

// The framework started afresh for a fixture that stands on its managers without the game: the given engine
// services, an empty engine that records the scenes it is asked to build, no root object, a Japanese device, an
// empty session and no session key; and taken down again, so that the next test finds nothing of this one.

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "data/user/SessionData.h"
#include "engine/Engine.h"
#include "engine/audio/Audio.h"
#include "framework/FrameworkServices.h"
#include "framework/GameManager.h"
#include "framework/LocalizeUtil.h"
#include "framework/NetworkManager.h"

namespace Vesk::Testing {

/// The process's one audio, on SDL's dummy driver: it keeps time like a device and plays nothing aloud.
inline Audio& SharedAudio() {
    static Audio* audio = [] {
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        return new Audio();
    }();
    return *audio;
}

/// Installs `services` and resets the engine, the root, the texts, the session and the session key. The names of
/// the scenes the engine builds from then on are added to `scenesBuilt`, which must outlive the test.
inline void StartFrameworkAfresh(FrameworkServices services, std::vector<std::string>& scenesBuilt) {
    FrameworkServices::Install(services);
    Engine::Instance().Reset({.buildScene = [&scenesBuilt](std::string_view name) { scenesBuilt.emplace_back(name); }});
    GameManager::ResetForTesting();
    LocalizeUtil::Reset();
    LocalizeUtil::SetSystemLanguageProvider([] { return std::string("ja_JP"); });
    SessionData::Clear();
    NetworkManager::CRYPT_KEY = {};
}

/// Ends what `StartFrameworkAfresh` began: the engine, the root and the texts are reset and no service is left
/// installed.
inline void EndFramework() {
    Engine::Instance().Reset({});
    GameManager::ResetForTesting();
    LocalizeUtil::Reset();
    FrameworkServices::Install({});
}

}  // namespace Vesk::Testing

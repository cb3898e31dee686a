/*
 * Holds the single installed set of engine services and polls them in a fixed order, skipping
 * those that are null.
 */
#include "framework/FrameworkServices.h"

#include "engine/Engine.h"
#include "engine/assets/Assets.h"
#include "engine/audio/Audio.h"
#include "engine/net/HttpClient.h"
#include "framework/UiResourceUtil.h"

namespace Vesk {

namespace {
FrameworkServices& Installed() {
    static FrameworkServices services;
    return services;
}
}  // namespace

void FrameworkServices::Install(FrameworkServices services) {
    // Only the pointers are copied; the services stay owned by whoever made them, and a second
    // call replaces the whole set.
    Installed() = services;
    if (services.assets != nullptr) {
        UiResourceUtil::RegisterAtlasLoader(*services.assets);
    }
}

const FrameworkServices& FrameworkServices::Current() {
    return Installed();
}

void FrameworkServices::Poll() {
    const FrameworkServices& services = Installed();
    if (services.http != nullptr) {
        services.http->Poll();
    }
    if (services.assets != nullptr) {
        services.assets->Poll();
    }
    if (services.audio != nullptr) {
        // Unscaled time keeps the audio's pace independent of the game's time scale.
        services.audio->Poll(Time::UnscaledDeltaTime());
    }
}

}  // namespace Vesk

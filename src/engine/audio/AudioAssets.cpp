/*
 * Turns a file's bytes into music tracks and sound effects for the assets by handing them to the
 * audio's decoders, and throws with the mixer's last error when a decoder gives null, so that the
 * failed load's fault tells the reason.
 */
#include "engine/audio/AudioAssets.h"

#include <stdexcept>
#include <string>

#include <SDL_mixer.h>

#include "engine/assets/Assets.h"
#include "engine/audio/Audio.h"

namespace Vesk {

void RegisterAudioLoaders(Assets& assets, Audio& audio) {
    assets.RegisterLoader<MusicTrack>([&audio](std::string bytes, const std::string&) {
        auto track = audio.LoadMusic(std::move(bytes));
        if (track == nullptr) {
            throw std::runtime_error(std::string("not music the mixer can play: ") + Mix_GetError());
        }
        return track;
    });
    assets.RegisterLoader<SoundEffect>([&audio](std::string bytes, const std::string&) {
        auto effect = audio.LoadEffect(bytes);
        if (effect == nullptr) {
            throw std::runtime_error(std::string("not a sound the mixer can play: ") + Mix_GetError());
        }
        return effect;
    });
}

}  // namespace Vesk

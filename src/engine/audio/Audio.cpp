/*
 * Decodes tracks and effects with SDL_mixer and plays them: one music stream, with effects layered
 * on channels. The output chosen when the device opens decides what follows, since the mixer is
 * called only when something was opened. The music's level is its volume times the level of a
 * fade. PlayMusic and StopMusic only set a fade up, and Poll moves it on and halts the stream when
 * a fade-out ends, so fades need Poll every frame. A track carries its own position, which
 * HaltMusic saves when the track is stopped or replaced.
 */
#include "engine/audio/Audio.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <SDL.h>
#include <SDL_mixer.h>

namespace Vesk {
namespace {

// Maps 0 to 1 onto the mixer's 0 to 128, clamping first: 0.5 gives 64, and 1.7 gives 128.
int MixerVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

/// Opens the audio subsystem and the mixer on whatever driver SDL chooses; false (with both closed) on failure.
bool OpenMixer() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return false;
    }
    if (Mix_OpenAudio(Audio::SAMPLE_RATE, AUDIO_S16SYS, 2, 1024) != 0) {
        // The subsystem is closed again so that a second attempt with another driver starts
        // afresh.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

}  // namespace

MusicTrack::MusicTrack(std::string bytes) : _bytes(std::move(bytes)) {}

MusicTrack::~MusicTrack() {
    if (_music != nullptr) {
        Mix_FreeMusic(_music);
    }
}

double MusicTrack::Position() const {
    if (_current && _music != nullptr) {
        const double playing = Mix_GetMusicPosition(_music);
        // The mixer answers below zero when it cannot tell the position; the last stored one is
        // given then.
        if (playing >= 0) {
            return playing;
        }
    }
    return _position;
}

void MusicTrack::SetPosition(double seconds) {
    _position = std::max(0.0, seconds);
    if (_current && _music != nullptr) {
        Mix_SetMusicPosition(_position);
    }
}

SoundEffect::~SoundEffect() {
    if (_chunk != nullptr) {
        Mix_FreeChunk(_chunk);
    }
}

Audio::Audio() {
    Open();
    ApplyMusicLevel();
    SetEffectsVolume(_effectsVolume);
}

Audio::~Audio() {
    if (_output == Output::None) {
        return;
    }
    // Closing undoes opening in reverse: streams and channels stop before the mixer closes, and
    // the subsystem goes last.
    HaltMusic();
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool Audio::Open() {
    if (OpenMixer()) {
        _output = Output::Device;
    } else {
        // Copied now, because the second attempt below may replace SDL's error text.
        const std::string why = SDL_GetError();
        // A machine without sound still plays: the silent driver keeps time as a device would.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        _output = OpenMixer() ? Output::Silent : Output::None;
        // The override served only the attempt above; a later opening chooses its driver normally
        // again.
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        std::fprintf(stderr, "no sound device (%s): playing silently\n", why.c_str());
    }
    if (_output == Output::None) {
        return false;
    }
    Mix_Init(MIX_INIT_OGG);
    Mix_AllocateChannels(CHANNELS);
    return true;
}

std::shared_ptr<MusicTrack> Audio::LoadMusic(std::string bytes) const {
    auto track = std::shared_ptr<MusicTrack>(new MusicTrack(std::move(bytes)));
    if (_output == Output::None) {
        return track;
    }
    // The source reads the track's own bytes without copying them, so they are moved into the
    // track first and must not change afterwards. The 1 leaves closing the source to the mixer.
    SDL_RWops* source = SDL_RWFromConstMem(track->_bytes.data(), static_cast<int>(track->_bytes.size()));
    track->_music = Mix_LoadMUS_RW(source, 1);
    if (track->_music == nullptr) {
        return nullptr;
    }
    // A length the mixer cannot tell comes back as -1 and is stored as 0.
    track->_length = std::max(0.0, Mix_MusicDuration(track->_music));
    return track;
}

std::shared_ptr<SoundEffect> Audio::LoadEffect(const std::string& bytes) const {
    auto effect = std::shared_ptr<SoundEffect>(new SoundEffect());
    if (_output == Output::None) {
        return effect;
    }
    // The mixer leaks the source of some bytes it refuses when asked to close it, so it is closed here.
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    effect->_chunk = Mix_LoadWAV_RW(source, 0);
    SDL_RWclose(source);
    if (effect->_chunk == nullptr) {
        return nullptr;
    }
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    // The chunk is already in the output's format, so its size gives its length: 44100 Hz, 2
    // channels and 2 bytes a sample make 176400 bytes a second, and 88200 bytes last 0.5 s.
    const double bytesPerSecond = double(frequency) * channels * (SDL_AUDIO_BITSIZE(format) / 8);
    effect->_length = bytesPerSecond > 0 ? effect->_chunk->alen / bytesPerSecond : 0;
    return effect;
}

void Audio::PlayMusic(std::shared_ptr<MusicTrack> track, bool loop, double fadeInSeconds) {
    if (track == nullptr) {
        return;
    }
    // Halting comes before the position is read below, so playing the current track again resumes
    // where it was. The track is taken by value, so it survives the reset of the current one.
    HaltMusic();
    _current = std::move(track);
    _current->_current = true;
    _paused = false;
    if (fadeInSeconds > 0) {
        _fade = Fade{.from = 0, .to = 1, .seconds = fadeInSeconds};
        _fadeLevel = 0;
    }
    ApplyMusicLevel();
    if (_current->_music != nullptr) {
        // The mixer's own fade stays at 0, because the level is driven from Poll. A loop count of
        // -1 repeats without end, and 1 plays once.
        Mix_FadeInMusicPos(_current->_music, loop ? -1 : 1, 0, _current->_position);
    }
}

void Audio::StopMusic(double fadeOutSeconds) {
    if (_current == nullptr) {
        return;
    }
    if (fadeOutSeconds <= 0) {
        HaltMusic();
        return;
    }
    // Starts from the level reached so far, so stopping halfway through a fade-in does not jump to
    // full volume first.
    _fade = Fade{.from = _fadeLevel, .to = 0, .seconds = fadeOutSeconds, .stopAtEnd = true};
}

void Audio::HaltMusic() {
    if (_current == nullptr) {
        return;
    }
    // Read while the track is still current and the stream still runs; after either ends, Position
    // would give the old stored value.
    _current->_position = _current->Position();
    _current->_current = false;
    if (_current->_music != nullptr) {
        Mix_HaltMusic();
    }
    _current.reset();
    _paused = false;
    _fade.reset();
    _fadeLevel = 1;
    ApplyMusicLevel();
}

void Audio::PauseMusic() {
    if (_current == nullptr || _paused) {
        return;
    }
    _paused = true;
    if (_output != Output::None) {
        Mix_PauseMusic();
    }
}

void Audio::ResumeMusic() {
    if (_current == nullptr || !_paused) {
        return;
    }
    _paused = false;
    if (_output != Output::None) {
        Mix_ResumeMusic();
    }
}

void Audio::SetMusicVolume(float volume) {
    _musicVolume = std::clamp(volume, 0.0f, 1.0f);
    ApplyMusicLevel();
}

void Audio::ApplyMusicLevel() {
    if (_output != Output::None) {
        Mix_VolumeMusic(MixerVolume(MusicLevel()));
    }
}

int Audio::PlayEffect(const std::shared_ptr<SoundEffect>& effect) {
    if (effect == nullptr || effect->_chunk == nullptr) {
        return -1;
    }
    const int channel = Mix_PlayChannel(-1, effect->_chunk, 0);
    if (channel >= 0) {
        Mix_Volume(channel, MixerVolume(_effectsVolume));
    }
    return channel;
}

void Audio::StopAllEffects() {
    if (_output != Output::None) {
        Mix_HaltChannel(-1);
    }
}

int Audio::EffectsPlaying() const {
    return _output != Output::None ? Mix_Playing(-1) : 0;
}

void Audio::SetEffectsVolume(float volume) {
    _effectsVolume = std::clamp(volume, 0.0f, 1.0f);
    if (_output != Output::None) {
        Mix_Volume(-1, MixerVolume(_effectsVolume));
    }
}

void Audio::Poll(double realSeconds) {
    if (_fade) {
        _fade->elapsed += std::max(0.0, realSeconds);
        const double done = _fade->seconds > 0 ? std::min(1.0, _fade->elapsed / _fade->seconds) : 1.0;
        // A fade from 0.8 to 0 over 2 s stands at 0.6 after 0.5 s, a quarter of the way.
        _fadeLevel = static_cast<float>(_fade->from + (_fade->to - _fade->from) * done);
        // Kept in a local, because the fade is cleared before the halt.
        const bool stop = done >= 1.0 && _fade->stopAtEnd;
        if (done >= 1.0) {
            _fade.reset();
        }
        ApplyMusicLevel();
        if (stop) {
            HaltMusic();
        }
    }
    // A track played once that reached its end is over, and starts from the beginning next time.
    if (_current != nullptr && !_paused && _current->_music != nullptr && Mix_PlayingMusic() == 0) {
        // HaltMusic is not used here: it would store the position reached, while an ended track
        // must go back to 0.
        _current->_current = false;
        _current->_position = 0;
        _current.reset();
        _fade.reset();
        _fadeLevel = 1;
        ApplyMusicLevel();
    }
}

}  // namespace Vesk

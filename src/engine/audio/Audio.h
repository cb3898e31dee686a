#pragma once

// Sound: one music stream and layered effects.
//
// Guarantees: the sound device is opened once, by the one `Audio` of the process. When no device can be opened the
// game plays silently: sound then goes to a silent output that keeps time like a real one, so music positions still
// advance, and if even that cannot open, every call still works and nothing sounds. Each music track keeps its own
// position: it is where the track plays while it is the current one, and where it stopped (or was set) otherwise, so
// playing it again resumes there. One track plays at a time; playing another stops the current one at once (fading
// between tracks is the caller's, with `StopMusic(seconds)`). Fades run on the real time handed to `Poll`, so they
// complete while the game is paused. Effects play on free channels over each other; each has its own volume under
// the effects' volume. Tracks and effects are shared objects: one stays valid while anyone holds it, and the current
// track is held by the `Audio` itself. Everything here is for the main thread.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

struct _Mix_Music;
struct Mix_Chunk;

namespace Vesk {

class Audio;

class MusicTrack {
public:
    MusicTrack(const MusicTrack&) = delete;
    MusicTrack& operator=(const MusicTrack&) = delete;
    ~MusicTrack();

    /// Seconds; 0 when it cannot be told.
    double Length() const { return _length; }
    /// Seconds from the start: where it plays now if it is current, else where it will start.
    double Position() const;
    /// Moves the track; the current track jumps there at once.
    void SetPosition(double seconds);
    bool IsCurrent() const { return _current; }

private:
    friend class Audio;
    MusicTrack(std::string bytes);

    std::string _bytes;  // the mixer streams from these while the track lives
    _Mix_Music* _music = nullptr;
    double _length = 0;
    double _position = 0;
    bool _current = false;
};

class SoundEffect {
public:
    SoundEffect(const SoundEffect&) = delete;
    SoundEffect& operator=(const SoundEffect&) = delete;
    ~SoundEffect();

    /// Seconds; 0 for the silent stand-in.
    double Length() const { return _length; }

private:
    friend class Audio;
    SoundEffect() = default;

    Mix_Chunk* _chunk = nullptr;
    double _length = 0;
};

class Audio {
public:
    enum class Output {
        Device,  // the device asked for (by the system, or SDL_AUDIODRIVER)
        Silent,  // no device opened: a silent output keeps time
        None,    // nothing opened: calls work, nothing plays
    };

    static constexpr int CHANNELS = 32;
    static constexpr int SAMPLE_RATE = 44100;

    Audio();
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;
    ~Audio();

    Output GetOutput() const { return _output; }

    /// Decodes a track (OGG, WAV, ...) or an effect (WAV) from a file's bytes; null when they cannot be read. Without
    /// any output they give silent stand-ins.
    std::shared_ptr<MusicTrack> LoadMusic(std::string bytes) const;
    std::shared_ptr<SoundEffect> LoadEffect(const std::string& bytes) const;

    /// Plays a track from its position, looping or once, fading in over `fadeInSeconds` (0 for none). A track that
    /// plays once and reaches its end stops and goes back to its start.
    void PlayMusic(std::shared_ptr<MusicTrack> track, bool loop = true, double fadeInSeconds = 0);
    /// Stops the current track, at once or after fading out over `fadeOutSeconds`; it keeps its position.
    void StopMusic(double fadeOutSeconds = 0);
    void PauseMusic();
    void ResumeMusic();
    /// The current track: playing, paused or fading out. Null when stopped.
    const std::shared_ptr<MusicTrack>& CurrentMusic() const { return _current; }
    bool IsMusicPlaying() const { return _current != nullptr && !_paused; }
    bool IsMusicPaused() const { return _current != nullptr && _paused; }
    bool IsMusicFading() const { return _fade.has_value(); }

    /// From 0 to 1. The level heard is this times the fade's.
    float MusicVolume() const { return _musicVolume; }
    void SetMusicVolume(float volume);
    /// The level the stream is played at now: the volume under the fade.
    float MusicLevel() const { return _musicVolume * _fadeLevel; }

    /// Plays an effect once on a free channel, over whatever sounds. The channel, or -1 when none is free.
    int PlayEffect(const std::shared_ptr<SoundEffect>& effect);
    void StopAllEffects();
    /// How many effects are sounding.
    int EffectsPlaying() const;
    float EffectsVolume() const { return _effectsVolume; }
    void SetEffectsVolume(float volume);

    /// Advances fades by the frame's real (unscaled) seconds and notices a track that ended; call once a frame.
    void Poll(double realSeconds);

private:
    struct Fade {
        float from = 0;
        float to = 1;
        double seconds = 0;
        double elapsed = 0;
        bool stopAtEnd = false;
    };

    bool Open();
    void ApplyMusicLevel();
    /// Halts the stream at once, keeping the track's position.
    void HaltMusic();

    Output _output = Output::None;
    std::shared_ptr<MusicTrack> _current;
    bool _paused = false;
    std::optional<Fade> _fade;
    float _fadeLevel = 1;
    float _musicVolume = 1;
    float _effectsVolume = 1;
};

}  // namespace Vesk

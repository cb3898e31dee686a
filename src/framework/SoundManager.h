#pragma once

// The sound manager: a component of the root object over the engine's audio. See ISoundManager for what it
// guarantees. Clips are loaded by address at its first frame: the music from "Music/<Bgm name>.ogg" and the effects
// from "Sounds/<Se name>.wav"; a clip that the content lacks plays as silence and its length is 0.

#include <array>
#include <deque>
#include <memory>
#include <optional>

#include "engine/Component.h"
#include "framework/ISoundManager.h"

namespace Vesk {

class MusicTrack;
class SoundEffect;

class SoundManager final : public Component, public ISoundManager {
public:
    static constexpr float MAX_VOLUME = 0.5F;
    static constexpr int SE_FLAG_COUNT = 99;

    struct BgmCommand {
        enum class CommandType : int32_t { PLAY = 0, STOP = 1, RESET = 2 };
        static constexpr float FADE_TIME = 1.0F;

        CommandType type = CommandType::PLAY;
        Bgm bgm = Bgm::Main;
        float time = 0;  // seconds of fade left, for a stop

        static BgmCommand PlayCommand(Bgm bgm) { return {CommandType::PLAY, bgm, 0}; }
        static BgmCommand StopCommand() { return {CommandType::STOP, Bgm::Main, FADE_TIME}; }
        static BgmCommand ResetCommand(Bgm bgm) { return {CommandType::RESET, bgm, 0}; }
    };

    /// The addresses the clips are loaded from.
    static std::string BgmAddress(Bgm bgm);
    static std::string SeAddress(Se se);

    bool SoundEnabled() const override { return _soundEnabled; }
    void SetSoundEnabled(bool enabled) override;
    float BgmVolume() const override { return _bgmVolume; }
    void SetBgmVolume(float volume) override;
    float SeVolume() const override { return _seVolume; }
    void SetSeVolume(float volume) override;
    void PlayBgm(Bgm bgm) override;
    void StopBgm() override;
    void ResetBgmPosition(Bgm bgm) override;
    void PauseBgm() override;
    void ResumeBgm() override;
    std::optional<Bgm> GetBgm() const override { return _currentBgm; }
    void PlaySe(Se se) override;
    float GetLength(Se se) const override;

    /// A track's remembered resume position, in seconds.
    double BgmPosition(Bgm bgm) const { return _bgmPosition.at(static_cast<size_t>(bgm)); }
    size_t QueuedCommandCount() const { return _bgmCommandQueue.size(); }

protected:
    void OnStart() override;
    void OnAfterFrame() override;

private:
    void ApplyVolumes();
    void PlayEffects();
    void RunMusicCommands();
    void StartTrack(Bgm bgm);
    void StopTrack();

    std::array<std::shared_ptr<MusicTrack>, BGM_COUNT> _bgmList;
    std::array<std::shared_ptr<SoundEffect>, SE_COUNT> _seList;
    bool _soundEnabled = true;
    // The player's levels, 0 to 1; full is MAX_VOLUME on the channel.
    float _bgmVolume = 1.0F;
    float _seVolume = 1.0F;
    // How far a stop's fade-out has come down, 1 to 0; kept apart so a fade never moves the player's level.
    float _bgmFade = 1.0F;
    std::array<bool, SE_FLAG_COUNT> _seFlag{};
    std::array<double, BGM_COUNT> _bgmPosition{};
    std::optional<Bgm> _currentBgm;
    std::deque<BgmCommand> _bgmCommandQueue;
    std::optional<BgmCommand> _currentCommand;
};

}  // namespace Vesk

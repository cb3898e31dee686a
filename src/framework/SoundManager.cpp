/*
 * Plays music and sound effects through the engine's Audio from requests gathered in between.
 * PlayBgm, StopBgm, ResetBgmPosition and PlaySe only record a command or a flag; OnAfterFrame acts
 * on them, effects first and then at most one music command. A command held in _currentCommand may
 * last many frames, as a fade does, and the queue waits behind it. Pausing and resuming go
 * straight to Audio. The output volume depends on the settings, the switch and the fade together,
 * so code that changes one of them calls ApplyVolumes afterwards.
 */
#include "framework/SoundManager.h"

#include <algorithm>
#include <array>
#include <string>

#include <fmt/format.h>

#include "core/Fault.h"
#include "engine/Engine.h"
#include "engine/assets/Assets.h"
#include "engine/audio/Audio.h"
#include "framework/FrameworkDebug.h"
#include "framework/FrameworkServices.h"
#include "framework/IStorageManager.h"
#include "framework/StorageManager.h"

namespace Vesk {

namespace {

// A name's position is the enum's numeric value, and the name is also the clip's file name: 0
// gives "Music/Main.ogg". Reordering the list would play the wrong track.
constexpr std::array<std::string_view, ISoundManager::BGM_COUNT> BGM_NAMES = {"Main", "Talk", "Event", "Battle",
                                                                              "BattleBoss"};
// Indexed by the enum's value like the list above. The compiler rejects too many names but not too
// few: missing ones would be empty texts at the end.
constexpr std::array<std::string_view, ISoundManager::SE_COUNT> SE_NAMES = {
    "Ok",
    "Cancel",
    "StaminaRecovery",
    "LevelUp",
    "PresentBoxReceive",
    "ToyLevelUp",
    "ShopBuy",
    "Gacha_Open",
    "Gacha_Kira",
    "Gacha_Normal",
    "Gacha_Rare",
    "Battle_Start",
    "Star",
    "Battle_Damage",
    "Battle_CriticalDamage",
    "Battle_Splash",
    "Battle_CutIn",
    "Battle_Debuff",
    "Battle_EnemyDown",
    "Battle_Buff",
    "Battle_BOSS",
    "Battle_BaseDamage",
    "Battle_ToyDeploy",
    "Battle_Win",
    "Battle_Lose",
};

std::string_view CommandName(SoundManager::BgmCommand::CommandType type) {
    switch (type) {
        case SoundManager::BgmCommand::CommandType::PLAY:
            return "PLAY";
        case SoundManager::BgmCommand::CommandType::STOP:
            return "STOP";
        case SoundManager::BgmCommand::CommandType::RESET:
            return "RESET";
    }
    return "?";
}

/// Reads an address as bytes when the content has it; a missing clip is no fault, it plays as silence.
std::optional<std::string> ReadClip(Assets& assets, const std::string& address) {
    const std::string path = assets.ResolveLoadPath(address);
    // Only a file on disk goes on to LoadNow; a web address or a path that does not exist ends
    // here as a missing clip.
    if (path.starts_with("http://") || path.starts_with("https://") || !std::filesystem::exists(path)) {
        return std::nullopt;
    }
    AssetHandle<std::string> handle = assets.LoadNow<std::string>(address);
    if (!handle) {
        return std::nullopt;
    }
    return *handle;
}

}  // namespace

std::string_view ISoundManager::BgmName(Bgm bgm) {
    // The cast to an unsigned type turns a negative value into a huge one, so the single upper
    // bound check rejects both.
    const auto index = static_cast<size_t>(bgm);
    return index < BGM_NAMES.size() ? BGM_NAMES.at(index) : std::string_view("?");
}

std::string_view ISoundManager::SeName(Se se) {
    const auto index = static_cast<size_t>(se);
    return index < SE_NAMES.size() ? SE_NAMES.at(index) : std::string_view("?");
}

std::string SoundManager::BgmAddress(Bgm bgm) {
    return "Music/" + std::string(BgmName(bgm)) + ".ogg";
}

std::string SoundManager::SeAddress(Se se) {
    return "Sounds/" + std::string(SeName(se)) + ".wav";
}

void SoundManager::OnStart() {
    const FrameworkServices& services = FrameworkServices::Current();
    if (services.audio == nullptr) {
        // Start-up goes on after the report: the clips are skipped, but the stored settings are
        // still read.
        ReportFault("the sound manager has no audio");
    }
    if (services.audio != nullptr && services.assets != nullptr) {
        for (int32_t bgm = 0; bgm < BGM_COUNT; ++bgm) {
            if (auto bytes = ReadClip(*services.assets, BgmAddress(static_cast<Bgm>(bgm)))) {
                // A clip that could not be read leaves its slot null, which is why each later use
                // of the lists checks for null.
                _bgmList.at(bgm) = services.audio->LoadMusic(std::move(*bytes));
            }
        }
        for (int32_t se = 0; se < SE_COUNT; ++se) {
            FrameworkDebug::Log(fmt::format("SEロード開始:[{0}]{1}", se, SeName(static_cast<Se>(se))));
            if (auto bytes = ReadClip(*services.assets, SeAddress(static_cast<Se>(se)))) {
                _seList.at(se) = services.audio->LoadEffect(*bytes);
            }
        }
    }
    // The storage is searched for from the parent node, so it may sit beside this one in the tree.
    // Without it the switch and the volumes keep their initial values.
    if (IStorageManager* storage = GetNode().Parent() != nullptr
                                       ? GetNode().Parent()->GetComponentInChildren<IStorageManager>(true)
                                       : nullptr) {
        _soundEnabled =
            storage->LoadInt(IStorageManager::WriteKey::SOUND_ENABLED_INT, IStorageManager::DEFAULT_SOUND_ENABLED) == 1;
        _bgmVolume = VolumeFromPercent(
            storage->LoadInt(IStorageManager::WriteKey::BGM_VOLUME_INT, IStorageManager::DEFAULT_VOLUME_PERCENT));
        _seVolume = VolumeFromPercent(
            storage->LoadInt(IStorageManager::WriteKey::SE_VOLUME_INT, IStorageManager::DEFAULT_VOLUME_PERCENT));
    }
    ApplyVolumes();
}

// Pushes the product of the settings to Audio: a music volume of 0.5 halfway through a fade gives
// 0.25 of MAX_VOLUME. Effects take no part in the fade.
void SoundManager::ApplyVolumes() {
    Audio* audio = FrameworkServices::Current().audio;
    if (audio == nullptr) {
        return;
    }
    // Switched off, the music goes on playing silently, so its position keeps moving.
    audio->SetMusicVolume(_soundEnabled ? _bgmVolume * _bgmFade * MAX_VOLUME : 0.0F);
    audio->SetEffectsVolume(_soundEnabled ? _seVolume * MAX_VOLUME : 0.0F);
}

void SoundManager::SetSoundEnabled(bool enabled) {
    _soundEnabled = enabled;
    ApplyVolumes();
}

void SoundManager::SetBgmVolume(float volume) {
    _bgmVolume = std::clamp(volume, 0.0F, 1.0F);
    ApplyVolumes();
}

void SoundManager::SetSeVolume(float volume) {
    _seVolume = std::clamp(volume, 0.0F, 1.0F);
    ApplyVolumes();
}

void SoundManager::PlayBgm(Bgm bgm) {
    FrameworkDebug::Log(fmt::format("BGM再生をキューに登録:{}", BgmName(bgm)));
    _bgmCommandQueue.push_back(BgmCommand::PlayCommand(bgm));
}

void SoundManager::StopBgm() {
    FrameworkDebug::Log("BGM停止をキューに登録");
    _bgmCommandQueue.push_back(BgmCommand::StopCommand());
}

// Queued rather than done at once, so that after a StopBgm it runs when the fade has ended and
// StopTrack has saved the position; run earlier, it would be overwritten. A track that is playing
// does not jump.
void SoundManager::ResetBgmPosition(Bgm bgm) {
    _bgmCommandQueue.push_back(BgmCommand::ResetCommand(bgm));
}

// Takes effect at once, ahead of queued commands. It leaves the queue and the current command
// alone, so a fade under way keeps counting down.
void SoundManager::PauseBgm() {
    FrameworkDebug::Log("bgm一時停止");
    if (Audio* audio = FrameworkServices::Current().audio; audio != nullptr && audio->IsMusicPlaying()) {
        audio->PauseMusic();
    }
}

void SoundManager::ResumeBgm() {
    FrameworkDebug::Log("bgm再開:bgm.isPlaying");
    if (Audio* audio = FrameworkServices::Current().audio; audio != nullptr && audio->IsMusicPaused()) {
        audio->ResumeMusic();
    }
}

// A flag, not a counter: several requests for one effect before the next PlayEffects play it once.
// A value out of range is ignored.
void SoundManager::PlaySe(Se se) {
    const auto index = static_cast<size_t>(se);
    if (index < _seFlag.size()) {
        _seFlag.at(index) = true;
    }
}

float SoundManager::GetLength(Se se) const {
    const auto index = static_cast<size_t>(se);
    if (index >= _seList.size() || _seList.at(index) == nullptr) {
        return 0;
    }
    return static_cast<float>(_seList.at(index)->Length());
}

void SoundManager::OnAfterFrame() {
    PlayEffects();
    RunMusicCommands();
}

void SoundManager::PlayEffects() {
    Audio* audio = FrameworkServices::Current().audio;
    for (size_t index = 0; index < _seFlag.size(); ++index) {
        if (!_seFlag.at(index)) {
            continue;
        }
        // Cleared even when there is no audio or no clip, so that a request is dropped instead of
        // sounding later.
        _seFlag.at(index) = false;
        if (audio != nullptr && index < _seList.size() && _seList.at(index) != nullptr) {
            audio->PlayEffect(_seList.at(index));
        }
    }
}

// Takes up a new command only when none is running, then advances the current one by a single
// step. PLAY and RESET finish in that step, while STOP stays current until its fade has run out.
void SoundManager::RunMusicCommands() {
    if (!_currentCommand && !_bgmCommandQueue.empty()) {
        const BgmCommand& head = _bgmCommandQueue.front();
        // With Main playing and Talk queued, a STOP is put in ahead of Talk without touching the
        // queue. Once it has cleared _currentBgm, a later call finds Talk still at the head and
        // starts it. Asking for the track already playing only drops the request, and the next
        // command waits for the next call.
        if (head.type == BgmCommand::CommandType::PLAY && _currentBgm) {
            if (head.bgm == *_currentBgm) {
                _bgmCommandQueue.pop_front();
                return;
            }
            // The new track waits at the head of the queue until the old one has faded out.
            _currentCommand = BgmCommand::StopCommand();
        } else {
            // The command is copied before the pop because head refers into the queue and is
            // invalid afterwards.
            _currentCommand = head;
            _bgmCommandQueue.pop_front();
            FrameworkDebug::Log(fmt::format("キューからとりだし:{}", CommandName(_currentCommand->type)));
        }
    }
    if (!_currentCommand) {
        return;
    }
    // A reference, not a copy: the fade's remaining time has to be kept in _currentCommand from
    // one frame to the next.
    BgmCommand& command = *_currentCommand;
    switch (command.type) {
        case BgmCommand::CommandType::PLAY:
            StartTrack(command.bgm);
            _currentCommand.reset();
            break;
        case BgmCommand::CommandType::RESET:
            _bgmPosition.at(static_cast<size_t>(command.bgm)) = 0;
            _currentCommand.reset();
            break;
        case BgmCommand::CommandType::STOP:
            if (!_currentBgm) {
                _currentCommand.reset();
                break;
            }
            // Real time, so a fade completes while the game is paused.
            command.time -= static_cast<float>(Time::UnscaledDeltaTime());
            // The fade is the share of time left, so half of FADE_TIME remaining gives 0.5. At
            // zero or below the track is stopped instead.
            if (command.time > 0) {
                _bgmFade = command.time / BgmCommand::FADE_TIME;
                ApplyVolumes();
            } else {
                StopTrack();
                _currentCommand.reset();
            }
            break;
    }
}

// The track becomes the current one even when its clip is missing or there is no audio, so the
// queue treats silence like a playing track.
void SoundManager::StartTrack(Bgm bgm) {
    _currentBgm = bgm;
    const auto index = static_cast<size_t>(bgm);
    Audio* audio = FrameworkServices::Current().audio;
    if (audio != nullptr && _bgmList.at(index) != nullptr) {
        // Goes on from where StopTrack last left this track, or from the beginning after a RESET.
        _bgmList.at(index)->SetPosition(_bgmPosition.at(index));
        audio->PlayMusic(_bgmList.at(index), true);
    }
    // The STOP before may have left the fade near zero; without this the new track would be almost
    // silent.
    _bgmFade = 1.0F;
    ApplyVolumes();
    FrameworkDebug::Log(fmt::format("bgm再生後:bgm.isPlaying={}", audio != nullptr && audio->IsMusicPlaying()));
}

void SoundManager::StopTrack() {
    Audio* audio = FrameworkServices::Current().audio;
    if (audio == nullptr || !_currentBgm) {
        // The current track is cleared even without audio; otherwise a PLAY waiting at the head of
        // the queue would bring up one STOP after another.
        _currentBgm.reset();
        return;
    }
    const auto index = static_cast<size_t>(*_currentBgm);
    if (_bgmList.at(index) != nullptr) {
        // Read before StopMusic below ends the playback, so that the next PLAY of this track can
        // resume here.
        _bgmPosition.at(index) = _bgmList.at(index)->Position();
    }
    _currentBgm.reset();
    if (audio->CurrentMusic() != nullptr) {
        FrameworkDebug::Log(fmt::format("bgm停止:bgm.isPlaying={}", audio->IsMusicPlaying()));
        audio->StopMusic(0);
        FrameworkDebug::Log(fmt::format("bgm停止後:bgm.isPlaying={}", audio->IsMusicPlaying()));
    }
}

}  // namespace Vesk

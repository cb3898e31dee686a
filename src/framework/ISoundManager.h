#pragma once

// All of the game's sound, behind the root object: one channel of looping background music and one of layered
// effects. Music changes are queued and worked off after each frame, one command a frame; a new track waits for the
// old one's one-second fade-out, and each track resumes where it last stopped. An effect asked for several times in
// one frame sounds once. Main thread only.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>

namespace Vesk {

class ISoundManager {
public:
    enum class Bgm : int32_t {
        Main = 0,
        Talk = 1,
        Event = 2,
        Battle = 3,
        BattleBoss = 4,
    };
    static constexpr int32_t BGM_COUNT = 5;

    enum class Se : int32_t {
        Ok = 0,
        Cancel = 1,
        StaminaRecovery = 2,
        LevelUp = 3,
        PresentBoxReceive = 4,
        ToyLevelUp = 5,
        ShopBuy = 6,
        Gacha_Open = 7,
        Gacha_Kira = 8,
        Gacha_Normal = 9,
        Gacha_Rare = 10,
        Battle_Start = 11,
        Star = 12,
        Battle_Damage = 13,
        Battle_CriticalDamage = 14,
        Battle_Splash = 15,
        Battle_CutIn = 16,
        Battle_Debuff = 17,
        Battle_EnemyDown = 18,
        Battle_Buff = 19,
        Battle_BOSS = 20,
        Battle_BaseDamage = 21,
        Battle_ToyDeploy = 22,
        Battle_Win = 23,
        Battle_Lose = 24,
    };
    static constexpr int32_t SE_COUNT = 25;

    static std::string_view BgmName(Bgm bgm);
    /// A level as the whole percent it is stored as, and back; a stored value outside 0 to 100 is clamped.
    static int32_t VolumePercent(float volume) {
        return static_cast<int32_t>(std::lround(std::clamp(volume, 0.0F, 1.0F) * 100.0F));
    }
    static float VolumeFromPercent(int32_t percent) { return static_cast<float>(std::clamp(percent, 0, 100)) / 100.0F; }
    static std::string_view SeName(Se se);

    virtual ~ISoundManager() = default;

    virtual bool SoundEnabled() const = 0;
    /// Applies the levels at once. Storing the switch is the settings screen's.
    virtual void SetSoundEnabled(bool enabled) = 0;
    /// The player's music and effect levels, 0 (silent) to 1 (full); they apply at once, and a level outside is
    /// clamped. Storing them is the settings screen's; the manager reads the stored ones when it starts.
    virtual float BgmVolume() const = 0;
    virtual void SetBgmVolume(float volume) = 0;
    virtual float SeVolume() const = 0;
    virtual void SetSeVolume(float volume) = 0;
    virtual void PlayBgm(Bgm bgm) = 0;
    /// Fades the music out over one second of real time.
    virtual void StopBgm() = 0;
    /// The track starts from its beginning the next time it plays.
    virtual void ResetBgmPosition(Bgm bgm) = 0;
    /// Pause and resume act on the channel at once, outside the queue.
    virtual void PauseBgm() = 0;
    virtual void ResumeBgm() = 0;
    /// The track playing, paused or fading out; none when stopped.
    virtual std::optional<Bgm> GetBgm() const = 0;
    virtual void PlaySe(Se se) = 0;
    /// The effect's length in seconds; 0 when it has no clip.
    virtual float GetLength(Se se) const = 0;
};

}  // namespace Vesk

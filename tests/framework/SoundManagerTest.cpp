#include <chrono>
#include <cmath>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "engine/Node.h"
#include "engine/audio/Audio.h"
#include "framework/FrameworkFixture.h"
#include "framework/SoundManager.h"

namespace Vesk {
namespace {

using Bgm = ISoundManager::Bgm;
using Se = ISoundManager::Se;
using namespace std::chrono_literals;

/// A 16-bit mono WAV of a quiet tone.
std::string ToneWav(double seconds, int rate = 44100) {
    const auto samples = static_cast<uint32_t>(seconds * rate);
    std::string wav;
    const auto put = [&wav](uint32_t value, int bytes) {
        for (int at = 0; at < bytes; ++at) {
            wav.push_back(static_cast<char>((value >> (8 * at)) & 0xff));
        }
    };
    wav += "RIFF";
    put(36 + samples * 2, 4);
    wav += "WAVEfmt ";
    put(16, 4);
    put(1, 2);
    put(1, 2);
    put(static_cast<uint32_t>(rate), 4);
    put(static_cast<uint32_t>(rate) * 2, 4);
    put(2, 2);
    put(16, 2);
    wav += "data";
    put(samples * 2, 4);
    for (uint32_t at = 0; at < samples; ++at) {
        put(static_cast<uint32_t>(static_cast<int16_t>(1000 * std::sin(at * 0.05))) & 0xffff, 2);
    }
    return wav;
}

/// The root's sound manager on the silent dummy device, with three tracks and two effects in the content.
class SoundManagerTest : public Testing::FrameworkTest {
public:
    void SetUp() override {
        FrameworkTest::SetUp();
        for (Bgm bgm : {Bgm::Main, Bgm::Battle, Bgm::Talk}) {
            WriteContent(SoundManager::BgmAddress(bgm), ToneWav(20));
        }
        WriteContent(SoundManager::SeAddress(Se::Battle_Damage), ToneWav(2));
        WriteContent(SoundManager::SeAddress(Se::Ok), ToneWav(2));
        GameManager::InstantiateRootTemplate();
        sound = dynamic_cast<SoundManager*>(GameManager::Instance()->soundManager());
        ASSERT_NE(sound, nullptr);
        Frames(1);
    }
    void TearDown() override {
        audio().StopMusic();
        audio().StopAllEffects();
        FrameworkTest::TearDown();
    }
    static Audio& audio() { return Testing::SharedAudio(); }
    /// Lets the device play for a while, one frame at the end.
    static void Play(std::chrono::milliseconds time) {
        std::this_thread::sleep_for(time);
        Frames(1, std::chrono::duration<double>(time).count());
    }

    SoundManager* sound = nullptr;
};

TEST_F(SoundManagerTest, OneMusicCommandAFrameInTheOrderQueued) {
    sound->PlayBgm(Bgm::Main);
    sound->ResetBgmPosition(Bgm::Talk);
    sound->PlayBgm(Bgm::Main);                 // the current track: dropped when its turn comes
    EXPECT_EQ(sound->GetBgm(), std::nullopt);  // nothing before the frame ends
    Frames(1);
    EXPECT_EQ(sound->GetBgm(), Bgm::Main);
    EXPECT_TRUE(audio().IsMusicPlaying());
    EXPECT_EQ(sound->QueuedCommandCount(), 2U);
    Frames(1);
    EXPECT_EQ(sound->QueuedCommandCount(), 1U);
    const auto playing = audio().CurrentMusic();
    Frames(1);
    EXPECT_EQ(sound->QueuedCommandCount(), 0U);
    EXPECT_EQ(audio().CurrentMusic(), playing);  // not restarted
    EXPECT_FLOAT_EQ(audio().MusicVolume(), SoundManager::MAX_VOLUME);
}

TEST_F(SoundManagerTest, AnotherTrackWaitsForAOneSecondFadeOnRealTime) {
    sound->PlayBgm(Bgm::Main);
    Frames(1);
    Time::SetTimeScale(0);  // a pause does not hold the fade
    sound->PlayBgm(Bgm::Battle);
    Frames(1, 0.25);
    EXPECT_EQ(sound->GetBgm(), Bgm::Main);
    EXPECT_NEAR(audio().MusicVolume(), 0.75 * SoundManager::MAX_VOLUME, 1e-4);
    Frames(2, 0.25);
    EXPECT_EQ(sound->GetBgm(), Bgm::Main);  // still fading
    EXPECT_NEAR(audio().MusicVolume(), 0.25 * SoundManager::MAX_VOLUME, 1e-4);
    Frames(1, 0.25);
    EXPECT_EQ(sound->GetBgm(), std::nullopt);  // faded out and stopped
    Frames(1);
    EXPECT_EQ(sound->GetBgm(), Bgm::Battle);
    EXPECT_FLOAT_EQ(audio().MusicVolume(), SoundManager::MAX_VOLUME);

    // A stop and a play queued together: the fade first, then the track.
    sound->StopBgm();
    sound->PlayBgm(Bgm::Main);
    Frames(1, 0.5);
    EXPECT_EQ(sound->GetBgm(), Bgm::Battle);
    Frames(1, 0.5);
    EXPECT_EQ(sound->GetBgm(), std::nullopt);
    Frames(1);
    EXPECT_EQ(sound->GetBgm(), Bgm::Main);
}

TEST_F(SoundManagerTest, ThePlayersLevelsScaleEachChannelAndAFadeNeverMovesThem) {
    sound->PlayBgm(Bgm::Main);
    Frames(1);
    sound->SetBgmVolume(0.4F);
    sound->SetSeVolume(0.3F);
    EXPECT_NEAR(audio().MusicVolume(), 0.4 * SoundManager::MAX_VOLUME, 1e-4);
    EXPECT_NEAR(audio().EffectsVolume(), 0.3 * SoundManager::MAX_VOLUME, 1e-4);

    // Fading out goes down from the player's level, and the next track plays at it again.
    sound->PlayBgm(Bgm::Battle);
    Frames(1, 0.25);
    EXPECT_NEAR(audio().MusicVolume(), 0.75 * 0.4 * SoundManager::MAX_VOLUME, 1e-4);
    EXPECT_FLOAT_EQ(sound->BgmVolume(), 0.4F);
    Frames(3, 0.25);
    Frames(1);
    EXPECT_EQ(sound->GetBgm(), Bgm::Battle);
    EXPECT_NEAR(audio().MusicVolume(), 0.4 * SoundManager::MAX_VOLUME, 1e-4);

    // Off silences both whatever the levels; a level outside 0 to 1 is clamped.
    sound->SetSoundEnabled(false);
    EXPECT_EQ(audio().MusicVolume(), 0.0F);
    EXPECT_EQ(audio().EffectsVolume(), 0.0F);
    sound->SetSoundEnabled(true);
    sound->SetBgmVolume(1.5F);
    sound->SetSeVolume(-1.0F);
    EXPECT_FLOAT_EQ(sound->BgmVolume(), 1.0F);
    EXPECT_FLOAT_EQ(audio().EffectsVolume(), 0.0F);
}

TEST_F(SoundManagerTest, StartsAtTheStoredLevels) {
    // As a later start of the game would find them; a stored value out of range is clamped.
    store->SetInt("VESK_BGM_VOLUME_INT", 30);
    store->SetInt("VESK_SE_VOLUME_INT", 250);
    DestroyNow(GameManager::Instance()->GetNode());
    GameManager::ResetForTesting();
    GameManager::InstantiateRootTemplate();
    auto* restarted = dynamic_cast<SoundManager*>(GameManager::Instance()->soundManager());
    ASSERT_NE(restarted, nullptr);
    Frames(1);
    EXPECT_FLOAT_EQ(restarted->BgmVolume(), 0.3F);
    EXPECT_FLOAT_EQ(restarted->SeVolume(), 1.0F);
    EXPECT_NEAR(audio().EffectsVolume(), SoundManager::MAX_VOLUME, 1e-4);
}

TEST_F(SoundManagerTest, EachTrackResumesWhereItStoppedUntilItsPositionIsReset) {
    sound->PlayBgm(Bgm::Main);
    Frames(1);
    // As if it had played a while. The mixer seeks WAV music to whole seconds only, so the test's positions are
    // whole seconds and a resumed track is checked against the second it stopped in.
    audio().CurrentMusic()->SetPosition(2.0);
    Play(100ms);
    sound->StopBgm();
    Frames(1, 1.0);
    const double mainAt = sound->BgmPosition(Bgm::Main);
    EXPECT_GT(mainAt, 2.0);

    sound->PlayBgm(Bgm::Battle);  // from its own start
    Frames(1);
    EXPECT_LT(audio().CurrentMusic()->Position(), 0.2);
    Play(200ms);
    sound->PlayBgm(Bgm::Main);
    Frames(1, 1.0);  // Battle fades out and stops
    Frames(1);
    EXPECT_EQ(sound->GetBgm(), Bgm::Main);
    EXPECT_GE(audio().CurrentMusic()->Position(), std::floor(mainAt));
    EXPECT_GT(sound->BgmPosition(Bgm::Battle), 0.1);

    // With the sound switched off the track goes on, silently, and keeps its place.
    sound->SetSoundEnabled(false);
    EXPECT_EQ(audio().MusicVolume(), 0.0F);
    Play(200ms);
    sound->SetSoundEnabled(true);
    EXPECT_FLOAT_EQ(audio().MusicVolume(), SoundManager::MAX_VOLUME);
    EXPECT_GT(audio().CurrentMusic()->Position(), std::floor(mainAt) + 0.1);

    sound->StopBgm();
    sound->ResetBgmPosition(Bgm::Main);
    Frames(1, 1.0);
    Frames(1);
    EXPECT_EQ(sound->BgmPosition(Bgm::Main), 0.0);
    sound->PlayBgm(Bgm::Main);
    Frames(1);
    EXPECT_LT(audio().CurrentMusic()->Position(), 0.2);
}

TEST_F(SoundManagerTest, AnEffectAskedForManyTimesInAFrameSoundsOnce) {
    for (int i = 0; i < 10; ++i) {
        sound->PlaySe(Se::Battle_Damage);
    }
    sound->PlaySe(Se::Ok);
    EXPECT_EQ(audio().EffectsPlaying(), 0);  // after the frame, not before
    Frames(1);
    EXPECT_EQ(audio().EffectsPlaying(), 2);
    sound->PlaySe(Se::Battle_Damage);
    Frames(1);
    EXPECT_EQ(audio().EffectsPlaying(), 3);
    Frames(1);
    EXPECT_EQ(audio().EffectsPlaying(), 3);  // nothing asked, nothing more

    EXPECT_NEAR(sound->GetLength(Se::Ok), 2.0, 0.01);
    EXPECT_EQ(sound->GetLength(Se::Battle_Win), 0.0F);  // no clip
    sound->PlaySe(Se::Battle_Win);
    Frames(1);
    EXPECT_EQ(audio().EffectsPlaying(), 3);
}

}  // namespace
}  // namespace Vesk

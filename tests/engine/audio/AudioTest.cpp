/*
 * Plays generated tones through Audio and checks positions, fades, channels and loading by
 * address. Two clocks are at work: a track's position moves with real time, so the tests sleep,
 * while fades move by the seconds handed to Poll(). That is why fade levels can be compared
 * closely and positions mostly against wide limits. The fixture selects SDL's dummy driver, and
 * the last test asks for one that doesn't exist to reach the silent output.
 */
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "core/Fault.h"
#include "engine/TemporaryFolder.h"
#include "engine/assets/Assets.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioAssets.h"

namespace Vesk {
namespace {

using namespace std::chrono_literals;

/// A 16-bit mono WAV file of a quiet tone, `seconds` long.
std::string ToneWav(double seconds, int rate = 44100) {
    // For 3 s at 44100 Hz this gives 132300 samples, thus 264600 bytes of sound.
    const auto samples = static_cast<uint32_t>(seconds * rate);
    std::string wav;
    // Appends the lowest `bytes` bytes of the value, lowest first, as WAV files store their
    // numbers.
    const auto put = [&wav](uint32_t value, int bytes) {
        for (int at = 0; at < bytes; ++at) {
            wav.push_back(char((value >> (8 * at)) & 0xff));
        }
    };
    wav += "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
    // for the data header make 36, plus two bytes a sample.
    put(36 + samples * 2, 4);
    wav += "WAVEfmt ";
    put(16, 4);
    put(1, 2);  // PCM
    put(1, 2);  // mono
    put(uint32_t(rate), 4);
    // Bytes per second: the rate times one channel of 2 bytes. The next two fields are the bytes
    // per sample frame and the bits per sample, and have to agree with it.
    put(uint32_t(rate) * 2, 4);
    put(2, 2);
    put(16, 2);
    wav += "data";
    put(samples * 2, 4);
    for (uint32_t at = 0; at < samples; ++at) {
        // The sine swings between -1000 and 1000. Negative samples go through int16_t, so their
        // low 16 bits hold the two's complement form that the file needs.
        put(uint32_t(int16_t(1000 * std::sin(at * 0.05))) & 0xffff, 2);
    }
    return wav;
}

// SDL reads the variable when its audio is opened, so it is set before the suite's first Audio is
// built. The final 1 replaces a value that is already there.
class AudioTest : public testing::Test {
protected:
    // Tests hear nothing; the silent driver keeps time as a device does.
    static void SetUpTestSuite() { ::setenv("SDL_AUDIODRIVER", "dummy", 1); }
};

TEST_F(AudioTest, EachTrackKeepsItsPosition) {
    Audio audio;
    ASSERT_EQ(audio.GetOutput(), Audio::Output::Device);
    const auto first = audio.LoadMusic(ToneWav(3));
    const auto second = audio.LoadMusic(ToneWav(3));
    ASSERT_NE(first, nullptr);
    EXPECT_NEAR(first->Length(), 3.0, 0.01);

    audio.PlayMusic(first);
    EXPECT_TRUE(audio.IsMusicPlaying());
    EXPECT_EQ(audio.CurrentMusic(), first);
    std::this_thread::sleep_for(400ms);
    // The limits are loose on purpose: a sleep can take longer than asked, and the device moves on
    // in blocks.
    EXPECT_GT(first->Position(), 0.2);
    EXPECT_LT(first->Position(), 1.5);

    first->SetPosition(2.0);
    EXPECT_GE(first->Position(), 2.0);
    EXPECT_LT(first->Position(), 2.5);

    // Another track stops the first at once; the first remembers where.
    audio.PlayMusic(second);
    EXPECT_FALSE(first->IsCurrent());
    const double stoppedAt = first->Position();
    EXPECT_GE(stoppedAt, 2.0);
    std::this_thread::sleep_for(100ms);
    // An exact comparison works here because a stopped track's position stands still.
    EXPECT_EQ(first->Position(), stoppedAt);
    EXPECT_LT(second->Position(), 0.5);

    // Setting a stopped track's position is where it starts next.
    second->SetPosition(1.0);
    audio.StopMusic();
    EXPECT_EQ(audio.CurrentMusic(), nullptr);
    EXPECT_FALSE(audio.IsMusicPlaying());
    audio.PlayMusic(first);
    // Playing the first track again goes on from its stored position instead of starting over.
    EXPECT_GE(first->Position(), stoppedAt);

    audio.PauseMusic();
    EXPECT_TRUE(audio.IsMusicPaused());
    const double pausedAt = first->Position();
    std::this_thread::sleep_for(150ms);
    EXPECT_EQ(first->Position(), pausedAt);
    audio.ResumeMusic();
    std::this_thread::sleep_for(150ms);
    EXPECT_GT(first->Position(), pausedAt);
}

TEST_F(AudioTest, FadesFollowTheRealTimeGivenAndAFadeOutStops) {
    Audio audio;
    const auto track = audio.LoadMusic(ToneWav(3));
    audio.SetMusicVolume(0.5f);
    audio.PlayMusic(track, true, 1.0);
    EXPECT_EQ(audio.MusicLevel(), 0.0f);
    audio.Poll(0.5);
    // Half of a 1 s fade towards a volume of 0.5 gives 0.25. The next poll brings the total to 1.1
    // s, and the level stops at 0.5.
    EXPECT_FLOAT_EQ(audio.MusicLevel(), 0.25f);
    audio.Poll(0.6);
    EXPECT_FLOAT_EQ(audio.MusicLevel(), 0.5f);
    EXPECT_FALSE(audio.IsMusicFading());

    // Real time has to pass here, as Poll() moves the fade but not the track; the position check
    // at the end relies on it.
    std::this_thread::sleep_for(200ms);
    audio.StopMusic(1.0);
    audio.Poll(0.25);
    // A quarter of the fade-out is done: 0.5 * 0.75 = 0.375.
    EXPECT_FLOAT_EQ(audio.MusicLevel(), 0.375f);
    EXPECT_EQ(audio.CurrentMusic(), track) << "a fading track is still the current one";
    audio.Poll(0.75);
    EXPECT_EQ(audio.CurrentMusic(), nullptr);
    EXPECT_FALSE(audio.IsMusicFading());
    EXPECT_GT(track->Position(), 0.1);
    EXPECT_FLOAT_EQ(audio.MusicLevel(), 0.5f) << "the next track plays at the music volume";
}

TEST_F(AudioTest, ATrackPlayedOnceEndsAndStartsOverNextTime) {
    Audio audio;
    const auto track = audio.LoadMusic(ToneWav(0.3));
    audio.PlayMusic(track, false);
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    // The end of a track played once is noticed with the help of Poll(), so the loop keeps
    // polling. The deadline stops it should the end not come.
    while (audio.CurrentMusic() != nullptr && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(20ms);
        audio.Poll(0.02);
    }
    EXPECT_EQ(audio.CurrentMusic(), nullptr);
    EXPECT_EQ(track->Position(), 0.0);

    // A looping track is still playing well past its length.
    audio.PlayMusic(track, true);
    // 0.7 s is more than two turns of a 0.3 s track, so the position must have wrapped to stay
    // below 0.3.
    std::this_thread::sleep_for(700ms);
    audio.Poll(0.7);
    EXPECT_EQ(audio.CurrentMusic(), track);
    EXPECT_LT(track->Position(), 0.3);
}

TEST_F(AudioTest, EffectsLayerOnFreeChannels) {
    Audio audio;
    const auto effect = audio.LoadEffect(ToneWav(0.5));
    ASSERT_NE(effect, nullptr);
    EXPECT_NEAR(effect->Length(), 0.5, 0.01);
    std::vector<int> channels;
    channels.reserve(3);
    for (int each = 0; each < 3; ++each) {
        channels.push_back(audio.PlayEffect(effect));
    }
    EXPECT_EQ(audio.EffectsPlaying(), 3);
    // unique() finds equal neighbours only, hence the sort. An empty result means three different
    // channels, and a lowest value of at least 0 means that none was refused with -1.
    std::ranges::sort(channels);
    EXPECT_GE(channels.front(), 0);
    EXPECT_TRUE(std::ranges::unique(channels).empty());

    audio.StopAllEffects();
    EXPECT_EQ(audio.EffectsPlaying(), 0);

    // Every channel taken: the next effect is refused, not cut into another.
    for (int each = 0; each < Audio::CHANNELS; ++each) {
        EXPECT_GE(audio.PlayEffect(effect), 0);
    }
    EXPECT_EQ(audio.PlayEffect(effect), -1);

    // Bytes that can't be decoded give a null pointer, and playing a null effect is refused with
    // -1 like a full mixer.
    EXPECT_EQ(audio.LoadEffect("not a sound"), nullptr);
    EXPECT_EQ(audio.LoadMusic("not music either"), nullptr);
    EXPECT_EQ(audio.PlayEffect(nullptr), -1);
}

TEST_F(AudioTest, SoundsLoadByAddress) {
    const Testing::TemporaryFolder content;
    std::filesystem::create_directories(content.Path() / "Sounds");
    std::filesystem::create_directories(content.Path() / "Music");
    std::ofstream(content.Path() / "Sounds/Ok.wav", std::ios::binary) << ToneWav(0.2);
    // The name fits but the content doesn't, so the load must fail with one fault that names the
    // address.
    std::ofstream(content.Path() / "Music/Main.ogg", std::ios::binary) << "damaged";
    std::vector<std::string> faults;
    const FaultCapture capture([&faults](const std::string& fault) { faults.push_back(fault); });
    Audio audio;
    Assets assets(content.Path());
    RegisterAudioLoaders(assets, audio);

    const auto ok = assets.LoadNow<SoundEffect>("Sounds/Ok.wav");
    ASSERT_TRUE(ok.IsReady());
    EXPECT_NEAR(ok->Length(), 0.2, 0.01);
    EXPECT_GE(audio.PlayEffect(ok.Share()), 0);
    EXPECT_TRUE(faults.empty());

    EXPECT_TRUE(assets.LoadNow<MusicTrack>("Music/Main.ogg").Failed());
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_NE(faults[0].find("Music/Main.ogg"), std::string::npos);
}

TEST(Audio, WithoutASoundDeviceTheGamePlaysSilently) {
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    // The message is printed while Audio is being built, so stderr is captured around the
    // constructor alone.
    testing::internal::CaptureStderr();
    Audio audio;
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(audio.GetOutput(), Audio::Output::Silent);
    EXPECT_NE(said.find("playing silently"), std::string::npos) << said;

    const auto track = audio.LoadMusic(ToneWav(2));
    ASSERT_NE(track, nullptr);
    audio.PlayMusic(track);
    std::this_thread::sleep_for(300ms);
    EXPECT_GT(track->Position(), 0.1) << "silent music keeps time";
    const auto effect = audio.LoadEffect(ToneWav(0.2));
    ASSERT_NE(effect, nullptr);
    EXPECT_GE(audio.PlayEffect(effect), 0);
    audio.StopMusic(0.5);
    // Fades work without a device too: one poll of the full 0.5 s ends the fade and with it the
    // track.
    audio.Poll(0.5);
    EXPECT_EQ(audio.CurrentMusic(), nullptr);
}

}  // namespace
}  // namespace Vesk

// The music and effects that the sound manager loads by name: each is shipped, decodes, and is of a length that fits
// its use. A missing or misnamed file would leave its channel silent without any other sign.

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "framework/SoundManager.h"
#include "shipped/ShippedContent.h"

namespace Vesk::Shipped {
namespace {

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

TEST(ShippedSounds, EveryTrackAndEffectIsThereAndPlays) {
    // The dummy driver opens a real mixer that plays nothing aloud, so clips are decoded as the game decodes them.
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    Audio audio;
    ASSERT_NE(audio.GetOutput(), Audio::Output::None);
    const auto root = ContentFolder();

    for (int32_t index = 0; index < ISoundManager::BGM_COUNT; ++index) {
        const auto bgm = static_cast<ISoundManager::Bgm>(index);
        const auto path = root / SoundManager::BgmAddress(bgm);
        SCOPED_TRACE(path.string());
        ASSERT_TRUE(std::filesystem::is_regular_file(path));
        const auto track = audio.LoadMusic(ReadFile(path));
        ASSERT_NE(track, nullptr);
        // A looping track shorter than this is heard repeating within a minute of play.
        EXPECT_GE(track->Length(), 30.0);
    }
    for (int32_t index = 0; index < ISoundManager::SE_COUNT; ++index) {
        const auto se = static_cast<ISoundManager::Se>(index);
        const auto path = root / SoundManager::SeAddress(se);
        SCOPED_TRACE(path.string());
        ASSERT_TRUE(std::filesystem::is_regular_file(path));
        const auto effect = audio.LoadEffect(ReadFile(path));
        ASSERT_NE(effect, nullptr);
        // Effects sound over each other and over the music: each is a short gesture, never a passage.
        EXPECT_GT(effect->Length(), 0.0);
        EXPECT_LE(effect->Length(), 1.5);
    }
}

}  // namespace
}  // namespace Vesk::Shipped

/*
 * Supplies the constants that need work at run time: page addresses joined to SERVER_NAME on each
 * call, keys read from Keys::Current(), and a level table built once. The key accessors return
 * views, not copies.
 */
#include "data/Constants.h"

#include <fmt/format.h>

#include "core/Keys.h"

namespace Vesk::Constants {

std::string INQUIRY_TEST_URL() {
    return SERVER_NAME + "/inquiry/index.php";
}

std::string UPLOADING_VIDEO_GUIDELINE_URL() {
    return SERVER_NAME + "/contact/video_guidelines.php";
}

std::string_view LOCAL_ENC_KEY() {
    return Keys::Current().local_key;
}

namespace JsonDownloadParam {

std::string_view KEY() {
    return Keys::Current().download_key;
}

std::string_view IV() {
    return Keys::Current().iv;
}

}  // namespace JsonDownloadParam

namespace CustomEventString {

const std::map<int32_t, std::string>& LevelupKeyDict() {
    static const std::map<int32_t, std::string> dict = [] {
        std::map<int32_t, std::string> levels;
        for (const int32_t level : {2, 5, 7, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100}) {
            // Level 5 maps to "player_levelup_5"; level 3 has no entry, so a lookup must allow for
            // none.
            levels.emplace(level, fmt::format("player_levelup_{}", level));
        }
        return levels;
    }();
    return dict;
}

}  // namespace CustomEventString

}  // namespace Vesk::Constants

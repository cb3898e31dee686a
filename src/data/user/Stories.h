#pragma once

// Once-only stories: a short explanation shown the first time the player meets a feature, as a message popup, a help
// popup or a character talk, chosen by the story table's row. Completion is kept in the user state's story log and,
// when asked, reported to the server.
//
// Showing belongs to a higher layer: the application installs an IStoryPresenter. RunStory decides what is shown and
// in what order things happen; the presenter shows, and reports completion. A story asked for while no presenter is
// installed shows nothing and is reported as a fault.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Vesk {

class UserData;

/// The stories that code starts by id; the values are story table ids.
enum class StoryId : int32_t {
    WORLD_UNLOCKED = 10001,
    HARD_WORLD_UNLOCKED = 10002,
    HARD_WORLD_FIRST_SHOW = 10003,
    TOWER_MEDAL_UNLOCKED = 10004,
    COMPLETE_AN_ALBUM = 10005,
    EX_STAGE_UNLOCKED = 10006,
    COIN_RUSH_FIRST_UNLOKED = 10007,
    COIN_RUSH_UNLOKED = 10008,
    GACHA_ONE_TIME_FREE = 10009,
    JEWEL_SHOP_DESCRIPTION = 20001,
    SHOP_DESCRIPTION = 20002,
    ALBUM_DESCRIPTION = 20003,
    ITEM_DESCRIPTION = 20004,
    THREE_STARS_EVALUATION_DESCRIPTION = 20005,
    RANKING_BATTLE_DESCRIPTION = 20006,
    BATTLE_CHARA_SIGNBOARD_DESCRIPTION = 20007,
    BATTLE_ENEMY_ROUTE_DESCRIPTION = 20008,
    GACHA_DESCRIPTION = 20009,
    PRESENT_DESCRIPTION = 20010,
    THEME_EVENT_DESCRIPTION = 20011,
    THEME_EVEN_SHOPT_DESCRIPTION = 20012,
    EX_STAGE_DESCRIPTION = 20013,
    EVENT_CHARENGE_STAGE_DESCRIPTION = 20014,
    TOWER_VIEW_DESCRIPTION = 20015,
    COIN_RUSH_UNLOKED_HELP = 20016,
    COIN_RUSH_DESCRIPTION = 20017,
    OMIKUJI_EVENT_DESCRIPTION = 20018,
    TOWER_POSSESSION_EFFECT_DESCRIPTION = 20019,
    ENEMY_ICON_DESCRIPTION = 20020,
    RANKING_BATTLE_FIRST_TALK = 30001,
    FIRST_ADDED_ENEMY_TO_SHOP = 30002,
    VELMOR_FIRST_TALK = 30003,
    FIRST_SHOW_WORLD_3 = 30401,
    FIRST_SHOW_WORLD_5 = 30402,
    FIRST_SHOW_WORLD_8 = 30403,
    FIRST_SHOW_WORLD_11 = 30404,
    FIRST_SHOW_WORLD_14 = 30405,
    FIRST_SHOW_WORLD_17 = 30406,
    FIRST_SHOW_WORLD_20 = 30407,
};

/// The story of that name ("FIRST_SHOW_WORLD_3"); none for a name that is not defined.
std::optional<StoryId> FindStoryIdByName(std::string_view name);

/// Shows stories for RunStory. Each Show call ends by calling `shown` once, when the player has closed what was
/// shown; the presenter may call it later, from a routine that outlives the screen that asked.
class IStoryPresenter {
public:
    virtual ~IStoryPresenter() = default;
    /// The talk of `talkGroup`, with the opening slide effect; `resumeBgm` is the track to resume afterwards.
    virtual void ShowTalk(int32_t talkGroup, std::optional<int32_t> resumeBgm, std::function<void()> shown) = 0;
    /// The help pages of `helpGroup`.
    virtual void ShowUserHelp(int32_t helpGroup, std::function<void()> shown) = 0;
    /// A message popup with an empty title, `text` and an "OK" button.
    virtual void ShowMessage(std::string text, std::function<void()> shown) = 0;
    /// Marks the story complete in the installed state's story log and tells the server.
    virtual void ReportStoryComplete(int32_t storyId) = 0;
};

/// Installs the presenter (null uninstalls it).
void SetStoryPresenter(std::shared_ptr<IStoryPresenter> presenter);

}  // namespace Vesk

namespace Vesk::UserDataLogic {

bool HasCompleteOnceOnlyStory(const UserData& userData, StoryId storyId);
bool HasCompleteOnceOnlyStory(const UserData& userData, int32_t storyId);
/// Adds the story to the story log unless it is there.
void CheckOnceOnlyStoryAsComplete(UserData& userData, int32_t storyId);

/// Shows the story and returns at once. Once the player has closed it, `onShownStory` is called and, with `log`,
/// completion is reported. A story without a row shows nothing and calls nothing; a story of another kind than talk,
/// help or message shows nothing but still calls back and reports. `userData` is not used.
void RunStory(UserData& userData, StoryId storyId, bool log, std::optional<int32_t> talkResumeBgm = std::nullopt,
              std::function<void()> onShownStory = {}, std::vector<std::string> messageParam = {});
void RunStory(UserData& userData, int32_t storyId, bool log, std::optional<int32_t> talkResumeBgm = std::nullopt,
              std::function<void()> onShownStory = {}, std::vector<std::string> messageParam = {});
/// RunStory, only when the installed state has not completed the story; otherwise `onFinish` is not called either.
void RunStoryIfNotComplete(UserData& userData, StoryId storyId, bool log,
                           std::optional<int32_t> talkResumeBgm = std::nullopt, std::function<void()> onFinish = {},
                           std::vector<std::string> messageParam = {});
void RunStoryIfNotComplete(UserData& userData, int32_t storyId, bool log,
                           std::optional<int32_t> talkResumeBgm = std::nullopt, std::function<void()> onFinish = {},
                           std::vector<std::string> messageParam = {});

}  // namespace Vesk::UserDataLogic

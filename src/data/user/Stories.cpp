/*
 * Starts short explanatory stories and keeps track of which ones the player has completed. A
 * request goes through RunStoryIfNotComplete, which checks the story log, to RunStory, which looks
 * up the story's table row and hands the matching kind of showing to the installed presenter.
 * Control comes back later through a callback, which runs the caller's follow-up first and then
 * asks the presenter to report completion. The StoryId overloads only cast and forward to the
 * int32_t ones, so the logic lives in one place.
 */
#include "data/user/Stories.h"

#include <algorithm>
#include <array>
#include <utility>

#include "core/Fault.h"
#include "data/master/StageTables.h"
#include "data/user/UserData.h"

namespace Vesk {

namespace {

// The one holder of the installed presenter, created on first use so that it does not depend on
// the start-up order of other globals. It returns a reference because SetStoryPresenter assigns
// through it.
std::shared_ptr<IStoryPresenter>& Presenter() {
    static std::shared_ptr<IStoryPresenter> presenter;
    return presenter;
}

// Names repeat the enumerators letter for letter, odd spellings included, because the lookup is an
// exact match. The size is written out, so a new story needs its row here and a larger count; a
// count too large would leave blank entries with id 0.
constexpr std::array<std::pair<std::string_view, StoryId>, 39> STORY_NAMES{{
    {"WORLD_UNLOCKED", StoryId::WORLD_UNLOCKED},
    {"HARD_WORLD_UNLOCKED", StoryId::HARD_WORLD_UNLOCKED},
    {"HARD_WORLD_FIRST_SHOW", StoryId::HARD_WORLD_FIRST_SHOW},
    {"TOWER_MEDAL_UNLOCKED", StoryId::TOWER_MEDAL_UNLOCKED},
    {"COMPLETE_AN_ALBUM", StoryId::COMPLETE_AN_ALBUM},
    {"EX_STAGE_UNLOCKED", StoryId::EX_STAGE_UNLOCKED},
    {"COIN_RUSH_FIRST_UNLOKED", StoryId::COIN_RUSH_FIRST_UNLOKED},
    {"COIN_RUSH_UNLOKED", StoryId::COIN_RUSH_UNLOKED},
    {"GACHA_ONE_TIME_FREE", StoryId::GACHA_ONE_TIME_FREE},
    {"JEWEL_SHOP_DESCRIPTION", StoryId::JEWEL_SHOP_DESCRIPTION},
    {"SHOP_DESCRIPTION", StoryId::SHOP_DESCRIPTION},
    {"ALBUM_DESCRIPTION", StoryId::ALBUM_DESCRIPTION},
    {"ITEM_DESCRIPTION", StoryId::ITEM_DESCRIPTION},
    {"THREE_STARS_EVALUATION_DESCRIPTION", StoryId::THREE_STARS_EVALUATION_DESCRIPTION},
    {"RANKING_BATTLE_DESCRIPTION", StoryId::RANKING_BATTLE_DESCRIPTION},
    {"BATTLE_CHARA_SIGNBOARD_DESCRIPTION", StoryId::BATTLE_CHARA_SIGNBOARD_DESCRIPTION},
    {"BATTLE_ENEMY_ROUTE_DESCRIPTION", StoryId::BATTLE_ENEMY_ROUTE_DESCRIPTION},
    {"GACHA_DESCRIPTION", StoryId::GACHA_DESCRIPTION},
    {"PRESENT_DESCRIPTION", StoryId::PRESENT_DESCRIPTION},
    {"THEME_EVENT_DESCRIPTION", StoryId::THEME_EVENT_DESCRIPTION},
    {"THEME_EVEN_SHOPT_DESCRIPTION", StoryId::THEME_EVEN_SHOPT_DESCRIPTION},
    {"EX_STAGE_DESCRIPTION", StoryId::EX_STAGE_DESCRIPTION},
    {"EVENT_CHARENGE_STAGE_DESCRIPTION", StoryId::EVENT_CHARENGE_STAGE_DESCRIPTION},
    {"TOWER_VIEW_DESCRIPTION", StoryId::TOWER_VIEW_DESCRIPTION},
    {"COIN_RUSH_UNLOKED_HELP", StoryId::COIN_RUSH_UNLOKED_HELP},
    {"COIN_RUSH_DESCRIPTION", StoryId::COIN_RUSH_DESCRIPTION},
    {"OMIKUJI_EVENT_DESCRIPTION", StoryId::OMIKUJI_EVENT_DESCRIPTION},
    {"TOWER_POSSESSION_EFFECT_DESCRIPTION", StoryId::TOWER_POSSESSION_EFFECT_DESCRIPTION},
    {"ENEMY_ICON_DESCRIPTION", StoryId::ENEMY_ICON_DESCRIPTION},
    {"RANKING_BATTLE_FIRST_TALK", StoryId::RANKING_BATTLE_FIRST_TALK},
    {"FIRST_ADDED_ENEMY_TO_SHOP", StoryId::FIRST_ADDED_ENEMY_TO_SHOP},
    {"VELMOR_FIRST_TALK", StoryId::VELMOR_FIRST_TALK},
    {"FIRST_SHOW_WORLD_3", StoryId::FIRST_SHOW_WORLD_3},
    {"FIRST_SHOW_WORLD_5", StoryId::FIRST_SHOW_WORLD_5},
    {"FIRST_SHOW_WORLD_8", StoryId::FIRST_SHOW_WORLD_8},
    {"FIRST_SHOW_WORLD_11", StoryId::FIRST_SHOW_WORLD_11},
    {"FIRST_SHOW_WORLD_14", StoryId::FIRST_SHOW_WORLD_14},
    {"FIRST_SHOW_WORLD_17", StoryId::FIRST_SHOW_WORLD_17},
    {"FIRST_SHOW_WORLD_20", StoryId::FIRST_SHOW_WORLD_20},
}};

}  // namespace

std::optional<StoryId> FindStoryIdByName(std::string_view name) {
    const auto found = std::ranges::find_if(STORY_NAMES, [&](const auto& entry) { return entry.first == name; });
    return found == STORY_NAMES.end() ? std::nullopt : std::optional<StoryId>(found->second);
}

// Replacing the presenter does not redirect stories already on screen: their callbacks still refer
// to the presenter that showed them.
void SetStoryPresenter(std::shared_ptr<IStoryPresenter> presenter) {
    Presenter() = std::move(presenter);
}

}  // namespace Vesk

namespace Vesk::UserDataLogic {

bool HasCompleteOnceOnlyStory(const UserData& userData, StoryId storyId) {
    return HasCompleteOnceOnlyStory(userData, static_cast<int32_t>(storyId));
}

bool HasCompleteOnceOnlyStory(const UserData& userData, int32_t storyId) {
    const auto& log = userData.storyLog;
    return std::ranges::find(log, storyId) != log.end();
}

// The check before the append keeps this function from logging a story twice. It changes only the
// given state and tells the server nothing.
void CheckOnceOnlyStoryAsComplete(UserData& userData, int32_t storyId) {
    if (!HasCompleteOnceOnlyStory(userData, storyId)) {
        userData.storyLog.push_back(storyId);
    }
}

void RunStory(UserData& userData, StoryId storyId, bool log, std::optional<int32_t> talkResumeBgm,
              std::function<void()> onShownStory, std::vector<std::string> messageParam) {
    RunStory(userData, static_cast<int32_t>(storyId), log, talkResumeBgm, std::move(onShownStory),
             std::move(messageParam));
}

void RunStory(UserData& /*userData*/, int32_t storyId, bool log, std::optional<int32_t> talkResumeBgm,
              std::function<void()> onShownStory, std::vector<std::string> messageParam) {
    // The row is looked up before the presenter, so an unknown id returns quietly even when no
    // presenter is installed.
    const auto story = StoryDataHolder::Instance().Find(storyId);
    if (!story) {
        return;  // a story without a row shows nothing, calls nothing and reports nothing
    }
    // A copy of the shared pointer, so the presenter lives through this call even if another one
    // is installed meanwhile.
    const std::shared_ptr<IStoryPresenter> presenter = Presenter();
    if (!presenter) {
        ReportFault("No one shows stories: story " + std::to_string(storyId) + " was not shown.");
        return;
    }
    // What follows the showing runs when the player has closed it, however long after. The presenter keeps this
    // until then, so this keeps only a weak hold on the presenter.
    auto afterShown = [shower = std::weak_ptr<IStoryPresenter>(presenter), storyId, log,
                       onShownStory = std::move(onShownStory)] {
        // The caller's follow-up runs before the report, so it must not count on this story being
        // in the log yet.
        if (onShownStory) {
            onShownStory();
        }
        // If the presenter is gone by now, the follow-up has still run but completion is not
        // reported.
        if (const auto reporter = shower.lock(); reporter && log) {
            reporter->ReportStoryComplete(storyId);
        }
    };
    switch (story->GetStoryType()) {
        case StoryType::CHARA_TALK:
            presenter->ShowTalk(story->type_use_id, talkResumeBgm, std::move(afterShown));
            break;
        case StoryType::USER_HELP:
            presenter->ShowUserHelp(story->type_use_id, std::move(afterShown));
            break;
        case StoryType::MESSAGE_POPUP:
            presenter->ShowMessage(story->GetMessagePopupText(messageParam), std::move(afterShown));
            break;
        default:
            // Here the callback runs inside RunStory, before it returns, whereas the presenter may
            // call it much later. Callers must cope with both.
            afterShown();  // a story of another kind shows nothing but is still done
            break;
    }
}

void RunStoryIfNotComplete(UserData& userData, StoryId storyId, bool log, std::optional<int32_t> talkResumeBgm,
                           std::function<void()> onFinish, std::vector<std::string> messageParam) {
    RunStoryIfNotComplete(userData, static_cast<int32_t>(storyId), log, talkResumeBgm, std::move(onFinish),
                          std::move(messageParam));
}

void RunStoryIfNotComplete(UserData& userData, int32_t storyId, bool log, std::optional<int32_t> talkResumeBgm,
                           std::function<void()> onFinish, std::vector<std::string> messageParam) {
    const auto installed = UserData::Instance();
    // The installed state decides and the passed one is only a fallback. If the caller holds a
    // copy whose log lacks story 20001 but the installed log has it, nothing is shown.
    const UserData& judged = installed ? *installed : userData;
    if (HasCompleteOnceOnlyStory(judged, storyId)) {
        return;
    }
    // Starting a story does not log it here. A second request made before completion is recorded
    // passes the check above again.
    RunStory(userData, storyId, log, talkResumeBgm, std::move(onFinish), std::move(messageParam));
}

}  // namespace Vesk::UserDataLogic

/*
 * Keeps the notice page, tower-view showcase and review values directly in the user state passed
 * in. All showcase access goes through one helper that creates the showcase on first use, which is
 * why even the showcase getters take a mutable state. The notice check reads the clock itself and
 * compares it with the stored last showing, so whoever shows the page has to record that time
 * afterwards.
 */
#include "data/user/NoticeAndShowcase.h"

#include <algorithm>

#include <fmt/format.h>

#include "core/Log.h"
#include "data/user/RuleSupport.h"
#include "data/user/UserData.h"

namespace Vesk::UserDataLogic {

namespace {

Api::UsersShowApiRes::Showcase& ShowcaseOf(UserData& userData) {
    if (!userData.showcase) {
        userData.showcase = std::make_shared<Api::UsersShowApiRes::Showcase>();
    }
    return *userData.showcase;
}

/// The background shown when none is chosen.
constexpr int32_t DEFAULT_BACKGROUND = 1;

}  // namespace

void SetNoticeURL(UserData& userData, std::string url) {
    userData.noticeUrl = std::move(url);
}
std::string GetNoticeURL(const UserData& userData) {
    return userData.noticeUrl;
}
void SetNoticeForceDisplayFlag(UserData& userData, bool display) {
    userData.noticeForceDisplay = display;
}
bool GetNoticeForceDisplayFlag(const UserData& userData) {
    return userData.noticeForceDisplay;
}
void SetShowNoticeUrlTime(UserData& userData, int64_t now) {
    userData.noticeLastAccessed = now;
}

// The stored time is in milliseconds and the setting in seconds, hence the factor 1000, widened to
// 64 bits before multiplying. With a last showing at 1,000,000 and an interval of 60, the page is
// due from 1,060,001 on; at exactly 1,060,000 it is not.
bool NeedsShowNoticeURL(const UserData& userData) {
    if (userData.noticeLastAccessed == 0) {
        return true;
    }
    const int64_t now = Detail::UtcNowMilliseconds();
    const int32_t interval = Detail::SettingInt("show_notice_interval_sec");
    Log::Debug(fmt::format("NeedsShowNoticeSite now: {0},  lastAccessed:{1}, interval: {2}", now,
                           userData.noticeLastAccessed, interval));
    return userData.noticeLastAccessed + int64_t{interval} * 1000 < now;
}

int32_t GetViewModeBG(UserData& userData) {
    auto& showcase = ShowcaseOf(userData);
    if (showcase.ViewModeBgId == 0) {
        showcase.ViewModeBgId = DEFAULT_BACKGROUND;
    }
    return showcase.ViewModeBgId;
}

void SetViewModeBG(UserData& userData, int32_t bgId) {
    ShowcaseOf(userData).ViewModeBgId = bgId;
}

// Hands out the stored list itself, so edits through the reference change the user state.
std::vector<Api::UsersShowApiRes::Showcase::TowerPosition>& GetViewModeTowerPositions(UserData& userData) {
    return ShowcaseOf(userData).towerPositions;
}

void AddViewModeTowerPosition(UserData& userData, const Api::UsersShowApiRes::Showcase::TowerPosition& towerPosition) {
    auto& positions = GetViewModeTowerPositions(userData);
    const auto placed =
        std::ranges::find_if(positions, [&](const auto& each) { return each.towerId == towerPosition.towerId; });
    if (placed != positions.end()) {
        placed->x = towerPosition.x;
        placed->y = towerPosition.y;
    } else {
        positions.push_back(towerPosition);
    }
}

// Removes every entry with the id, while adding moves only the first match.
void RemoveViewModeTowerPosition(UserData& userData, int32_t towerId) {
    std::erase_if(GetViewModeTowerPositions(userData), [&](const auto& each) { return each.towerId == towerId; });
}

bool IsReview(const UserData& userData) {
    return userData.review.value();
}

}  // namespace Vesk::UserDataLogic

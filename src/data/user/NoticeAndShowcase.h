#pragma once

// The notice page (a web page of news shown at intervals or when the server forces it), the tower-view showcase
// (background and tower positions) and the store-review flag.

#include <cstdint>
#include <string>
#include <vector>

#include "data/api/UsersShowApi.h"

namespace Vesk {
class UserData;
}

namespace Vesk::UserDataLogic {

void SetNoticeURL(UserData& userData, std::string url);
std::string GetNoticeURL(const UserData& userData);
void SetNoticeForceDisplayFlag(UserData& userData, bool display);
bool GetNoticeForceDisplayFlag(const UserData& userData);
void SetShowNoticeUrlTime(UserData& userData, int64_t now);
/// True before the first showing, and once "show_notice_interval_sec" has passed since the last.
bool NeedsShowNoticeURL(const UserData& userData);

/// The tower-view background; an unset one (0) becomes the default background 1.
int32_t GetViewModeBG(UserData& userData);
void SetViewModeBG(UserData& userData, int32_t bgId);
std::vector<Api::UsersShowApiRes::Showcase::TowerPosition>& GetViewModeTowerPositions(UserData& userData);
/// Moves the tower's first position, or places it.
void AddViewModeTowerPosition(UserData& userData, const Api::UsersShowApiRes::Showcase::TowerPosition& towerPosition);
void RemoveViewModeTowerPosition(UserData& userData, int32_t towerId);
bool IsReview(const UserData& userData);

}  // namespace Vesk::UserDataLogic

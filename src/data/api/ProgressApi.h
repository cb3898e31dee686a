/*
 * Pairs each progress request with the type of its answer. A request carries its path in
 * REQUEST_PARAM and names its answer through the Response alias, so code handed only the request
 * type can find both. The path is static and stays out of the field list; the members that travel
 * are named in VESK_FIELDS_BASE together with the base record, so a new member has to be added
 * there as well. Numbers start at 0 and flags at false, which means that a value the caller
 * forgets goes out looking like a real one.
 */
#pragma once

// Endpoints of the player's progress: level, stamina, stories, tutorial, towers, formations and the tower-view
// arrangement. Every member named ...Time is a client time in Unix milliseconds, taken when the request is built.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/Record.h"
#include "data/api/KeptRecords.h"
#include "data/api/NetworkRecord.h"
#include "data/api/UsersShowApi.h"

namespace Vesk::Api {

// Adds nothing to NetworkResponse: the new level is not echoed, so the caller has to keep the
// value it sent.
struct UsersLevelupApiRes : NetworkResponse {};

struct UsersLevelupApiReq : NetworkRequest {
    static constexpr RequestParam REQUEST_PARAM{"/api/v1/users/levelup"};
    using Response = UsersLevelupApiRes;

    int32_t userId = 0;
    int32_t newLevel = 0;
    int64_t levelUpTime = 0;
    VESK_FIELDS_BASE(NetworkRequest, userId, newLevel, levelUpTime)
};

struct StaminaHealJewelApiRes : NetworkResponse {};

struct StaminaHealJewelApiReq : NetworkRequest {
    static constexpr RequestParam REQUEST_PARAM{"/api/v1/stamina/heal/jewel"};
    using Response = StaminaHealJewelApiRes;

    // The client states both the stamina gained and, in jewelCost, the price; the two are
    // independent members and must be filled from the same offer.
    int32_t healAmount = 0;
    int64_t healTime = 0;
    int32_t jewelCost = 0;
    int32_t userId = 0;
    VESK_FIELDS_BASE(NetworkRequest, healAmount, healTime, jewelCost, userId)
};

struct StaminaHealVideoApiRes : NetworkResponse {};

struct StaminaHealVideoApiReq : NetworkRequest {
    static constexpr RequestParam REQUEST_PARAM{"/api/v1/stamina/heal/video"};
    using Response = StaminaHealVideoApiRes;

    int32_t healAmount = 0;
    int64_t watchTime = 0;
    int32_t userId = 0;
    // Two separate flags rather than one outcome: both start false, so the caller has to set the
    // one that applies before sending.
    bool videoSkipped = false;
    bool videoWatched = false;
    VESK_FIELDS_BASE(NetworkRequest, healAmount, watchTime, userId, videoSkipped, videoWatched)
};

struct StoryCompleteApiRes : NetworkResponse {};

struct StoryCompleteApiReq : NetworkRequest {
    static constexpr RequestParam REQUEST_PARAM{"/api/v1/story/complete"};
    using Response = StoryCompleteApiRes;

    // Holds a single id, so finishing two stories takes two requests.
    int32_t readId = 0;  // the story read
    int32_t userId = 0;
    VESK_FIELDS_BASE(NetworkRequest, readId, userId)
};

struct TutorialCompleteApiRes : NetworkResponse {};

struct TutorialCompleteApiReq : NetworkRequest {
    static constexpr RequestParam REQUEST_PARAM{"/api/v1/tutorial/complete"};
    using Response = TutorialCompleteApiRes;

    int32_t userId = 0;
    int32_t progress = 0;  // the tutorial phase reached, 100 when complete
    int64_t completeTime = 0;
    VESK_FIELDS_BASE(NetworkRequest, userId, progress, completeTime)
};

struct TowerLevelupApiRes : NetworkResponse {};

struct TowerLevelupApiReq : NetworkRequest {
    static constexpr RequestParam REQUEST_PARAM{"/api/v1/tower/levelup"};
    using Response = TowerLevelupApiRes;

    int32_t userId = 0;
    int64_t levelUpTime = 0;
    // One tower per request, unlike TowerCheckApiReq, which takes a list.
    int32_t id = 0;  // tower id
    int32_t newLevel = 0;
    int32_t coinCost = 0;
    VESK_FIELDS_BASE(NetworkRequest, userId, levelUpTime, id, newLevel, coinCost)
};

struct TowerAwakeApiRes : NetworkResponse {};

struct TowerAwakeApiReq : NetworkRequest {
    static constexpr RequestParam REQUEST_PARAM{"/api/v1/tower/awake"};
    using Response = TowerAwakeApiRes;

    int32_t userId = 0;
    int64_t awakeTime = 0;
    int32_t id = 0;         // tower id
    int32_t newRarity = 0;  // the rarity after awakening
    // The three costs are separate amounts in separate currencies. One left unset is sent as 0,
    // not as unknown.
    int32_t coinCost = 0;
    int32_t happyMedalCost = 0;
    int32_t towerMedalCost = 0;
    VESK_FIELDS_BASE(NetworkRequest, userId, awakeTime, id, newRarity, coinCost, happyMedalCost, towerMedalCost)
};

// Carries the same schedule records as towerSalesData in the users/show answer, so the sales can
// be fetched again without the whole user state.
struct TowerSalesShowRes : NetworkResponse {
    std::vector<TowerSalesSchedule> towerSalesData;
    VESK_FIELDS_BASE(NetworkResponse, towerSalesData)
};

struct TowerSalesShowReq : NetworkRequest {
    static constexpr RequestParam REQUEST_PARAM{"/api/v1/tower/sales/show"};
    using Response = TowerSalesShowRes;

    int32_t userId = 0;
    int64_t showTime = 0;
    VESK_FIELDS_BASE(NetworkRequest, userId, showTime)
};

struct TowerCheckApiRes : NetworkResponse {};

// Marks towers as looked at.
struct TowerCheckApiReq : NetworkRequest {
    static constexpr RequestParam REQUEST_PARAM{"/api/v1/tower/check"};
    using Response = TowerCheckApiRes;

    // A batch: looking at towers 3 and 8 can be reported once as {3, 8}. The list starts empty.
    std::vector<int32_t> towerIds;
    int32_t userId = 0;
    VESK_FIELDS_BASE(NetworkRequest, towerIds, userId)
};

struct FormationBuyApiRes : NetworkResponse {};

// Unlocks one more formation.
struct FormationBuyApiReq : NetworkRequest {
    static constexpr RequestParam REQUEST_PARAM{"/api/v1/formation/buy"};
    using Response = FormationBuyApiRes;

    int32_t userId = 0;
    VESK_FIELDS_BASE(NetworkRequest, userId)
};

struct FormationUpdateApiRes : NetworkResponse {};

struct FormationUpdateApiReq : NetworkRequest {
    static constexpr RequestParam REQUEST_PARAM{"/api/v1/formation/update"};
    using Response = FormationUpdateApiRes;

    // One formation changed. A null member is left as it is: the formation editor sends the slots only when they
    // changed.
    struct FormationUpdateInfo {
        // Not optional, since it alone says which formation the entry changes; the entry's
        // position in the list does not.
        int32_t idx = 0;  // formation slot
        // Null and empty differ: an empty string is a value that is present. To rename slot 2
        // only, set idx to 2 and name to the new text, and leave towerIds null.
        std::optional<std::string> name;
        // Replaces the list as a whole, with order carrying the place: {12, 5} puts tower 12 first
        // and tower 5 second. An empty list is present, and so is not the same as null.
        std::optional<std::vector<int32_t>> towerIds;  // the towers by place
        VESK_FIELDS(idx, name, towerIds)
    };

    // Several slots can change in one request, with one entry for each.
    std::vector<FormationUpdateInfo> formations;
    // A plain number with no null state, so fill it even when only a name changes; left alone it
    // goes out as 0.
    int32_t selectedIdx = 0;  // the selected formation
    int32_t userId = 0;
    VESK_FIELDS_BASE(NetworkRequest, formations, selectedIdx, userId)
};

struct ShowcaseSaveApiRes : NetworkResponse {};

// Has no optional members, unlike FormationUpdateInfo, so it cannot mark a part as unchanged: fill
// in the background and the positions together.
struct ShowcaseSaveApiReq : NetworkRequest {
    static constexpr RequestParam REQUEST_PARAM{"/api/v1/showcase/save"};
    using Response = ShowcaseSaveApiRes;

    int32_t userId = 0;
    int32_t ViewModeBgId = 0;  // the background
    // The same record type that users/show delivers, so a received arrangement can be edited and
    // sent back without conversion.
    std::vector<UsersShowApiRes::Showcase::TowerPosition> towerPositions;
    VESK_FIELDS_BASE(NetworkRequest, userId, ViewModeBgId, towerPositions)
};

struct ShowcaseShowApiRes : NetworkResponse {
    // The same record as showcase in the users/show answer, but under another member name.
    UsersShowApiRes::Showcase showcaseData;
    VESK_FIELDS_BASE(NetworkResponse, showcaseData)
};

struct ShowcaseShowApiReq : NetworkRequest {
    static constexpr RequestParam REQUEST_PARAM{"/api/v1/showcase/show"};
    using Response = ShowcaseShowApiRes;

    int32_t userId = 0;
    VESK_FIELDS_BASE(NetworkRequest, userId)
};

}  // namespace Vesk::Api

#pragma once

// One row of any shop: the daily, tower and tower-medal tabs, the theme-event point shop and the collaboration
// shop. The shop pages build the rows; the list row, the confirm popup and the result popup share one row, so a
// change made by one (a row marking itself sold out, a limit rewritten after a purchase) is seen by all.

#include <cstdint>
#include <string>

#include "data/master/ItemCountData.h"
#include "data/master/ItemType.h"

namespace Vesk {

struct ShopData {
    // The source row: the daily-shop row id, the event-shop row's number, or the collaboration shop row id; 0 on
    // tower and tower-medal rows.
    int32_t productId = 0;
    int32_t eventId = 0;   // on theme-event shop rows the event's type id, else 0
    int32_t velmorId = 0;  // on collaboration shop rows the collaboration's type id, else 0
    int32_t price = 0;     // price of one unit, in currencyType
    ItemType currencyType = ItemType::None;
    std::string name;
    bool soldout = false;
    int32_t productCount = 0;  // purchase limit; 0 or less: none
    ItemCountData itemData;    // what one unit gives
    bool movie = false;        // the unit is paid by watching a rewarded video
    bool paidProduct = false;  // a daily row priced in paid jewels
    int64_t endTime = 0;       // end of a tower's sale in Unix ms, 0 when none

    bool HasEndTime() const { return endTime > 0; }
};

}  // namespace Vesk

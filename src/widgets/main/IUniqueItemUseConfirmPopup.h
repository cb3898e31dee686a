#pragma once

// The confirm popup for using one unique item, as screens below the events folder see it. The popup itself is an
// events screen at `TEMPLATE`; an opener instantiates that address, finds this interface on the popup's root, calls
// `Init` and shows the popup. `onUsed` runs after a use succeeded and its message was closed, before the popup closes.

#include <cstdint>
#include <functional>

namespace Vesk {

class IUniqueItemUseConfirmPopup {
public:
    static constexpr const char* TEMPLATE = "Events/UniqueItemUseConfirmPopup";

    virtual ~IUniqueItemUseConfirmPopup() = default;
    virtual void Init(int32_t uniqueItemId, int32_t usedCount, std::function<void()> onUsed) = 0;
};

}  // namespace Vesk

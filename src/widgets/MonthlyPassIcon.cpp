/*
 * Switches the mark's image on and off: `Init` stores the kind of stage, and for a coin-rush stage
 * `OnFrame` keeps calling `Follow`, which matches the image to the pass.
 */
#include "widgets/MonthlyPassIcon.h"

#include "core/Time.h"
#include "data/user/StorePurchases.h"
#include "data/user/UserData.h"
#include "engine/Template.h"
#include "engine/ui/Graphic.h"

namespace Vesk {

void MonthlyPassIcon::OnCreate() {
    _monthlyPassIconImage = GetComponent<Image>();
    // Nothing shows the mark until a stage popup has said it is a coin-rush stage.
    if (Image* image = _monthlyPassIconImage.Get()) {
        image->SetEnabled(false);
    }
}

void MonthlyPassIcon::Init(bool isCoinRush) {
    _isCoinRush = isCoinRush;
    // Must hide the mark here, since `OnFrame` skips `Follow` for such a stage and a mark left
    // from an earlier one would stay.
    if (!isCoinRush) {
        if (Image* image = _monthlyPassIconImage.Get()) {
            image->SetEnabled(false);
        }
        return;
    }
    Follow();
}

void MonthlyPassIcon::OnFrame() {
    if (_isCoinRush) {
        Follow();
    }
}

void MonthlyPassIcon::Follow() {
    Image* image = _monthlyPassIconImage.Get();
    const auto user = UserData::Instance();
    if (image == nullptr) {
        return;
    }
    image->SetEnabled(user != nullptr && UserDataLogic::IsMonthlyPassActive(*user, Clock::NowUnixMilliseconds()));
}

VESK_SCRIPT(MonthlyPassIcon);

}  // namespace Vesk

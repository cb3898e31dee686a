/*
 * Keeps a count that the player steps or jumps, and shows or hides the buttons around it to match
 * the limits. Held plus and minus buttons go through Add, which checks the limits, while the
 * minimum and maximum buttons go straight to Jump. Both paths end in SetCount, which stores the
 * number, writes it out and refreshes the buttons, and then in the owner's callback.
 */
#include "framework/ui/PurchaseCountSelectArea.h"

#include <algorithm>

#include "engine/Template.h"
#include "engine/ui/Label.h"
#include "framework/ISoundManager.h"
#include "framework/popup/UiManagers.h"
#include "framework/ui/UiButtonScript.h"

namespace Vesk {

VESK_SCRIPT(PurchaseCountSelectArea);

void PurchaseCountSelectArea::Bind(Binder& bind) {
    bind.Child("plus", _increaseButton);
    bind.Child("minus", _decreaseButton);
    bind.Optional("min", _minButton);
    bind.Optional("max", _maxButton);
    bind.Child("count", _countText);
}

void PurchaseCountSelectArea::OnStart() {
    // The repeat action lives in the button, so it holds a Ref to this selector and does nothing
    // once the selector is gone.
    if (LongTapButton* plus = _increaseButton.Get()) {
        plus->onRepeatAction = [self = Ref<PurchaseCountSelectArea>(this)] {
            if (self) {
                UiManagers::PlaySe(static_cast<int>(ISoundManager::Se::Ok));
                self->Add(1);
            }
        };
    }
    if (LongTapButton* minus = _decreaseButton.Get()) {
        minus->onRepeatAction = [self = Ref<PurchaseCountSelectArea>(this)] {
            if (self) {
                UiManagers::PlaySe(static_cast<int>(ISoundManager::Se::Cancel));
                self->Add(-1);
            }
        };
    }
    if (UiButtonScript* min = _minButton.Get()) {
        min->onClick.AddListener(*this, [this] { Jump(1); });
    }
    if (UiButtonScript* max = _maxButton.Get()) {
        // The best count is raised to the lower limit, then cut to the upper one: with limits 1
        // and 10, a best of 25 gives 10 and a best of 0 gives 1.
        max->onClick.AddListener(*this, [this] { Jump(std::min(_uperLimit, std::max(_lowerLimit, _upperBest))); });
    }
}

void PurchaseCountSelectArea::Init(std::function<void(int)> onCountChange) {
    _onCountChange = std::move(onCountChange);
    SetCount(1);
}

void PurchaseCountSelectArea::Jump(int count) {
    // The count is stored and shown first, so Count() already agrees with the value the callback
    // receives.
    SetCount(count);
    if (_onCountChange) {
        _onCountChange(_count);
    }
}

void PurchaseCountSelectArea::Add(int n) {
    const int next = _count + n;
    // A step past a set limit is dropped whole, with no callback: at 10 with an upper limit of 10,
    // Add(1) changes nothing.
    if ((_useLowerLimit && next < _lowerLimit) || (_useUperLimit && next > _uperLimit)) {
        return;
    }
    Jump(next);
}

void PurchaseCountSelectArea::SetCount(int count) {
    _count = count;
    if (Label* text = _countText.Get()) {
        text->SetText(std::to_string(count));
    }
    UpdateLower();
    UpdateUpper();
}

void PurchaseCountSelectArea::UpdateLower() {
    if (LongTapButton* minus = _decreaseButton.Get()) {
        minus->GetNode().SetActive(_lowerLimit < _count);
    }
    if (UiButtonScript* min = _minButton.Get()) {
        min->GetNode().SetActive(_isMinMaxEnabled && _lowerLimit < _count);
    }
}

void PurchaseCountSelectArea::UpdateUpper() {
    if (LongTapButton* plus = _increaseButton.Get()) {
        plus->GetNode().SetActive(_count < _uperLimit);
    }
    if (UiButtonScript* max = _maxButton.Get()) {
        max->GetNode().SetActive(_isMinMaxEnabled && _count < _uperLimit);
    }
}

void PurchaseCountSelectArea::SetLowerLimit(int limit) {
    // The current count is not moved to the new limit; only the buttons are refreshed.
    _lowerLimit = limit;
    _useLowerLimit = true;
    UpdateLower();
}

void PurchaseCountSelectArea::SetUperLimit(int limit) {
    _uperLimit = limit;
    _useUperLimit = true;
    UpdateUpper();
}

void PurchaseCountSelectArea::SetMinMaxButton(bool isActive) {
    _isMinMaxEnabled = isActive;
    UpdateLower();
    UpdateUpper();
}

}  // namespace Vesk

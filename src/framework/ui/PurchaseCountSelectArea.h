#pragma once

// The count selector of the buy, draw and level-up popups: plus and minus (hold to repeat), optional jumps to the
// minimum and the maximum, and the count between them. Plus and minus disappear at the limits; the max button aims at
// the owner's "best" count (what the player can afford), held within the limits. Setting the count never calls the
// owner back; a step or a jump does.

#include <functional>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace Vesk {

class LongTapButton;
class UiButtonScript;
class Label;

class PurchaseCountSelectArea : public Component {
public:
    Ref<LongTapButton> _increaseButton;
    Ref<LongTapButton> _decreaseButton;
    Ref<UiButtonScript> _minButton;
    Ref<UiButtonScript> _maxButton;
    Ref<Label> _countText;
    int _upperBest = 0;

    void Init(std::function<void(int)> onCountChange);
    void SetCount(int count);
    void SetLowerLimit(int limit);
    void SetUperLimit(int limit);
    void SetUpperBest(int best) { _upperBest = best; }
    void SetMinMaxButton(bool isActive);
    int Count() const { return _count; }

    void Bind(Binder& bind) override;

protected:
    void OnStart() override;

private:
    void Add(int n);
    void Jump(int count);
    void UpdateLower();
    void UpdateUpper();

    std::function<void(int)> _onCountChange;
    bool _useLowerLimit = false;
    bool _useUperLimit = false;
    int _lowerLimit = 0;
    int _uperLimit = 0;
    bool _isMinMaxEnabled = false;
    int _count = 0;
};

}  // namespace Vesk

#pragma once

// The desktop store's purchase sheet: the product and its stand-in price, a plain line that no money is charged, and
// buy and cancel. It sits on a canvas of its own above the front highlight and the blocker (which the buyer holds
// meanwhile) and below the loading overlay; it is not a popup. It answers once: a buy, a cancel, or its node's end.

#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "platform/desktop/DesktopStore.h"

namespace Vesk {

class Label;

class StoreSheetScript final : public Component {
public:
    static constexpr int SORTING_ORDER = 10500;
    static constexpr const char* TEMPLATE = "Platform/StoreSheet";

    void Bind(Binder& bind) override;
    void Show(const StoreProduct& product, std::function<void(bool buy)> answer);
    void OnBuy();
    void OnCancel();

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void Answer(bool buy);

    Ref<Label> _titleText;
    Ref<Label> _productText;
    Ref<Label> _priceText;
    Ref<Label> _noteText;
    Ref<Label> _cancelText;
    Ref<Label> _buyText;
    std::function<void(bool)> _answer;
};

/// The sheet that DesktopStore uses by default: a StoreSheetScript made in the persistent scene for each question.
class OnScreenStoreSheet final : public IStorePurchaseSheet {
public:
    void Ask(const StoreProduct& product, std::function<void(bool buy)> answer) override;
};

}  // namespace Vesk

#include "platform/desktop/StoreSheetScript.h"

#include "data/master/ShopTables.h"
#include "engine/Node.h"
#include "engine/Template.h"
#include "engine/ui/Label.h"
#include "framework/LocalizeUtil.h"

namespace Vesk {

VESK_SCRIPT(StoreSheetScript);

void StoreSheetScript::Bind(Binder& bind) {
    bind.Child("title", _titleText);
    bind.Child("product", _productText);
    bind.Child("price", _priceText);
    bind.Child("note", _noteText);
    bind.Child("cancelText", _cancelText);
    bind.Child("buyText", _buyText);
    bind.Handler("OnBuy", &StoreSheetScript::OnBuy);
    bind.Handler("OnCancel", &StoreSheetScript::OnCancel);
}

void StoreSheetScript::OnCreate() {
    _titleText->SetText(LocalizeUtil::GetText("store_sheet_title"));
    _noteText->SetText(LocalizeUtil::GetText("store_sheet_no_charge"));
    _cancelText->SetText(LocalizeUtil::GetText("ui_common_cancel"));
    _buyText->SetText(LocalizeUtil::GetText("store_sheet_buy"));
}

void StoreSheetScript::Show(const StoreProduct& product, std::function<void(bool buy)> answer) {
    _answer = std::move(answer);
    // The product by the shop's own name for it; one the game's table does not list is named by its store id.
    const auto row = IapDataHolder::Instance().FindPlatformAndProductId(product.definitionId);
    const std::string name =
        row != nullptr ? LocalizeUtil::GetText("iap_name_" + std::to_string(row->id)) : product.definitionId;
    _productText->SetText(LocalizeUtil::GetText("store_sheet_product", name));
    _priceText->SetText(product.metadata.localizedPriceString);
}

void StoreSheetScript::OnBuy() {
    Answer(true);
}

void StoreSheetScript::OnCancel() {
    Answer(false);
}

void StoreSheetScript::OnDestroy() {
    // A sheet that goes without an answer (its scene torn down) is a cancel, so the purchase still ends.
    Answer(false);
}

void StoreSheetScript::Answer(bool buy) {
    auto answer = std::exchange(_answer, nullptr);
    if (!answer) {
        return;
    }
    answer(buy);
    if (!GetNode().IsDestroying()) {
        Destroy(GetNode());
    }
}

void OnScreenStoreSheet::Ask(const StoreProduct& product, std::function<void(bool buy)> answer) {
    auto& sheet = Instantiate<StoreSheetScript>(StoreSheetScript::TEMPLATE);
    KeepAcrossScenes(sheet.GetNode());
    sheet.Show(product, std::move(answer));
}

}  // namespace Vesk

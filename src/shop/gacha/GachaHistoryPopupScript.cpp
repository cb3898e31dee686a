/*
 * Fills a list with one line for each past pull held in the user data when the popup starts. Each
 * line is made from a template and given its record through Init, which looks up the gacha and
 * tower names and writes the drawn towers into one text. Missing user data or history leaves the
 * list without lines.
 */
#include "shop/gacha/GachaHistoryPopupScript.h"

#include "core/Format.h"
#include "core/Time.h"
#include "data/master/ShopTables.h"
#include "data/master/TowerTables.h"
#include "data/user/UserData.h"
#include "engine/Template.h"
#include "engine/ui/Label.h"
#include "engine/ui/Layout.h"
#include "framework/LocalizeUtil.h"
#include "framework/popup/StandardPopups.h"

namespace Vesk {

VESK_SCRIPT(GachaHistoryItem);
VESK_SCRIPT(GachaHistoryPopupScript);

void GachaHistoryItem::Bind(Binder& bind) {
    bind.Child("date", _pullDateText);
    bind.Child("name", _gachaNameText);
    bind.Child("result", _gachaResultText);
}

void GachaHistoryItem::Init(const Api::GachaHistory& history) {
    std::string name;
    if (history.gachaSeriesId > 0) {
        if (const auto series = GachaSeriesHolder::Instance().Find(history.gachaSeriesId, nullptr)) {
            name = series->GetName();
        }
    }
    _gachaNameText->SetText(name);
    _pullDateText->SetText(
        Format::Date(Timestamp::FromUnixMilliseconds(history.pullTime).ToLocal(), "yyyy/MM/dd HH:mm"));
    std::string result;
    // Each tower ends with a break, the last one too. A tower the table lacks leaves its name
    // blank but keeps its line and its medals.
    for (const Api::GachaPullHistory& drawn : history.result) {
        const auto tower = TowerDataHolder::Instance().Find(drawn.towerId, nullptr);
        result += tower != nullptr ? tower->name() : std::string();
        if (drawn.happyMedal > 0) {
            result += LocalizeUtil::GetText("gacha_history_duplicate", drawn.happyMedal);
        }
        result += "<br>";
    }
    _gachaResultText->SetText(result);
    // An empty result also takes the tall height, which goes to both the rect and the layout
    // element, if there is one.
    if (history.result.size() != 1) {
        GetNode().Rect().sizeDelta.y = MULTI_PULL_HEIGHT;
        if (auto* element = GetComponent<LayoutElement>()) {
            element->preferredHeight = MULTI_PULL_HEIGHT;
        }
    }
}

void GachaHistoryPopupScript::Bind(Binder& bind) {
    bind.Child("itemParent", itemParent);
    bind.Child("note", noteText);
    bind.Handler("OnClose", &GachaHistoryPopupScript::OnClose);
}

void GachaHistoryPopupScript::OnClose() {
    ClosePopupOf(*this);
}

void GachaHistoryPopupScript::OnStart() {
    const auto user = UserData::Instance();
    if (user && user->gachaHistory != nullptr) {
        for (const Api::GachaHistory& history : user->gachaHistory->histories) {
            Instantiate<GachaHistoryItem>(GachaHistoryItem::TEMPLATE, itemParent.Get()).Init(history);
        }
    }
    // Run after the loop, so that the note ends up behind any siblings added there.
    noteText->SetAsLastSibling();
}

}  // namespace Vesk

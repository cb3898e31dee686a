/*
 * Fills the gacha's rates popup: the three percentages, a block of tower icons per rarity, and a
 * closing note. The popup's Init goes from rarity 3 down to 1 and creates a
 * GachaLineupTowerInfoItem for each rarity with a rate above 0. Each block picks its own towers
 * from the gacha's items and sets its height from their number. Pressing an icon makes the block
 * open that tower's detail popup. The note is moved last once the blocks exist.
 */
#include "shop/gacha/GachaDetailPopupScript.h"

#include <fmt/format.h>

#include "core/Log.h"
#include "data/Constants.h"
#include "data/master/TowerTables.h"
#include "data/user/GachaRules.h"
#include "engine/Template.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "engine/ui/Layout.h"
#include "framework/GameManager.h"
#include "framework/IPopupManager.h"
#include "framework/LocalizeUtil.h"
#include "framework/popup/PopupScript.h"
#include "framework/popup/StandardPopups.h"
#include "framework/ui/UiButtonScript.h"
#include "tower/detail/TowerDetailPopup.h"
#include "widgets/TowerIcon.h"

namespace Vesk {

VESK_SCRIPT(GachaLineupTowerInfoItem);
VESK_SCRIPT(GachaDetailPopupScript);

namespace {
/// The series whose gacha is always shown with the once-only note.
constexpr int ONE_TIME_NOTE_SERIES = 24;
constexpr const char* TOWER_ICON_TEMPLATE = "Widget/TowerIcon";
constexpr const char* TOWER_DETAIL_POPUP_TEMPLATE = "Tower/TowerDetailPopup";
}  // namespace

// --- One rarity's block ---

void GachaLineupTowerInfoItem::Bind(Binder& bind) {
    bind.Child("star1", star1);
    bind.Child("star2", star2);
    bind.Child("star3", star3);
    bind.Child("towerIcons", _towerIconsParent);
    bind.Child("underDotLine", _underDotLine);
}

float GachaLineupTowerInfoItem::HeightFor(int count, int columns, float rowPitch) {
    // Counts the rows after the first, whose height is part of BASE_HEIGHT. With 4 columns, 8
    // icons give 7 / 4 = 1 extra row and 9 give 8 / 4 = 2. Subtracting 1 keeps a full row from
    // adding an empty one. The test for 0 columns avoids a division by zero.
    const int rows = columns == 0 ? 0 : (count - 1) / columns;
    return rowPitch * static_cast<float>(rows) + BASE_HEIGHT;
}

void GachaLineupTowerInfoItem::Init(const Api::Gacha& gacha, int rarity) {
    star1->GetNode().SetActive(true);
    // Stars add up: rarity 1 lights one, rarity 2 two and rarity 3 all three.
    star2->GetNode().SetActive(rarity > 1);
    star3->GetNode().SetActive(rarity > 2);
    std::vector<int> ids;
    for (const Api::GachaItem& item : gacha.items) {
        if (item.rarity == rarity) {
            ids.push_back(item.towerId);
        }
    }
    Node& grid = _towerIconsParent->GetNode();
    const Ref<GachaLineupTowerInfoItem> self(this);
    for (const int towerId : ids) {
        // Items whose tower is not in the master table get no icon, as there would be nothing to
        // show for them.
        if (TowerDataHolder::Instance().Find(towerId, nullptr) == nullptr) {
            continue;
        }
        auto& icon = Instantiate<TowerIconCanvasScript>(TOWER_ICON_TEMPLATE, &grid);
        icon.Init(towerId, false, true, Constants::ChallengeMode::OFF);
        icon.SetSize({ICON_SIZE, ICON_SIZE});
        icon.SetCostEnabled(false);
        icon.SetLvEnabled(false);
        icon.SetRankingBonusEnabled(false);
        if (auto* press = icon.GetLongPressAndClickEventComponent()) {
            // The tower id is captured by value, so each icon opens its own tower. The block is
            // captured as a Ref, and a click after it is gone does nothing.
            press->onClickEvent.AddListener(*this, [self, towerId] {
                if (auto* block = self.Get()) {
                    block->OnTowerDetail(towerId);
                }
            });
        }
    }
    const GridLayout& layout = *_towerIconsParent;
    // The pitch is cell height plus spacing. With cells of 100 and a spacing of 10, each extra row
    // adds 110.
    const float height = HeightFor(static_cast<int>(ids.size()), layout.columns, layout.cellSize.y + layout.spacing.y);
    GetNode().Rect().sizeDelta.y = height;
    if (auto* element = GetComponent<LayoutElement>()) {
        // Where the block has a LayoutElement, it gets the same height, so a parent that lays out
        // by preferred heights agrees with the size set above.
        element->preferredHeight = height;
    }
}

void GachaLineupTowerInfoItem::SetUnderDotlineVisible(bool visible) {
    _underDotLine->GetNode().SetActive(visible);
}

void GachaLineupTowerInfoItem::OnTowerDetail(int towerId) {
    Log::Debug(fmt::format("詳細表示{}", towerId));
    StartRoutine(OpenTowerDetail(towerId));
}

Routine<> GachaLineupTowerInfoItem::OpenTowerDetail(int towerId) {
    auto& detail = Instantiate<TowerDetailPopupScript>(TOWER_DETAIL_POPUP_TEMPLATE);
    detail.Init(towerId, true);
    auto* root = GameManager::Instance();
    if (auto* popup = detail.GetComponent<PopupScript>(); popup != nullptr && root != nullptr && root->popupManager()) {
        // The routine waits here on the popup manager; without a manager or a PopupScript on the
        // detail it ends at once.
        co_await root->popupManager()->ShowPopup(*popup);
    }
}

// --- The rates popup ---

void GachaDetailPopupScript::Bind(Binder& bind) {
    bind.Child("gachaTitle", gachaTitle);
    bind.Child("rarity3Percentage", rarity3Percentage);
    bind.Child("rarity2Percentage", rarity2Percentage);
    bind.Child("rarity1Percentage", rarity1Percentage);
    bind.Child("note", noteText);
    bind.Child("rarity3Content", rarity3Content);
    bind.Child("rarity2Content", rarity2Content);
    bind.Child("rarity1Content", rarity1Content);
    bind.Child("infoItemParent", infoItemParent);
    bind.Handler("OnClose", &GachaDetailPopupScript::OnClose);
}

void GachaDetailPopupScript::OnClose() {
    ClosePopupOf(*this);
}

void GachaDetailPopupScript::Init(const Api::Gacha& gacha) {
    gachaTitle->SetText(gacha.GetGachaTitle());
    // Ordered from rarity 3 down to 1, because the loop below finds a rarity's rate at index 3 -
    // rarity: rarity 3 at 0 and rarity 1 at 2. Reordering the entries would give the blocks the
    // wrong rates.
    const std::pair<int, std::pair<Ref<Label>*, Ref<Node>*>> rates[] = {
        {gacha.rarity3Ratio, {&rarity3Percentage, &rarity3Content}},
        {gacha.rarity2Ratio, {&rarity2Percentage, &rarity2Content}},
        {gacha.rarity1Ratio, {&rarity1Percentage, &rarity1Content}},
    };
    for (const auto& [ratio, widgets] : rates) {
        (*widgets.first)->SetText(LocalizeUtil::GetText("common_percent", ratio));
        (*widgets.second)->SetActive(ratio > 0);
    }
    _blocks.clear();
    for (int rarity = 3; rarity >= 1; --rarity) {
        const int ratio = rates[3 - rarity].first;
        // The same limit as for the percentages above, so a rarity whose content is hidden has no
        // block either.
        if (ratio <= 0) {
            continue;
        }
        auto& block = Instantiate<GachaLineupTowerInfoItem>(GachaLineupTowerInfoItem::TEMPLATE, infoItemParent.Get());
        block.Init(gacha, rarity);
        block.SetUnderDotlineVisible(false);
        _blocks.emplace_back(block);
    }
    if (!_blocks.empty()) {
        // Every block starts with its line hidden, and only the last one created shows it. With
        // rates for 3 and 2 but none for 1, that is the block of rarity 2. No rates at all leave
        // the list empty, and back() must not be called then.
        _blocks.back()->SetUnderDotlineVisible(true);
    }
    // Either reason is enough: the rule's own answer for this gacha, or the one series that
    // carries the note regardless.
    const bool oneTime = UserDataLogic::IsOneTimeGacha(gacha) || gacha.gachaSeriesId == ONE_TIME_NOTE_SERIES;
    // The note's text sits inside its row, which keeps it below the blocks.
    if (auto* note = noteText->GetComponentInChildren<Label>(true)) {
        note->SetText(LocalizeUtil::GetText(oneTime ? "gacha_detail_notes_one_time" : "gacha_detail_notes"));
    }
    // Done after the loop, since siblings created later would be placed after the note.
    noteText->SetAsLastSibling();
}

}  // namespace Vesk

/*
 * Fills a fixed grid of icon slots from a list of pull results. Bind wires the slots by numbered
 * child names into four parallel vectors, so one index reaches a slot's icon, frame, background
 * and "new" mark. Init then stores the results and walks the slots, hiding those without a result
 * and dressing the others as new or duplicate. Bind has to run first, since Init dereferences the
 * slots it wired.
 */
#include "shop/gacha/GachaResultPopupScript.h"

#include <fmt/format.h>

#include "data/master/TowerTables.h"
#include "engine/Template.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "framework/UiResourceUtil.h"
#include "framework/popup/StandardPopups.h"
#include "framework/ui/UiButtonScript.h"

namespace Vesk {

VESK_SCRIPT(GachaResultPopupScript);

namespace {
constexpr Colour DUPLICATE_TINT{128, 128, 128, 255};
}

void GachaResultPopupScript::Bind(Binder& bind) {
    // Sized before the loop, so each element exists when Child is given it. With 11 slots the
    // names run from "icon0" to "icon10".
    _icons.assign(SLOT_COUNT, {});
    _iconFrames.assign(SLOT_COUNT, {});
    _iconBgs.assign(SLOT_COUNT, {});
    _newImages.assign(SLOT_COUNT, {});
    for (int i = 0; i < SLOT_COUNT; ++i) {
        const auto slot = static_cast<size_t>(i);
        bind.Child(fmt::format("icon{}", i), _icons[slot]);
        bind.Child(fmt::format("frame{}", i), _iconFrames[slot]);
        bind.Child(fmt::format("bg{}", i), _iconBgs[slot]);
        bind.Child(fmt::format("new{}", i), _newImages[slot]);
    }
    bind.Child("note", noteText);
    bind.Child("close", _closeButton);
    bind.Handler("OnClose", &GachaResultPopupScript::OnClose);
}

void GachaResultPopupScript::OnClose() {
    ClosePopupOf(*this);
}

void GachaResultPopupScript::Init(std::vector<GachaResult> results) {
    _gachaResults = std::move(results);
    for (size_t i = 0; i < _icons.size(); ++i) {
        Image& icon = *_icons[i];
        // The slot is the icon's place in the grid: its background's node.
        Node& slot = _iconBgs[i]->GetNode();
        // The loop runs over slots, not results: three results fill slots 0 to 2 and hide 3 to 10.
        if (i >= _gachaResults.size()) {
            slot.SetActive(false);
            continue;
        }
        slot.SetActive(true);
        const GachaResult& result = _gachaResults[i];
        const auto tower = TowerDataHolder::Instance().Find(result.TowerId(), nullptr);
        // A tower absent from the master table is drawn with the background and frame of rarity 1.
        const int rarity = tower != nullptr ? tower->rarity : 1;
        icon.sprite = UiResourceUtil::GetTowerIconSprite(result.TowerId());
        _newImages[i]->SetActive(!result.Duplicated());
        _iconBgs[i]->sprite = UiResourceUtil::GetTowerIconBackgroundSprite(rarity);
        _iconFrames[i]->sprite = UiResourceUtil::GetTowerIconFrameSprite(rarity);
        // Fetched before the frame is moved under the icon: entering at sibling index 0, the frame
        // pushes this child from index 1 to 2.
        Node& overlay = icon.GetNode().Child(1);
        overlay.SetActive(result.Duplicated());
        if (overlay.ChildCount() > 2) {
            if (auto* medals = overlay.Child(2).GetComponent<Label>()) {
                medals->SetText(std::to_string(result.GetHappyMedalCount()));
            }
        }
        if (result.Duplicated()) {
            if (auto* shade = overlay.GetComponent<Image>()) {
                shade->sprite = icon.sprite;
            }
            _iconBgs[i]->colour = DUPLICATE_TINT;
            _iconFrames[i]->colour = DUPLICATE_TINT;
        } else {
            // A new tower's frame is laid over its picture.
            _iconFrames[i]->GetNode().SetParent(&icon.GetNode());
            _iconFrames[i]->GetNode().SetSiblingIndex(0);
        }
    }
    // The result count stands for the row count: four results lift the note by 20, five leave it
    // in place.
    if (_gachaResults.size() <= 4) {
        noteText->Rect().anchoredPosition.y += NOTE_LIFT;
    }
}

}  // namespace Vesk

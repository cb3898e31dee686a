/*
 * Fills two popups from the user's data and the master tables and leaves the outcome in a public
 * id, which the opener reads after the popup has closed. Instantiated icons or thumbnails report
 * clicks through callbacks that hold a Ref to their popup, and a click moves one shared marker
 * node onto the clicked entry. Init must run after the bindings are made, since it puts the
 * entries under the bound list node. The tower picker also reads and writes the scene's SortMode,
 * so the order chosen last is there at the next opening; the background picker reports an
 * unchanged choice as -1.
 */
#include "scenes/towerview/TowerViewPickers.h"

#include <algorithm>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "data/master/TalkAndHelpTables.h"
#include "data/master/TowerTables.h"
#include "data/user/NoticeAndShowcase.h"
#include "data/user/UserData.h"
#include "engine/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "framework/GameManager.h"
#include "framework/ISoundManager.h"
#include "framework/LocalizeUtil.h"
#include "framework/UiResourceUtil.h"
#include "framework/popup/PopupScript.h"
#include "framework/ui/UiButtonScript.h"
#include "scenes/towerview/TowerViewScene.h"
#include "widgets/TowerIcon.h"

namespace Vesk {

namespace {

// Closing is what lets the opener's wait go on, so a handler settles its selected id before it
// calls this. A component whose node carries no PopupScript is left as it is.
void ClosePopupOf(Component& component) {
    if (auto* popup = component.GetComponent<PopupScript>()) {
        popup->Close();
    }
}

/// Moves the marker onto `target`, at its centre.
void MoveMarker(Node& marker, Node& target) {
    // The parent comes first because the position is relative to it. As a child of the entry the
    // marker moves along when the list is sorted again, and since it is then no direct child of
    // the list, Icons() and Items() do not come across it.
    marker.SetParent(&target);
    marker.Rect().anchoredPosition = {0.0F, 0.0F};
    marker.transform.position.z = 0.0F;
    marker.SetActive(true);
}

}  // namespace

// The first match wins, so the order of the tests is part of the result. IsMultiType is asked
// before the single flags: such a tower is 5 whichever flags it has set. A tower that is not
// multi-type but has both chdw and brnt set gives 2. An id without a row and a row without a flag
// both give 0, which sorts first.
int TowerViewCategoryOf(int towerId) {
    const auto row = TowerDataHolder::Instance().Find(towerId, nullptr);
    if (row == nullptr) {
        return 0;
    }
    if (row->IsMultiType()) {
        return 5;
    }
    if (row->wimb) {
        return 1;
    }
    if (row->chdw) {
        return 2;
    }
    if (row->pomb) {
        return 3;
    }
    if (row->brnt) {
        return 4;
    }
    return 0;
}

// --- The tower picker ---

void TowerViewSelectTowerPopupScript::Bind(Binder& bind) {
    bind.Child("list", _listParent);
    bind.Child("selectButton", _selectButton);
    bind.Child("cancelButton", _cancelButton);
    bind.Child("sortButton", _sortButton);
    bind.Child("selected", _selectedImage);
    bind.Child("towerName", _towerName);
    bind.Child("towerImage", _towerImage);
    bind.Handler("OnChangeSortButton", &TowerViewSelectTowerPopupScript::OnChangeSortButton);
    bind.Handler("OnSelectButton", &TowerViewSelectTowerPopupScript::OnSelectButton);
    bind.Handler("OnCancelButton", &TowerViewSelectTowerPopupScript::OnCancelButton);
}

// Has to run before Init, because SetSortMode writes to the label that is looked up here. The
// marker stays hidden until the first OnSelectedTower shows it, so a user without towers never
// sees it.
void TowerViewSelectTowerPopupScript::OnCreate() {
    _sortButtonText = _sortButton->GetNode().GetComponentInChildren<Label>(true);
    _sortButtonText->SetText(LocalizeUtil::GetText("tower_view_sort_default"));
    _selectedImage->SetActive(false);
}

// Makes one icon for each owned tower in id order, then lets SetSortMode put them in the
// remembered order and choose the first one. The ids passed in decide which icons are marked as
// used, and they stand in for the scene's own list when there is no scene.
void TowerViewSelectTowerPopupScript::Init(std::vector<int> putTowerIds) {
    _putTowerIds = std::move(putTowerIds);
    std::vector<int> owned;
    for (const auto& [id, tower] : UserData::Instance()->tower) {
        // An entry may exist with no tower behind it; such an id gets no icon.
        if (tower != nullptr) {
            owned.push_back(id);
        }
    }
    std::ranges::sort(owned);
    // The callbacks hold this Ref instead of a bare pointer, so a click that arrives after the
    // popup is gone finds nothing and does nothing.
    const Ref<TowerViewSelectTowerPopupScript> self(this);
    for (const int id : owned) {
        auto& icon = Instantiate<TowerIconCanvasScript>(ICON_TEMPLATE, _listParent.Get());
        const bool used = std::ranges::find(_putTowerIds, id) != _putTowerIds.end();
        icon.TowerViewInit(id, used, [self](TowerIconCanvasScript& chosen) {
            if (TowerViewSelectTowerPopupScript* popup = self.Get()) {
                popup->OnSelectedTower(chosen);
            }
        });
    }
    // Runs last, since it sorts the icons that exist by now and selects one of them. Without a
    // scene the order is by id.
    const TowerViewSceneScript* scene = TowerViewSceneScript::Instance();
    SetSortMode(scene != nullptr ? static_cast<int>(scene->SortMode) : 0);
}

// Takes the icons from the list's children each time, so the result follows the order on screen
// without a second list to keep in step. Icons already being destroyed are left out, so they are
// neither sorted nor selected.
std::vector<TowerIconCanvasScript*> TowerViewSelectTowerPopupScript::Icons() const {
    std::vector<TowerIconCanvasScript*> icons;
    for (const auto& child : _listParent->Children()) {
        if (auto* icon = child->GetComponent<TowerIconCanvasScript>(); icon != nullptr && !child->IsDestroying()) {
            icons.push_back(icon);
        }
    }
    return icons;
}

// Only the number of TowerSortMode::Category gives the category order; whatever else is passed
// counts as Default. The mode is stored in the scene, which outlives this popup.
void TowerViewSelectTowerPopupScript::SetSortMode(int mode) {
    const bool category = mode == static_cast<int>(TowerViewSceneScript::TowerSortMode::Category);
    if (TowerViewSceneScript* scene = TowerViewSceneScript::Instance()) {
        scene->SortMode =
            category ? TowerViewSceneScript::TowerSortMode::Category : TowerViewSceneScript::TowerSortMode::Default;
    }
    _sortButtonText->SetText(LocalizeUtil::GetText(category ? "tower_view_sort_category" : "tower_view_sort_default"));
    std::vector<TowerIconCanvasScript*> icons = Icons();
    // By id; by character first and then by id (the ids are distinct, so this is the stable order by character).
    const auto key = [category](const TowerIconCanvasScript* icon) {
        return std::pair{category ? TowerViewCategoryOf(icon->towerId()) : 0, icon->towerId()};
    };
    std::ranges::sort(icons, [&key](auto* a, auto* b) { return key(a) < key(b); });
    // Moving each icon to the end in sorted order leaves the whole list sorted. With towers 3
    // (category 5), 7 (category 1) and 12 (category 0), the id order is 3, 7, 12 and the category
    // order is 12, 7, 3.
    for (TowerIconCanvasScript* icon : icons) {
        icon->GetNode().SetAsLastSibling();
    }
    // Holds only for the first sort at opening: from then on the id is not 0, and a change of
    // order keeps the tower the user has chosen. With no icons the id stays 0 and the opener does
    // nothing.
    if (SelectedTowerId == 0 && !icons.empty()) {
        OnSelectedTower(*icons.front());
    }
}

void TowerViewSelectTowerPopupScript::OnChangeSortButton() {
    const TowerViewSceneScript* scene = TowerViewSceneScript::Instance();
    const bool category = scene != nullptr && scene->SortMode == TowerViewSceneScript::TowerSortMode::Category;
    SetSortMode(category ? 0 : 1);
}

void TowerViewSelectTowerPopupScript::OnSelectedTower(TowerIconCanvasScript& icon) {
    // The first choice is made by the picker itself, at opening, and is silent.
    if (SelectedTowerId != 0) {
        if (GameManager* root = GameManager::Instance(); root != nullptr && root->soundManager() != nullptr) {
            root->soundManager()->PlaySe(ISoundManager::Se::Ok);
        }
    }
    const int towerId = icon.towerId();
    // Set only after the sound check above, which needs the previous id to tell the opening choice
    // from a tap.
    SelectedTowerId = towerId;
    _towerName->SetText(LocalizeUtil::GetText(fmt::format("tower_{}", towerId)));
    _towerImage->sprite = UiResourceUtil::GetShelfTowerIconSprite(towerId);
    MoveMarker(*_selectedImage, icon.GetNode());
    const TowerViewSceneScript* scene = TowerViewSceneScript::Instance();
    // The scene's list is asked again at each choice; the list given to Init is the fallback.
    const std::vector<int> used = scene != nullptr ? scene->GetUseTowerIds() : _putTowerIds;
    // A tower that is already placed can still be looked at, with its name and picture shown, but
    // the select button is off for it. With 3 and 7 placed, choosing 7 turns the button off and
    // choosing 12 turns it on again.
    _selectButton->interactable = std::ranges::find(used, towerId) == used.end();
}

// The id is already in SelectedTowerId from the last OnSelectedTower, so closing is all that is
// left to do.
void TowerViewSelectTowerPopupScript::OnSelectButton() {
    ClosePopupOf(*this);
}

void TowerViewSelectTowerPopupScript::OnCancelButton() {
    // Overwrites the choice made at opening or by a tap; otherwise the opener would find a
    // positive id and place that tower.
    SelectedTowerId = -1;
    ClosePopupOf(*this);
}

// --- The background picker ---

void ViewChangeBgListItemScript::Bind(Binder& bind) {
    bind.Child("thumb", _thumbImage);
    bind.Child("button", _button);
}

// A used thumbnail is only tinted grey and stays clickable, so the user can go back to the current
// background after trying another. The callback receives the item itself, and the popup reads the
// choice from its Id.
void ViewChangeBgListItemScript::Init(int id, bool isUsed, std::function<void(ViewChangeBgListItemScript&)> onClick) {
    Id = id;
    _onClick = std::move(onClick);
    _thumbImage->sprite = UiResourceUtil::GetViewModeBgThumbSprite(id);
    if (isUsed) {
        _thumbImage->colour = Colour{128, 128, 128, 255};
    }
    const Ref<ViewChangeBgListItemScript> self(this);
    _button->onClick.AddListener(*this, [self] {
        if (ViewChangeBgListItemScript* item = self.Get(); item != nullptr && item->_onClick) {
            item->_onClick(*item);
        }
    });
}

void TowerViewChangeBgPopupScript::Bind(Binder& bind) {
    bind.Child("list", _listParent);
    bind.Child("changeButton", _changeButton);
    bind.Child("cancelButton", _cancelButton);
    bind.Child("selected", _selectedImage);
    bind.Handler("OnChangeButton", &TowerViewChangeBgPopupScript::OnChangeButton);
    bind.Handler("OnCancelButton", &TowerViewChangeBgPopupScript::OnCancelButton);
}

void TowerViewChangeBgPopupScript::Init() {
    // Both ids start at the stored background, so pressing the change button without a tap counts
    // as no change.
    defaultId = SelectedId = UserDataLogic::GetViewModeBG(*UserData::Instance());
    const Ref<TowerViewChangeBgPopupScript> self(this);
    for (const auto& row : ViewModeBgHolder::Instance().FindAll()) {
        auto& item = Instantiate<ViewChangeBgListItemScript>(THUMB_TEMPLATE, _listParent.Get());
        item.Init(row->id, row->id == defaultId, [self](ViewChangeBgListItemScript& clicked) {
            if (TowerViewChangeBgPopupScript* popup = self.Get()) {
                popup->OnThumbClick(clicked);
            }
        });
        // At most the row in use takes the marker here. If the stored id has no row, no thumbnail
        // is marked until the first click.
        if (row->id == SelectedId) {
            MoveMarker(*_selectedImage, item.GetNode());
        }
    }
}

std::vector<ViewChangeBgListItemScript*> TowerViewChangeBgPopupScript::Items() const {
    std::vector<ViewChangeBgListItemScript*> items;
    for (const auto& child : _listParent->Children()) {
        if (auto* item = child->GetComponent<ViewChangeBgListItemScript>()) {
            items.push_back(item);
        }
    }
    return items;
}

// Only notes the choice and moves the marker. The scene's background stays as it is until the
// popup has closed and the opener applies SelectedId.
void TowerViewChangeBgPopupScript::OnThumbClick(ViewChangeBgListItemScript& item) {
    SelectedId = item.Id;
    MoveMarker(*_selectedImage, item.GetNode());
}

void TowerViewChangeBgPopupScript::OnChangeButton() {
    // Turns an unchanged choice into "nothing to do", which spares the scene from loading the same
    // background again. If 3 was in use at opening, choosing 5 leaves 5 for the opener, while
    // choosing 5 and then 3 again leaves -1.
    if (SelectedId == defaultId) {
        SelectedId = -1;
    }
    ClosePopupOf(*this);
}

void TowerViewChangeBgPopupScript::OnCancelButton() {
    SelectedId = -1;
    ClosePopupOf(*this);
}

VESK_SCRIPT(TowerViewSelectTowerPopupScript);
VESK_SCRIPT(ViewChangeBgListItemScript);
VESK_SCRIPT(TowerViewChangeBgPopupScript);

}  // namespace Vesk

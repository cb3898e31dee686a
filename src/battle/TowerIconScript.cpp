/*
 * Draws a tower's icon and keeps it in step with the battle. The Init that takes an index ties the
 * icon to a formation slot: it stores the rows and the cost, listens to the slot's used flag, and
 * OnFrame then recolours it as the energy changes. The Init that takes only a tower id leaves the
 * index alone, so an icon that never had a slot stays at -1 and OnFrame passes it by. Bind has to
 * come first, as both fill the parts it binds.
 */
#include "battle/TowerIconScript.h"

#include <fmt/format.h>

#include "battle/BattleLogic.h"
#include "battle/BattleManager.h"
#include "battle/BattleScene.h"
#include "data/master/MasterText.h"
#include "data/master/TowerTables.h"
#include "data/user/SessionData.h"
#include "data/user/TowerDataLogic.h"
#include "data/user/UserData.h"
#include "data/user/UserDataRecords.h"
#include "engine/Node.h"
#include "engine/Template.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"

namespace Vesk {

VESK_SCRIPT(TowerIconScript);

namespace {

/// A sprite of an icon that cannot be deployed now is drawn at half its brightness.
constexpr Colour GREYED{128, 128, 128, 255};

void Show(const Ref<Node>& node, bool shown) {
    if (Node* each = node.Get()) {
        each->SetActive(shown);
    }
}

}  // namespace

void TowerIconScript::Bind(Binder& bind) {
    bind.Child("image", _image);
    bind.Child("frame", _frame);
    bind.Child("bg", _bg);
    bind.Child("lv", _lvText);
    bind.Child("cost", _costText);
    bind.Child("disabled", _disabled);
    bind.Child("disabledText", _disabledText);
    bind.Child("displayObject", _displayObject);
    bind.Child("bonus", _bonus);
    // The cost's warning colour is the template's: the swatch only carries it.
    Ref<Image> red;
    // The swatch is needed only here, so its reference stays local; without one, the warning
    // colour keeps its initial value.
    bind.Child("redColor", red);
    if (const Image* swatch = red.Get()) {
        _redColor = swatch->colour;
    }
}

void TowerIconScript::Init(int32_t index, int32_t towerId) {
    _index = index;
    _towerId = towerId;
    // An empty slot hides the whole node, and with it the icon's picture and texts.
    if (towerId <= 0) {
        GetNode().SetActive(false);
        return;
    }
    const auto user = UserData::Instance();
    _data = TowerDataHolder::Instance().Find(towerId, nullptr);
    if (user == nullptr || _data == nullptr) {
        return;
    }
    const auto owned = user->tower.find(towerId);
    // Stays null for a tower the user does not own, which is then shown at level 1.
    _userData = owned != user->tower.end() ? owned->second : nullptr;
    const int32_t rarity = BattleLogic::OwnedRarity(*user, towerId);
    ShowPicture(towerId, rarity);
    // Taken before RefreshColor, at the end of this method, may paint the label red; read after
    // that, the red would pass for the normal colour.
    _baseTextColor = _costText->colour;
    _cost = TowerDataLogic::GetCost(towerId, rarity);
    _costText->SetText(fmt::format("{}", _cost));
    const int32_t level = _userData != nullptr ? _userData->towerLv.value() : 1;
    _lvText->SetText(fmt::format("<size=50%>{}</size>{}", MasterText::Get("tower_status_lv"), level));
    auto* battle = BattleManager::Instance();
    // The range is checked before the index reaches the used flags. An icon outside the slots gets
    // no listener and no bonus mark.
    if (battle != nullptr && index >= 0 && index < BattleModel::SLOT_COUNT) {
        battle->model.used[static_cast<size_t>(index)].AddListener(*this, &TowerIconScript::RefreshUsed);
        Show(_bonus, BattleLogic::IsRankingBonusTower(battle->model, *user, towerId));
    } else {
        Show(_bonus, false);
    }
    if (auto* drag = GetComponent<DragTowerScript>()) {
        drag->Init(towerId, index);
    }
    RefreshColor();
}

void TowerIconScript::Init(int32_t towerId) {
    // The id alone is not enough: a lookup that failed has stored the id too, and the null row
    // lets the next call try again.
    if (towerId == _towerId && _data != nullptr) {
        return;
    }
    const auto user = UserData::Instance();
    _towerId = towerId;
    _data = TowerDataHolder::Instance().Find(towerId, nullptr);
    if (user != nullptr) {
        ShowPicture(towerId, BattleLogic::OwnedRarity(*user, towerId));
    }
}

// The portrait depends on the tower alone, the frame and background on the rarity: rarity 4 takes
// thumb_frame_4 and thumb_bg_4.
void TowerIconScript::ShowPicture(int32_t towerId, int32_t rarity) {
    // The atlas sprites themselves: the battle draws its icons whether or not the root's asset cache is up.
    _image->SetSprite(fmt::format("TowerIconAtlas/tower{}", towerId));
    _frame->SetSprite(fmt::format("TowerIconFrameAtlas/thumb_frame_{}", rarity));
    _bg->SetSprite(fmt::format("TowerIconFrameAtlas/thumb_bg_{}", rarity));
}

void TowerIconScript::OnFrame() {
    if (_index >= 0) {
        RefreshColor();
    }
}

void TowerIconScript::RefreshColor() {
    auto* battle = BattleManager::Instance();
    if (battle == nullptr || _data == nullptr) {
        return;
    }
    // The bar is settled before the energy, so no amount of energy enables a barred tower. An
    // exact match is enough: a cost of 12 is payable with 12. A barred tower also gets the red
    // cost and the grey tint.
    _barred = !_data->IsChallengeEnabled(SessionData::Instance().selectedChallengeMode);
    _enabled = !_barred && battle->model.energy.value() >= _cost;
    Show(_disabledText, _barred);
    _costText->colour = _enabled ? _baseTextColor : _redColor;
    const Colour tint = _enabled ? Colour::White() : GREYED;
    _image->colour = tint;
    _bg->colour = tint;
    _frame->colour = tint;
}

// Called when the slot's used flag changes: the node goes when the tower is deployed and comes
// back when it is withdrawn.
void TowerIconScript::RefreshUsed(bool isUsed) {
    GetNode().SetActive(!isUsed);
    Show(_disabled, isUsed);
    // The image is tested before its node is asked for; without one, an empty reference is passed,
    // which Show skips.
    Show(_image.Get() != nullptr ? Ref<Node>(_image->GetNode()) : Ref<Node>(), !isUsed);
}

// Switches the display object and leaves the node's own active state to RefreshUsed, so showing
// the icons again does not bring back one whose tower is on the field.
void TowerIconScript::SetVisible(bool isVisible) {
    _isVisible = isVisible;
    Show(_displayObject, isVisible);
    // The icon that is being dragged keeps the pointer it owns.
    const auto* drag = GetComponent<DragTowerScript>();
    if (auto* catcher = GetComponent<Image>()) {
        catcher->raycastTarget = isVisible || (drag != nullptr && drag->IsDragging());
    }
}

}  // namespace Vesk

/*
 * Turns an item's kind, id and count into a picture, a caption and a balloon shown while the icon
 * is pressed. Pictures come through the function slots of one shared ItemSpriteSource. An icon
 * keeps its own copy of the item; a press reads that copy, fills balloon content made from a
 * template and hands it to the balloon manager, and the release hides it. Widget references are
 * tested before use, so a missing one skips only its part of the update.
 */
#include "framework/ui/ItemIcons.h"

#include "core/Time.h"
#include "data/master/MasterText.h"
#include "data/master/TowerTables.h"
#include "data/master/VelmorTables.h"
#include "data/user/EventState.h"
#include "data/user/UserData.h"
#include "engine/Template.h"
#include "engine/input/Pointer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "framework/FrameworkDebug.h"
#include "framework/IBalloonTipManager.h"
#include "framework/blocker/Overlays.h"
#include "framework/popup/UiManagers.h"
#include "framework/ui/UiButtonScript.h"
#include "framework/ui/Widgets.h"

namespace Vesk {

VESK_SCRIPT(ItemIconNumTextScript);
VESK_SCRIPT(ItemIconBallonTipScript);
VESK_SCRIPT(CommonItemAndCountScript);

namespace {

// Calling an empty std::function throws, so an uninstalled lookup is turned into a null sprite
// here.
template <class Lookup, class... Args>
SpritePtr Ask(const Lookup& lookup, Args... args) {
    return lookup ? lookup(args...) : nullptr;
}

SpritePtr VelmorPointSprite() {
    const std::shared_ptr<UserData> user = UserData::Instance();
    if (!user) {
        return nullptr;
    }
    // The path runs from the shop held at this moment to its master row and then to the mini-game
    // type. The item's own id plays no part, and a break at any step gives no picture.
    const auto shop = UserDataLogic::GetHeldVelmorShopData(*user, Clock::NowUnixMilliseconds());
    if (!shop) {
        return nullptr;  // no collaboration shop is open
    }
    const auto row = VelmorDataHolder::Instance().Find(shop->velmorId, nullptr);
    return row ? Ask(ItemSpriteSource::Installed().velmorMinigame, row->minigame_type) : nullptr;
}

/// The currencies never open a balloon: the player knows them from the header. Told by the kind, so a tower or an
/// album piece whose id happens to be one of their numbers still does.
bool IsCurrency(ItemType kind) {
    // Medals and tickets are not listed, so they fall to the default and can open a balloon.
    switch (kind) {
        case ItemType::Coin:
        case ItemType::FreeJewel:
        case ItemType::Stamina:
        case ItemType::Xp:
        case ItemType::EventPoint:
        case ItemType::Paid_Jewel:
            return true;
        default:
            return false;
    }
}

}  // namespace

ItemSpriteSource& ItemSpriteSource::Installed() {
    // Built on the first call and shared by all callers. The reference is mutable, so lookups are
    // installed by assigning to its members.
    static ItemSpriteSource source;
    return source;
}

SpritePtr ItemIconSprite(const ItemCountData& item, bool thumbSprite, bool forBalloon) {
    const ItemSpriteSource& source = ItemSpriteSource::Installed();
    const auto kind = static_cast<int32_t>(item.itemType);
    switch (item.itemType) {
        case ItemType::Gacha_Ticket:
        case ItemType::Constant_Gacha_Ticket:
            // Tickets ignore `thumbSprite` and ask for the normal form.
            return Ask(source.common, item.itemType, false);
        case ItemType::VelmorMissionPoint:
            return VelmorPointSprite();
        case ItemType::Tower:
            // On an icon the tower is drawn by a TowerIconView, so only the balloon needs a flat
            // picture.
            return forBalloon ? Ask(source.towerIcon, item.id) : nullptr;
        case ItemType::TowerMedal:
            return Ask(source.towerMedalIcon, item.id);
        case ItemType::TowerMedalThumb:
            return Ask(source.towerMedalIconThumb, item.id);
        case ItemType::HappyMedalThumb:
            return nullptr;
        case ItemType::Paid_Jewel:
            // Paid jewels borrow the picture of the free ones.
            return Ask(source.common, ItemType::FreeJewel, false);
        case ItemType::UniqueItem:
            return Ask(source.uniqueItem, item.id);
        default:
            // The remaining kinds are accepted by number, both ends included: 1 and 21 ask the
            // common table, 0 and 22 give null. A new kind numbered above 21 has no picture until
            // it gets a case of its own or the range grows.
            if (kind >= 1 && kind <= 21) {
                return Ask(source.common, item.itemType, thumbSprite);
            }
            return nullptr;
    }
}

// --- ItemIconNumTextScript ---------------------------------------------------------------------------------------

void ItemIconNumTextScript::Bind(Binder& bind) {
    bind.Child("icon", _itemIconImage);
    bind.Child("count", _numText);
    bind.Child("press", _longTapButton);
    bind.Optional("tower", _towerIcon);
}

void ItemIconNumTextScript::OnCreate() {
    LongTapButton* button = _longTapButton.Get();
    if (button == nullptr) {
        return;
    }
    // Read only at creation, so changing `_showDetail` later neither adds nor removes the press
    // handlers.
    if (!_showDetail) {
        button->SetEnabled(false);
        return;
    }
    // The handlers are stored in the button, so they hold this component by Ref and do nothing
    // once it is gone.
    const Ref<ItemIconNumTextScript> self(this);
    button->onPointerDown = [self](PointerEvent& event) {
        if (self) {
            self->OnPointerDown(event);
        }
    };
    button->onPointerUp = [self](PointerEvent& event) {
        if (self) {
            self->OnPointerUp(event);
        }
    };
}

void ItemIconNumTextScript::SetData(const ItemCountData& itemCountData, bool thumbSprite) {
    // Kept because later presses and GetData read this copy, not the caller's item.
    _itemCountData = itemCountData;
    if (itemCountData.itemType == ItemType::Tower) {
        if (Image* image = _itemIconImage.Get()) {
            image->SetEnabled(false);
        }
        if (TowerIconView* tower = _towerIcon.Get()) {
            tower->GetNode().SetActive(true);
            tower->Init(itemCountData.id, false, true);
            tower->SetCostEnabled(false);
        }
    } else {
        // A null result is assigned too, so the picture of an earlier item does not linger.
        SetItemSprite(ItemIconSprite(itemCountData, thumbSprite, false));
    }
    SetNum(itemCountData.count);
}

void ItemIconNumTextScript::SetItemSprite(SpritePtr sprite) {
    if (Image* image = _itemIconImage.Get()) {
        image->sprite = std::move(sprite);
    }
}

void ItemIconNumTextScript::SetNum(int num) {
    // Stored before the label is looked at, so GetData gives the new count even on an icon without
    // one.
    _itemCountData.count = num;
    Label* label = _numText.Get();
    if (label == nullptr) {
        return;
    }
    if (auto* count = label->GetComponent<TextCount>()) {
        count->SetCount(num);  // the count's own look wins over the format
        return;
    }
    // With the default format "x{0}" a count of 5 reads "x5"; an empty format leaves the bare "5".
    label->SetText(_countFormat.empty() ? std::to_string(num)
                                        : MasterText::FormatPattern(_countFormat, {std::to_string(num)}));
}

void ItemIconNumTextScript::SetCountActive(bool active) {
    if (Label* label = _numText.Get()) {
        // A count that stands on a pill of its own hides with it, so no empty pill is left on the icon.
        Node& count = label->GetNode();
        // The parent counts as a pill only if it is not the icon's own node. Hiding that node
        // would take the whole icon with it, so a label directly under it is switched alone.
        Node* pill = count.Parent();
        (pill != nullptr && pill != &GetNode() ? *pill : count).SetActive(active);
    }
}

void ItemIconNumTextScript::OnPointerDown(PointerEvent& event) {
    // An id of zero or less opens no balloon, whatever the kind.
    if (_itemCountData.id <= 0) {
        return;
    }
    // The world and the screen share their units, so the press's screen point is its world point at depth 0.
    ShowBalloon({event.position.x, event.position.y, 0.0F});
}

void ItemIconNumTextScript::OnPointerUp(PointerEvent& /*event*/) {
    // Asks for the hide on every release, whether or not the press opened a balloon.
    if (IBalloonTipManager* balloons = UiManagers::Current().balloons) {
        balloons->HideBallonTip();
    }
}

void ItemIconNumTextScript::ShowBalloon(glm::vec3 worldPosition) {
    if (IsCurrency(_itemCountData.itemType)) {
        return;
    }
    FrameworkDebug::Log("ShowBalloon:アイテムID={0}/worldPos=({1}, {2})", _itemCountData.id, worldPosition.x,
                        worldPosition.y);
    // Checked before the content is instantiated, so no balloon content is created with nobody to
    // show it.
    IBalloonTipManager* balloons = UiManagers::Current().balloons;
    if (balloons == nullptr) {
        return;
    }
    auto& content = Instantiate<ItemIconBallonTipScript>(_itemInfoBallonTemplate);
    content.SetData(_itemCountData, true);
    auto* tip = content.GetComponent<BalloonTipContent>();
    // A template may come without the component that Show takes; it is then added to the content's
    // node.
    if (tip == nullptr) {
        tip = &content.GetNode().AddComponent<BalloonTipContent>();
    }
    balloons->Show(tip, worldPosition);
}

// --- ItemIconBallonTipScript -------------------------------------------------------------------------------------

void ItemIconBallonTipScript::Bind(Binder& bind) {
    bind.Child("icon", _iconImage);
    bind.Child("name", _nameText);
    bind.Child("detail", _detailText);
}

void ItemIconBallonTipScript::SetData(const ItemCountData& itemCountData, bool thumbSprite) {
    // The last argument marks the balloon form, which is what gives a tower a picture here.
    SetItemSprite(ItemIconSprite(itemCountData, thumbSprite, true));
    SetText(itemCountData);
}

void ItemIconBallonTipScript::SetItemSprite(SpritePtr sprite) {
    if (Image* image = _iconImage.Get()) {
        image->sprite = std::move(sprite);
    }
}

void ItemIconBallonTipScript::SetText(const ItemCountData& itemCountData) {
    if (Label* name = _nameText.Get()) {
        name->SetText(itemCountData.GetItemName(false, false));
    }
    if (Label* detail = _detailText.Get()) {
        detail->SetText(itemCountData.GetItemNote());
    }
}

// --- CommonItemAndCountScript ------------------------------------------------------------------------------------

void CommonItemAndCountScript::Bind(Binder& bind) {
    bind.Child("icon", itemImage);
    bind.Child("text", itemNameAndCount);
}

void CommonItemAndCountScript::Init(const ItemCountData& itemCountData) {
    if (Image* image = itemImage.Get()) {
        image->sprite = GetItemSprite(itemCountData);
    }
    if (Label* label = itemNameAndCount.Get()) {
        label->SetText(GetText(itemCountData));
    }
}

// A separate table from ItemIconSprite, with no thumb forms. Kinds not listed give null instead of
// falling back to a range of numbers, and a tower gets its flat picture because this widget has no
// TowerIconView.
SpritePtr CommonItemAndCountScript::GetItemSprite(const ItemCountData& item) {
    const ItemSpriteSource& source = ItemSpriteSource::Installed();
    switch (item.itemType) {
        case ItemType::Coin:
        case ItemType::FreeJewel:
        case ItemType::HappyMedal:
        case ItemType::Stamina:
        case ItemType::Xp:
        case ItemType::EventPoint:
        case ItemType::Album:
        case ItemType::Gacha_Ticket:
        case ItemType::Constant_Gacha_Ticket:
            return Ask(source.common, item.itemType, false);
        case ItemType::Paid_Jewel:
            return Ask(source.common, ItemType::FreeJewel, false);
        case ItemType::Tower:
            return Ask(source.towerIcon, item.id);
        case ItemType::TowerMedal:
            return Ask(source.towerMedalIcon, item.id);
        case ItemType::UniqueItem:
            return Ask(source.uniqueItem, item.id);
        default:
            return nullptr;
    }
}

// Xp is left out because GetText puts its count before the name, and towers because they are shown
// without a count.
bool IsNamedWithCount(ItemType kind) {
    switch (kind) {
        case ItemType::Coin:
        case ItemType::FreeJewel:
        case ItemType::HappyMedal:
        case ItemType::Stamina:
        case ItemType::Gacha_Ticket:
        case ItemType::Constant_Gacha_Ticket:
        case ItemType::TowerMedal:
        case ItemType::Paid_Jewel:
        case ItemType::UniqueItem:
            return true;
        default:
            return false;
    }
}

std::string CommonItemAndCountScript::GetText(const ItemCountData& item) {
    const std::string count = std::to_string(item.count);
    // A count of 3 gives the item's name followed by " x3".
    if (IsNamedWithCount(item.itemType)) {
        return MasterText::FormatPattern("{0} x{1}", {item.GetItemName(false, false), count});
    }
    switch (item.itemType) {
        case ItemType::Xp:
            // Count first and no space between: 50 gives "50" with the name straight after it.
            return MasterText::FormatPattern("{0}{1}", {count, item.GetItemName(false, false)});
        case ItemType::Tower: {
            // A tower's text is its master name alone; an id without a row gives an empty string.
            const auto row = TowerDataHolder::Instance().Find(item.id, nullptr);
            return row ? row->name() : std::string();
        }
        default:
            // Kinds such as Album and EventPoint have a picture but no text. Init still sets the
            // empty string, which clears what the label held before.
            return {};
    }
}

}  // namespace Vesk

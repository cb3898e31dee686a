#pragma once

// The item icons: an item's picture with its count and, on a long press, a balloon with its name and description;
// the balloon's own content; and an item with one line of name and count. Their pictures come from the UI resource
// lookups, which the root object installs as an `ItemSpriteSource`; a tower is drawn by the tower icon of the layer
// above, reached through `TowerIconView`.

#include <functional>
#include <memory>
#include <string>

#include "data/master/ItemCountData.h"
#include "engine/Component.h"
#include "engine/Ref.h"

namespace Vesk {

class Image;
class Label;
class LongTapButton;
struct PointerEvent;
struct Sprite;

using SpritePtr = std::shared_ptr<const Sprite>;

/// The lookups of the item pictures. A lookup not installed gives no picture.
struct ItemSpriteSource {
    /// The common table of item kinds: the normal or the thumb form.
    std::function<SpritePtr(ItemType kind, bool thumb)> common;
    /// The collaboration mini-game's point, by the mini-game's type.
    std::function<SpritePtr(int32_t minigameType)> velmorMinigame;
    std::function<SpritePtr(int32_t towerId)> towerIcon;
    std::function<SpritePtr(int32_t towerId)> towerMedalIcon;
    std::function<SpritePtr(int32_t towerId)> towerMedalIconThumb;
    std::function<SpritePtr(int32_t itemId)> uniqueItem;

    static ItemSpriteSource& Installed();
};

/// The tower icon as an item icon shows it in place of a picture.
class TowerIconView : public Component {
public:
    virtual void Init(int32_t towerId, bool showFlagAndGrayIfUsed, bool showDefaultData) = 0;
    virtual void SetCostEnabled(bool enabled) = 0;
};

/// The picture of an item on an icon (`forBalloon` false) or in its balloon (true), by its kind.
SpritePtr ItemIconSprite(const ItemCountData& item, bool thumbSprite, bool forBalloon);

class ItemIconNumTextScript : public Component {
public:
    Ref<Image> _itemIconImage;
    Ref<Label> _numText;
    Ref<LongTapButton> _longTapButton;
    std::string _countFormat = "x{0}";
    bool _showDetail = true;
    Ref<TowerIconView> _towerIcon;
    /// The balloon's template.
    std::string _itemInfoBallonTemplate = "Common/ItemBalloon";

    void SetData(const ItemCountData& itemCountData, bool thumbSprite);
    void SetNum(int num);
    void SetCountActive(bool active);
    const ItemCountData& GetData() const { return _itemCountData; }
    void SetItemSprite(SpritePtr sprite);

    void OnPointerDown(PointerEvent& event);
    void OnPointerUp(PointerEvent& event);
    void ShowBalloon(glm::vec3 worldPosition);

    void Bind(Binder& bind) override;

protected:
    void OnCreate() override;

private:
    ItemCountData _itemCountData;
};

class ItemIconBallonTipScript : public Component {
public:
    Ref<Image> _iconImage;
    Ref<Label> _nameText;
    Ref<Label> _detailText;

    void Init(const ItemCountData& itemCountData) { SetData(itemCountData, true); }
    void SetData(const ItemCountData& itemCountData, bool thumbSprite);
    void SetItemSprite(SpritePtr sprite);
    void SetText(const ItemCountData& itemCountData);

    void Bind(Binder& bind) override;
};

/// Whether an item of this kind is named with its count after the name: the currencies, stamina, the tickets, tower
/// medals and unique items.
bool IsNamedWithCount(ItemType kind);

class CommonItemAndCountScript : public Component {
public:
    Ref<Image> itemImage;
    Ref<Label> itemNameAndCount;

    void Init(const ItemCountData& itemCountData);
    static SpritePtr GetItemSprite(const ItemCountData& itemCountData);
    static std::string GetText(const ItemCountData& itemCountData);

    void Bind(Binder& bind) override;
};

}  // namespace Vesk

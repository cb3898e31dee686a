#pragma once

// A formation tower's icon in the battle: its portrait in its rarity's frame and background, its level and deploy
// cost, greyed with a red cost while the energy is short, barred when the challenge mode leaves the tower out, and
// gone while the tower stands on the field. It shares its node with the drag that deploys the tower. The note and
// the tower menu use the same icon for the picture alone.

#include <cstdint>
#include <memory>

#include "engine/Component.h"
#include "engine/render/Colour.h"

namespace Vesk {

class Image;
class Label;
struct TowerData;
class UserDataTower;

class TowerIconScript : public Component {
public:
    int32_t _index = -1;
    int32_t _towerId = 0;
    std::shared_ptr<const TowerData> _data;
    std::shared_ptr<const UserDataTower> _userData;
    int32_t _cost = 0;
    bool _isVisible = true;

    Ref<Image> _image;
    Ref<Image> _frame;
    Ref<Image> _bg;
    Ref<Label> _lvText;
    Ref<Label> _costText;
    /// Shown while the tower is on the field.
    Ref<Node> _disabled;
    /// Shown while the challenge mode bars the tower.
    Ref<Node> _disabledText;
    /// Everything that is seen of the icon.
    Ref<Node> _displayObject;
    /// The ranking battle's bonus mark.
    Ref<Node> _bonus;
    Colour _redColor;
    Colour _baseTextColor;

    void Bind(Binder& bind) override;
    /// The formation icon of a slot; a tower id of 0 or less hides it.
    void Init(int32_t index, int32_t towerId);
    /// The picture, frame and background alone, by the owned rarity; nothing when it already shows that tower.
    void Init(int32_t towerId);
    void RefreshColor();
    void RefreshUsed(bool isUsed);
    void SetVisible(bool isVisible);

    /// Whether the icon is coloured (the tower can be deployed now) and whether the challenge mode bars it.
    bool IsEnabled() const { return _enabled; }
    bool IsBarred() const { return _barred; }

protected:
    void OnFrame() override;

private:
    void ShowPicture(int32_t towerId, int32_t rarity);
    bool _enabled = false;
    bool _barred = false;
};

}  // namespace Vesk

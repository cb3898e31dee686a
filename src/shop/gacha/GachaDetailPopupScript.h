#pragma once

// The rates popup of the gacha page: the chance of each rarity and, for each rarity that can be drawn, a block of the
// towers it holds; a tower's icon opens its detail at full strength.

#include <vector>

#include "data/api/KeptRecords.h"
#include "engine/Component.h"
#include "engine/Ref.h"

namespace Vesk {

class Image;
class Label;
class GridLayout;

/// One rarity's block: its stars, the towers of that rarity in a grid, and a dotted line under all but the last.
class GachaLineupTowerInfoItem : public Component {
public:
    static constexpr const char* TEMPLATE = "Gacha/GachaLineupTowerInfoItem";
    static constexpr float ICON_SIZE = 96.0F;
    /// What the block needs beyond its grid's rows after the first: its stars, margins and the first row.
    static constexpr float BASE_HEIGHT = 190.0F;

    Ref<Image> star1;
    Ref<Image> star2;
    Ref<Image> star3;
    Ref<GridLayout> _towerIconsParent;
    Ref<Image> _underDotLine;

    void Init(const Api::Gacha& gacha, int rarity);
    void SetUnderDotlineVisible(bool visible);
    void OnTowerDetail(int towerId);
    /// The block's height for `count` towers in a grid of `columns` columns with rows `rowPitch` apart.
    static float HeightFor(int count, int columns, float rowPitch);

    void Bind(Binder& bind) override;

private:
    [[nodiscard]] Routine<> OpenTowerDetail(int towerId);
};

class GachaDetailPopupScript : public Component {
public:
    Ref<Label> gachaTitle;
    Ref<Label> rarity3Percentage;
    Ref<Label> rarity2Percentage;
    Ref<Label> rarity1Percentage;
    Ref<Node> noteText;
    Ref<Node> rarity3Content;
    Ref<Node> rarity2Content;
    Ref<Node> rarity1Content;
    Ref<Node> infoItemParent;

    void Init(const Api::Gacha& gacha);
    void OnClose();
    /// The blocks made, top to bottom.
    const std::vector<Ref<GachaLineupTowerInfoItem>>& blocks() const { return _blocks; }

    void Bind(Binder& bind) override;

private:
    std::vector<Ref<GachaLineupTowerInfoItem>> _blocks;
};

}  // namespace Vesk

#pragma once

// The tower view's two pickers: the tower picker (every owned tower, the placed ones dimmed and not choosable, in id
// or character order) and the background picker (a thumbnail a background, the one in use dimmed). Each is read by
// its opener once it has closed: a positive choice is to be applied, 0 or -1 means nothing is to be done.

#include <functional>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace Vesk {

class Button;
class Image;
class Label;
class TowerIconCanvasScript;
class UiButtonScript;

/// The order of the tower picker's category sort: no character first, then the four leads' friends in turn, then
/// the towers of several characters.
int TowerViewCategoryOf(int towerId);

class TowerViewSelectTowerPopupScript final : public Component {
public:
    static constexpr std::string_view ICON_TEMPLATE = "Widget/TowerIcon";

    Ref<Node> _listParent;
    Ref<UiButtonScript> _selectButton;
    Ref<UiButtonScript> _cancelButton;
    Ref<UiButtonScript> _sortButton;
    Ref<Label> _sortButtonText;
    Ref<Node> _selectedImage;
    Ref<Label> _towerName;
    Ref<Image> _towerImage;
    /// 0 before any choice, -1 after cancel.
    int SelectedTowerId = 0;

    void Bind(Binder& bind) override;

    void Init(std::vector<int> putTowerIds);
    /// 0: by id; 1: by character, then id.
    void SetSortMode(int mode);
    void OnSelectedTower(TowerIconCanvasScript& icon);
    void OnChangeSortButton();
    void OnSelectButton();
    void OnCancelButton();

    /// The icons in the order they are shown.
    std::vector<TowerIconCanvasScript*> Icons() const;

protected:
    void OnCreate() override;

private:
    std::vector<int> _putTowerIds;
};

class ViewChangeBgListItemScript final : public Component {
public:
    Ref<Image> _thumbImage;
    Ref<Button> _button;
    std::function<void(ViewChangeBgListItemScript&)> _onClick;
    int Id = 0;

    void Bind(Binder& bind) override;
    void Init(int id, bool isUsed, std::function<void(ViewChangeBgListItemScript&)> onClick);
};

class TowerViewChangeBgPopupScript final : public Component {
public:
    static constexpr std::string_view THUMB_TEMPLATE = "TowerView/BgThumb";

    Ref<Node> _listParent;
    Ref<UiButtonScript> _changeButton;
    Ref<UiButtonScript> _cancelButton;
    Ref<Node> _selectedImage;
    int SelectedId = 0;
    /// The background in use when the picker opened.
    int defaultId = 0;

    void Bind(Binder& bind) override;

    void Init();
    void OnThumbClick(ViewChangeBgListItemScript& item);
    void OnChangeButton();
    void OnCancelButton();

    std::vector<ViewChangeBgListItemScript*> Items() const;
};

}  // namespace Vesk

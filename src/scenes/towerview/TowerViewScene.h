#pragma once

// The tower view: a showcase where the player takes owned towers out, places each as its animated figure on a
// background of their choice, moves and removes them, and leaves.
//
// The user's showcase record (one background and a position a placed tower) is changed in memory at each confirmed
// move, each removal and each background change, and sent to the server, changed or not, whenever the player leaves;
// then the home side opens on its tower tab. Showcase coordinates are a 1280 x 720 space whose centre is the tower
// layer's origin: a stored position is truncated toward zero, a dragged one floored.
//
// Guarantees:
// - Saved towers are made one a frame behind the black-out.
// - While a tower is moved the game runs at half speed and the moving figure on real time; otherwise at full speed.
// - The back key closes the popup in front; without one it ends a move or the photo mode, or leaves.
// - The background picture is counted: the scene releases the one it shows when it replaces it and when it leaves.
//
// Lifetimes: the scene's controller is the one `Instance` while it lives; every routine belongs to a component of
// the scene and ends with it. Placed figures are held by handles and looked up by identity.

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "data/api/UsersShowApi.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/input/Pointer.h"
#include "engine/render/Sprite.h"

namespace Vesk {

class Button;
class SpriteRenderer;
class UiButtonScript;
class TowerViewMenuUiScript;
class TowerViewMoveUiScript;

/// The drawing layers of the tower view, below every canvas: the background, the placed figures, the moving one.
namespace TowerViewSorting {
inline constexpr int BACKGROUND = -3;
/// Placed figures, ordered so that a figure lower on the screen stands in front.
inline constexpr int BATTLE_GROUND = -2;
/// The figure being moved, above every placed one.
inline constexpr int BATTLE_STATUS_BAR = -1;
}  // namespace TowerViewSorting

using TowerPosition = Api::UsersShowApiRes::Showcase::TowerPosition;

/// Showcase coordinates: the centre of the 1280 x 720 space.
inline constexpr int SHOWCASE_CENTRE_X = 640;
inline constexpr int SHOWCASE_CENTRE_Y = 360;

/// Where a stored position stands under the tower layer.
glm::vec3 ShowcaseToLocal(const TowerPosition& record);
/// The stored position of a figure standing at `local` under the tower layer (truncated toward zero).
TowerPosition LocalToShowcase(int towerId, glm::vec3 local);

class TowerViewSceneScript final : public Component {
public:
    enum class Mode : int { Default = 0, TowerMove = 1 };
    enum class TowerSortMode : int { Default = 0, Category = 1 };

    static constexpr const char* SCENE_NAME = "TowerViewScene";

    Ref<SpriteRenderer> _backgroundRenderer;
    Ref<Node> _towerParent;
    Ref<TowerViewMenuUiScript> _menuUi;
    Ref<TowerViewMoveUiScript> _moveUi;
    /// The picker's order, kept while the scene lives.
    TowerSortMode SortMode = TowerSortMode::Default;

    /// The live controller; null when there is none.
    static TowerViewSceneScript* Instance();

    void Bind(Binder& bind) override;

    void Back();
    /// The back key with no popup open: it undoes what is in front, a move or the photo mode, else leaves as the
    /// menu's back button does.
    void OnBackKey();
    void CreateNewTower(int towerId);
    void TowerTouch(Node& tower);
    void SetTowerPosition(Node& tower, const TowerPosition& record);
    void RemoveTower(Node& tower);
    void ChangeMode(Mode mode);
    void ChangeBg(int bgId);
    /// The tower ids of the placed records.
    std::vector<int> GetUseTowerIds() const;
    /// Makes a placed figure for the record; it is not yet counted as placed.
    Node& CreateTower(const TowerPosition& record);

    Mode CurrentMode() const { return _mode; }
    /// The placed figures with their records, in the order they were placed.
    const std::vector<std::pair<Ref<Node>, TowerPosition>>& PlacedTowers() const { return _towerPositionDict; }
    /// The placed record of a figure; none when it is not placed.
    std::optional<TowerPosition> RecordOf(const Node& tower) const;
    int ShownBgId() const { return _shownBgId; }
    /// Whether the scene has made every saved tower and opened the black-out.
    bool IsReady() const { return _ready; }

    /// Puts a figure on a drawing layer: placed figures by their height on the screen, the moving one above them.
    static void PutOnGround(Node& tower);
    static void PutOnStatusBar(Node& tower);
    /// Whether a figure's animation runs on real time (while it is moved) or on game time.
    static void SetRealTime(Node& tower, bool realTime);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    Routine<> LoadRoutine();
    Routine<> BackRoutine();

    std::vector<std::pair<Ref<Node>, TowerPosition>> _towerPositionDict;
    Mode _mode = Mode::Default;
    int _shownBgId = 0;
    std::shared_ptr<const Sprite> _shownBg;
    bool _ready = false;
    bool _leaving = false;
};

/// The menu overlay: information, take a tower out, change the background, photo mode, back.
class TowerViewMenuUiScript final : public Component {
public:
    static constexpr const char* CHANGE_BG_POPUP_TEMPLATE = "TowerView/ChangeBgPopup";
    static constexpr const char* SELECT_TOWER_POPUP_TEMPLATE = "TowerView/SelectTowerPopup";

    Ref<Node> _buttonAreaObj;
    Ref<Button> _touchAreaButton;

    void Bind(Binder& bind) override;

    void OnInfoButton();
    Routine<> OnTakeTowerButton();
    Routine<> OnChangeBgButton();
    void OnPhotoButton();
    void OnTouchArea();
    void OnBackButton();
    /// Whether the menu has stepped aside for a picture (only its full-screen touch area is left).
    bool InPhotoMode() const;

protected:
    void OnCreate() override;
};

class TowerViewDragScript;

/// The move overlay: OK, cancel and remove for the one tower being moved, over its drag area.
class TowerViewMoveUiScript final : public Component {
public:
    Ref<TowerViewDragScript> _dragScript;

    void Bind(Binder& bind) override;

    void SetMoveTower(int towerId, Node& tower, std::optional<TowerPosition> record);
    void OnOkButton();
    void OnCancelButton();
    void OnRemoveButton();

    Node* MoveTower() const { return _moveTower.Get(); }

private:
    void Clear();

    int _towerId = 0;
    Ref<Node> _moveTower;
    std::optional<TowerPosition> _towerPosition;
};

/// The drag area of the move overlay: the first finger drags the tower, a tap puts it there.
class TowerViewDragScript final : public Component,
                                  public IPointerDownHandler,
                                  public IPointerUpHandler,
                                  public IBeginDragHandler,
                                  public IDragHandler,
                                  public IEndDragHandler {
public:
    /// How far above the finger the tower stands, and the margins of the area it must stay in.
    static constexpr float FINGER_OFFSET = 40.0F;
    static constexpr float MARGIN = 50.0F;

    Ref<Node> DragTower;

    void OnPointerDown(PointerEvent& event) override;
    void OnPointerUp(PointerEvent& event) override;
    void OnBeginDrag(PointerEvent& event) override;
    void OnDrag(PointerEvent& event) override;
    void OnEndDrag(PointerEvent& event) override;
    /// The app went to the background: a touch held then starts no drag.
    void OnApplicationPause();

    void SetPosition(const PointerEvent& event);
    int MinX() const;
    int MaxX() const;
    int MinY() const;
    int MaxY() const;

    bool IsDragging() const { return static_cast<bool>(_dragObject); }

protected:
    void OnFrame() override;

private:
    Ref<Node> _dragObject;
    std::shared_ptr<PointerEvent> _lastPointerEvent;
    bool _wasPaused = false;
};

}  // namespace Vesk

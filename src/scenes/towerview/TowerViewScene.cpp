/*
 * Runs a scene where the user places tower figures on a background, and saves the layout on the
 * way out. The scene switches between two modes, a menu overlay and a move overlay, and ChangeMode
 * keeps exactly one of them active. A figure is handed to the move overlay by a touch or from the
 * tower picker, is dragged there, and comes back to the scene through OK, cancel or remove.
 * Confirmed changes go into the user data at once; BackRoutine sends them to the server before the
 * main scene loads. The overlays reach the scene through Instance(), so each use checks it for
 * null.
 */
#include "scenes/towerview/TowerViewScene.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>

#include "api/ShowcaseApiService.h"
#include "core/ScopeGuard.h"
#include "data/Constants.h"
#include "data/master/TowerTables.h"
#include "data/user/NoticeAndShowcase.h"
#include "data/user/SessionData.h"
#include "data/user/Stories.h"
#include "data/user/UserData.h"
#include "engine/Engine.h"
#include "engine/Template.h"
#include "engine/animation/Animation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/world/WorldSprites.h"
#include "framework/FrameworkDebug.h"
#include "framework/GameManager.h"
#include "framework/IBlockerManager.h"
#include "framework/IPopupManager.h"
#include "framework/ISoundManager.h"
#include "framework/StaticRoutineRunner.h"
#include "framework/UiResourceUtil.h"
#include "framework/popup/PopupScript.h"
#include "framework/ui/UiButtonScript.h"
#include "scenes/towerview/TowerViewPickers.h"

namespace Vesk {

namespace {

// A Ref rather than a bare pointer, held in a function's static so that it exists at first use. It
// is filled by the first scene instance and emptied by that same instance.
Ref<TowerViewSceneScript>& LiveInstance() {
    static Ref<TowerViewSceneScript> instance;
    return instance;
}

/// The figure's touch box, in the figure's own space.
constexpr glm::vec2 TOUCH_BOX_SIZE{90.0F, 90.0F};
// With the size above, the box reaches from -45 to 45 across and from -30 to 60 upwards, so more
// of it lies above the figure's origin than below.
constexpr glm::vec2 TOUCH_BOX_CENTRE{0.0F, 15.0F};
constexpr float FIGURE_SCALE = 0.85F;
/// A figure stands a little nearer than the tower layer's own plane.
constexpr float FIGURE_Z = -1.0F;
// The other figures go on at half speed while one is being moved; ChangeMode sets this and puts
// 1.0 back.
constexpr double MOVE_TIME_SCALE = 0.5;

/// Hands a click on a placed figure to the scene.
class TowerViewTouch final : public Component, public IPointerClickHandler {
public:
    std::function<void()> onClick;
    void OnPointerClick(PointerEvent& /*event*/) override {
        if (onClick) {
            onClick();
        }
    }
};

void PlaySe(ISoundManager::Se se) {
    GameManager* root = GameManager::Instance();
    if (root != nullptr && root->soundManager() != nullptr) {
        root->soundManager()->PlaySe(se);
    }
}

// Null both without a root and when the root has no popup manager, so callers need a single check.
IPopupManager* Popups() {
    GameManager* root = GameManager::Instance();
    return root != nullptr ? root->popupManager() : nullptr;
}

// Visits the node itself and then its whole subtree, because the players may sit at any depth
// below a figure's root.
template <class F>
void ForEachPlayer(Node& node, F&& each) {
    if (auto* player = node.GetComponent<AnimationPlayer>()) {
        each(*player);
    }
    for (const auto& child : node.Children()) {
        ForEachPlayer(*child, each);
    }
}

}  // namespace

// Stored coordinates count from a corner-like origin and the layer's from its centre, so the
// centre is subtracted: a record at exactly the centre values lands on (0, 0) with FIGURE_Z as its
// depth.
glm::vec3 ShowcaseToLocal(const TowerPosition& record) {
    return {static_cast<float>(record.x - SHOWCASE_CENTRE_X), static_cast<float>(record.y - SHOWCASE_CENTRE_Y),
            FIGURE_Z};
}

TowerPosition LocalToShowcase(int towerId, glm::vec3 local) {
    // Stored positions are truncated toward zero, as the server and older saves expect.
    return {towerId, static_cast<int32_t>(std::trunc(local.x)) + SHOWCASE_CENTRE_X,
            static_cast<int32_t>(std::trunc(local.y)) + SHOWCASE_CENTRE_Y};
}

// --- The controller ---

TowerViewSceneScript* TowerViewSceneScript::Instance() {
    return LiveInstance().Get();
}

void TowerViewSceneScript::Bind(Binder& bind) {
    bind.Child("background", _backgroundRenderer);
    bind.Child("towerLayer", _towerParent);
    bind.Child("menuUi", _menuUi);
    bind.Child("moveUi", _moveUi);
}

void TowerViewSceneScript::OnCreate() {
    // An instance that is still alive keeps the place; a later one does not push it out.
    if (!LiveInstance()) {
        LiveInstance() = Ref<TowerViewSceneScript>(this);
    }
    // Like every scene, this one hands the back key to the popups first and hears it itself when none is open.
    GetNode().AddComponent<BackKeyHandler>().onBackKey.AddListener(*this, [this] { OnBackKey(); });
}

void TowerViewSceneScript::OnStart() {
    // Without the root's setup neither the user data nor the managers can be relied on, so the
    // scene gives way to the title before it loads anything. OnDestroy then finds _shownBgId at 0
    // and has no background to release.
    if (!GameManager::IsInitDone()) {
        Engine::Instance().LoadScene("TitleScene");
        return;
    }
    SessionData::Instance().prevScene = Engine::Instance().ActiveScene().Name();
    ChangeMode(Mode::Default);
    StartRoutine(LoadRoutine());
}

void TowerViewSceneScript::OnDestroy() {
    // Only the registered instance clears the entry, so the end of another one cannot unregister a
    // scene that is still running.
    if (LiveInstance().Get() == this) {
        LiveInstance() = {};
    }
    // The scene may end without its back button (the network-error screen, a return to the title): the background
    // it shows is released all the same, and the game's speed is given back.
    if (_shownBgId != 0) {
        UiResourceUtil::UnloadViewModeBgSprite(_shownBgId);
    }
    Time::SetTimeScale(1.0);
}

// Sets the stored background, makes the recorded figures one per frame to spread the cost, and
// only then lifts the black screen, so the user does not see the layout being built. A figure can
// be touched with effect once its pair is in _towerPositionDict, because TowerTouch looks it up
// there.
Routine<> TowerViewSceneScript::LoadRoutine() {
    const std::shared_ptr<UserData> user = UserData::Instance();
    ChangeBg(UserDataLogic::GetViewModeBG(*user));
    co_await NextFrame{};
    // A copy: the records may change while the towers are made, one a frame.
    const std::vector<TowerPosition> records = UserDataLogic::GetViewModeTowerPositions(*user);
    for (const TowerPosition& record : records) {
        Node& tower = CreateTower(record);
        _towerPositionDict.emplace_back(Ref<Node>(tower), record);
        co_await NextFrame{};
    }
    GameManager* root = GameManager::Instance();
    if (root != nullptr && root->blockerManager() != nullptr) {
        co_await root->blockerManager()->BlackOut(false);
    }
    // Opens the back key, which OnBackKey ignores until the figures are made and the black screen
    // is gone.
    _ready = true;
    UserDataLogic::RunStoryIfNotComplete(*user, StoryId::TOWER_VIEW_DESCRIPTION, true);
}

// Makes a figure with its touch box and click handler and stands it at the record's place. It does
// not enter the figure in _towerPositionDict: LoadRoutine does that for stored figures,
// SetTowerPosition for new ones on OK. Until then RecordOf finds nothing and a touch has no
// effect.
Node& TowerViewSceneScript::CreateTower(const TowerPosition& record) {
    Node& tower = Instantiate(UiResourceUtil::GetTowerAnimeRootTemplate(record.towerId), _towerParent.Get());
    // The scale goes on the child, so the root's own transform carries nothing but the place, and
    // the touch box, which is added to the root, keeps its full size.
    if (!tower.Children().empty()) {
        Node& figure = *tower.Children().front();
        figure.transform.scale = {FIGURE_SCALE, FIGURE_SCALE};
        figure.transform.position = {0.0F, 0.0F, 0.0F};
    }
    auto& box = tower.AddComponent<Collider2D>();
    box.shape = ColliderShape::Box;
    box.size = TOUCH_BOX_SIZE;
    box.offset = TOUCH_BOX_CENTRE;
    // The handler keeps a Ref and asks for the scene at the time of the click, so a click after
    // either has gone does nothing.
    const Ref<Node> self(tower);
    tower.AddComponent<TowerViewTouch>().onClick = [self] {
        TowerViewSceneScript* scene = Instance();
        if (scene != nullptr && self) {
            scene->TowerTouch(*self.Get());
        }
    };
    tower.transform.position = ShowcaseToLocal(record);
    // Must follow the line that sets the position, because the drawing order is worked out from y.
    PutOnGround(tower);
    SetRealTime(tower, false);
    return tower;
}

void TowerViewSceneScript::PutOnGround(Node& tower) {
    // A figure lower on the screen is drawn in front.
    const int order = -static_cast<int>(std::trunc(tower.transform.position.y));
    ForEachPlayer(tower, [order](AnimationPlayer& player) {
        player.sortingLayer = TowerViewSorting::BATTLE_GROUND;
        player.sortingOrder = order;
    });
}

// Lifts a figure to the status bar's layer while it is moved, so its y no longer matters for the
// order. PutOnGround undoes this on OK and on cancel.
void TowerViewSceneScript::PutOnStatusBar(Node& tower) {
    ForEachPlayer(tower, [](AnimationPlayer& player) {
        player.sortingLayer = TowerViewSorting::BATTLE_STATUS_BAR;
        player.sortingOrder = 0;
    });
}

// Real time makes a figure's animation independent of the time scale set by ChangeMode; game time
// ties it to that scale again. A time source the player had before is dropped in both cases.
void TowerViewSceneScript::SetRealTime(Node& tower, bool realTime) {
    ForEachPlayer(tower, [realTime](AnimationPlayer& player) {
        player.timeSource = {};
        player.time = realTime ? AnimationTime::Real : AnimationTime::Game;
    });
}

// Finds a figure by its node, not by its tower id. No result means the figure has not been
// confirmed yet.
std::optional<TowerPosition> TowerViewSceneScript::RecordOf(const Node& tower) const {
    for (const auto& [placed, record] : _towerPositionDict) {
        if (placed.Get() == &tower) {
            return record;
        }
    }
    return std::nullopt;
}

void TowerViewSceneScript::TowerTouch(Node& tower) {
    const std::optional<TowerPosition> record = RecordOf(tower);
    // The mode check keeps a second figure from being picked up while one is in the move overlay,
    // which has room for a single figure. Without it the first would stay on the status bar layer
    // in real time.
    if (!record || _mode != Mode::Default) {
        return;
    }
    PlaySe(ISoundManager::Se::Ok);
    // Passing the record on is what lets cancel put the figure back where it stood.
    _moveUi->SetMoveTower(record->towerId, tower, record);
    ChangeMode(Mode::TowerMove);
}

// The new figure starts at the centre, local (0, 0). It is handed over without a record, so cancel
// destroys it, and neither the dictionary nor the user data knows of it before OK.
void TowerViewSceneScript::CreateNewTower(int towerId) {
    const TowerPosition record{towerId, SHOWCASE_CENTRE_X, SHOWCASE_CENTRE_Y};
    Node& tower = CreateTower(record);
    _moveUi->SetMoveTower(towerId, tower, std::nullopt);
    ChangeMode(Mode::TowerMove);
}

// Confirms a place: a known figure has its record replaced, a new one is added, and the user data
// receives the record in both cases. The server hears of it only when BackRoutine saves.
void TowerViewSceneScript::SetTowerPosition(Node& tower, const TowerPosition& record) {
    const auto found =
        std::ranges::find_if(_towerPositionDict, [&](const auto& each) { return each.first.Get() == &tower; });
    if (found != _towerPositionDict.end()) {
        found->second = record;
    } else {
        _towerPositionDict.emplace_back(Ref<Node>(tower), record);
    }
    UserDataLogic::AddViewModeTowerPosition(*UserData::Instance(), record);
    ChangeMode(Mode::Default);
}

// Takes the figure out of the dictionary and the user data but leaves the node to the caller. A
// new figure that was never confirmed is in neither, so only the mode changes.
void TowerViewSceneScript::RemoveTower(Node& tower) {
    const auto found =
        std::ranges::find_if(_towerPositionDict, [&](const auto& each) { return each.first.Get() == &tower; });
    if (found != _towerPositionDict.end()) {
        UserDataLogic::RemoveViewModeTowerPosition(*UserData::Instance(), found->second.towerId);
        _towerPositionDict.erase(found);
    }
    ChangeMode(Mode::Default);
}

// The one place that sets the mode, the overlays and the time scale, so the three cannot drift
// apart. Calling it twice with the same mode gives the same state, which the move overlay relies
// on: its handlers call it again after SetTowerPosition or RemoveTower already has.
void TowerViewSceneScript::ChangeMode(Mode mode) {
    _mode = mode;
    const bool moving = mode == Mode::TowerMove;
    _moveUi->GetNode().SetActive(moving);
    _menuUi->GetNode().SetActive(!moving);
    Time::SetTimeScale(moving ? MOVE_TIME_SCALE : 1.0);
}

// Releases the background shown before, loads the new one and stores its id in the user data.
// _shownBgId is 0 before the first call, so nothing is released then. Stored id and shown id are
// equal afterwards, and BackRoutine counts on that.
void TowerViewSceneScript::ChangeBg(int bgId) {
    if (_shownBgId != 0) {
        UiResourceUtil::UnloadViewModeBgSprite(_shownBgId);
    }
    _shownBg = UiResourceUtil::LoadViewModeBgSprite(bgId);
    _shownBgId = bgId;
    _backgroundRenderer->sprite = _shownBg;
    UserDataLogic::SetViewModeBG(*UserData::Instance(), bgId);
}

// Read from the user data and not from the dictionary, so a removed tower can be chosen again at
// once and one taken out but not confirmed does not count as used.
std::vector<int> TowerViewSceneScript::GetUseTowerIds() const {
    std::vector<int> ids;
    for (const auto& each : UserDataLogic::GetViewModeTowerPositions(*UserData::Instance())) {
        ids.push_back(each.towerId);
    }
    return ids;
}

// Undoes one step at a time: a move is cancelled first, then photo mode ends, and only from the
// plain menu does the key leave the scene.
void TowerViewSceneScript::OnBackKey() {
    if (!_ready || _leaving) {
        return;
    }
    if (_mode == Mode::TowerMove) {
        _moveUi->OnCancelButton();
        return;
    }
    if (_menuUi->InPhotoMode()) {
        _menuUi->OnTouchArea();
        return;
    }
    Back();
}

void TowerViewSceneScript::Back() {
    if (_leaving) {
        // Lets the leaving start once, so a second press cannot start another save. The flag is
        // not cleared again.
        return;
    }
    _leaving = true;
    PlaySe(ISoundManager::Se::Ok);
    StartRoutine(BackRoutine());
}

Routine<> TowerViewSceneScript::BackRoutine() {
    GameManager* root = GameManager::Instance();
    IBlockerManager* blockers = root != nullptr ? root->blockerManager() : nullptr;
    const void* key = this;
    if (blockers != nullptr) {
        blockers->ShowBlocker(key, true);
    }
    // Takes the blocker down whichever way the routine ends, including the early return after a
    // failed save. The key must be the one ShowBlocker was given.
    const ScopeGuard unblock([blockers, key] {
        if (blockers != nullptr) {
            blockers->HideBlocker(key);
        }
    });
    co_await NextFrame{};
    // ChangeBg stores the id of what it shows, so the stored id names the background that is
    // loaded. Setting _shownBgId to 0 right after tells OnDestroy that the release is done.
    UiResourceUtil::UnloadViewModeBgSprite(UserDataLogic::GetViewModeBG(*UserData::Instance()));
    _shownBgId = 0;
    // Saved on every way out, changed or not. A failed save ends on the network-error screen, which leads to the
    // title; the call runs on the shared runner so that screen, not this scene, decides what follows.
    auto call = NetworkService::ShowcaseApiService::ShowcaseSave(*root->networkManager());
    // Taken before the routine is moved away. This scene waits only for the result, while the
    // shared runner owns the call itself.
    const auto outcome = call.result;
    StaticRoutineRunner::StartStaticRoutine(std::move(call.routine));
    co_await outcome;
    if (!outcome->IsSuccess()) {
        co_return;
    }
    Engine::Instance().LoadScene(std::string(Constants::Scenes::MainScene));
}

// --- The menu overlay ---

void TowerViewMenuUiScript::Bind(Binder& bind) {
    bind.Child("buttonArea", _buttonAreaObj);
    bind.Child("touchArea", _touchAreaButton);
    bind.Handler("OnInfoButton", &TowerViewMenuUiScript::OnInfoButton);
    bind.Routine("OnTakeTowerButton", &TowerViewMenuUiScript::OnTakeTowerButton);
    bind.Routine("OnChangeBgButton", &TowerViewMenuUiScript::OnChangeBgButton);
    bind.Handler("OnPhotoButton", &TowerViewMenuUiScript::OnPhotoButton);
    bind.Handler("OnTouchArea", &TowerViewMenuUiScript::OnTouchArea);
    bind.Handler("OnBackButton", &TowerViewMenuUiScript::OnBackButton);
}

void TowerViewMenuUiScript::OnCreate() {
    // The scene starts outside photo mode, with the buttons in charge.
    _touchAreaButton->GetNode().SetActive(false);
}

void TowerViewMenuUiScript::OnInfoButton() {
    UserDataLogic::RunStory(*UserData::Instance(), StoryId::TOWER_VIEW_DESCRIPTION, false);
}

// Opens the picker with the towers in use and, once it has closed, puts the chosen one into move
// mode. An id of 0 (nothing to choose from) or -1 (cancelled) ends here without a change.
Routine<> TowerViewMenuUiScript::OnTakeTowerButton() {
    TowerViewSceneScript* scene = TowerViewSceneScript::Instance();
    IPopupManager* popups = Popups();
    if (scene == nullptr || popups == nullptr) {
        co_return;
    }
    auto& popup = Instantiate<TowerViewSelectTowerPopupScript>(SELECT_TOWER_POPUP_TEMPLATE);
    popup.Init(scene->GetUseTowerIds());
    const Ref<TowerViewSelectTowerPopupScript> picker(popup);
    co_await popups->ShowPopup(popup.GetComponent<PopupScript>());
    // Asked again because many frames may pass while the popup is open, and the scene found before
    // the wait may have gone. The picker is held by a Ref for the same reason.
    scene = TowerViewSceneScript::Instance();
    if (picker && scene != nullptr && picker->SelectedTowerId > 0) {
        scene->CreateNewTower(picker->SelectedTowerId);
    }
}

Routine<> TowerViewMenuUiScript::OnChangeBgButton() {
    IPopupManager* popups = Popups();
    if (popups == nullptr) {
        co_return;
    }
    auto& popup = Instantiate<TowerViewChangeBgPopupScript>(CHANGE_BG_POPUP_TEMPLATE);
    popup.Init();
    const Ref<TowerViewChangeBgPopupScript> picker(popup);
    co_await popups->ShowPopup(popup.GetComponent<PopupScript>());
    TowerViewSceneScript* scene = TowerViewSceneScript::Instance();
    // The picker reports -1 both for cancel and for the background already in use, so ChangeBg
    // runs only for a real change.
    if (picker && scene != nullptr && picker->SelectedId > 0) {
        scene->ChangeBg(picker->SelectedId);
    }
}

// Hides the buttons for an undisturbed view. The touch area must come on in the same step, as a
// tap on it is what brings the buttons back, apart from the back key.
void TowerViewMenuUiScript::OnPhotoButton() {
    _buttonAreaObj->SetActive(false);
    _touchAreaButton->GetNode().SetActive(true);
}

void TowerViewMenuUiScript::OnTouchArea() {
    _buttonAreaObj->SetActive(true);
    _touchAreaButton->GetNode().SetActive(false);
}

bool TowerViewMenuUiScript::InPhotoMode() const {
    // The touch area's active state is the only record of photo mode, so there is no separate flag
    // to keep in step.
    return _touchAreaButton->GetNode().ActiveSelf();
}

void TowerViewMenuUiScript::OnBackButton() {
    if (TowerViewSceneScript* scene = TowerViewSceneScript::Instance()) {
        scene->Back();
    }
}

// --- The move overlay ---

void TowerViewMoveUiScript::Bind(Binder& bind) {
    bind.Child("dragArea", _dragScript);
    bind.Handler("OnOkButton", &TowerViewMoveUiScript::OnOkButton);
    bind.Handler("OnCancelButton", &TowerViewMoveUiScript::OnCancelButton);
    bind.Handler("OnRemoveButton", &TowerViewMoveUiScript::OnRemoveButton);
}

// Takes charge of one figure until Clear. An empty record marks a figure that was just taken out,
// and that alone decides whether cancel puts it back or destroys it.
void TowerViewMoveUiScript::SetMoveTower(int towerId, Node& tower, std::optional<TowerPosition> record) {
    _towerId = towerId;
    _moveTower = tower;
    _towerPosition = std::move(record);
    TowerViewSceneScript::PutOnStatusBar(tower);
    // The halved game speed must not slow the figure being moved.
    TowerViewSceneScript::SetRealTime(tower, true);
    _dragScript->DragTower = tower;
}

void TowerViewMoveUiScript::Clear() {
    _towerId = 0;
    _moveTower = {};
    _towerPosition.reset();
    // With no figure to drag, SetPosition returns at once, so a finger still on the area cannot go
    // on moving a figure that has been settled.
    _dragScript->DragTower = {};
}

void TowerViewMoveUiScript::OnOkButton() {
    TowerViewSceneScript* scene = TowerViewSceneScript::Instance();
    Node* tower = _moveTower.Get();
    if (scene != nullptr && tower != nullptr) {
        // The position is read from the figure itself, since dragging writes it there and nowhere
        // else. Storing drops fractions, but the figure on screen is not moved to the stored
        // value.
        scene->SetTowerPosition(*tower, LocalToShowcase(_towerId, tower->transform.position));
        // Comes after the last change of place, so the drawing order matches the confirmed y.
        TowerViewSceneScript::PutOnGround(*tower);
        TowerViewSceneScript::SetRealTime(*tower, false);
    }
    Clear();
    if (scene != nullptr) {
        scene->ChangeMode(TowerViewSceneScript::Mode::Default);
    }
}

void TowerViewMoveUiScript::OnCancelButton() {
    TowerViewSceneScript* scene = TowerViewSceneScript::Instance();
    if (Node* tower = _moveTower.Get()) {
        if (_towerPosition) {
            // Dragging has overwritten the figure's transform, so the old place comes from the
            // record kept by SetMoveTower. PutOnGround then has to follow, as it reads the
            // restored y.
            tower->transform.position = ShowcaseToLocal(*_towerPosition);
            TowerViewSceneScript::PutOnGround(*tower);
            TowerViewSceneScript::SetRealTime(*tower, false);
        } else {
            // A tower just taken out leaves nothing behind.
            Destroy(*tower);
        }
    }
    Clear();
    if (scene != nullptr) {
        scene->ChangeMode(TowerViewSceneScript::Mode::Default);
    }
}

void TowerViewMoveUiScript::OnRemoveButton() {
    TowerViewSceneScript* scene = TowerViewSceneScript::Instance();
    if (Node* tower = _moveTower.Get()) {
        if (scene != nullptr) {
            // Before Destroy, because the scene finds the record to delete by the figure's node.
            scene->RemoveTower(*tower);
        }
        Destroy(*tower);
    }
    Clear();
    if (scene != nullptr) {
        scene->ChangeMode(TowerViewSceneScript::Mode::Default);
    }
}

// --- Dragging ---

int TowerViewDragScript::MinX() const {
    const float cx = GetNode().WorldPosition().x;
    return static_cast<int>(std::trunc(cx - UiLayout::RectSize(GetNode()).x / 2.0F + MARGIN));
}

int TowerViewDragScript::MaxX() const {
    const float cx = GetNode().WorldPosition().x;
    return static_cast<int>(std::trunc(cx + UiLayout::RectSize(GetNode()).x / 2.0F - MARGIN));
}

int TowerViewDragScript::MinY() const {
    // No margin at the bottom: a figure may stand on the very edge.
    const float cy = GetNode().WorldPosition().y;
    // With the centre at 10 and a height of 301 this is -140.5, cut to -140.
    return static_cast<int>(std::trunc(cy - UiLayout::RectSize(GetNode()).y / 2.0F));
}

int TowerViewDragScript::MaxY() const {
    const float cy = GetNode().WorldPosition().y;
    return static_cast<int>(std::trunc(cy + UiLayout::RectSize(GetNode()).y / 2.0F - MARGIN));
}

// Puts the figure at the finger in world space, rounds and lifts it in its parent's space, then
// limits it in world space again. The limits come last so that the lift cannot carry the figure
// over the top edge.
void TowerViewDragScript::SetPosition(const PointerEvent& event) {
    Node* tower = DragTower.Get();
    if (tower == nullptr) {
        return;
    }
    const glm::vec2 world = Camera::MainScreenToWorld(event.position);
    tower->SetWorldPosition({world.x, world.y, tower->WorldPosition().z});
    // The figure stands above the finger, on whole units (floored, unlike a stored position).
    const glm::vec3 local = tower->transform.position;
    // Flooring goes down on both sides of zero: -3.2 becomes -4, where a stored position would
    // drop to -3. The depth is the one FIGURE_Z gives a placed figure.
    tower->transform.position = {std::floor(local.x), std::floor(local.y + FINGER_OFFSET), -1.0F};
    glm::vec3 placed = tower->WorldPosition();
    // The upper limit is applied last, so it wins if the area is too narrow for both margins.
    placed.x = std::min(std::max(placed.x, static_cast<float>(MinX())), static_cast<float>(MaxX()));
    placed.y = std::min(std::max(placed.y, static_cast<float>(MinY())), static_cast<float>(MaxY()));
    tower->SetWorldPosition(placed);
}

void TowerViewDragScript::OnPointerDown(PointerEvent& event) {
    // Shares ownership of the event, so OnApplicationPause can still cancel its drag in a later
    // frame.
    _lastPointerEvent = event.shared_from_this();
}

void TowerViewDragScript::OnPointerUp(PointerEvent& event) {
    // A tap in the area moves the tower there, as the end of a drag does.
    SetPosition(event);
    _lastPointerEvent.reset();
}

void TowerViewDragScript::OnBeginDrag(PointerEvent& event) {
    // Only the first finger (or the mouse) drags; a second finger's drag ends where it begins.
    if (!IsFirstPointer(event)) {
        event.CancelDrag();
        return;
    }
    // Marks a drag as running. OnDrag moves the figure only while this is set, so moves that
    // arrive after a pause or a refused start are ignored.
    _dragObject = DragTower;
}

void TowerViewDragScript::OnDrag(PointerEvent& event) {
    if (_dragObject) {
        SetPosition(event);
    }
}

void TowerViewDragScript::OnEndDrag(PointerEvent& /*event*/) {
    _dragObject = {};
}

// Ends a running drag, so the figure stays where it was last put and does not jump when the
// application returns. Without a finger down there is no event kept and nothing to cancel.
void TowerViewDragScript::OnApplicationPause() {
    if (_lastPointerEvent) {
        _dragObject = {};
        _lastPointerEvent->CancelDrag();
    }
}

void TowerViewDragScript::OnFrame() {
    const bool paused = Engine::Instance().IsPaused();
    // Acts only on the change from running to paused, so a long pause cancels the drag once and
    // not in every frame.
    if (paused && !_wasPaused) {
        OnApplicationPause();
    }
    _wasPaused = paused;
}

VESK_SCRIPT(TowerViewSceneScript);
VESK_SCRIPT(TowerViewMenuUiScript);
VESK_SCRIPT(TowerViewMoveUiScript);
VESK_SCRIPT(TowerViewDragScript);

}  // namespace Vesk

/*
 * Assembles the battle scene in code and turns pointer input on it into battle actions. Build
 * creates the controller, the field's layers, the display and one icon for each filled formation
 * slot. The small scripts pass taps to the layout or the tower manager. An icon's drag goes from
 * press to begin, move and end: it makes a held tower, snaps it to a free slot and on release asks
 * the tower manager to deploy it. While it lasts, the tower manager's drag flag, the speed
 * manager's drag state and the hidden icon area are set together, and must be undone together.
 */
#include "battle/BattleScene.h"

#include <cmath>
#include <numbers>

#include <fmt/format.h>

#include "battle/BattleFieldView.h"
#include "battle/BattleLogic.h"
#include "battle/BattleManager.h"
#include "battle/BattleSceneScript.h"
#include "battle/BattleServices.h"
#include "battle/BattleSpeedManager.h"
#include "battle/CutInScript.h"
#include "battle/DragTowerObjectScript.h"
#include "battle/EnemyManager.h"
#include "battle/TowerDeployNote.h"
#include "battle/TowerIconScript.h"
#include "battle/TowerManager.h"
#include "battle/TowerMenuButtons.h"
#include "battle/TowerScript.h"
#include "core/Log.h"
#include "data/master/TowerTables.h"
#include "data/user/FormationSelection.h"
#include "data/user/SessionData.h"
#include "data/user/TowerDataLogic.h"
#include "data/user/TutorialManager.h"
#include "data/user/UserData.h"
#include "data/user/UserDataRecords.h"
#include "engine/Node.h"
#include "engine/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/world/WorldSprites.h"
#include "framework/GameManager.h"
#include "framework/popup/PopupScript.h"

namespace Vesk {

namespace BattleScene {

// Field coordinates are world coordinates less the field's origin. Nodes parented to the field
// take such values as their position, which is why drags and slots can be compared directly.
glm::vec2 ScreenToField(glm::vec2 screen) {
    return Camera::MainScreenToWorld(screen) - FIELD_ORIGIN;
}

// The exact inverse of ScreenToField: the origin must be added back before the camera converts the
// point.
glm::vec2 FieldToScreen(glm::vec2 field) {
    return Camera::MainWorldToScreen(field + FIELD_ORIGIN);
}

// The components find their parts through the references assigned here, so a new layer needs both
// its node and its assignment. The returned controller belongs to its node, not to the caller.
BattleManager& Build(const Options& options) {
    Node& root = Node::Create("BattleManager");
    auto& battle = root.AddComponent<BattleManager>();
    auto& enemies = root.AddComponent<EnemyManager>();
    auto& towers = root.AddComponent<TowerManager>();
    root.AddComponent<BattleSpeedManager>();
    battle.checkRootObject = options.checkRootObject;

    Node& field = Node::Create("GameArea");
    field.transform.position = {FIELD_ORIGIN, 0.0F};
    battle.gameArea = &field;
    enemies._enemyParent = &Node::Create("Enemies", &field);
    towers.towerParent = &Node::Create("Towers", &field);
    towers._BulletParent = &Node::Create("Bullets", &field);
    battle._effectParent = &Node::Create("Effects", &field);
    // Taps on bare ground need something to hit. A 1280 by 720 box centred on (640, 360) spans 0
    // to 1280 and 0 to 720 in field coordinates.
    Node& background = Node::Create("Background", &field);
    background.transform.position = {640.0F, 360.0F, BACKGROUND_Z};
    background.AddComponent<Collider2D>().size = {1280.0F, 720.0F};
    background.AddComponent<BackgroundTapScript>();

    root.AddComponent<BattleFieldView>();
    auto& scene = root.AddComponent<BattleSceneScript>();
    root.AddComponent<BackKeyHandler>().onBackKey.AddListener(scene, [&scene] { scene.OnBack(); });

    // Damage numbers float above the field and below the display.
    Node& numbers = Node::Create("DamageTexts");
    numbers.AddComponent<Canvas>().sortingOrder = -300;
    battle._damageTextParent = &numbers;

    Node& canvas = Node::Create("BattleCanvas");
    canvas.AddComponent<Canvas>().sortingOrder = -200;
    Instantiate<BattleHudScript>("Battle/BattleHud", &canvas).Attach(battle, scene);
    const auto user = UserData::Instance();
    const auto grouping = user != nullptr ? UserDataLogic::GetBattleSelectingGroupingInfo(*user) : nullptr;
    // Without user data or a selected formation no icons are made, but the rest of the scene still
    // is. The slot count is capped because the slot number later indexes the model's fixed array
    // of used flags.
    for (int32_t slot = 0; grouping != nullptr && slot < static_cast<int32_t>(grouping->towerIds.size()) &&
                           slot < BattleModel::SLOT_COUNT;
         ++slot) {
        const int32_t towerId = grouping->towerIds[static_cast<size_t>(slot)];
        // An empty slot leaves a gap in the row: a formation of 5, 0, 7 gives icons at places 0
        // and 2. The icon lists then hold two entries, so a position in them is not a slot number;
        // the slot is the one passed to Init.
        if (towerId <= 0) {
            continue;
        }
        // The icon is its template: the root catches the pointer, the drag shares its node.
        auto& icon = Instantiate<TowerIconScript>("Battle/TowerIcon", &canvas);
        Node& node = icon.GetNode();
        node.SetName(fmt::format("TowerIcon{}", slot));
        UiRect& rect = node.Rect();
        rect.anchoredPosition = IconPlace(slot);
        rect.sizeDelta = ICON_SIZE;
        if (slot >= ICONS_PER_ROW) {
            node.transform.scale = {SECOND_ROW_SCALE, SECOND_ROW_SCALE};
        }
        auto& drag = node.AddComponent<DragTowerScript>();
        // The held tower is parented here, so its position can be set in field coordinates.
        drag._dragLayer = &field;
        drag.Init(towerId, slot);
        battle.formationIcons.emplace_back(drag);
        scene._dragTowerButtons.emplace_back(icon);
    }
    battle.towerManager()->AttachMenu(Instantiate("Battle/TowerMenu"));
    scene._towerDeployNote = &Instantiate<TowerDeployNote>("Battle/TowerDeployNote");
    // The cut-ins need the root object's screens; a battle run without it (the simulation's tests) has none.
    if (GameManager::Instance() != nullptr) {
        AttachCutIn(battle);
    }
    return battle;
}

}  // namespace BattleScene

VESK_SCRIPT(BattleSceneBuilder);

void BattleSceneBuilder::OnStart() {
    BattleScene::Build({});
}

namespace {

/// The battle scene's UI, while a battle is loaded.
BattleSceneScript* SceneUi() {
    auto* battle = BattleManager::Instance();
    return battle != nullptr ? battle->GetComponent<BattleSceneScript>() : nullptr;
}

// True also guarantees that user data exists, and callers read the tutorial phase on the strength
// of it. Missing user data counts as not being in the tutorial.
bool InTutorial() {
    const auto user = UserData::Instance();
    return user != nullptr && !TutorialManager::HasFinishedTutorial(*user);
}

}  // namespace

// --- Start buttons ------------------------------------------------------------------------------------------------

void WaveStartButtonScript::OnFrame() {
    auto* battle = BattleManager::Instance();
    auto* layout = battle != nullptr ? battle->stageDataScript() : nullptr;
    // The layout's flags are polled each frame, so whoever shows or hides a route needs no link to
    // its button. A route index past the end of the flags counts as hidden, as does a layout that
    // isn't there yet.
    const bool shown = layout != nullptr && routeIndex < static_cast<int32_t>(layout->startButtonShown.size()) &&
                       layout->startButtonShown[static_cast<size_t>(routeIndex)];
    // The collider follows the image, so a hidden button doesn't catch taps meant for what lies
    // behind it.
    if (auto* collider = GetComponent<Collider2D>()) {
        collider->SetEnabled(shown);
    }
    if (SpriteRenderer* image = _image.Get()) {
        image->GetNode().SetActive(shown);
        if (shown && !_shownOnce) {
            FirstShow();
        }
    }
}

void WaveStartButtonScript::Attach(SpriteRenderer& image, Node& rotate) {
    _image = &image;
    _rotate = &rotate;
    image.GetNode().SetActive(false);
}

// Gives degrees. A target straight to the right has an angle of 0 and yields -90; one straight
// above has 90 and yields 0, the arrow's rest position.
float WaveStartButtonScript::ArrowRotation(glm::vec2 from, glm::vec2 to) {
    // The arrow points up at rest.
    return std::atan2(to.y - from.y, to.x - from.x) * 180.0F / std::numbers::pi_v<float> - 90.0F;
}

void WaveStartButtonScript::FirstShow() {
    // Set once and never cleared here, so the pulse is built a single time. Building it again in
    // mid-pulse would take the shrunken scale for the default.
    _shownOnce = true;
    Node& face = _image->GetNode();
    _defaultScale = face.transform.scale.x;
    // The face shrinks by 0.2 in one second and grows back in the next, from 1.0 to 0.8 and back
    // for instance. The x scale serves both axes, so the face is expected to be scaled evenly.
    _seq = Tween::Sequence().SetOwner(*this).SetLoops(-1);
    _seq.Append(Tween::Scale(face, {_defaultScale - 0.2F, _defaultScale - 0.2F}, 1.0));
    _seq.Append(Tween::Scale(face, {_defaultScale, _defaultScale}, 1.0));
    if (Node* arrow = _rotate.Get()) {
        const glm::vec2 at{GetNode().transform.position};
        arrow->transform.rotation = ArrowRotation(at, _targetPoint);
    }
}

// The pulse has no end of its own, so it is stopped along with its button.
void WaveStartButtonScript::OnDestroy() {
    _seq.Kill();
}

void WaveStartButtonScript::OnPointerClick(PointerEvent& /*event*/) {
    auto* battle = BattleManager::Instance();
    auto* layout = battle != nullptr ? battle->stageDataScript() : nullptr;
    // The flag is tested again because the collider is switched only in OnFrame and can lag behind
    // the layout. A tap in that gap must not start a wave.
    if (layout != nullptr && routeIndex < static_cast<int32_t>(layout->startButtonShown.size()) &&
        layout->startButtonShown[static_cast<size_t>(routeIndex)] && layout->roadDataScript.Get() != nullptr) {
        layout->roadDataScript->OnWaveStartButton();
    }
}

// --- The field's background ---

void BackgroundTapScript::OnPointerClick(PointerEvent& /*event*/) {
    if (auto* battle = BattleManager::Instance()) {
        battle->towerManager()->OnBgClick();
    }
}

// --- Taps on towers and slots ---

void FieldTapScript::OnPointerClick(PointerEvent& /*event*/) {
    auto* battle = BattleManager::Instance();
    if (battle == nullptr) {
        return;
    }
    auto* towers = battle->towerManager();
    // The same script sits on towers and on deploy slots; the presence of a tower component tells
    // them apart.
    if (auto* tower = GetComponent<TowerScript>()) {
        const auto user = UserData::Instance();
        if (InTutorial()) {
            const auto phase = user->tutorialPhase.value();
            // During the tutorial a tower reacts only in the phases that ask the player to use its
            // skill or power it up. Such a tap always selects, so tapping the tower twice leaves
            // it selected, unlike the toggle below.
            if (phase != TutorialPhase::_32_PLAYER_USE_TOWER_SKILL &&
                phase != TutorialPhase::_38_PLAYER_TOWER_POWERUP && phase != TutorialPhase::_40_PLAYER_TOWER_POWERUP2 &&
                phase != TutorialPhase::_42_PLAYER_TOWER_POWERUP3) {
                return;
            }
            Log::Debug("TowerScript#clickはチュートリアル中なので無視");
            towers->SelectTower(tower);
            BattleServices::PlaySe(ISoundManager::Se::Ok);
            return;
        }
        if (towers->GetSelectedTower() == tower) {
            towers->SelectTower(nullptr);
            BattleServices::PlaySe(ISoundManager::Se::Cancel);
        } else {
            towers->SelectTower(tower);
            BattleServices::PlaySe(ISoundManager::Se::Ok);
        }
        return;
    }
    if (InTutorial()) {
        Log::Debug("TowerポジションButton-clickはチュートリアル中なので無視");
        return;
    }
    Log::Debug("TowerポジションButton-click");
    // Tapping a slot just closes the current selection; towers are deployed by dragging an icon.
    towers->SelectTower(nullptr);
}

// --- Formation icons ----------------------------------------------------------------------------------------------

void DragTowerScript::Init(int32_t towerId, int32_t groupIndex) {
    _towerId = towerId;
    _groupIndex = groupIndex;
    // An id without a master row leaves the data null, and OnBeginDrag then refuses the drag.
    _data = TowerDataHolder::Instance().Find(towerId, nullptr);
    Log::Debug(fmt::format("ドラッグInit:{}", towerId));
}

void DragTowerScript::OnCreate() {
    // A pause may come between press and release, so it ends the gesture itself. A press that
    // hasn't become a drag yet is cancelled too, which is why the event is remembered from the
    // press on.
    Input::Paused().AddListener(*this, [this](bool paused) {
        if (!paused) {
            return;
        }
        Log::Debug("一時停止");
        if (auto* scene = SceneUi()) {
            scene->HideTowerDetailNote();
        }
        if (_lastPointerEvent != nullptr) {
            Log::Debug("ポーズ中ドラッグをはじめないようにする");
            CancelDrag(_lastPointerEvent.get());
        }
    });
}

void DragTowerScript::OnPointerDown(PointerEvent& event) {
    Log::Debug(fmt::format("OnPointerDown towerId={}", _towerId));
    if (auto* scene = SceneUi()) {
        scene->ShowTowerDetailNote(_towerId);
    }
    // Shares ownership of the event, so that the pause listener can still use it after this call
    // has returned.
    _lastPointerEvent = std::static_pointer_cast<PointerEvent>(event.shared_from_this());
}

void DragTowerScript::OnPointerUp(PointerEvent& /*event*/) {
    Log::Debug(fmt::format("OnPointerUp towerId={}", _towerId));
    if (auto* scene = SceneUi()) {
        scene->HideTowerDetailNote();
    }
    _lastPointerEvent.reset();
}

void DragTowerScript::OnBeginDrag(PointerEvent& event) {
    Log::Debug(fmt::format("OnBeginDrag towerId={}", _towerId));
    if (auto* scene = SceneUi()) {
        scene->HideTowerDetailNote();
    }
    auto* battle = BattleManager::Instance();
    const auto user = UserData::Instance();
    // The null tests stand first because the later ones read through the pointers. The energy is
    // only compared here, not deducted, and an amount equal to the cost is enough: 100 energy
    // allows a tower costing 100.
    const bool allowed =
        battle != nullptr && _data != nullptr && event.pointerId <= BattleScene::FIRST_TOUCH_POINTER &&
        _data->IsChallengeEnabled(SessionData::Instance().selectedChallengeMode) &&
        !battle->model.used[static_cast<size_t>(_groupIndex)].value() &&
        battle->model.energy.value() >= TowerDataLogic::GetCost(_towerId, BattleLogic::OwnedRarity(*user, _towerId)) &&
        battle->mode != BattleManager::BoonChoice;
    if (!allowed) {
        // No held tower is made, so OnDrag and OnEndDrag return at once if they are still called
        // for this gesture.
        event.dragging = false;
        return;
    }
    Log::Debug(fmt::format("ドラッグ開始:{},{}", event.position.x, event.position.y));
    BattleServices::PlaySe(ISoundManager::Se::Ok);
    StartDrag();
    if (DragTowerObjectScript* drag = _dragObject.Get()) {
        // The tower is held 40 units off the pointer in y, and OnDrag must use the same offset or
        // the tower would jump on the first move.
        drag->GetNode().transform.position = {BattleScene::ScreenToField(event.position) + glm::vec2(0.0F, 40.0F),
                                              0.0F};
    }
    if (auto* icon = GetComponent<TowerIconScript>()) {
        icon->RefreshColor();
    }
}

void DragTowerScript::StartDrag() {
    Log::Debug(fmt::format("StartDrag towerId={}", _towerId));
    auto* battle = BattleManager::Instance();
    // The parent must share the field's origin, because the drag handlers position the tower in
    // field coordinates.
    Node* layer = _dragLayer.Get() != nullptr ? _dragLayer.Get() : battle->gameArea.Get();
    auto& drag = Instantiate<DragTowerObjectScript>(_dragTemplate, layer);
    drag.Init(_towerId, *_data);
    _dragObject = drag;
    // These three changes last as long as the drag. EndDrag and CancelDrag each undo them, so a
    // further way of ending a drag has to do the same.
    battle->towerManager()->dragging = true;
    battle->battleSpeedManager()->SetDrag(true);
    ShowTowerIconArea(false);
}

void DragTowerScript::OnDrag(PointerEvent& event) {
    auto* battle = BattleManager::Instance();
    DragTowerObjectScript* drag = _dragObject.Get();
    if (drag == nullptr || battle == nullptr) {
        return;
    }
    // The boon choice can open in the middle of a drag; the tower is then dropped without being
    // deployed.
    if (battle->mode == BattleManager::BoonChoice) {
        CancelDrag(&event);
        return;
    }
    Node& held = drag->GetNode();
    held.transform.position = {BattleScene::ScreenToField(event.position) + glm::vec2(0.0F, 40.0F), 0.0F};
    // The snap is worked out afresh on each move, so moving away from a slot releases it.
    _snapButton = -1;
    auto* layout = battle->stageDataScript();
    if (layout == nullptr) {
        return;
    }
    const auto user = UserData::Instance();
    // -1 leaves all slots open. Two tutorial phases narrow the choice to the first or the second
    // slot in layout order.
    int32_t only = -1;
    if (InTutorial()) {
        if (user->tutorialPhase.value() == TutorialPhase::_23_PLAYER_PLACE_TOWER) {
            only = 0;
        } else if (user->tutorialPhase.value() == TutorialPhase::_62_PLAYER_LAST_WAVE_PREPARE) {
            only = 1;
        }
    }
    // Distances are taken from the raised tower, not from the pointer. With the pointer at field
    // position (300, 160) the tower is at (300, 200), right on a slot placed there.
    const glm::vec2 at{held.transform.position};
    for (size_t i = 0; i < layout->towerButtons.size(); ++i) {
        if (only >= 0 && static_cast<int32_t>(i) != only) {
            continue;
        }
        Node* slotNode = layout->towerButtons[i].Get();
        const glm::vec2 pos{slotNode->transform.position.x, slotNode->transform.position.y};
        const glm::vec2 d = pos - at;
        if (std::sqrt(d.x * d.x + d.y * d.y) < BattleScene::SNAP_DISTANCE) {
            // The first slot near enough decides, free or not: an occupied one gives no snap at all.
            if (!slotNode->GetComponent<TowerPositionButtonScript>()->IsDeploy()) {
                _snapButton = static_cast<int32_t>(i);
                held.transform.position = {pos, 0.0F};
            }
            break;
        }
    }
    drag->SetSnapColor(_snapButton >= 0);
}

void DragTowerScript::OnEndDrag(PointerEvent& event) {
    Log::Debug(fmt::format("OnEndDrag towerId={}", _towerId));
    auto* battle = BattleManager::Instance();
    if (_dragObject.Get() == nullptr || battle == nullptr) {
        return;
    }
    if (battle->mode == BattleManager::BoonChoice) {
        CancelDrag(&event);
        return;
    }
    Log::Debug(fmt::format("ドラッグ終了:{},{}", event.position.x, event.position.y));
    EndDrag();
}

// Runs with the battle present and a drag under way, as OnEndDrag has checked. A snap index of 0
// or more also implies a layout, since OnDrag sets it only after finding one.
void DragTowerScript::EndDrag() {
    auto* battle = BattleManager::Instance();
    if (_snapButton >= 0) {
        auto& slotNode = *battle->stageDataScript()->towerButtons[static_cast<size_t>(_snapButton)];
        Log::Debug(fmt::format("配置へ:{}=>{}", _towerId, _snapButton));
        // The deploy request goes out before the cleanup below, so the tower manager still sees
        // its drag flag set while handling it.
        battle->towerManager()->OnNewTowerButtonClick(*slotNode.GetComponent<TowerPositionButtonScript>(), _groupIndex,
                                                      _towerId);
    } else {
        Log::Debug(fmt::format("配置キャンセル{}", _towerId));
        BattleServices::PlaySe(ISoundManager::Se::Cancel);
    }
    if (DragTowerObjectScript* drag = _dragObject.Get()) {
        DestroyNow(drag->GetNode());
    }
    _dragObject = nullptr;
    _snapButton = -1;
    battle->towerManager()->dragging = false;
    battle->battleSpeedManager()->SetDrag(false);
    ShowTowerIconArea(true);
}

// Ends the gesture without deploying. It may run with no held tower, as when a pause interrupts a
// mere press, and with no battle loaded; the steps that need them are skipped.
void DragTowerScript::CancelDrag(PointerEvent* event) {
    Log::Debug(fmt::format("CancelDrag towerId={}", _towerId));
    if (DragTowerObjectScript* drag = _dragObject.Get()) {
        DestroyNow(drag->GetNode());
    }
    // Cleared before the event is told, so an OnEndDrag arriving after that finds nothing to
    // deploy.
    _dragObject = nullptr;
    _snapButton = -1;
    if (event != nullptr) {
        event->CancelDrag();
    }
    if (auto* battle = BattleManager::Instance()) {
        battle->towerManager()->dragging = false;
        battle->battleSpeedManager()->SetDrag(false);
    }
    ShowTowerIconArea(true);
}

void DragTowerScript::ShowTowerIconArea(bool isShow) {
    // The scene's UI may already be gone when a drag is cancelled, and then there is no icon area
    // to change.
    if (auto* scene = SceneUi()) {
        scene->ShowTowerIconArea(isShow);
    }
}

}  // namespace Vesk

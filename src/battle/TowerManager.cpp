/*
 * Runs the towers on the field from deployment to withdrawal, together with the slot buttons they
 * stand on. A deployment checks the energy, builds the tower from its template and enters it in
 * _allTower, the list that range searches go through. Choosing a tower goes through SelectTower,
 * which keeps _selectedTower, the menu and the formation icons in step; the menu's actions work on
 * that selection and end by clearing it. AttachMenu has to run before a menu can be seen, but
 * selecting works without one.
 */
#include "battle/TowerManager.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "battle/BattleLogic.h"
#include "battle/BattleManager.h"
#include "battle/BattleScene.h"
#include "battle/BattleSceneScript.h"
#include "battle/BattleServices.h"
#include "battle/BattleSpeedManager.h"
#include "battle/TowerMenuButtons.h"
#include "battle/TowerScript.h"
#include "core/Fault.h"
#include "core/Log.h"
#include "data/master/MasterText.h"
#include "data/master/TowerTables.h"
#include "data/user/TowerDataLogic.h"
#include "data/user/TutorialManager.h"
#include "data/user/UserData.h"
#include "data/user/UserDataRecords.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "engine/world/WorldSprites.h"

namespace Vesk {

namespace {

/// The menu grows open from a third of its size.
constexpr float MENU_START_SCALE = 0.333F;

// Needs a BattleManager to exist, as the pointer is used unchecked. Code that may run without one
// asks for Instance() itself, as OnFrame does.
BattleManager& Battle() {
    return *BattleManager::Instance();
}

// No user counts as no tutorial. A true result therefore also means that there is a user, and
// callers rely on this when they read user->tutorialPhase after it.
bool InTutorial() {
    const auto user = UserData::Instance();
    return user != nullptr && !TutorialManager::HasFinishedTutorial(*user);
}

// The scene's UI script sits on the battle manager's own node; null if either is absent.
BattleSceneScript* SceneUi() {
    auto* battle = BattleManager::Instance();
    return battle != nullptr ? battle->GetComponent<BattleSceneScript>() : nullptr;
}

// Both the check before a deployment and the charge itself go through here, so they agree on the
// price. Needs a user.
int32_t DeployCost(int32_t towerId) {
    return TowerDataLogic::GetCost(towerId, BattleLogic::OwnedRarity(*UserData::Instance(), towerId));
}

}  // namespace

void TowerPositionButtonScript::SetShow(bool isShow) {
    _isShow = isShow;
    if (Node* child = _child.Get()) {
        child->SetActive(isShow);
    }
    if (isShow) {
        // An area type outside the sprite list falls back to the plain sprite at 0 instead of
        // indexing past the end.
        const bool known = areaType >= 0 && areaType < static_cast<int32_t>(_areaTypeSprite.size());
        ShowSprite(_areaTypeSprite[known ? static_cast<size_t>(areaType) : 0]);
    } else {
        // A slot that is not on offer shows the sprite of power-up 0, which SetPowerUp replaces as
        // its tower grows.
        ShowSprite(_areaSprite[0]);
    }
}

void TowerPositionButtonScript::SetPowerUp(int32_t powerup) {
    // The count is also the index of the sprite, so only 0 to 3 may pass; anything else is logged
    // and the sprite stays as it was.
    if (powerup < 0 || powerup > 3) {
        Log::Error(fmt::format("パワーアップ回数が不正:powerup={}", powerup));
        return;
    }
    shownPowerUp = powerup;
    ShowSprite(_areaSprite[static_cast<size_t>(powerup)]);
}

void TowerPositionButtonScript::SetSelectAnimation(bool isSelected) {
    SpriteRenderer* area = _area.Get();
    if (isSelected) {
        // A blink already under way is left alone, so repeated calls do not start it afresh.
        if (_seq.IsActive() || area == nullptr) {
            return;
        }
        // Red and back: the green and blue channels fall to 0 and rise again.
        auto tint = [area](float to) {
            // Green stands for both channels, since they always move together here. The tween
            // works from 0 to 1 and the setter scales back: 0.5 becomes 127.5, rounded to 128.
            return Tween::To(
                *area, [area] { return static_cast<float>(area->colour.g) / 255.0F; },
                [area](float v) {
                    const auto channel = static_cast<uint8_t>(std::lround(v * 255.0F));
                    area->colour = Colour{255, channel, channel, 255};
                },
                to, 0.5);
        };
        _seq = Tween::Sequence().SetOwner(*this).SetLoops(-1);
        _seq.Append(tint(0.0F)).Append(tint(1.0F));
        return;
    }
    // Ending the sequence can leave the sprite at any shade of red, so white is put back by hand.
    _seq.Kill();
    if (area != nullptr) {
        area->colour = Colour::White();
    }
}

// SetShow and the sprite setters may have run before there was anything to draw on. What they
// stored is applied here, so the slot looks the same whichever came first.
void TowerPositionButtonScript::Attach(SpriteRenderer& area, Node& child) {
    _area = &area;
    _child = &child;
    child.SetActive(_isShow);
    if (!_shownSprite.empty()) {
        area.SetSprite(_shownSprite);
    }
}

void TowerPositionButtonScript::OnDestroy() {
    // The tint callbacks hold a bare pointer to the area sprite, so the sequence must not outlast
    // the button.
    _seq.Kill();
}

void TowerPositionButtonScript::ShowSprite(const std::string& address) {
    // Stored even while there is no renderer, for Attach to apply later.
    _shownSprite = address;
    if (SpriteRenderer* area = _area.Get()) {
        area->SetSprite(address);
    }
}

std::string TowerManager::TowerTemplateAddress(int32_t towerId) {
    return fmt::format("Local/TowerVariant/Tower_{}", towerId);
}

Routine<> TowerManager::Init() {
    Log::Debug("EnemyManager#Init");
    co_return;
}

// Returns null, with nothing spent or created, when the energy falls short. It neither tests nor
// sets the slot's used flag: that is left to OnNewTowerButtonClick, so any other caller has to see
// to it.
TowerScript* TowerManager::DeployTower(int32_t towerId, glm::vec2 pos, TowerPositionButtonScript& slot) {
    auto& battle = Battle();
    const int32_t cost = DeployCost(towerId);
    if (battle.model.energy.value() < cost) {
        return nullptr;
    }
    battle.AddEnergy(-cost);
    auto& tower = Instantiate<TowerScript>(TowerTemplateAddress(towerId), towerParent.Get());
    Node& node = tower.GetNode();
    node.SetName(fmt::format("Tower_{}", towerId));
    node.tag = "Tower";
    node.transform.position = {pos.x, pos.y, -1.0F};
    auto& collider = node.AddComponent<Collider2D>();
    collider.shape = ColliderShape::Circle;
    collider.radius = BattleManager::TOWER_TAP_RADIUS;
    node.AddComponent<FieldTapScript>();
    tower.localPos = pos;
    tower.Setup(towerId, battle.model.currentGroupingInfo->GetGroupIndex(towerId));
    tower.Init(slot.areaType);
    tower.towerButtonScript = slot;
    // paidEnergy gathers all that is spent on this tower, since a withdrawal may hand it back: 10
    // to deploy, 5 for a power-up and 3 for a skill make 18.
    tower.paidEnergy += cost;
    if (auto* scene = SceneUi()) {
        scene->ShowNewTowerArea(false, nullptr);
    }
    slot.SetShow(false);
    // shared_from_this gives a pointer to a base type, hence the cast. The list shares ownership
    // of the tower, so withdrawing it has to erase the entry as well as destroy the node.
    _allTower.push_back(std::static_pointer_cast<TowerScript>(tower.shared_from_this()));
    return &tower;
}

bool TowerManager::OnNewTowerButtonClick(TowerPositionButtonScript& slot, int32_t index, int32_t towerId) {
    auto& model = Battle().model;
    // The index is checked first, because the next test uses it to reach the used flags. A refusal
    // changes nothing and returns false.
    if (index < 0 || index >= BattleModel::SLOT_COUNT || model.used[static_cast<size_t>(index)].value() ||
        model.energy.value() < DeployCost(towerId)) {
        return false;
    }
    if (DeployTower(towerId, slot.GetNode().transform.position, slot) == nullptr) {
        return false;
    }
    // Set only once the tower stands, because the formation icon listens to this flag and
    // disappears with it; a failed deployment must leave the icon in place.
    model.used[static_cast<size_t>(index)].SetValue(true);
    slot.SetShow(false);
    if (auto* scene = SceneUi()) {
        scene->ShowTowerIconArea(true);
        scene->ShowNewTowerArea(false, nullptr);
    }
    BattleServices::PlaySe(ISoundManager::Se::Battle_ToyDeploy);
    const auto user = UserData::Instance();
    // Only these two phases wait for a deployment; in any other phase the tutorial stays where it
    // is.
    if (InTutorial() && (user->tutorialPhase.value() == TutorialPhase::_23_PLAYER_PLACE_TOWER ||
                         user->tutorialPhase.value() == TutorialPhase::_62_PLAYER_LAST_WAVE_PREPARE)) {
        const auto phase = TutorialManager::ProceedTutorialPhase(*user);
        Log::Debug(fmt::format("進捗進める:{}", static_cast<int32_t>(phase)));
    }
    return true;
}

void TowerManager::SelectTower(TowerScript* tower) {
    Log::Debug(fmt::format("tower選択 {}", tower != nullptr ? tower->towerId : 0));
    // The old tower is deselected before the new one is selected, so choosing the same tower twice
    // leaves it selected.
    if (auto* previous = _selectedTower.Get()) {
        previous->SetSelected(false);
    }
    if (tower != nullptr) {
        tower->SetSelected(true);
    }
    _selectedTower = tower;
    ShowSelectMenu(tower);
    if (auto* scene = SceneUi()) {
        scene->ShowNewTowerArea(false, nullptr);
        // The formation icons and the tower menu take turns: the icons return only when nothing is
        // selected.
        scene->ShowTowerIconArea(tower == nullptr);
    }
}

// Keeps the whole menu on a 1280 x 720 screen centred on 0, with 120 more left free at the bottom.
// A 400 x 300 menu may range from -440 to 440 across and from -90 to 210 up, so a tower at (600,
// -300) puts it at (440, -90). The size must not exceed 1280 x 600, or the lower bound passes the
// upper one, which std::clamp does not allow.
glm::vec2 TowerManager::MenuPosition(glm::vec2 towerWorld, glm::vec2 size) {
    return {std::clamp(towerWorld.x, size.x / 2.0F - 640.0F, 640.0F - size.x / 2.0F),
            std::clamp(towerWorld.y, size.y / 2.0F - 360.0F + 120.0F, 360.0F - size.y / 2.0F)};
}

// Looks the menu's parts up by name, at any depth, and reports a name that is not found. The
// methods that use the parts later test each reference before touching it. The menu starts closed.
void TowerManager::AttachMenu(Node& menu) {
    towerSelecetMenu = &menu;
    const auto part = [&menu](std::string_view name) -> Node* {
        Node* found = menu.FindDeep(name);
        if (found == nullptr) {
            ReportFault(fmt::format("the tower menu has no \"{}\"", name));
        }
        return found;
    };
    _towerSelecetButtons = part("buttons");
    if (Node* node = part("powerUpButton")) {
        _powerUpButton = node->GetComponent<PowerUpButtonScript>();
    }
    if (Node* node = part("skillButton")) {
        _skillButton = node->GetComponent<SkillButtonScript>();
    }
    _removeButton = part("removeButton");
    if (Node* node = part("status")) {
        _status = node->GetComponent<Label>();
    }
    if (Node* node = part("powerup")) {
        _powerup = node->GetComponent<Label>();
    }
    if (Node* node = part("icon")) {
        _selectedTowerIcon = node->GetComponent<Image>();
    }
    if (Button* remove = _removeButton ? _removeButton->GetComponent<Button>() : nullptr) {
        remove->onClick.AddListener(*this, [this] { OnRemoveSelectedTower(); });
    }
    if (Node* group = _towerSelecetButtons.Get()) {
        group->SetActive(false);
    }
}

std::string TowerManager::StatusText(int32_t attack, int32_t range) {
    return fmt::format("{}:{}\n{}:{}", MasterText::Get("tower_status_attack"), attack,
                       MasterText::Get("tower_status_range"), range);
}

std::string TowerManager::PowerUpText(int32_t count) {
    return fmt::format("{}:{}/3", MasterText::Get("battle_powerup"), count);
}

// Null closes the menu; a tower opens it, or moves it over if it is already open. The speed
// manager is told in both cases, even when there is no menu to show.
void TowerManager::ShowSelectMenu(TowerScript* tower) {
    Log::Debug(fmt::format("選択されたタワーのメニュー表示:{}", tower != nullptr ? tower->towerId : 0));
    auto* speed = Battle().battleSpeedManager();
    Node* group = _towerSelecetButtons.Get();
    if (tower == nullptr) {
        Log::Debug("メニューを閉じる");
        if (group != nullptr) {
            group->SetActive(false);
        }
        speed->SetSelectedTower(false);
        return;
    }
    if (Node* remove = _removeButton.Get()) {
        // The tutorial takes the withdraw button away, so the player cannot remove a tower its
        // steps may need.
        remove->SetActive(!InTutorial());
    }
    speed->SetSelectedTower(true);
    if (group == nullptr) {
        return;
    }
    group->SetActive(true);
    RefreshStatus(*tower);
    const glm::vec3 world = tower->GetNode().WorldPosition();
    group->Rect().anchoredPosition = MenuPosition({world.x, world.y}, group->Rect().sizeDelta);
    group->transform.position.z = 0.0F;
    group->transform.scale = {MENU_START_SCALE, MENU_START_SCALE};
    // A menu that is still growing for the last tower is stopped first; otherwise two routines
    // would write the scale in the same frames.
    _grow.Stop();
    _grow = StartRoutine(GrowRoutine());
    if (auto* skill = _skillButton.Get()) {
        skill->Init(*tower);
    }
    if (auto* powerUp = _powerUpButton.Get()) {
        // Three power-ups are the limit, and from then on the button is hidden;
        // OnPowerUpTowerButtonClick tests the same limit again.
        const bool shown = tower->powerUpCount() < 3;
        powerUp->GetNode().SetActive(shown);
        if (shown) {
            powerUp->Init(*tower);
        }
    }
}

Routine<> TowerManager::GrowRoutine() {
    // The menu opens over a sixth of a second of frames, whatever the time scale: it opens at half speed.
    float clock = 0.0F;
    while (clock < 0.1666F) {
        // Fetched anew on each pass, as the menu may disappear between two frames.
        if (Node* group = _towerSelecetButtons.Get()) {
            // The factor fits the duration: at 0.1666 the scale would be 0.1666 * 4 + 0.333, about
            // 0.999. The exact 1 is set after the loop.
            const float scale = clock * 4.0F + MENU_START_SCALE;
            group->transform.scale = {scale, scale};
        }
        clock += static_cast<float>(Time::FIXED_STEP);
        co_await NextFrame();
    }
    if (Node* group = _towerSelecetButtons.Get()) {
        group->transform.scale = {1.0F, 1.0F};
    }
    const auto user = UserData::Instance();
    auto* blocker = BattleServices::Blocker();
    // The highlight waits until the menu has its full size. The skill phase has a circle of its
    // own, while the three power-up phases share another.
    if (InTutorial() && blocker != nullptr) {
        const auto phase = user->tutorialPhase.value();
        if (phase == TutorialPhase::_32_PLAYER_USE_TOWER_SKILL) {
            blocker->ShowHighlight(HighlightType::CIRCLE, {26.0F, -87.0F}, {110.0F, 110.0F}, true, false);
        } else if (phase == TutorialPhase::_38_PLAYER_TOWER_POWERUP ||
                   phase == TutorialPhase::_40_PLAYER_TOWER_POWERUP2 ||
                   phase == TutorialPhase::_42_PLAYER_TOWER_POWERUP3) {
            blocker->ShowHighlight(HighlightType::CIRCLE, {-194.0F, -87.0F}, {110.0F, 110.0F}, true, false);
        }
    }
}

void TowerManager::RefreshStatus(const TowerScript& tower) {
    if (Label* status = _status.Get()) {
        status->SetText(StatusText(tower.BattleAttack(), tower.BattleRange()));
    }
    if (Label* powerup = _powerup.Get()) {
        powerup->SetText(PowerUpText(tower.powerUpCount()));
    }
    if (Image* icon = _selectedTowerIcon.Get()) {
        icon->SetSprite(fmt::format("TowerIconAtlas/tower{}", tower.towerId));
    }
}

void TowerManager::OnFrame() {
    auto* battle = BattleManager::Instance();
    // The texts are written again every frame while a tower is selected, so changes in its attack,
    // range or power-ups show without anyone calling for a refresh.
    if (battle != nullptr && battle->mode >= 0) {
        if (const TowerScript* tower = _selectedTower.Get()) {
            RefreshStatus(*tower);
        } else if (Node* group = _towerSelecetButtons.Get(); group != nullptr && group->ActiveSelf()) {
            // The chosen tower has gone: its menu goes with it.
            ShowSelectMenu(nullptr);
        }
    }
}

// All that needs the tower comes before the destroy: the refund reads its paidEnergy, the slot
// button is reached through it, and its id gives the formation slot to free.
void TowerManager::OnRemoveSelectedTower() {
    Log::Debug("選択されたタワーを撤退");
    TowerScript* tower = _selectedTower.Get();
    if (tower == nullptr) {
        Log::Debug("選択されたタワーが存在しない");
        return;
    }
    auto& battle = Battle();
    auto& model = battle.model;
    BattleLogic::UnDeply(model, *UserData::Instance(), *tower);
    // When recovery is on, the whole sum comes back, power-ups and skills included, not just the
    // deploy cost.
    if (model.recoveryEnergy.value()) {
        model.energy.SetValue(model.energy.value() + tower->paidEnergy);
    }
    if (TowerPositionButtonScript* towerPositionButtonScript = tower->towerButtonScript.Get()) {
        towerPositionButtonScript->SetShow(true);
    }
    const int32_t slot = model.currentGroupingInfo->GetGroupIndex(tower->towerId);
    if (slot >= 0 && slot < BattleModel::SLOT_COUNT) {
        model.used[static_cast<size_t>(slot)].SetValue(false);
    }
    // Once erased, the tower no longer counts in FindRangeTower, which sets the price of other
    // towers' skills.
    std::erase_if(_allTower, [&](const auto& t) { return t.get() == tower; });
    Vesk::Destroy(tower->GetNode());
    // Cleared before SelectTower, which would otherwise call SetSelected on the tower just
    // destroyed.
    _selectedTower.Reset();
    SelectTower(nullptr);
    BattleServices::PlaySe(ISoundManager::Se::Ok);
}

void TowerManager::OnBgClick() {
    Log::Debug("背景をタップ");
    const auto user = UserData::Instance();
    // From phase 20 on, the tutorial ignores background taps, so a stray tap cannot close a menu
    // that a step is pointing at.
    if (InTutorial() && static_cast<int32_t>(user->tutorialPhase.value()) >= 20) {
        Log::Debug("チュートリアルなので背景をタップは無効");
        return;
    }
    // With a tower selected, a tap only closes its menu; the game speed is set to 0 only by a tap
    // made when nothing is selected.
    if (_selectedTower.Get() == nullptr) {
        Battle().model.gameSpeed.SetValue(0);
    }
    SelectTower(nullptr);
    BattleServices::PlaySe(ISoundManager::Se::Cancel);
}

void TowerManager::OnPowerUpTowerButtonClick() {
    TowerScript* tower = _selectedTower.Get();
    if (tower == nullptr) {
        return;
    }
    auto& battle = Battle();
    // The price depends on how many power-ups the tower already has, so it is worked out before
    // PowerUpTower is called.
    const int32_t cost = BattleLogic::GetPowerupCost(battle.model, *UserData::Instance(), *tower->towerData,
                                                     tower->powerUpCount(), tower->bonusArea);
    if (tower->powerUpCount() >= 3 || battle.model.energy.value() < cost) {
        return;
    }
    tower->PowerUpTower();
    tower->paidEnergy += cost;
    // The guard above turns away a tower already at three, so this effect plays only on the step
    // from two to three.
    if (tower->powerUpCount() == 3) {
        battle.FullPowerEffect(*tower);
    }
    SelectTower(nullptr);
    BattleServices::PlaySe(ISoundManager::Se::Ok);
}

void TowerManager::OnSkillButtonClick() {
    TowerScript* tower = _selectedTower.Get();
    if (tower == nullptr) {
        return;
    }
    auto& battle = Battle();
    // The towers whose range covers this one go into the price. The list may include the tower
    // itself, since it is not left out of the search.
    const auto covering = FindRangeTower(tower->localPos);
    const int32_t cost = BattleLogic::GetSkillCost(battle.model, *UserData::Instance(), *tower, covering);
    // The menu offers the skill only once it is ready and not running.
    if (battle.model.energy.value() < cost || tower->skillInterval > 0.0F || tower->IsSkillActive()) {
        return;
    }
    tower->UseSkill();
    tower->paidEnergy += cost;
    SelectTower(nullptr);
    BattleServices::PlaySe(ISoundManager::Se::Ok);
}

// Asks each tower whether its own range reaches the point, not which towers stand near it. The
// caller's list is emptied first and can be reused from call to call. The pointers are only
// borrowed: they must not be kept past the tower's withdrawal.
void TowerManager::FindRangeTower(glm::vec2 pos, std::vector<const TowerStatus*>& out) const {
    out.clear();
    for (const auto& tower : _allTower) {
        if (tower->IsRange(pos)) {
            out.push_back(tower.get());
        }
    }
}

std::vector<const TowerStatus*> TowerManager::FindRangeTower(glm::vec2 pos) const {
    std::vector<const TowerStatus*> out;
    FindRangeTower(pos, out);
    return out;
}

}  // namespace Vesk

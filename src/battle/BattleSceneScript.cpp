/*
 * Drives the player's controls during a battle: game speed, pausing, the formation icons with
 * their tower note, and leaving for the main scene. `Bind` finds the head-up display's parts,
 * `Attach` hands them to the controller and the scene script, and `Init` fills the icons and
 * starts listening to the model's speed. A speed tap only writes the model; the listener then
 * redraws the button. Back key and pause button raise a flag that is read after the frame, while
 * the app's own pause goes straight to `PauseCoro`. That routine holds one kind of pause for as
 * long as the popup lives, and the popup's `result` decides whether its destruction also leaves
 * the battle.
 */
#include "battle/BattleSceneScript.h"

#include <fmt/format.h>

#include "battle/BattleManager.h"
#include "battle/BattleScene.h"
#include "battle/BattleServices.h"
#include "battle/BattleSpeedManager.h"
#include "battle/TowerDeployNote.h"
#include "battle/TowerIconScript.h"
#include "battle/TowerManager.h"
#include "core/Log.h"
#include "data/api/BattleStageInfo.h"
#include "data/master/MasterText.h"
#include "data/master/StageTables.h"
#include "data/user/SessionData.h"
#include "data/user/StorePurchases.h"
#include "data/user/TutorialManager.h"
#include "data/user/UserData.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Template.h"
#include "engine/input/Pointer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "framework/GameManager.h"
#include "framework/IGameManager.h"
#include "framework/IPopupManager.h"
#include "framework/popup/PopupScript.h"
#include "framework/popup/StandardPopups.h"

namespace Vesk {

VESK_SCRIPT(BattleHudScript);
VESK_SCRIPT(PausePopupScript);

namespace {

// Null when there is no game manager; callers take that as a scene without a popup stack and use
// their own fallback.
IPopupManager* Popups() {
    auto* root = GameManager::Instance();
    return root != nullptr ? static_cast<IGameManager*>(root)->popupManager() : nullptr;
}

// False without user data, so a battle run with no user is not held to the tutorial's limits. A
// true result also proves that the user exists.
bool TutorialUnfinished() {
    const auto user = UserData::Instance();
    return user != nullptr && !TutorialManager::HasFinishedTutorial(*user);
}

}  // namespace

// --- The scene's controls ---

void BattleSceneScript::OnCreate() {
    // The main scene picks its first page by where the player comes from.
    SessionData::Instance().prevScene = Engine::Instance().ActiveScene().Name();
    Input::Paused().AddListener(*this, [this](bool paused) { OnAppPause(paused); });
}

Routine<> BattleSceneScript::Init() {
    auto& battle = *GetComponent<BattleManager>();
    // The listener is added once, however often `Init` runs; a second one would redraw the button
    // twice for each change.
    if (!_speedListened) {
        _speedListened = true;
        battle.model.gameSpeed.AddListener(*this, [this](const int32_t& speed) { RefreshSpeed(speed); });
    }
    // The conditional yields a temporary vector, either a copy of the ids or an empty one, and the
    // reference keeps it alive until the routine ends.
    const auto& ids = battle.model.currentGroupingInfo != nullptr ? battle.model.currentGroupingInfo->towerIds
                                                                  : std::vector<int32_t>{};
    // The shorter list sets the limit: with 5 ids and 8 icons, icons 0 to 4 are set up and the
    // other three stay as they were. The index passed on is the formation slot.
    for (size_t index = 0; index < ids.size() && index < _dragTowerButtons.size(); ++index) {
        if (TowerIconScript* icon = _dragTowerButtons[index].Get()) {
            icon->Init(static_cast<int32_t>(index), ids[index]);
        }
    }
    HideTowerDetailNote();
    if (ISoundManager* sound = BattleServices::Sound()) {
        sound->ResetBgmPosition(ISoundManager::Bgm::Battle);
        sound->ResetBgmPosition(ISoundManager::Bgm::Talk);
        sound->PlayBgm(battle.model.battleBgm);
    }
    co_return;
}

void BattleSceneScript::ShowTowerDetailNote(int32_t towerId) {
    const auto user = UserData::Instance();
    // Without a user this is false and no note appears. A finished tutorial is enough by itself;
    // otherwise the phase must lie after the named one.
    const bool explained = user != nullptr && (TutorialManager::HasFinishedTutorial(*user) ||
                                               TutorialManager::IsAfter(user->tutorialPhase.value(),
                                                                        TutorialPhase::_58_GUIDE_TOWER_PROPERTY_2));
    if (TowerDeployNote* note = _towerDeployNote.Get(); note != nullptr && explained) {
        // Filled before it is made visible, so the note does not appear with the previous tower's
        // details.
        note->Init(towerId);
        note->SetVisible(true);
    }
}

void BattleSceneScript::HideTowerDetailNote() {
    if (TowerDeployNote* note = _towerDeployNote.Get()) {
        note->SetVisible(false);
    }
}

void BattleSceneScript::ShowTowerIconArea(bool isShow) {
    Log::Debug(fmt::format("BattleSceneManager#ShowTowerIconArea:{}", isShow));
    for (const Ref<TowerIconScript>& icon : _dragTowerButtons) {
        if (TowerIconScript* each = icon.Get()) {
            each->SetVisible(isShow);
        }
    }
}

// The pointer alone decides the mark: a slot moves it there and null clears it. `isShow` goes only
// to the log.
void BattleSceneScript::ShowNewTowerArea(bool isShow, TowerPositionButtonScript* towerPos) {
    TowerPositionButtonScript* previous = _towerPos.Get();
    Log::Debug(fmt::format("新規設置ボタンエリア表示：{} {}", isShow, previous != nullptr ? previous->index : -1));
    if (previous != nullptr) {
        // The old mark goes off before the new one goes on. If the same slot is passed twice it
        // therefore ends marked; in the reverse order it would end unmarked.
        previous->SetSelectAnimation(false);
    }
    if (towerPos != nullptr) {
        towerPos->SetSelectAnimation(true);
    }
    _towerPos = towerPos;
}

void BattleSceneScript::InitTutorial() {
    // Hiding the pause button once is not enough, because `OnFrame` sets its visibility again in
    // each frame; this flag holds it back.
    _tutorial = true;
    if (Node* pause = _pauseButton.Get()) {
        pause->SetActive(false);
    }
    if (Image* speed = _speedButton.Get()) {
        speed->GetNode().SetActive(false);
    }
}

void BattleSceneScript::OnDestroy() {
    // The sound service is asked for only while the game manager still exists, since the scene can
    // be torn down after it.
    if (GameManager::Instance() != nullptr) {
        if (ISoundManager* sound = BattleServices::Sound()) {
            sound->StopBgm();
        }
    }
}

int32_t BattleSceneScript::SpeedCount(BattleManager& battle) {
    const auto user = UserData::Instance();
    if (user == nullptr) {
        return 2;
    }
    const auto& session = SessionData::Instance();
    const int64_t start = session.battleStageInfo != nullptr ? session.battleStageInfo->startTime : 0;
    (void)battle;
    // Tested before the paid flag, so a pass holder gets 4 whether or not that flag is set. The
    // pass is checked with the session's stage start time, or 0 when there is no stage info.
    if (UserDataLogic::IsMonthlyPassActive(*user, start)) {
        return 4;
    }
    return user->paidUser.value() ? 3 : 2;
}

void BattleSceneScript::OnSpeedButtonClick() {
    auto& battle = *GetComponent<BattleManager>();
    BattleServices::PlaySe(ISoundManager::Se::Ok);
    // Speeds are indices from 0, wrapped by the user's count: with 3 they run 0, 1, 2, 0. If the
    // count has shrunk the result is still in range, as 3 with a count of 2 gives 4 % 2 = 0.
    battle.model.gameSpeed.SetValue((battle.model.gameSpeed.value() + 1) % SpeedCount(battle));
}

// The caption is one more than the index: 1 gives x2 and 3 gives x4. Index 0 and anything out of
// range give x1.
std::string BattleSceneScript::SpeedCaption(int32_t speed) {
    return speed >= 1 && speed <= 3 ? fmt::format("x{}", speed + 1) : std::string("x1");
}

void BattleSceneScript::RefreshSpeed(int32_t speed) {
    // Keeps the index inside the four sprites and falls back just as the caption does, so picture
    // and text agree: a speed of 7 shows sprite 0 and x1.
    const int32_t shown = speed >= 1 && speed <= 3 ? speed : 0;
    if (Image* button = _speedButton.Get()) {
        button->SetSprite(_speedButtonSprite[static_cast<size_t>(shown)]);
    }
    if (Label* text = _speedText.Get()) {
        text->SetText(SpeedCaption(speed));
    }
}

void BattleSceneScript::OnFrame() {
    auto& battle = *GetComponent<BattleManager>();
    Node* pause = _pauseButton.Get();
    const bool rootReady = !battle.checkRootObject || GameManager::IsInitDone();
    // The tutorial keeps the button hidden: it allows no pause of its own.
    if (pause != nullptr && rootReady && battle.mode >= 0 && !_tutorial) {
        IPopupManager* popups = Popups();
        // A missing popup stack counts as no popup open. When the outer condition fails, the
        // button keeps its last state and is not hidden here.
        pause->SetActive(popups == nullptr || popups->GetPopupCount() == 0);
    }
}

void BattleSceneScript::OnBack() {
    const auto user = UserData::Instance();
    // The order matters: `user` may be null, and only the first test passing makes it safe to
    // dereference. An unfinished tutorial still allows the pause in phases below 20.
    if (TutorialUnfinished() && static_cast<int32_t>(TutorialManager::GetCurrentTutorialPhase(*user)) >= 20) {
        return;
    }
    BattleServices::PlaySe(ISoundManager::Se::Ok);
    _pauseShowFlag = true;
}

void BattleSceneScript::OnAfterFrame() {
    if (!_pauseShowFlag) {
        return;
    }
    // Cleared before the blocker is looked at, so a refused request cannot open the popup later
    // when the last key is released. A missing blocker service counts as no key held.
    _pauseShowFlag = false;
    IBlockerManager* blocker = BattleServices::Blocker();
    if (blocker == nullptr || blocker->GetKeyCount() == 0) {
        StartRoutine(PauseCoro());
    }
}

// Acts only when the app is paused, not when it returns. Unlike `OnBack` it refuses in every phase
// of an unfinished tutorial, and it does not look at the blocker's keys.
void BattleSceneScript::OnAppPause(bool paused) {
    if (!paused || TutorialUnfinished()) {
        return;
    }
    auto& battle = *GetComponent<BattleManager>();
    IPopupManager* popups = Popups();
    // The popup count also covers a pause popup already on the stack, so leaving the app during a
    // pause does not open a second one.
    if (battle.mode == BattleManager::Preparing || battle.mode == BattleManager::BoonChoice ||
        battle.mode == BattleManager::Finishing || (popups != nullptr && popups->GetPopupCount() > 0)) {
        return;
    }
    StartRoutine(PauseCoro());
}

Routine<> BattleSceneScript::PauseCoro() {
    auto& battle = *GetComponent<BattleManager>();
    // Must be matched by the `Resume` of the same type at the end; both ways of waiting below lead
    // there.
    battle.battleSpeedManager()->Pause(BattleSpeedManager::PauseType::PausePopup);
    auto& popup = Instantiate<PausePopupScript>(_pausePopupTemplate);
    popup.Init(battle.stageId);
    if (IPopupManager* popups = Popups()) {
        co_await popups->ShowPopup(popup.GetComponent<PopupScript>());
    } else {
        // Without the popup stack the popup stays until something closes it.
        const Ref<PausePopupScript> open(popup);
        // The lambda holds its own `Ref`, which turns false once the popup is destroyed, as
        // `OnCancel` does when there is no stack.
        co_await WaitWhile{[open] { return static_cast<bool>(open); }};
    }
    battle.battleSpeedManager()->Resume(BattleSpeedManager::PauseType::PausePopup);
}

// --- The head-up display ---

void BattleHudScript::Bind(Binder& bind) {
    // The strings must match the names in the template, for the children here and for the handlers
    // below.
    bind.Child("energyText", energyText);
    bind.Child("lifeText", lifeText);
    bind.Child("lifeArea", lifeArea);
    bind.Child("waveText", waveText);
    bind.Child("scoreText", scoreText);
    bind.Child("scoreLabel", scoreLabel);
    bind.Child("scoreArea", scoreArea);
    bind.Child("coinCountIcon", coinCountIcon);
    bind.Child("timerText", timerText);
    bind.Child("rankingArea", rankingArea);
    bind.Child("energyStop", energyStop);
    bind.Child("speedButton", speedButton);
    bind.Child("speedText", speedText);
    bind.Child("pauseButton", pauseButton);
    // The battle is looked up at each tap, not captured, so the handler needs no order with
    // `Attach` and does nothing when no battle exists.
    bind.Handler("OnSpeedButtonClick", [] {
        if (auto* battle = BattleManager::Instance()) {
            if (auto* scene = battle->GetComponent<BattleSceneScript>()) {
                scene->OnSpeedButtonClick();
            }
        }
    });
    bind.Handler("OnPauseButtonClick", [] {
        if (auto* battle = BattleManager::Instance()) {
            if (auto* scene = battle->GetComponent<BattleSceneScript>()) {
                // Goes through the same request as the back key, and so through the same tutorial
                // and blocker checks.
                scene->OnBack();
            }
        }
    });
}

// Has to follow `Bind`, or empty references are handed over. The scene script skips empty ones, so
// its buttons simply stay unchanged until then.
void BattleHudScript::Attach(BattleManager& battle, BattleSceneScript& scene) {
    battle._energyText = energyText;
    battle._lifeText = lifeText;
    battle._lifeArea = lifeArea;
    battle._waveText = waveText;
    battle._scoreText = scoreText;
    battle._scoreLabel = scoreLabel;
    battle._scoreArea = scoreArea;
    battle._coinCountIcon = coinCountIcon;
    battle._timerText = timerText;
    battle._rankingArea = rankingArea;
    battle._energyStop = energyStop;
    scene._speedButton = speedButton;
    scene._speedText = speedText;
    scene._pauseButton = pauseButton;
}

// --- The pause popup ---

void PausePopupScript::Bind(Binder& bind) {
    bind.Child("stageText", stageText);
    bind.Handler("OnCancel", &PausePopupScript::OnCancel);
    bind.Routine("ReturnMainMenu", &PausePopupScript::ReturnMainMenu);
    bind.Handler("DebugClear1", [this] { DebugClear(1); });
    bind.Handler("DebugClear2", [this] { DebugClear(2); });
    bind.Handler("DebugClear3", [this] { DebugClear(3); });
    bind.Handler("DebugRecoverLife", &PausePopupScript::DebugRecoverLife);
}

void PausePopupScript::Init(int32_t stageId) {
    _stageId = stageId;
    const auto stage = StageDataHolder::Instance().Find(stageId, nullptr);
    if (Label* label = stageText.Get()) {
        // An unknown stage clears the label, so no text from the template is left standing.
        label->SetText(stage != nullptr ? stage->GetStageName() : std::string());
    }
}

void PausePopupScript::OnCancel() {
    // Shown by the popup stack it closes through it; a scene without the stack simply removes it.
    auto* popup = GetComponent<PopupScript>();
    if (popup != nullptr && Popups() != nullptr) {
        popup->Close();
    } else {
        Destroy(GetNode());
    }
}

Routine<> PausePopupScript::ReturnMainMenu() {
    IPopupManager* popups = Popups();
    if (popups == nullptr) {
        co_return;
    }
    auto [routine, confirm] =
        popups->ShowConfirmPopup(MasterText::Get("battle_giveup_confirm"), MasterText::Get("battle_giveup"),
                                 MasterText::Get("ui_common_cancel"), false);
    // The confirm's answer stays readable after it has closed.
    const std::shared_ptr<ConfirmPopupScript> kept = confirm.Keep();
    co_await std::move(routine);
    // A refusal returns here with the pause popup still open and the battle still paused.
    if (kept == nullptr || !kept->result) {
        co_return;
    }
    // Set before closing, because `OnDestroy` reads it to tell giving up from resuming.
    result = true;
    OnCancel();
}

void PausePopupScript::OnDestroy() {
    // Giving up records nothing and calls nothing: the run is simply left.
    if (result) {
        Engine::Instance().LoadScene("MainScene");
    }
}

void PausePopupScript::DebugClear(int32_t clearRank) {
    auto* battle = BattleManager::Instance();
    if (battle == nullptr) {
        return;
    }
    auto& model = battle->model;
    const int32_t maxHp = model.maxHp.value();
    // Rank 2 gets just over three quarters of the life: a maximum of 10 gives 750 / 100 = 7, plus
    // 1, so 8. Multiplying first matters, as 75 / 100 is 0 in integers. Rank 3 gets full life, any
    // other rank 1 point.
    model.hp.SetValue(clearRank == 2 ? maxHp * 75 / 100 + 1 : clearRank == 3 ? maxHp : 1);
    if (auto& session = SessionData::Instance(); session.battleStageInfo != nullptr) {
        session.battleStageInfo->senninIds = {1};
    }
    // The result shows over this popup; once it has closed, closing this one leaves for the main scene.
    const Ref<PausePopupScript> self(this);
    battle->StartGameClear([self] {
        // The popup may be gone by the time the callback runs; the `Ref` is then empty and nothing
        // happens.
        if (PausePopupScript* popup = self.Get()) {
            popup->result = true;
            popup->OnCancel();
        }
    });
}

// Leaves the popup open and the battle paused, and does nothing without a battle.
void PausePopupScript::DebugRecoverLife() {
    if (auto* battle = BattleManager::Instance()) {
        battle->RecoverLife();
    }
}

void PausePopupScript::DebugTowerLevelChange(const std::string& /*text*/) {}

}  // namespace Vesk

/*
 * Plays the drawn towers one after another: MainRoutine shows the box, then runs a capsule
 * animation for a result, waits for a tap and resets the stage before the next. ShowAnimation is
 * the shared wait; it ends when the player's end callback or the skip button sets _finishAnime.
 * Timed steps reveal the layers, sounds and figure meanwhile, and leave their tweens in tweenList
 * so that ResetCapsuleOpenAnimation can stop them. The figure's template is read in the
 * background, and _capsuleCount and _showingIndex keep late work from touching a later tower.
 */
#include "shop/gacha/GachaEffectPopupScript.h"

#include <memory>

#include "data/master/TowerTables.h"
#include "data/user/TutorialManager.h"
#include "data/user/UserData.h"
#include "engine/Template.h"
#include "engine/animation/Animation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "framework/GameManager.h"
#include "framework/IAssetSystemManager.h"
#include "framework/ISoundManager.h"
#include "framework/popup/PopupScript.h"
#include "framework/popup/StandardPopups.h"
#include "framework/popup/UiManagers.h"
#include "shop/gacha/GachaSorting.h"
#include "widgets/TowerAnimeRoot.h"

namespace Vesk {

VESK_SCRIPT(GachaEffectPopupScript);

namespace {

constexpr float FRAMES_PER_SECOND = 30.0F;
constexpr float BOX_OPEN_SECONDS = 2.35F;
// About five frames at 30 frames a second (0.166 * 30 = 4.98); shared by the tower's name and its
// figure.
constexpr float GROW_SECONDS = 0.166F;
constexpr float TOWER_SCALE = 2.0F;

// Drawing orders above the popup's own canvas, back to front; the tower's parts take the orders from TOWER on.
constexpr int ORDER_BACKGROUND = 1;
constexpr int ORDER_LIGHT = 2;
constexpr int ORDER_BOX = 3;
constexpr int ORDER_CAPSULE = 4;
constexpr int ORDER_RIBBON = 5;
constexpr int ORDER_TOWER = 8;
// Leaves orders 8 to 27 for the tower's parts; a figure that needs more than these twenty would
// reach this layer.
constexpr int ORDER_KIRAKIRA = 28;
constexpr int ORDER_STARS = 30;
// The name and the skip button draw above everything the animations show.
constexpr int ORDER_FRONT = 40;

void PlaySe(ISoundManager::Se se) {
    UiManagers::PlaySe(static_cast<int>(se));
}

float FrameSeconds(int frames) {
    return static_cast<float>(frames) / FRAMES_PER_SECOND;
}

IAssetSystemManager* AssetManager() {
    GameManager* root = GameManager::Instance();
    return root != nullptr ? root->assetSystemManager() : nullptr;
}

/// The file of a tower's figure template, as the asset system names it.
std::string TowerTemplateFile(int towerId) {
    return "Templates/" + TowerAnimeRoot::TemplateAddress(towerId) + ".xml";
}

}  // namespace

void GachaEffectPopupScript::Bind(Binder& bind) {
    bind.Child("box", _boxOpenAnime);
    bind.Child("capsule", _capsuleOpenAnime);
    bind.Child("background", _capsuleOpenBgAnime);
    bind.Child("ribbon", _capsuleOpenRibbonAnime);
    bind.Child("starAppear", _capsuleOpenStarAppearAnime);
    bind.Child("starSpin", _capsuleOpenStarSpinAnime);
    bind.Child("light", _capsuleOpenLightAnime);
    bind.Child("kirakira", _capsuleOpenKiraKiraAnime);
    bind.Child("towerParent", _getTowerParent);
    bind.Child("towerName", _drawTowerName);
    bind.Child("skip", _skipButton);
    bind.Child("front", _frontCanvas);
    bind.Handler("OnScreenClick", &GachaEffectPopupScript::OnScreenClick);
}

// The positions matter: ShowCapsuleOpenAnimation picks its steps by index, so a frame put in the
// middle shifts all that follow. Divided by 30 they give seconds, such as 26 / 30 = 0.87 for the
// figure and 107 / 30 = 3.57 for the last step.
const std::vector<int>& GachaEffectPopupScript::CapsuleStepFrames() {
    static const std::vector<int> frames{23, 26, 30, 31, 36, 50, 58, 62, 74, 107};
    return frames;
}

// The result is also the clip name played on the capsule, star, light and kirakira layers, so
// those animations need clips of these names. Anything below 1 counts as N and anything above 3 as
// SR.
std::string GachaEffectPopupScript::RarityName(int rarity) {
    return rarity <= 1 ? "N" : rarity == 2 ? "R" : "SR";
}

void GachaEffectPopupScript::OnCreate() {
    // The name's text is set when the capsule begins but must stay unseen until a later step grows
    // it to full size.
    _drawTowerName->GetNode().transform.scale = {0.0F, 0.0F};
    const Ref<GachaEffectPopupScript> self(this);
    _skipButton->onClick.AddListener(*this, [self] {
        if (auto* popup = self.Get()) {
            popup->OnSkipButton();
        }
    });
    _skipButton->GetNode().SetActive(false);
    for (auto* layer : {&_boxOpenAnime, &_capsuleOpenAnime, &_capsuleOpenBgAnime, &_capsuleOpenRibbonAnime,
                        &_capsuleOpenStarAppearAnime, &_capsuleOpenStarSpinAnime, &_capsuleOpenLightAnime,
                        &_capsuleOpenKiraKiraAnime}) {
        // The effect is timed on the real clock, whatever the game's time scale.
        (*layer)->time = AnimationTime::Real;
        (*layer)->GetNode().SetActive(false);
    }
}

void GachaEffectPopupScript::Init(std::vector<GachaResult> results) {
    _gachaResults = std::move(results);
}

// A tap during the capsule animation is dropped, not kept for later; it counts only once
// MainRoutine has set _touchEnable.
void GachaEffectPopupScript::OnScreenClick() {
    if (_touchEnable) {
        _touchFlag = true;
    }
}

// Each flag releases a different wait: _finishAnime ends the animation now playing, _touchFlag
// passes the wait for a tap after it, and _skip makes MainRoutine pass over later duplicates.
// _skip stays set for the remaining results, while the other two are cleared for the next new
// tower, which therefore plays and waits for its own tap.
void GachaEffectPopupScript::OnSkipButton() {
    _skip = true;
    _touchFlag = true;
    _finishAnime = true;
}

void GachaEffectPopupScript::OnStart() {
    PlaceLayers();
    StartRoutine(MainRoutine());
}

void GachaEffectPopupScript::OnDestroy() {
    if (Node* tower = _getTowerAnime.Get()) {
        Destroy(*tower);
    }
    ReleaseTowerTemplateLoad();
}

// Called before a new read, on placement, on reset and on destruction, so it must also work with
// no read begun: an empty address skips the asset system. The handle is released even when there
// is no asset manager.
void GachaEffectPopupScript::ReleaseTowerTemplateLoad() {
    if (!_towerTemplateLoad.Address().empty()) {
        if (IAssetSystemManager* assets = AssetManager()) {
            assets->ReleaseAll(_towerTemplateLoad);
        }
    }
    _towerTemplateLoad.Release();
}

void GachaEffectPopupScript::PlaceLayers() {
    // The two star layers share an order because they take turns: the last capsule step hides the
    // first before it shows the second.
    const std::pair<Ref<AnimationPlayer>*, int> layers[] = {
        {&_capsuleOpenBgAnime, ORDER_BACKGROUND},
        {&_capsuleOpenLightAnime, ORDER_LIGHT},
        {&_boxOpenAnime, ORDER_BOX},
        {&_capsuleOpenAnime, ORDER_CAPSULE},
        {&_capsuleOpenRibbonAnime, ORDER_RIBBON},
        {&_capsuleOpenKiraKiraAnime, ORDER_KIRAKIRA},
        {&_capsuleOpenStarAppearAnime, ORDER_STARS},
        {&_capsuleOpenStarSpinAnime, ORDER_STARS},
    };
    for (const auto& [layer, order] : layers) {
        GachaSorting::PlaceAboveCanvas(**layer, GetNode(), order);
    }
    // The front canvas follows the popup's own layer and order as they are now: with the popup at
    // 100 it draws at 140.
    if (Canvas* front = _frontCanvas.Get()) {
        if (const Canvas* own = Canvas::SortingCanvasOf(GetNode())) {
            front->sortingLayer = own->sortingLayer;
            front->sortingOrder = own->sortingOrder + ORDER_FRONT;
        }
    }
}

Routine<> GachaEffectPopupScript::MainRoutine() {
    PlaySe(ISoundManager::Se::Gacha_Kira);
    co_await ShowAnimation(_boxOpenAnime, _gachaResults.size() == 1 ? "single" : "multi",
                           {{BOX_OPEN_SECONDS, [] { PlaySe(ISoundManager::Se::Gacha_Open); }}});
    const auto user = UserData::Instance();
    if (!user || TutorialManager::HasFinishedTutorial(*user)) {
        _skipButton->GetNode().SetActive(true);
    }
    // Loops over a copy, because the loop is suspended for many frames and a call to Init in that
    // time would replace the vector under it.
    for (const GachaResult& result : std::vector<GachaResult>(_gachaResults)) {
        if (result.Duplicated() && _skip) {
            ResetCapsuleOpenAnimation();
            ++_showingIndex;
            continue;
        }
        _touchEnable = false;
        // Cleared before the capsule starts; a tap left from the last tower would otherwise end
        // the wait below at once.
        _touchFlag = false;
        co_await ShowCapsuleOpenAnimation(result);
        _touchEnable = true;
        while (!_touchFlag) {
            co_await NextFrame();
        }
        ResetCapsuleOpenAnimation();
        ++_showingIndex;
    }
    _touchEnable = false;
    ClosePopupOf(*this);
}

Routine<> GachaEffectPopupScript::ShowAnimation(Ref<AnimationPlayer> player, std::string name,
                                                std::vector<Step> steps) {
    // Cleared before Play, not after, so that an end reported during Play is not lost and the loop
    // below cannot wait for ever.
    _finishAnime = false;
    const Ref<GachaEffectPopupScript> self(this);
    const int endCallback = player->AddEndCallback([self] {
        if (auto* popup = self.Get()) {
            popup->_finishAnime = true;
        }
    });
    player->GetNode().SetActive(true);
    player->Play(name, false);
    tweenList.clear();
    for (auto& [seconds, action] : steps) {
        // Real time: the steps keep to the animation whatever the game's time scale.
        tweenList.push_back(Tween::Call(std::move(action)).SetDelay(seconds).SetOwner(*this));
    }
    while (!_finishAnime) {
        co_await NextFrame();
    }
    // The capsule's player is used again for the next tower, so the callback is taken off; those
    // left behind would pile up with each capsule.
    if (AnimationPlayer* each = player.Get()) {
        each->RemoveEndCallback(endCallback);
        each->GetNode().SetActive(false);
    }
}

Routine<> GachaEffectPopupScript::ShowCapsuleOpenAnimation(GachaResult result) {
    const int index = _showingIndex;
    const int towerId = result.TowerId();
    const int rarity = result.GetTowerRarity();
    const std::string rarityName = RarityName(rarity);
    ++_capsuleCount;
    // Begun now and needed only when the figure comes out, so the read hides behind the capsule.
    ReleaseTowerTemplateLoad();
    if (IAssetSystemManager* assets = AssetManager()) {
        _towerTemplateLoad = assets->GetAsset<std::string>(TowerTemplateFile(towerId));
    }
    const auto tower = TowerDataHolder::Instance().Find(towerId, nullptr);
    _drawTowerName->SetText(tower != nullptr ? tower->name() : std::string());
    ShowLayer(_capsuleOpenBgAnime, "common", true);

    const Ref<GachaEffectPopupScript> self(this);
    const auto& frames = CapsuleStepFrames();
    auto step = [&frames](size_t i) { return FrameSeconds(frames[i]); };
    std::vector<Step> steps;
    steps.emplace_back(step(0), [self] {
        if (auto* popup = self.Get()) {
            popup->ShowLayer(popup->_capsuleOpenRibbonAnime, "common", false);
        }
    });
    steps.emplace_back(step(1), [self, towerId] {
        // The figure's template has been read since the capsule began; a read not yet done is waited for.
        if (auto* popup = self.Get()) {
            if (popup->_towerTemplateLoad.IsDone()) {
                popup->PlaceDrawnTowerNow(towerId);
            } else {
                popup->StartRoutine(popup->PlaceDrawnTower(towerId, popup->_capsuleCount));
            }
        }
    });
    steps.emplace_back(step(2), [self, rarity, rarityName] {
        auto* popup = self.Get();
        if (popup == nullptr) {
            return;
        }
        PlaySe(rarity < 3 ? ISoundManager::Se::Gacha_Normal : ISoundManager::Se::Gacha_Rare);
        // Added to tweenList so that a reset also stops the growth; otherwise the name could grow
        // back after the reset has set it to zero.
        popup->tweenList.push_back(
            Tween::Scale(popup->_drawTowerName->GetNode(), {1.0F, 1.0F}, GROW_SECONDS).SetEase(Ease::Linear));
        popup->ShowLayer(popup->_capsuleOpenStarAppearAnime, rarityName, false);
    });
    steps.emplace_back(step(3), [self, rarity, rarityName] {
        if (auto* popup = self.Get(); popup != nullptr && rarity >= 3) {
            popup->ShowLayer(popup->_capsuleOpenKiraKiraAnime, rarityName, true);
        }
    });
    steps.emplace_back(step(4), [self, rarity, rarityName] {
        if (auto* popup = self.Get(); popup != nullptr && rarity >= 2) {
            popup->ShowLayer(popup->_capsuleOpenLightAnime, rarityName, true);
        }
    });
    // One star sound for each step of rarity: rarity 1 hears one, rarity 3 three.
    steps.emplace_back(step(5), [rarity] {
        if (rarity > 1) {
            PlaySe(ISoundManager::Se::Star);
        }
    });
    // Rarity 1 gets its only star here, at 58 / 30 = 1.93 seconds; rarity 2 hears the steps at
    // 1.67 and 2.07, and rarity 3 adds the one at 2.47.
    steps.emplace_back(step(6), [rarity] {
        if (rarity == 1) {
            PlaySe(ISoundManager::Se::Star);
        }
    });
    steps.emplace_back(step(7), [rarity] {
        if (rarity > 1) {
            PlaySe(ISoundManager::Se::Star);
        }
    });
    steps.emplace_back(step(8), [rarity] {
        if (rarity > 2) {
            PlaySe(ISoundManager::Se::Star);
        }
    });
    steps.emplace_back(step(9), [self, index, rarityName] {
        auto* popup = self.Get();
        // The index was taken when the capsule began; MainRoutine raises _showingIndex after a
        // reset, so a step of an older tower stops here.
        if (popup == nullptr || popup->_showingIndex != index) {
            return;
        }
        popup->HideLayer(popup->_capsuleOpenStarAppearAnime);
        popup->ShowLayer(popup->_capsuleOpenStarSpinAnime, rarityName, true);
    });
    co_await ShowAnimation(_capsuleOpenAnime, rarityName, std::move(steps));
}

Routine<> GachaEffectPopupScript::PlaceDrawnTower(int towerId, int capsule) {
    // A local copy is awaited, because a reset or a new capsule may release or replace
    // _towerTemplateLoad meanwhile.
    const AssetHandle<std::string> load = _towerTemplateLoad;
    co_await load;
    // A reset does not change the count, so the capsule's node is tested as well: ShowAnimation
    // switches it off when the animation ends or is skipped. The figure test keeps a second one
    // from being placed.
    if (_capsuleCount == capsule && _getTowerAnime.Get() == nullptr && _capsuleOpenAnime->GetNode().ActiveSelf()) {
        PlaceDrawnTowerNow(towerId);
    }
}

void GachaEffectPopupScript::PlaceDrawnTowerNow(int towerId) {
    ReleaseTowerTemplateLoad();
    TowerAnimeRoot* root = TowerAnimeRoot::Create(towerId, *_getTowerParent);
    if (root == nullptr) {
        return;
    }
    Node& figure = root->GetNode();
    _getTowerAnime = figure;
    figure.transform.position = {0.0F, 0.0F, 0.0F};
    figure.transform.scale = {0.0F, 0.0F};
    root->Init(0);
    for (AnimationPlayer* player : figure.GetComponentsInChildren<AnimationPlayer>(true)) {
        GachaSorting::PlaceAboveCanvas(*player, GetNode(), ORDER_TOWER);
        player->Play("front", true);
    }
    tweenList.push_back(Tween::Scale(figure, {TOWER_SCALE, TOWER_SCALE}, GROW_SECONDS).SetEase(Ease::Linear));
}

// Tweens are killed before the figure is destroyed, as one of them may still be scaling it. It
// also works when no capsule has played, as for a duplicate that is passed over: the layers are
// hidden again and no figure is found.
void GachaEffectPopupScript::ResetCapsuleOpenAnimation() {
    for (Tween& tween : tweenList) {
        tween.Kill(false);
    }
    tweenList.clear();
    _drawTowerName->GetNode().transform.scale = {0.0F, 0.0F};
    for (auto* layer : {&_capsuleOpenRibbonAnime, &_capsuleOpenStarAppearAnime, &_capsuleOpenStarSpinAnime,
                        &_capsuleOpenBgAnime, &_capsuleOpenLightAnime, &_capsuleOpenKiraKiraAnime}) {
        HideLayer(*layer);
    }
    if (Node* tower = _getTowerAnime.Get()) {
        Destroy(*tower);
    }
    _getTowerAnime = {};
    ReleaseTowerTemplateLoad();
}

void GachaEffectPopupScript::ShowLayer(const Ref<AnimationPlayer>& layer, const std::string& clip, bool loop) {
    if (AnimationPlayer* player = layer.Get()) {
        player->GetNode().SetActive(true);
        player->Play(clip, loop);
    }
}

void GachaEffectPopupScript::HideLayer(const Ref<AnimationPlayer>& layer) {
    if (AnimationPlayer* player = layer.Get()) {
        player->Stop();
        player->GetNode().SetActive(false);
    }
}

}  // namespace Vesk

#pragma once

// The pull's big moment: a box opens, then each drawn tower comes out of a capsule whose light, stars and sounds follow
// its rarity; a tap moves on to the next tower, and skip passes over the towers the player already had (new ones
// still play). The popup closes itself after the last tower.
//
// Lifetimes: the main routine starts when the popup is first shown; it, every timed step and every tween belong to the
// popup and end with it. The drawn tower's figure is destroyed with each reset and with the popup.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "data/master/GachaResult.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Tween.h"
#include "engine/assets/Assets.h"

namespace Vesk {

class AnimationPlayer;
class Button;
class Label;
class Canvas;

class GachaEffectPopupScript : public Component {
public:
    /// One timed step of an animation: its time in seconds from the animation's start, and what it does.
    using Step = std::pair<float, std::function<void()>>;

    Ref<AnimationPlayer> _boxOpenAnime;
    Ref<AnimationPlayer> _capsuleOpenAnime;
    Ref<AnimationPlayer> _capsuleOpenBgAnime;
    Ref<AnimationPlayer> _capsuleOpenRibbonAnime;
    Ref<AnimationPlayer> _capsuleOpenStarAppearAnime;
    Ref<AnimationPlayer> _capsuleOpenStarSpinAnime;
    Ref<AnimationPlayer> _capsuleOpenLightAnime;
    Ref<AnimationPlayer> _capsuleOpenKiraKiraAnime;
    Ref<Node> _getTowerParent;
    Ref<Label> _drawTowerName;
    Ref<Button> _skipButton;
    Ref<Canvas> _frontCanvas;
    /// The timed steps and scale tweens of the animation playing; a reset kills them all, so that no pending step of
    /// a capsule that was skipped or tapped away runs later.
    std::vector<Tween> tweenList;

    void Init(std::vector<GachaResult> results);
    void OnScreenClick();
    void OnSkipButton();

    /// The capsule's timed steps, as frames of a 30-frame-a-second animation.
    static const std::vector<int>& CapsuleStepFrames();
    /// "N", "R" or "SR" for a tower's base rarity.
    static std::string RarityName(int rarity);

    int showingIndex() const { return _showingIndex; }
    bool touchEnable() const { return _touchEnable; }
    bool skipped() const { return _skip; }
    Node* getTowerAnime() const { return _getTowerAnime.Get(); }
    /// The read of the drawn tower's template, begun when its capsule starts; empty once the figure is placed.
    const AssetHandle<std::string>& towerTemplateLoad() const { return _towerTemplateLoad; }
    const std::vector<GachaResult>& results() const { return _gachaResults; }

    void Bind(Binder& bind) override;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    [[nodiscard]] Routine<> MainRoutine();
    [[nodiscard]] Routine<> ShowAnimation(Ref<AnimationPlayer> player, std::string name, std::vector<Step> steps);
    [[nodiscard]] Routine<> ShowCapsuleOpenAnimation(GachaResult result);
    void ResetCapsuleOpenAnimation();
    /// Places the drawn tower's figure once its template has been read; nothing when the capsule was reset first.
    [[nodiscard]] Routine<> PlaceDrawnTower(int towerId, int capsule);
    void PlaceDrawnTowerNow(int towerId);
    void ReleaseTowerTemplateLoad();
    void ShowLayer(const Ref<AnimationPlayer>& layer, const std::string& clip, bool loop);
    void HideLayer(const Ref<AnimationPlayer>& layer);
    void PlaceLayers();

    std::vector<GachaResult> _gachaResults;
    int _showingIndex = 0;
    bool _touchEnable = false;
    bool _touchFlag = false;
    bool _finishAnime = false;
    bool _skip = false;
    Ref<Node> _getTowerAnime;
    AssetHandle<std::string> _towerTemplateLoad;
    /// Counts the capsules begun, so that a late figure knows whether its capsule is still the one shown.
    int _capsuleCount = 0;
};

}  // namespace Vesk

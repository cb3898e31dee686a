/*
 * Plays the logos and, behind them, makes the root object, then moves on to the next scene. Two
 * chains meet in `OnFrame`: the tween built in `OnStart` calls `OnLogoShown` after each logo until
 * `_isFinished` is set, while the first frame makes the root unless one already exists.
 * `StandardRootWithUi` is the root used when no loader was given.
 */
#include "framework/popup/SplashScreenSceneScript.h"

#include "engine/Engine.h"
#include "engine/Template.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "framework/FrameworkDebug.h"
#include "framework/IStorageManager.h"
#include "framework/LocalizeUtil.h"
#include "framework/blocker/BlockerManager.h"
#include "framework/blocker/Overlays.h"
#include "framework/popup/PopupManager.h"
#include "framework/ui/Fades.h"

namespace Vesk {

VESK_SCRIPT(SplashScreenSceneScript);

// The fps label is handed over only when the root already carries a `GameManager` and the template
// has a node named "fps"; otherwise that step is skipped.
void AddUiManagers(Node& root) {
    Node::Create("PopupManager", &root).AddComponent<PopupManager>();
    BlockerManager::Create(root);
    BalloonTipManager::Create(root);
    LoadingProgressBlockerManager::Create(root);
    Instantiate("Common/NetworkError", &root);
    Node& fps = Instantiate("Common/DebugFps", &root);
    if (auto* manager = root.GetComponent<GameManager>()) {
        if (Node* label = fps.FindDeep("fps")) {
            manager->_debugFpsText = label->GetComponent<Label>();
        }
    }
}

Node& StandardRootWithUi() {
    Node& root = GameManager::StandardRoot();
    AddUiManagers(root);
    return root;
}

void SplashScreenSceneScript::Bind(Binder& bind) {
    bind.Child("logo", _logoImage);
}

void SplashScreenSceneScript::OnCreate() {
    if (Image* image = _logoImage.Get()) {
        image->colour = WithOpacity(image->colour, 0.0F);
    }
}

void SplashScreenSceneScript::OnStart() {
    FrameworkDebug::Log("GameManagerの生成#開始");
    if (_logo.empty() && _logoImage) {
        _logo.push_back(_logoImage->sprite);  // the template's own picture is the one logo
    }
    // With no logo to show, only the root's start-up is waited for.
    if (_logo.empty()) {
        _isFinished = true;
        return;
    }
    Image* image = _logoImage.Get();
    if (image == nullptr) {
        _isFinished = true;
        return;
    }
    image->sprite = _logo.front();
    image->colour = WithOpacity(image->colour, 0.0F);
    auto fade = [image](float to, double seconds) { return FadeGraphic(*image, to, seconds); };
    // With the default 0.75 each third is 0.25 s, so one logo takes 0.5 + 3 x 0.25 = 1.25 s.
    const double third = _duration / 3.0;
    _seq = Tween::Sequence();
    _seq.AppendInterval(0.5);
    _seq.Append(fade(1.0F, third).SetEase(Ease::Linear));
    _seq.AppendInterval(third);
    _seq.Append(fade(0.0F, third).SetEase(Ease::Linear));
    _seq.OnComplete([self = Ref<SplashScreenSceneScript>(this)] {
        if (self) {
            self->OnLogoShown();
        }
    });
    _seq.SetOwner(*this);
    FrameworkDebug::Log("1枚目のロゴ表示開始");
}

// One sequence serves every logo. With two logos, the first call moves the index from 0 to 1,
// swaps the picture and replays; the second moves it to 2, no longer below the size, and finishes.
void SplashScreenSceneScript::OnLogoShown() {
    FrameworkDebug::Log("{0}枚目のロゴ表示終了", _logoIndex + 1);
    ++_logoIndex;
    if (_logoIndex < static_cast<int32_t>(_logo.size())) {
        if (Image* image = _logoImage.Get()) {
            image->sprite = _logo[static_cast<size_t>(_logoIndex)];
        }
        _seq.Restart();
        FrameworkDebug::Log("{0}枚目のロゴ表示開始", _logoIndex + 1);
        return;
    }
    _isFinished = true;
    FrameworkDebug::Log("スプラッシュスクリーン終了");
}

void SplashScreenSceneScript::OnFrame() {
    // The root's template is code and templates read at once, so its load is done by the first frame.
    if (!_rootAsked && GameManager::Instance() == nullptr) {
        // Set before the root is made, so a loader that leaves no instance is not called again on
        // every frame.
        _rootAsked = true;
        GameManager::InstantiateRootTemplate(_gameManagerLoader ? _gameManagerLoader
                                                                : GameManager::RootTemplate(StandardRootWithUi));
        if (GameManager* root = GameManager::Instance()) {
            if (IStorageManager* storage = root->storageManager()) {
                const int32_t lang = storage->LoadInt(IStorageManager::WriteKey::LANG_SETTING, 0);
                // Zero, also the fallback passed to the load, leaves the current language alone.
                if (lang != 0) {
                    LocalizeUtil::SetLang(static_cast<LocalizeUtil::Lang>(lang));
                }
            }
        }
    }
    if (_isFinished && GameManager::IsInitDone()) {
        FrameworkDebug::Log("タイトルシーンへ遷移開始");
        Engine::Instance().LoadScene(NEXT_SCENE);
        // Cleared so that later frames of this scene do not ask for the load again; `IsFinished`
        // reads false from here on.
        _isFinished = false;
    }
}

void SplashScreenSceneScript::OnDestroy() {
    _seq.Kill(false);
}

}  // namespace Vesk

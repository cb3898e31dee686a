#pragma once

// The first scene: it shows its logos one after another while the root object is made behind them, applies the stored
// language, and asks for the title scene once, when both the logos and the root's start-up are done, whichever comes
// last. Each logo takes a 0.5 s pause and then `_duration`: a third fading in, a third held, a third fading out.

#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Tween.h"
#include "framework/GameManager.h"

namespace Vesk {

class Image;
struct Sprite;

class SplashScreenSceneScript : public Component {
public:
    static constexpr const char* NEXT_SCENE = "TitleScene";

    Ref<Image> _logoImage;
    std::vector<std::shared_ptr<const Sprite>> _logo;
    float _duration = 0.75F;
    /// How the root object is made; the framework's standard root with its UI managers unless the app says.
    GameManager::RootTemplate _gameManagerLoader;

    bool IsFinished() const { return _isFinished; }
    int32_t LogoIndex() const { return _logoIndex; }

    void Bind(Binder& bind) override;

protected:
    /// Hides the logo at once: the scene is drawn once before it starts, and the logo must fade in from nothing.
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void OnDestroy() override;

private:
    void OnLogoShown();

    Tween _seq;
    int32_t _logoIndex = 0;
    bool _isFinished = false;
    bool _rootAsked = false;
};

/// The framework's standard root with the managers built on the UI: popups, blockers with the black-out and the
/// highlight, the balloon, the loading overlay and the network-error screen.
Node& StandardRootWithUi();

/// Adds the managers built on the UI to a root object.
void AddUiManagers(Node& root);

}  // namespace Vesk

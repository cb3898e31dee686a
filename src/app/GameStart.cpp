#include "app/GameStart.h"

#include <filesystem>
#include <string>

#include "core/Keys.h"
#include "data/Constants.h"
#include "data/master/MasterText.h"
#include "engine/Engine.h"
#include "engine/Template.h"
#include "framework/GameManager.h"
#include "framework/LocalizeUtil.h"
#include "framework/popup/SplashScreenSceneScript.h"
#include "widgets/MissionAnnouncementScript.h"

namespace Vesk::GameStart {

namespace {
bool HasTemplate(std::string_view address) {
    std::error_code error;
    return std::filesystem::exists(std::filesystem::path(ContentRoot()) / "Templates" / (std::string(address) + ".xml"),
                                   error);
}
}  // namespace

bool InstallKeys(const std::filesystem::path& content, std::string& error) {
    std::optional<Keys> keys = Keys::LoadFromContent(content, &error);
    if (!keys) {
        return false;
    }
    Keys::Install(std::move(*keys));
    return true;
}

void WireLayers() {
    MasterText::SetProvider([](std::string_view key) { return LocalizeUtil::GetText(key); });
    MissionAnnouncementScript::WireToPopupManager();
}

std::string SceneTemplate(std::string_view sceneName) {
    return "Scenes/" + std::string(sceneName);
}

void BuildScene(std::string_view sceneName) {
    Instantiate(SceneTemplate(sceneName));
}

void LoadFirstScene() {
    if (HasTemplate(SceneTemplate(SPLASH_SCENE))) {
        Engine::Instance().LoadScene(std::string(SPLASH_SCENE));
        return;
    }
    GameManager::InstantiateRootTemplate(StandardRootWithUi);
    Engine::Instance().LoadScene(std::string(Constants::Scenes::TitleScene));
}

}  // namespace Vesk::GameStart

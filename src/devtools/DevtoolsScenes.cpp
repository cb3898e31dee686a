/*
 * Keeps one table of test scenes, filled on first use by the three group functions, and builds
 * from it the scene the engine asks for. The list screen turns each entry into a button that
 * requests a load of that name; the engine then calls the builder, which puts the base and the
 * endpoint screen on the form's node. The server address has to be set before a scene with a base
 * is built, because it is read at that moment.
 */
#include "devtools/DevtoolsScenes.h"

#include <map>

#include "core/Log.h"
#include "data/user/UserData.h"
#include "devtools/ApiTestForm.h"
#include "devtools/ApiTestSceneScript.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Template.h"
#include "engine/ui/Label.h"

namespace Vesk {

VESK_SCRIPT(DevtoolsSceneListScript);

namespace {
const std::map<std::string, DevtoolsScene, std::less<>>& Scenes() {
    static const std::map<std::string, DevtoolsScene, std::less<>> scenes = [] {
        std::vector<DevtoolsScene> list;
        AddAccountTestScenes(list);
        AddBattleTestScenes(list);
        AddShopTestScenes(list);
        std::map<std::string, DevtoolsScene, std::less<>> byName;
        for (DevtoolsScene& scene : list) {
            // The key is copied out first because the entry itself is moved in the next call. If
            // two groups use the same name, `emplace` keeps the first.
            std::string name = scene.name;
            byName.emplace(std::move(name), std::move(scene));
        }
        return byName;
    }();
    return scenes;
}
std::string& ServerUrl() {
    static std::string url;
    return url;
}
}  // namespace

void ApiTestEndpointScript::KeepUserAndLogJewelStamina() {
    // Init has to store the base before calling this; without a base no handler is set.
    if (!_apiTestSceneScript) {
        return;
    }
    _apiTestSceneScript->afterShowUserDebugLogAction = [this](std::shared_ptr<UserData> user) {
        _userData = std::move(user);
        Log::Debug("jewel=" + std::to_string(_userData->jewel.value()));
        Log::Debug("stamina=" + std::to_string(_userData->stamina.value()));
    };
}

bool ApiTestEndpointScript::HasUser() const {
    if (!_userData) {
        Log::Debug("ユーザーデータなし: 先にユーザー情報を取得してください");
        return false;
    }
    return true;
}

std::vector<const DevtoolsScene*> DevtoolsSceneList() {
    std::vector<const DevtoolsScene*> list;
    for (const auto& [name, scene] : Scenes()) {
        // The map is not changed once built, so these pointers stay valid, and they come out
        // sorted by name.
        list.push_back(&scene);
    }
    return list;
}

void SetDevtoolsServerUrl(std::string url) {
    ServerUrl() = std::move(url);
}

void BuildDevtoolsScene(std::string_view sceneName) {
    const auto found = Scenes().find(sceneName);
    if (found == Scenes().end()) {
        Instantiate("Devtools/SceneList");
        return;
    }
    const DevtoolsScene& scene = found->second;
    ApiTestFormScript& form = ApiTestFormScript::Create(scene.name);
    ApiTestSceneScript* base = nullptr;
    if (scene.withBase) {
        base = &form.GetNode().AddComponent<ApiTestSceneScript>();
        base->Init(form, ServerUrl());
    }
    // The base is added and initialised first because the screen's Init receives it. An entry with
    // no `attach` leaves the form without a screen.
    ApiTestEndpointScript* screen = scene.attach ? scene.attach(form.GetNode()) : nullptr;
    if (screen != nullptr) {
        screen->Init(form, base);
    }
}

void DevtoolsSceneListScript::Bind(Binder& bind) {
    bind.Child("scenes", _scenes);
}

void DevtoolsSceneListScript::OnStart() {
    for (const DevtoolsScene* scene : DevtoolsSceneList()) {
        auto& button = Instantiate<ApiTestFormButtonScript>("Devtools/FormButton", _scenes.Get());
        button.GetNode().SetName(scene->name);
        std::string name = scene->name;
        // LoadScene only records the name and the engine changes scene late in the frame, so the
        // button is not torn down inside its own click.
        button.action = [name] { Engine::Instance().LoadScene(name); };
        if (auto* text = button.button->GetComponentInChildren<Label>()) {
            text->SetText(scene->name);
        }
    }
}

}  // namespace Vesk

#pragma once

// The developer test scenes and the program's list of them. Each scene is one shared form (devtools/ApiTestForm.h)
// with, for most, the connection base (ApiTestSceneScript) and one endpoint screen. The game never loads them; this
// program builds the list in place of the title scene, so the network-error screen's way back lands on the list.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace Vesk {

class ApiTestFormScript;
class ApiTestSceneScript;
class UserData;

/// What every endpoint screen shares: its base, the user copy the base's last users show handed over, and the
/// check that stops an action which needs that copy.
class ApiTestEndpointScript : public Component {
public:
    /// Adds the screen's fields and buttons; `base` is null for a scene without one.
    virtual void Init(ApiTestFormScript& form, ApiTestSceneScript* base) = 0;

protected:
    /// Keeps the copy and logs its jewels and stamina: the handler most screens set on the base.
    void KeepUserAndLogJewelStamina();
    /// False, with a line logged, while no users show has given this screen a user copy.
    bool HasUser() const;
    void Start(Routine<> routine) { (void)StartRoutine(std::move(routine)); }

    Ref<ApiTestSceneScript> _apiTestSceneScript;
    std::shared_ptr<UserData> _userData;
};

struct DevtoolsScene {
    std::string name;
    /// Whether the scene holds the connection base.
    bool withBase = true;
    std::function<ApiTestEndpointScript*(Node& formNode)> attach;
};

template <class T>
DevtoolsScene MakeDevtoolsScene(std::string name, bool withBase = true) {
    return {std::move(name), withBase, [](Node& node) -> ApiTestEndpointScript* { return &node.AddComponent<T>(); }};
}
/// The scenes of each group of screens, gathered on first use (so any static initialiser may ask for the list).
void AddAccountTestScenes(std::vector<DevtoolsScene>& scenes);
void AddBattleTestScenes(std::vector<DevtoolsScene>& scenes);
void AddShopTestScenes(std::vector<DevtoolsScene>& scenes);
/// Every scene, by name.
std::vector<const DevtoolsScene*> DevtoolsSceneList();

/// The address the server fields start with.
void SetDevtoolsServerUrl(std::string url);
/// Builds the named scene in the active scene; the title scene (and any unknown name) is the list.
void BuildDevtoolsScene(std::string_view sceneName);

class DevtoolsSceneListScript final : public Component {
public:
    void Bind(Binder& bind) override;

protected:
    void OnStart() override;

private:
    Ref<Node> _scenes;
};

}  // namespace Vesk

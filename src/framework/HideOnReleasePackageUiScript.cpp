#include "framework/HideOnReleasePackageUiScript.h"

#include "engine/Node.h"
#include "engine/Template.h"
#include "framework/GameManager.h"
#include "framework/PackageSetting.h"

namespace Vesk {

namespace {
const bool REGISTERED = [] {
    RegisterElement("debug-only",
                    [](Node& node, const ElementContext&) { node.AddComponent<HideOnReleasePackageUiScript>(); });
    return true;
}();
}  // namespace

void HideOnReleasePackageUiScript::OnStart() {
    GameManager* root = GameManager::Instance();
    // Without a root nothing says this is a debug package, so the debug UI stays hidden.
    if (root == nullptr || !root->packageSetting().debug) {
        GetNode().SetActive(false);
    }
}

}  // namespace Vesk

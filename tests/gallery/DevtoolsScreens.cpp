// The developer test scenes, each as the program opens it, and the list of them.

#include "devtools/DevtoolsScenes.h"
#include "engine/driver/Driver.h"
#include "gallery/GalleryScreen.h"

namespace Vesk {
namespace {

const bool registered = [] {
    RegisterGalleryScreen("devtools-scene-list", [](Driver& /*driver*/) { BuildDevtoolsScene("TitleScene"); });
    for (const DevtoolsScene* scene : DevtoolsSceneList()) {
        std::string name = scene->name;
        RegisterGalleryScreen("devtools-" + name, [name](Driver& /*driver*/) {
            SetDevtoolsServerUrl("http://127.0.0.1:8080");
            BuildDevtoolsScene(name);
        });
    }
    return true;
}();

}  // namespace
}  // namespace Vesk

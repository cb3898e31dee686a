// The developer test scenes, each as the program opens it, and the list of them. The battle scene is pictured after
// its codec self-test, so the log beside it shows lines.

#include "app/GameStart.h"
#include "core/Log.h"
#include "devtools/ApiTestForm.h"
#include "devtools/DevtoolsScenes.h"
#include "engine/Template.h"
#include "engine/driver/Driver.h"
#include "gallery/GalleryScreen.h"

namespace Vesk {
namespace {

const bool REGISTERED = [] {
    RegisterGalleryScreen("devtools-scene-list", [](Driver& /*driver*/) { BuildDevtoolsScene("TitleScene"); });
    for (const DevtoolsScene* scene : DevtoolsSceneList()) {
        std::string name = scene->name;
        RegisterGalleryScreen("devtools-" + name, [name](Driver& driver) {
            SetDevtoolsServerUrl("http://127.0.0.1:8080");
            DevtoolsLog::Clear();
            BuildDevtoolsScene(name);
            std::string error;
            if (name == "Battle" && GameStart::InstallKeys(ContentRoot(), error)) {
                DevtoolsLog::Install();
                driver.Step();
                GalleryTap(driver, "Codec test");
                Log::SetEnabled(false);
            }
        });
    }
    return true;
}();

}  // namespace
}  // namespace Vesk

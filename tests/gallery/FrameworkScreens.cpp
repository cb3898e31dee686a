// The kit and every popup and overlay of the framework, each on a root made of the UI managers, with the shipped
// texts, tables and pictures in the gallery's language.

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "data/master/MasterTables.h"
#include "data/master/MasterText.h"
#include "data/master/TalkAndHelpTables.h"
#include "data/user/SessionData.h"
#include "engine/Node.h"
#include "engine/Template.h"
#include "engine/assets/Assets.h"
#include "engine/driver/Driver.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiContext.h"
#include "framework/FrameworkServices.h"
#include "framework/GameManager.h"
#include "framework/LocalizeUtil.h"
#include "framework/blocker/BlockerManager.h"
#include "framework/blocker/Overlays.h"
#include "framework/popup/NetworkErrorCanvasScript.h"
#include "framework/popup/PopupManager.h"
#include "framework/popup/SplashScreenSceneScript.h"
#include "framework/popup/UiManagers.h"
#include "framework/tutorial/HelpImageAndTextPopupScript.h"
#include "framework/ui/PurchaseCountSelectArea.h"
#include "gallery/GalleryScreen.h"

namespace Vesk {
namespace {

std::string ReadContent(std::string_view address) {
    std::ifstream in(std::filesystem::path(ContentRoot()) / address);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

LocalizeUtil::Lang LangOf(std::string_view language) {
    return language == "ja"        ? LocalizeUtil::Lang::Ja
           : language == "zh_hant" ? LocalizeUtil::Lang::Zh_hant
                                   : LocalizeUtil::Lang::En;
}

/// The managers a popup needs, on the content the gallery runs on, in the gallery's language.
struct Stage {
    std::unique_ptr<Assets> assets;
    std::function<std::shared_ptr<const Sprite>(int)> gameHelpSprite;
    PopupManager* popups = nullptr;
    BlockerManager* blockers = nullptr;
    BalloonTipManager* balloons = nullptr;
    LoadingProgressBlockerManager* loading = nullptr;
    Component* host = nullptr;

    Stage() {
        assets = std::make_unique<Assets>(ContentRoot());
        FrameworkServices::Install({.assets = assets.get()});
        LocalizeUtil::Reset();
        LocalizeUtil::SetLang(LangOf(GalleryLanguage()));
        MasterText::SetProvider([](std::string_view key) { return LocalizeUtil::GetText(key); });
        MasterTables::ClearAll();
        TalkDataHolder::Instance().Load(ReadContent("Local/StaticData/talk.json"));
        UserHelpDataHolder::Instance().Load(ReadContent("Local/StaticData/user_help.json"));
        TipsDataHolder::Instance().Load(ReadContent("Local/StaticData/tips.json"));
        // The game finds help pictures through its root's asset manager, which this stage has not; the atlas and the
        // names are the same.
        gameHelpSprite = HelpImageAndTextPopupScript::HelpSprite();
        HelpImageAndTextPopupScript::HelpSprite() = [](int image) {
            return UiContext::FindSprite("UserHelpImageAtlas/user_help_" + std::to_string(image));
        };

        Node& backdrop = Node::Create("Backdrop");
        backdrop.AddComponent<Canvas>().sortingOrder = -200;
        Node& ground = Node::Create("Ground", &backdrop);
        ground.Rect().anchorMin = {0, 0};
        ground.Rect().anchorMax = {1, 1};
        ground.Rect().sizeDelta = {0, 0};
        ground.AddComponent<Image>().colour = Colour{0xE8, 0xCF, 0xA0, 0xFF};

        Node& root = Node::Create("Root");
        popups = &Node::Create("PopupManager", &root).AddComponent<PopupManager>();
        popups->instantiate = [](std::string_view address) -> Node& { return Instantiate(address); };
        blockers = &BlockerManager::Create(root);
        balloons = &BalloonTipManager::Create(root);
        loading = &LoadingProgressBlockerManager::Create(root);
        UiManagers::Install({popups, blockers, nullptr, balloons});
        host = &Node::Create("Host").AddComponent<Component>();
    }
    ~Stage() {
        UiManagers::Uninstall();
        // The game's own lookup comes back for the screens pictured after this one in the same run.
        HelpImageAndTextPopupScript::HelpSprite() = gameHelpSprite;
        MasterText::SetProvider(nullptr);
        MasterTables::ClearAll();
        LocalizeUtil::Reset();
        FrameworkServices::Install({});
    }
    void Run(Routine<> routine) const { host->StartRoutine(std::move(routine)); }
    static std::string T(std::string_view key) { return LocalizeUtil::GetText(key); }
};

/// Each screen keeps its stage until it has been pictured: the stage's managers live in the screen's nodes.
std::unique_ptr<Stage>& Current() {
    static auto* stage = new std::unique_ptr<Stage>();
    return *stage;
}

Stage& NewStage() {
    Current().reset();
    Current() = std::make_unique<Stage>();
    AtGalleryScreenEnd([] { Current().reset(); });
    return *Current();
}

using T = Stage;

void Register(const char* name, void (*build)(Driver&, Stage&)) {
    RegisterGalleryScreen(name, [build](Driver& driver) { build(driver, NewStage()); });
}

const bool REGISTERED = [] {
    Register("kit", [](Driver& driver, Stage&) {
        Node& kit = Instantiate("Kit/Showcase");
        if (auto* area = kit.GetComponentInChildren<PurchaseCountSelectArea>()) {
            area->Init([](int) {});
            area->SetLowerLimit(1);
            area->SetUperLimit(5);
            area->SetMinMaxButton(true);
            area->SetUpperBest(3);
        }
        driver.Step();
    });
    Register("popup-message", [](Driver&, Stage& stage) {
        stage.Run(stage.popups->ShowMessagePopup(T::T("system_connection_error_title_base"),
                                                 T::T("system_connection_error_message_base"), T::T("ui_common_ok")));
    });
    Register("popup-scroll-message", [](Driver&, Stage& stage) {
        stage.Run(stage.popups->ShowScrollMessagePopup(T::T("help_title"),
                                                       T::T("system_connection_error_message_maintenance") + "\n\n" +
                                                           T::T("system_connection_error_message_app_version") +
                                                           "\n\n" +
                                                           T::T("system_connection_error_message_resource_version"),
                                                       T::T("ui_common_ok")));
    });
    Register("popup-confirm", [](Driver&, Stage& stage) {
        stage.Run(stage.popups
                      ->ShowConfirmPopup(T::T("system_connection_error_message_base"), T::T("ui_common_ok"),
                                         T::T("ui_common_cancel"), false)
                      .first);
    });
    Register("popup-confirm-pink", [](Driver&, Stage& stage) {
        stage.Run(stage.popups
                      ->ShowConfirmPopup(T::T("common_confirm_goto_jewel_shop"),
                                         T::T("common_confirm_btn_goto_jewel_shop"), T::T("ui_common_cancel"), true)
                      .first);
    });
    Register("popup-help", [](Driver&, Stage& stage) { stage.Run(stage.popups->ShowUserHelpPopup(1)); });
    Register("popup-system-message", [](Driver& driver, Stage& stage) {
        stage.Run(stage.popups->ShowSystemMessageWindowPopup({T::T("common_confirm_goto_jewel_shop")}));
        driver.StepSeconds(2.0);
    });
    Register("popup-talk", [](Driver& driver, Stage& stage) {
        stage.Run(stage.popups->ShowTalkPopup(2, std::nullopt, false));
        driver.StepSeconds(3.0);
    });
    Register("network-error", [](Driver&, Stage&) {
        auto& screen = Instantiate<NetworkErrorCanvasScript>("Common/NetworkError");
        SessionData::Instance().networkStatus.Status = NetworkStatus::VersionStatus::INVALID_CLIENT_VERSION;
        screen.Init();
        SessionData::Instance().networkStatus = NetworkStatus();
    });
    Register("loading-gauge", [](Driver&, Stage& stage) {
        stage.loading->SetActive(true);
        stage.loading->SetProgressPercent(60);
    });
    Register("wait-dots", [](Driver& driver, Stage& stage) {
        stage.blockers->ShowBlocker(BlockKey("gallery"), true);
        driver.StepSeconds(0.7);
    });
    Register("highlight", [](Driver&, Stage& stage) {
        stage.blockers->ShowHighlight(HighlightType::CIRCLE, {200, -80}, {160, 160}, false, false);
    });
    // The iris closing over a screen, about two thirds shut. The black-out shuts over 0.75 s, less than the gallery
    // waits before its picture, so the window is held where the closing tween passes at about 0.6 s.
    Register("black-out", [](Driver& driver, Stage& stage) {
        stage.Run(stage.popups->ShowMessagePopup(T::T("system_connection_error_title_base"),
                                                 T::T("system_connection_error_message_base"), T::T("ui_common_ok")));
        driver.StepSeconds(0.5);
        stage.blockers->BlackOutImmediate(true);
        Node* blackOut = stage.blockers->GetNode().Parent()->Find("BlackOut");
        if (Node* window = blackOut != nullptr ? blackOut->Find("Window") : nullptr) {
            const float scale = BlockerManager::MAX_SCALE.x * (1.0F - 0.6F / 0.75F);
            window->transform.scale = {scale, scale};
        }
    });
    // The splash with its logo fully in. Its logo would be gone before the gallery's picture, so it is given a
    // longer time, whose held third spans the picture; its root object is an empty stand-in with the framework's
    // root component, so it never moves on to the title.
    Register("splash", [](Driver& driver, Stage&) {
        auto& splash = Instantiate<SplashScreenSceneScript>("Scenes/SplashScene");
        splash._duration = 9.0F;
        splash._gameManagerLoader = []() -> Node& {
            Node& root = Node::Create("StandInRoot");
            root.AddComponent<GameManager>();
            return root;
        };
        driver.StepSeconds(0.5 + 3.0 + 0.5);
    });
    return true;
}();

}  // namespace
}  // namespace Vesk

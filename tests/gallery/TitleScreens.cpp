// The title with its loading gauge and tips, and the popups that greet a returning player: the notice and the
// campaign icons, button and list.

#include <memory>
#include <string>

#include "app/GameStart.h"
#include "core/Time.h"
#include "data/api/KeptRecords.h"
#include "data/api/UsersShowApi.h"
#include "data/master/ItemTables.h"
#include "data/master/MasterContent.h"
#include "data/master/ShopTables.h"
#include "data/master/TalkAndHelpTables.h"
#include "data/master/TowerTables.h"
#include "data/user/TutorialPhase.h"
#include "data/user/UserData.h"
#include "data/user/UserDataRecords.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Template.h"
#include "engine/driver/Driver.h"
#include "framework/GameManager.h"
#include "framework/ILoadingProgressBlockerManager.h"
#include "framework/IPopupManager.h"
#include "framework/UiResourceUtil.h"
#include "framework/popup/PopupScript.h"
#include "gallery/GalleryRoot.h"
#include "gallery/GalleryScreen.h"
#include "scenes/notice/NoticeWebviewPopupScript.h"
#include "widgets/campaign/CampaignScripts.h"

namespace Vesk {
namespace {

/// The root with its UI managers, the shipped tables these screens read, and a player past the tutorial.
std::shared_ptr<UserData> Stage() {
    // The order matters: the keys and the content root are set before the shipped tables are
    // loaded, and the gallery root stands before any screen asks the GameManager for its managers.
    // Each screen below calls Stage first for that reason.
    std::string error;
    GameStart::InstallKeys(ContentRoot(), error);
    MasterContent::SetRoot(ContentRoot());
    Testing::StandGalleryRoot("title");
    Testing::LoadShippedTable<TipsDataHolder>("tips");
    Testing::LoadShippedTable<ItemDataHolder>("item");
    Testing::LoadShippedTable<TowerDataHolder>("tower");
    Testing::LoadShippedTable<CampaignDataHolder>("campaign");
    Testing::LoadShippedSettings();
    UiResourceUtil::InstallItemSprites();
    // The tutorial phase is set before the player is handed to UserData::Load. The same object is
    // returned so that a screen can go on filling it, as notice-popup does with its access time
    // and campaigns with its schedule.
    auto user = std::make_shared<UserData>();
    user->tutorialPhase.SetValue(TutorialPhase::_100_COMPLETE);
    UserData::Load(user);
    return user;
}

// Showing a popup is a routine, and a routine needs a component to run on, so a bare node is made
// just to carry it. The caller must step the driver afterwards for the routine to advance. `popup`
// needs a PopupScript on its top node.
void ShowPopup(Node& popup) {
    IPopupManager* popups = GameManager::Instance()->popupManager();
    Node& host = Node::Create("Host");
    host.AddComponent<Component>().StartRoutine(popups->ShowPopup(Ref<PopupScript>(popup.GetComponent<PopupScript>())));
}

// Runs at static initialisation and only registers; Stage and the building of scenes wait until a
// screen's callback is called.
const bool REGISTERED = [] {
    RegisterGalleryScreen("title", [](Driver& driver) {
        Stage();
        Instantiate("Scenes/TitleScene");
        driver.StepSeconds(0.3);
    });
    RegisterGalleryScreen("title-loading", [](Driver& driver) {
        Stage();
        Instantiate("Scenes/TitleScene");
        // The title scene gets one frame of its own before the gauge is laid over it; the second
        // step, at the end, draws the two together.
        driver.Step();
        ILoadingProgressBlockerManager* gauge = GameManager::Instance()->loadingProgressBlockerManager();
        // The manager is known only by its interface, which is not a node's component type, so it
        // is cast across to Component to reach its node. The tips are then created as a child of
        // that overlay.
        auto* overlay = dynamic_cast<Component*>(gauge);
        Instantiate("Title/LoadingTips", &overlay->GetNode()).SetName("LoadingTips");
        gauge->SetActive(true);
        // A fixed value, so the gauge stands at the same place in each picture and does not depend
        // on any real loading.
        gauge->SetProgressPercent(64);
        driver.Step();
    });
    RegisterGalleryScreen("notice-popup", [](Driver& driver) {
        // Set to the present moment before the popup is created, so the popup starts with the
        // player's last look at the notices already recorded.
        Stage()->noticeLastAccessed = Clock::NowUnixMilliseconds();
        Testing::Backdrop();
        ShowPopup(Instantiate(NoticeWebviewPopupScript::TEMPLATE));
        driver.Step();
    });
    RegisterGalleryScreen("campaigns", [](Driver& driver) {
        auto user = Stage();
        Node& canvas = Testing::Backdrop();
        const int64_t now = Clock::NowUnixMilliseconds();
        // The schedule is filled before any campaign script is created. Each campaign began a
        // second ago, so it is already running, and ends id times 7 hours from now: 7, 21, 35 and
        // 42 hours for ids 1, 3, 5 and 6. The differing ends keep the remaining times apart.
        for (const int id : {1, 3, 5, 6}) {
            user->campaignScheduleList.push_back({.id = id,
                                                  .endTime = now + id * Timestamp::MS_PER_HOUR * 7,
                                                  .campaignId = id,
                                                  .startTime = now - 1000});
        }
        const CampaignData::CampaignType types[] = {CampaignData::CampaignType::NormalBattle,
                                                    CampaignData::CampaignType::HardBattle,
                                                    CampaignData::CampaignType::CoinRush};
        // One row of icons per battle type, going down by 64 units: 250, 186, then 122.
        float y = 250.0F;
        for (const auto type : types) {
            auto& icons = Instantiate<CampaignIconsScript>(CampaignIconsScript::TEMPLATE, &canvas);
            icons.GetNode().Rect().anchoredPosition = {-480.0F, y};
            icons.Init(type);
            y -= 64.0F;
        }
        Instantiate<CampaignButtonScript>(CampaignButtonScript::TEMPLATE, &canvas).GetNode().Rect().anchoredPosition = {
            -520.0F, -200.0F};
        // Init comes before ShowPopup, so the list is prepared by the time the popup's routine
        // starts. Unlike the icons and the button, the popup is given no parent here, as its
        // placing is left to the popup manager.
        auto& popup = Instantiate<CampaignPopupScript>(CampaignPopupScript::TEMPLATE);
        popup.Init();
        ShowPopup(popup.GetNode());
        driver.Step();
    });
    return true;
}();

}  // namespace
}  // namespace Vesk

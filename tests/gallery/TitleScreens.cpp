// The title with its loading gauge and tips, and the popups that greet a returning player: the notice, the login
// bonus on its fourth day, and the campaign icons, button and list.

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <unistd.h>

#include "app/GameStart.h"
#include "core/Time.h"
#include "data/api/KeptRecords.h"
#include "data/api/UsersShowApi.h"
#include "data/master/ItemTables.h"
#include "data/master/MasterContent.h"
#include "data/master/MasterText.h"
#include "data/master/SettingUtil.h"
#include "data/master/ShopTables.h"
#include "data/master/TalkAndHelpTables.h"
#include "data/master/TowerTables.h"
#include "data/user/TutorialPhase.h"
#include "data/user/UserData.h"
#include "data/user/UserDataRecords.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Template.h"
#include "engine/assets/Assets.h"
#include "engine/audio/Audio.h"
#include "engine/driver/Driver.h"
#include "engine/net/HttpClient.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "events/loginbonus/LoginBonusPopupScript.h"
#include "framework/FrameworkServices.h"
#include "framework/GameManager.h"
#include "framework/ILoadingProgressBlockerManager.h"
#include "framework/IPopupManager.h"
#include "framework/LocalizeUtil.h"
#include "framework/UiResourceUtil.h"
#include "framework/popup/PopupScript.h"
#include "framework/popup/SplashScreenSceneScript.h"
#include "gallery/GalleryScreen.h"
#include "scenes/notice/NoticeWebviewPopupScript.h"
#include "widgets/campaign/CampaignScripts.h"

namespace Vesk {
namespace {

struct Services {
    HttpClient http;
    std::unique_ptr<Assets> assets;
    std::unique_ptr<KeyValueStore> store;
    std::unique_ptr<Audio> audio;
};

Services& TheServices() {
    static Services* services = [] {
        auto* made = new Services();
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        made->assets = std::make_unique<Assets>(ContentRoot(), &made->http);
        made->store = std::make_unique<KeyValueStore>(std::filesystem::temp_directory_path() /
                                                      ("vesk-gallery-title-" + std::to_string(::getpid())));
        made->audio = std::make_unique<Audio>();
        return made;
    }();
    return *services;
}

template <class Holder>
void LoadShipped(const std::string& table) {
    std::ifstream file(std::filesystem::path(ContentRoot()) / "Local/StaticData" / (table + ".json"));
    std::stringstream text;
    text << file.rdbuf();
    Holder::Instance().Load(text.str());
}

LocalizeUtil::Lang LangOf(std::string_view language) {
    return language == "ja"        ? LocalizeUtil::Lang::Ja
           : language == "zh_hant" ? LocalizeUtil::Lang::Zh_hant
                                   : LocalizeUtil::Lang::En;
}

/// The root with its UI managers, the shipped tables these screens read, and a player past the tutorial.
std::shared_ptr<UserData> Stage() {
    Services& services = TheServices();
    FrameworkServices::Install({.http = &services.http,
                                .assets = services.assets.get(),
                                .store = services.store.get(),
                                .audio = services.audio.get()});
    std::string error;
    GameStart::InstallKeys(ContentRoot(), error);
    MasterContent::SetRoot(ContentRoot());
    UiResourceUtil::ClearSpriteCache();
    GameManager::ResetForTesting();
    MasterText::SetProvider([](std::string_view key) { return LocalizeUtil::GetText(key); });
    GameManager::InstantiateRootTemplate(StandardRootWithUi);
    LocalizeUtil::SetLang(LangOf(GalleryLanguage()));
    LoadShipped<TipsDataHolder>("tips");
    LoadShipped<ItemDataHolder>("item");
    LoadShipped<TowerDataHolder>("tower");
    LoadShipped<LoginBonusDataHolder>("login_bonus");
    LoadShipped<CampaignDataHolder>("campaign");
    std::ifstream settings(std::filesystem::path(ContentRoot()) / "Local/StaticData/setting.json");
    std::stringstream settingText;
    settingText << settings.rdbuf();
    SettingUtil::Load(settingText.str());
    UiResourceUtil::InstallItemSprites();
    auto user = std::make_shared<UserData>();
    user->tutorialPhase.SetValue(TutorialPhase::_100_COMPLETE);
    UserData::Load(user);
    return user;
}

Node& Backdrop() {
    Node& canvas = Node::Create("Canvas");
    canvas.AddComponent<Canvas>();
    Node& back = Node::Create("Backdrop", &canvas);
    back.Rect().anchorMin = {0, 0};
    back.Rect().anchorMax = {1, 1};
    back.Rect().sizeDelta = {0, 0};
    auto& image = back.AddComponent<Image>();
    image.colour = {0xE8, 0xCF, 0xA0, 0xFF};
    image.raycastTarget = false;
    return canvas;
}

void ShowPopup(Node& popup) {
    IPopupManager* popups = GameManager::Instance()->popupManager();
    Node& host = Node::Create("Host");
    host.AddComponent<Component>().StartRoutine(popups->ShowPopup(Ref<PopupScript>(popup.GetComponent<PopupScript>())));
}

const bool registered = [] {
    RegisterGalleryScreen("title", [](Driver& driver) {
        Stage();
        Instantiate("Scenes/TitleScene");
        driver.StepSeconds(0.3);
    });
    RegisterGalleryScreen("title-loading", [](Driver& driver) {
        Stage();
        Instantiate("Scenes/TitleScene");
        driver.Step();
        ILoadingProgressBlockerManager* gauge = GameManager::Instance()->loadingProgressBlockerManager();
        auto* overlay = dynamic_cast<Component*>(gauge);
        Instantiate("Title/LoadingTips", &overlay->GetNode()).SetName("LoadingTips");
        gauge->SetActive(true);
        gauge->SetProgressPercent(64);
        driver.Step();
    });
    RegisterGalleryScreen("notice-popup", [](Driver& driver) {
        Stage()->noticeLastAccessed = Clock::NowUnixMilliseconds();
        Backdrop();
        ShowPopup(Instantiate(NoticeWebviewPopupScript::TEMPLATE));
        driver.Step();
    });
    RegisterGalleryScreen("login-bonus", [](Driver& driver) {
        auto user = Stage();
        Backdrop();
        const int64_t now = Clock::NowUnixMilliseconds();
        Api::UsersShowApiRes::LoginBonusSchedule schedule;
        schedule.id = 1;
        schedule.groupId = 1;
        schedule.startTime = now - 3 * Timestamp::MS_PER_DAY;
        schedule.endTime = now + 4 * Timestamp::MS_PER_DAY - 1000;
        user->loginBonusStatusList[1] = std::make_shared<LoginBonusInfo>(Timestamp::FromUnixMilliseconds(now), 4);
        auto& popup = Instantiate<LoginBonusPopupScript>(LoginBonusPopupScript::TEMPLATE);
        popup.Init(schedule, now);
        ShowPopup(popup.GetNode());
        driver.Step();
    });
    RegisterGalleryScreen("login-bonus-receive", [](Driver& driver) {
        auto user = Stage();
        Backdrop();
        const int64_t now = Clock::NowUnixMilliseconds();
        Api::UsersShowApiRes::LoginBonusSchedule schedule;
        schedule.id = 1;
        schedule.groupId = 1;
        schedule.startTime = now;
        schedule.endTime = now + 7 * Timestamp::MS_PER_DAY - 1000;
        user->loginBonusStatusList[1] = std::make_shared<LoginBonusInfo>(Timestamp::FromUnixMilliseconds(now), 1);
        auto& popup = Instantiate<LoginBonusPopupScript>(LoginBonusPopupScript::TEMPLATE);
        popup.Init(schedule, now);
        ShowPopup(popup.GetNode());
        driver.StepSeconds(0.5);
        popup.OnTouchScreen();
        driver.Step();
    });
    RegisterGalleryScreen("campaigns", [](Driver& driver) {
        auto user = Stage();
        Node& canvas = Backdrop();
        const int64_t now = Clock::NowUnixMilliseconds();
        for (const int id : {1, 3, 5, 6}) {
            user->campaignScheduleList.push_back({.id = id,
                                                  .endTime = now + id * Timestamp::MS_PER_HOUR * 7,
                                                  .campaignId = id,
                                                  .startTime = now - 1000});
        }
        const CampaignData::CampaignType types[] = {CampaignData::CampaignType::NormalBattle,
                                                    CampaignData::CampaignType::HardBattle,
                                                    CampaignData::CampaignType::CoinRush};
        float y = 250.0F;
        for (const auto type : types) {
            auto& icons = Instantiate<CampaignIconsScript>(CampaignIconsScript::TEMPLATE, &canvas);
            icons.GetNode().Rect().anchoredPosition = {-480.0F, y};
            icons.Init(type);
            y -= 64.0F;
        }
        Instantiate<CampaignButtonScript>(CampaignButtonScript::TEMPLATE, &canvas).GetNode().Rect().anchoredPosition = {
            -520.0F, -200.0F};
        auto& popup = Instantiate<CampaignPopupScript>(CampaignPopupScript::TEMPLATE);
        popup.Init();
        ShowPopup(popup.GetNode());
        driver.Step();
    });
    return true;
}();

}  // namespace
}  // namespace Vesk

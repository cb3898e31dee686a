// The gacha as a player sees it: the page with a bargain and a special gacha, the tutorial's page, the rates, history,
// ticket and result popups, and the pull effect at several of its moments. Each screen stands on a root object of its
// own over the built content, with the shipped tables and a player who holds jewels, tickets and a few towers.

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "core/Time.h"
#include "data/api/GachaApi.h"
#include "data/api/KeptRecords.h"
#include "data/master/ItemTables.h"
#include "data/master/MasterText.h"
#include "data/master/SettingUtil.h"
#include "data/master/ShopTables.h"
#include "data/master/StageTables.h"
#include "data/master/TowerTables.h"
#include "data/user/UserData.h"
#include "data/user/UserDataRecords.h"
#include "engine/Node.h"
#include "engine/Template.h"
#include "engine/assets/Assets.h"
#include "engine/audio/Audio.h"
#include "engine/driver/Driver.h"
#include "engine/net/HttpClient.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Canvas.h"
#include "framework/FrameworkServices.h"
#include "framework/GameManager.h"
#include "framework/IPopupManager.h"
#include "framework/LocalizeUtil.h"
#include "framework/SpriteSettings.h"
#include "framework/UiResourceUtil.h"
#include "framework/popup/PopupScript.h"
#include "framework/popup/SplashScreenSceneScript.h"
#include "gallery/GalleryScreen.h"
#include "shop/gacha/GachaDetailPopupScript.h"
#include "shop/gacha/GachaEffectPopupScript.h"
#include "shop/gacha/GachaHistoryPopupScript.h"
#include "shop/gacha/GachaPageScript.h"
#include "shop/gacha/GachaResultPopupScript.h"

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
                                                      ("vesk-gallery-gacha-" + std::to_string(::getpid())));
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

/// A gacha of a shipped series on show for a day more, its line-up from the shipped pickup table.
Api::Gacha GachaOf(int id, int seriesId) {
    const auto series = GachaSeriesHolder::Instance().Find(seriesId);
    Api::Gacha gacha;
    gacha.id = id;
    gacha.gachaSeriesId = seriesId;
    gacha.startTime = Clock::NowUnixMilliseconds() - Timestamp::MS_PER_DAY;
    gacha.endTime = Clock::NowUnixMilliseconds() + Timestamp::MS_PER_DAY + 5 * Timestamp::MS_PER_HOUR;
    gacha.jewel = series->jewel;
    gacha.rarity1Ratio = series->rarity1;
    gacha.rarity2Ratio = series->rarity2;
    gacha.rarity3Ratio = series->rarity3;
    for (const auto& row : GachaTowerHolder::Instance().FindByGachaSeriesId(1)) {
        const auto tower = TowerDataHolder::Instance().Find(row->tower_id, nullptr);
        if (tower != nullptr) {
            gacha.items.push_back({tower->rarity, tower->id});
        }
    }
    return gacha;
}

void Stage(bool tutorialDone = true) {
    Services& services = TheServices();
    FrameworkServices::Install({.http = &services.http,
                                .assets = services.assets.get(),
                                .store = services.store.get(),
                                .audio = services.audio.get()});
    UiResourceUtil::ClearSpriteCache();
    GameManager::ResetForTesting();
    MasterText::SetProvider([](std::string_view key) { return LocalizeUtil::GetText(key); });
    GameManager::InstantiateRootTemplate(StandardRootWithUi);
    LocalizeUtil::SetLang(LangOf(GalleryLanguage()));
    LoadShipped<TowerDataHolder>("tower");
    LoadShipped<ItemDataHolder>("item");
    LoadShipped<RarityDataHolder>("rarity");
    LoadShipped<StoryDataHolder>("story");
    LoadShipped<GachaSeriesHolder>("gacha_series");
    LoadShipped<GachaTowerHolder>("gacha_tower");
    std::ifstream settings(std::filesystem::path(ContentRoot()) / "Local/StaticData/setting.json");
    std::stringstream settingText;
    settingText << settings.rdbuf();
    SettingUtil::Load(settingText.str());
    auto user = std::make_shared<UserData>();
    user->tutorialPhase.SetValue(tutorialDone ? TutorialPhase::_100_COMPLETE : TutorialPhase::_75_PLAYER_GACHA_RUN_1);
    user->storyLog.push_back(20009);
    user->freeJewel.SetValue(2400);
    user->paidJewel.SetValue(320);
    user->jewel.SetValue(2720);
    user->gachaTicket.SetValue(0);
    for (int id : {1, 2, 5}) {
        user->tower[id] = std::make_shared<UserDataTower>(id, 1);
    }
    UserData::Load(user);
    UiResourceUtil::InstallItemSprites();
    user->gachaList = {GachaOf(11, 2), GachaOf(12, 5), GachaOf(13, 1)};
}

Node& PageCanvas() {
    Node& canvas = Node::Create("Canvas");
    canvas.AddComponent<Canvas>().sortingOrder = -200;
    return canvas;
}

void ShowPopup(Component& script) {
    auto* popup = script.GetComponent<PopupScript>();
    auto* popups = GameManager::Instance()->popupManager();
    GameManager::Instance()->StartRoutine(popups->ShowPopup(*popup));
}

void BuildPage(Driver& driver) {
    Stage();
    Instantiate<GachaPageScript>(GachaPageScript::TEMPLATE, &PageCanvas());
    driver.StepSeconds(0.5);
}

void BuildTutorialPage(Driver& driver) {
    Stage(false);
    Instantiate<GachaPageScript>(GachaPageScript::TEMPLATE, &PageCanvas());
    driver.StepSeconds(0.5);
}

void BuildDetail(Driver& driver) {
    Stage();
    auto& popup = Instantiate<GachaDetailPopupScript>(GachaPageScript::DETAIL_TEMPLATE);
    popup.Init(UserData::Instance()->gachaList[2]);
    ShowPopup(popup);
    driver.StepSeconds(0.5);
}

void BuildHistory(Driver& driver) {
    Stage();
    auto history = std::make_shared<Api::GachaHistoryApiRes>();
    Api::GachaHistory single;
    single.gachaSeriesId = 1;
    single.count = 1;
    single.pullTime = Clock::NowUnixMilliseconds() - Timestamp::MS_PER_HOUR;
    single.result = {{0, 7}};
    Api::GachaHistory multi;
    multi.gachaSeriesId = 2;
    multi.count = 11;
    multi.pullTime = Clock::NowUnixMilliseconds() - Timestamp::MS_PER_DAY;
    for (int i = 0; i < 11; ++i) {
        multi.result.push_back({i % 4 == 1 ? 10 : 0, 5 + i});
    }
    history->histories = {single, multi};
    UserData::Instance()->gachaHistory = history;
    ShowPopup(Instantiate<GachaHistoryPopupScript>(GachaPageScript::HISTORY_TEMPLATE));
    driver.StepSeconds(0.5);
}

std::vector<GachaResult> ElevenResults() {
    std::vector<GachaResult> results;
    const int ids[] = {5, 13, 6, 1, 7, 8, 2, 9, 10, 11, 12};
    for (const int id : ids) {
        results.emplace_back(id, id == 1 || id == 2 || id == 5);
    }
    return results;
}

void BuildResult(Driver& driver) {
    Stage();
    auto& popup = Instantiate<GachaResultPopupScript>(GachaPageScript::RESULT_POPUP_TEMPLATE);
    popup.Init(ElevenResults());
    ShowPopup(popup);
    driver.StepSeconds(0.5);
}

/// The effect of one pull, `seconds` after it opened.
void BuildEffect(Driver& driver, std::vector<GachaResult> results, double seconds) {
    Stage();
    auto& popup = Instantiate<GachaEffectPopupScript>(GachaPageScript::EFFECT_TEMPLATE);
    popup.Init(std::move(results));
    ShowPopup(popup);
    driver.StepSeconds(seconds);
}

// The box opening an eleven pull; the rarest tower's capsule as it splits; its stars still rising; then standing in
// its light and glitter waiting for a tap.
const bool REGISTERED = [] {
    RegisterGalleryScreen("GachaPage", BuildPage);
    RegisterGalleryScreen("GachaPageTutorial", BuildTutorialPage);
    RegisterGalleryScreen("GachaDetailPopup", BuildDetail);
    RegisterGalleryScreen("GachaHistoryPopup", BuildHistory);
    RegisterGalleryScreen("GachaResultPopup", BuildResult);
    RegisterGalleryScreen("GachaEffectBox", [](Driver& driver) { BuildEffect(driver, ElevenResults(), 0.8); });
    RegisterGalleryScreen("GachaEffectCapsule",
                          [](Driver& driver) { BuildEffect(driver, {GachaResult(13, false)}, 2.5); });
    RegisterGalleryScreen("GachaEffectStars",
                          [](Driver& driver) { BuildEffect(driver, {GachaResult(13, false)}, 3.6); });
    RegisterGalleryScreen("GachaEffectRare",
                          [](Driver& driver) { BuildEffect(driver, {GachaResult(13, false)}, 5.7); });
    return true;
}();

}  // namespace
}  // namespace Vesk

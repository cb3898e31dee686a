// The world map and the way into a battle: every world's map in both difficulties, the stage popup in its modes,
// the enemy balloon, and the stamina heal. Each screen stands on a root object of its own over the built content,
// with the master tables read from there and a player part way through the campaign.

#include <filesystem>
#include <memory>
#include <string>

#include <fmt/format.h>
#include <unistd.h>

#include "data/master/MasterContent.h"
#include "data/master/MasterText.h"
#include "data/master/StageTables.h"
#include "data/user/SessionData.h"
#include "data/user/Stories.h"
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
#include "framework/IBalloonTipManager.h"
#include "framework/IPopupManager.h"
#include "framework/LocalizeUtil.h"
#include "framework/UiResourceUtil.h"
#include "framework/blocker/Overlays.h"
#include "framework/popup/PopupScript.h"
#include "framework/popup/SplashScreenSceneScript.h"
#include "gallery/GalleryScreen.h"
#include "stage/BattleStagePopupScript.h"
#include "stage/EnemyPreview.h"
#include "stage/StaminaHealConfirmPopupScript.h"
#include "stage/world/WorldPageScript.h"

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
                                                      ("vesk-gallery-world-" + std::to_string(::getpid())));
        made->audio = std::make_unique<Audio>();
        return made;
    }();
    return *services;
}

LocalizeUtil::Lang LangOf(std::string_view language) {
    return language == "ja"        ? LocalizeUtil::Lang::Ja
           : language == "zh_hant" ? LocalizeUtil::Lang::Zh_hant
                                   : LocalizeUtil::Lang::En;
}

/// Clears the first stages of every world in both difficulties (ranks 3, 2, 1, 3), so each map shows cleared,
/// open and locked stages side by side.
void ClearSome(UserData& user) {
    for (const auto& stage : StageDataHolder::Instance().FindAll()) {
        if (stage->world_id > 6) {
            continue;
        }
        static constexpr int RANKS[] = {3, 2, 1, 3};
        if (stage->stage_no <= 4) {
            user.clearStages[stage->id] = RANKS[stage->stage_no - 1];
        }
    }
}

/// A root over the built content and a player past the tutorial with stamina to spend and four leads in the team.
std::shared_ptr<UserData> Stage() {
    Services& services = TheServices();
    FrameworkServices::Install({.http = &services.http,
                                .assets = services.assets.get(),
                                .store = services.store.get(),
                                .audio = services.audio.get()});
    UiResourceUtil::ClearSpriteCache();
    GameManager::ResetForTesting();
    MasterText::SetProvider([](std::string_view key) { return LocalizeUtil::GetText(key); });
    MasterContent::SetRoot(ContentRoot());
    GameManager::InstantiateRootTemplate(StandardRootWithUi);
    LocalizeUtil::SetLang(LangOf(GalleryLanguage()));
    UiResourceUtil::InstallItemSprites();
    UserData::Format();
    auto user = UserData::Instance();
    user->tutorialPhase.SetValue(TutorialPhase::_100_COMPLETE);
    user->playerLv.SetValue(12);
    user->stamina.SetValue(42);
    user->freeJewel.SetValue(1350);
    user->jewel.SetValue(1350);
    for (const StoryId story : {StoryId::FIRST_SHOW_WORLD_3, StoryId::FIRST_SHOW_WORLD_5, StoryId::EX_STAGE_UNLOCKED,
                                StoryId::ENEMY_ICON_DESCRIPTION, StoryId::HARD_WORLD_FIRST_SHOW}) {
        UserDataLogic::CheckOnceOnlyStoryAsComplete(*user, static_cast<int32_t>(story));
    }
    ClearSome(*user);
    return user;
}

/// Shows a popup as a caller would, on a routine of the screen's own.
class Opener : public Component {};

void Open(Component& popup) {
    auto& opener = Node::Create("Opener").AddComponent<Opener>();
    opener.StartRoutine(GameManager::Instance()->popupManager()->ShowPopup(popup.GetComponent<PopupScript>()));
}

Node& PageCanvas() {
    Node& canvas = Node::Create("PageCanvas");
    canvas.AddComponent<Canvas>().sortingOrder = -200;
    return canvas;
}

void BuildWorld(int world, int difficulty) {
    Stage();
    const auto first =
        StageDataHolder::Instance().FindByStageInfo(world, static_cast<StageData::StageDifficulty>(difficulty), 1);
    auto& session = SessionData::Instance();
    session.lastSelectedNormalStageId = first != nullptr ? first->id : 1001;
    session.wasLastSelectedNormalStageClearedBeforeBattle = true;
    Instantiate("Pages/WorldPage", &PageCanvas());
}

/// The stage popup over the map, as the world page opens it.
BattleStagePopupScript& OpenPopup(Driver& driver, int stageId, bool isCoinRush = false) {
    auto& popup = Instantiate<BattleStagePopupScript>(WorldPageScript::BATTLE_POPUP_TEMPLATE);
    popup.Init(nullptr, stageId, nullptr, nullptr, Constants::ChallengeMode::OFF, isCoinRush);
    Open(popup);
    driver.StepSeconds(0.6);
    return popup;
}

void BuildNormalPopup(Driver& driver) {
    BuildWorld(1, 0);
    driver.Step();
    OpenPopup(driver, 1002);
}

void BuildExPopup(Driver& driver) {
    BuildWorld(1, 0);
    driver.Step();
    OpenPopup(driver, 1001);
    driver.Tap("exButton");
    driver.StepSeconds(0.3);
}

void BuildSkipPopup(Driver& driver) {
    BuildWorld(1, 0);
    driver.Step();
    OpenPopup(driver, 1003);
    driver.Tap("tabOff1");
    driver.StepSeconds(0.3);
}

void BuildHardPopup(Driver& driver) {
    BuildWorld(1, 1);
    driver.Step();
    OpenPopup(driver, 1101);
}

void BuildCoinRushPopup(Driver& driver) {
    Stage();
    Instantiate("Pages/WorldPage", &PageCanvas());
    driver.Step();
    OpenPopup(driver, 18001, true);
}

void BuildEnemyBalloon(Driver& driver) {
    BuildWorld(1, 0);
    driver.Step();
    auto& popup = OpenPopup(driver, 1003);
    // The balloon as a held icon shows it; a picture cannot hold the press, so it is opened where the press would.
    if (!popup.EnemyIcons().empty()) {
        const auto& icon = *popup.EnemyIcons().front();
        auto& tip = Instantiate<EnemyIconBallonTip>(EnemyIconScript::BALLOON_TEMPLATE);
        tip.Init(icon.enemyId(), icon.enemyLv());
        auto* content = tip.GetComponent<BalloonTipContent>();
        if (content == nullptr) {
            content = &tip.GetNode().AddComponent<BalloonTipContent>();
        }
        GameManager::Instance()->balloonTipManager()->Show(content, icon.GetNode().WorldPosition());
    }
}

void BuildStaminaHeal(Driver& driver, bool short_) {
    BuildWorld(1, 0);
    driver.Step();
    auto& heal = Instantiate<StaminaHealConfirmPopupScript>(BattleStagePopupScript::STAMINA_HEAL_POPUP_TEMPLATE);
    heal.calledWhenStaminaShort = short_;
    Open(heal);
    driver.StepSeconds(0.6);
}

const bool registered = [] {
    for (int world = 1; world <= 6; ++world) {
        for (int difficulty = 0; difficulty <= 1; ++difficulty) {
            RegisterGalleryScreen(fmt::format("world-{}{}", world, difficulty == 1 ? "-hard" : ""),
                                  [world, difficulty](Driver& driver) {
                                      BuildWorld(world, difficulty);
                                      driver.Step();
                                  });
        }
    }
    RegisterGalleryScreen("stage-popup", &BuildNormalPopup);
    RegisterGalleryScreen("stage-popup-ex", &BuildExPopup);
    RegisterGalleryScreen("stage-popup-skip", &BuildSkipPopup);
    RegisterGalleryScreen("stage-popup-hard", &BuildHardPopup);
    RegisterGalleryScreen("stage-popup-coin-rush", &BuildCoinRushPopup);
    RegisterGalleryScreen("enemy-balloon", &BuildEnemyBalloon);
    RegisterGalleryScreen("stamina-heal", [](Driver& driver) { BuildStaminaHeal(driver, false); });
    RegisterGalleryScreen("stamina-heal-short", [](Driver& driver) { BuildStaminaHeal(driver, true); });
    return true;
}();

}  // namespace
}  // namespace Vesk

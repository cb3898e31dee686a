// The shared widgets as the screens show them: tower icons of every rarity in their states, the mission toast in its
// two looks, and the reward popups with real rewards. Each screen stands on a root object of its own over the built
// content, with the master tables it reads loaded from there and a player who owns a few towers.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/api/KeptRecords.h"
#include "data/master/ItemTables.h"
#include "data/master/MissionTables.h"
#include "data/master/RankingTables.h"
#include "data/master/TowerTables.h"
#include "data/master/VelmorTables.h"
#include "data/user/MissionAnnouncementQueue.h"
#include "data/user/UserData.h"
#include "data/user/UserDataRecords.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Template.h"
#include "engine/driver/Driver.h"
#include "framework/GameManager.h"
#include "framework/IPopupManager.h"
#include "framework/LocalizeUtil.h"
#include "framework/SpriteSettings.h"
#include "framework/UiResourceUtil.h"
#include "framework/popup/PopupScript.h"
#include "framework/ui/ItemIcons.h"
#include "gallery/GalleryRoot.h"
#include "gallery/GalleryScreen.h"
#include "widgets/MissionAnnouncementScript.h"
#include "widgets/RewardPopups.h"
#include "widgets/TowerIcon.h"

namespace Vesk {
namespace {

/// This screen set's own words: notes a caller would pass.
const std::map<std::string_view, std::pair<std::string_view, std::string_view>> NOTES{
    {"ja", {"もちきれない分はプレゼントボックスに送ったよ", "プレゼントボックスへ"}},
    {"en", {"What you couldn't carry went to your present box.", "Sent to present box"}},
    {"zh_hant", {"拿不下的部分已送到禮物箱。", "已送到禮物箱"}},
};

/// A root object in the driver's fresh engine, the tables the widgets read, and a player with towers 1 to 6 at
/// rarities 1 to 6.
void Stage() {
    Testing::StandGalleryRoot("widgets");
    Testing::LoadShippedTable<TowerDataHolder>("tower");
    Testing::LoadShippedTable<TowerLoveDataHolder>("tower_love");
    Testing::LoadShippedTable<ItemDataHolder>("item");
    Testing::LoadShippedTable<MissionDataHolder>("mission");
    Testing::LoadShippedTable<VelmorMissionDataHolder>("velmor_mission");
    Testing::LoadShippedTable<RankingDataHolder>("ranking");
    Testing::LoadShippedSettings();
    auto user = std::make_shared<UserData>();
    for (int id = 1; id <= 6; ++id) {
        auto tower = std::make_shared<UserDataTower>(id, id);
        tower->towerLv.SetValue(id * 9);
        tower->love.SetValue(id * 40);
        user->tower[id] = tower;
    }
    UserData::Load(user);
    MissionAnnouncementQueue::Clear();
    MissionAnnouncementScript::WireToPopupManager();
    UiResourceUtil::InstallItemSprites();
    CommonSpriteSettingsScript::SetCurrentPageNameProvider([] { return std::optional<std::string>("HomePage"); });
}

TowerIconCanvasScript& Icon(Node& canvas, int column, int row) {
    auto& icon = Instantiate<TowerIconCanvasScript>("Widget/TowerIcon", &canvas);
    icon.GetNode().Rect().anchoredPosition = {-440.0F + 176.0F * static_cast<float>(column),
                                              200.0F - 200.0F * static_cast<float>(row)};
    return icon;
}

void BuildTowerIcons(Driver& /*driver*/) {
    Stage();
    Node& canvas = Testing::Backdrop();
    using TowerDataLogic::SortType;
    // The first row: each rarity as the player owns it, sorted by level, by rarity, by cost, by speed, by love.
    const SortType sorts[] = {SortType::Level, SortType::Rare, SortType::Cost,
                              SortType::Speed, SortType::Love, SortType::Attack};
    for (int i = 0; i < 6; ++i) {
        auto& icon = Icon(canvas, i, 0);
        icon.Init(i + 1, true, false, Constants::ChallengeMode::OFF);
        icon.SetSortType(sorts[i]);
    }
    // The second row: used in the formation, barred by a character's challenge, the table's look, range.
    auto& used = Icon(canvas, 0, 1);
    used.Init(2, true, false, Constants::ChallengeMode::OFF);
    used.used(true);
    auto& locked = Icon(canvas, 1, 1);
    // The first character challenge that bars tower 3.
    Constants::ChallengeMode barring = Constants::ChallengeMode::WIMB;
    for (const auto mode : {Constants::ChallengeMode::WIMB, Constants::ChallengeMode::CHDW,
                            Constants::ChallengeMode::POMB, Constants::ChallengeMode::BRNT}) {
        if (!TowerDataHolder::Instance().Find(3)->IsChallengeEnabled(mode)) {
            barring = mode;
            break;
        }
    }
    locked.Init(3, false, false, barring);
    locked.SetSortType(SortType::Level);
    auto& table = Icon(canvas, 2, 1);
    table.Init(7, false, true, Constants::ChallengeMode::OFF);
    table.SetCostEnabled(false);
    table.SetLvEnabled(false);
    auto& range = Icon(canvas, 3, 1);
    range.Init(5, false, false, Constants::ChallengeMode::OFF);
    range.SetSortType(SortType::Range);
    auto& small = Icon(canvas, 4, 1);
    small.Init(6, false, true, Constants::ChallengeMode::OFF);
    small.SetSize({96, 96});
    small.SetLvEnabled(false);
    small.SetCostEnabled(false);
    auto& empty = Icon(canvas, 5, 1);
    empty.Init(-1, false, false, Constants::ChallengeMode::OFF);

    // The third row: on the ranking page, a bonus tower of the ranking the player last opened carries its mark.
    const auto rankings = RankingDataHolder::Instance().FindAll();
    if (!rankings.empty() && rankings.front()->bonus_tower_id1 > 0) {
        auto user = UserData::Instance();
        user->rankingBattleData = std::make_shared<Api::RankingBattleData>();
        user->rankingBattleData->id = 1;
        user->rankingBattleData->rankingId = rankings.front()->id;
        CommonSpriteSettingsScript::SetCurrentPageNameProvider(
            [] { return std::optional<std::string>(std::string(TowerIconCanvasScript::RANKING_PAGE)); });
        auto& bonus = Icon(canvas, 0, 2);
        bonus.Init(rankings.front()->bonus_tower_id1, false, true, Constants::ChallengeMode::OFF);
        bonus.SetLvEnabled(false);
        bonus.SetCostEnabled(false);
    }
}

void ShowToast(int missionId, bool isVelmorMission) {
    MissionAnnouncementScript::AddDisplayMission(missionId, isVelmorMission);
    MissionAnnouncementQueue::ShowMissionAnnouncement();
}

void BuildMissionToast(Driver& driver) {
    Stage();
    Testing::Backdrop();
    auto user = UserData::Instance();
    // A mission of the lasting list, half way to its target.
    std::shared_ptr<const MissionData> row;
    for (const auto& each : MissionDataHolder::Instance().FindAll()) {
        if (each->category == 8 && each->target_number > 1) {
            row = each;
            break;
        }
    }
    Api::Mission mission;
    mission.id = row->id;
    mission.progress = row->target_number > 1 ? row->target_number / 2 : 0;
    user->missionInfo.push_back(mission);
    ShowToast(row->id, false);
    driver.Step(1);
}

void BuildCollabToast(Driver& driver) {
    Stage();
    Testing::Backdrop();
    const auto rows = VelmorMissionDataHolder::Instance().FindAll();
    const auto& row = rows.front();
    Api::VelmorMission mission;
    mission.velmorMissionId = row->id;
    mission.progress = row->clear_count;
    UserData::Instance()->velmorMissionInfo.push_back(mission);
    ShowToast(row->id, true);
    driver.Step(1);
}

/// Shows a popup as a caller would, on a routine of the screen's own.
class Opener : public Component {};

void Open(Component& popup) {
    auto& opener = Node::Create("Opener").AddComponent<Opener>();
    opener.StartRoutine(GameManager::Instance()->popupManager()->ShowPopup(*popup.GetComponent<PopupScript>()));
}

void BuildReceiveReward(Driver& /*driver*/) {
    Stage();
    Testing::Backdrop();
    static std::vector<ItemCountData> rewards;
    rewards = {
        {ItemType::Coin, 1, 500}, {ItemType::Xp, 5, 120}, {ItemType::Tower, 3, 1}, {ItemType::Gacha_Ticket, 7, 2}};
    const auto& [note, rowNote] = NOTES.at(GalleryLanguage());
    const RewardNotes notes{{&rewards[2], std::string(rowNote)}};
    auto& popup = Instantiate<ReceiveRewardPopupScript>(ReceiveRewardPopupScript::TEMPLATE);
    popup.Init(rewards, std::string(note), &notes);
    Open(popup);
}

void BuildItemDisplayOne(Driver& /*driver*/) {
    Stage();
    Testing::Backdrop();
    auto& popup = Instantiate<ItemDisplayPopupScript>(ItemDisplayPopupScript::TEMPLATE);
    popup.Init(LocalizeUtil::GetText("reward_receive_title"), LocalizeUtil::GetText("ui_common_ok"),
               ItemCountData{ItemType::FreeJewel, 2, 50}, true);
    Open(popup);
}

void BuildItemDisplayMany(Driver& /*driver*/) {
    Stage();
    Testing::Backdrop();
    auto& popup = Instantiate<ItemDisplayPopupScript>(ItemDisplayPopupScript::TEMPLATE);
    popup.Init(LocalizeUtil::GetText("reward_receive_title"), LocalizeUtil::GetText("ui_common_cancel"),
               std::vector<ItemCountData>{{ItemType::Coin, 1, 3000},
                                          {ItemType::Stamina, 4, 30},
                                          {ItemType::Tower, 2, 1},
                                          {ItemType::TowerMedal, 4, 10},
                                          {ItemType::Constant_Gacha_Ticket, 8, 1},
                                          {ItemType::HappyMedal, 3, 5}},
               false);
    Open(popup);
}

/// The many-rewards popup with one icon held down: its balloon names the item and says what it is.
void BuildItemBalloon(Driver& driver) {
    BuildItemDisplayMany(driver);
    driver.StepSeconds(0.5);
    Engine& engine = Engine::Instance();
    for (const auto& root : engine.PersistentScene().Roots()) {
        for (ItemIconNumTextScript* icon : root->GetComponentsInChildren<ItemIconNumTextScript>()) {
            // As a long press shows it; the balloon stays while the finger is down, which a picture cannot hold.
            if (icon->GetData().itemType == ItemType::Constant_Gacha_Ticket) {
                icon->ShowBalloon(icon->GetNode().WorldPosition());
                return;
            }
        }
    }
}

const bool REGISTERED = RegisterGalleryScreen("widget-tower-icons", &BuildTowerIcons) &&
                        RegisterGalleryScreen("widget-mission-toast", &BuildMissionToast) &&
                        RegisterGalleryScreen("widget-mission-toast-collab", &BuildCollabToast) &&
                        RegisterGalleryScreen("widget-receive-reward", &BuildReceiveReward) &&
                        RegisterGalleryScreen("widget-item-display-one", &BuildItemDisplayOne) &&
                        RegisterGalleryScreen("widget-item-display-many", &BuildItemDisplayMany) &&
                        RegisterGalleryScreen("widget-item-balloon", &BuildItemBalloon);

}  // namespace
}  // namespace Vesk

/*
 * Puts tower icons and the love heart from their templates on a canvas, drives them through Init,
 * SetSortType, used and lovePoint, and reads back labels, sprites, tints and visibility by node
 * name. The fixture fills the tower and love tables and gives the user both towers, so an expected
 * value comes either from a table row or from the owned record, and several tests turn on which of
 * the two is shown. Calls on the same icon build on each other: an earlier Init, used or record
 * change decides what the next one does.
 */
#include <string>
#include <vector>

#include "WidgetFixture.h"
#include "data/api/KeptRecords.h"
#include "data/master/RankingTables.h"
#include "data/master/TowerTables.h"
#include "data/user/ItemLedger.h"
#include "data/user/UserDataRecords.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "framework/ui/UiButtonScript.h"
#include "widgets/TowerIcon.h"

namespace Vesk::Testing {
namespace {

using TowerDataLogic::SortType;

/// Tower 1 attacks (a Wimbleroot tower); tower 2 supports, so it has no speed. Love levels start at 0, 100 and 300.
class TowerIconTest : public WidgetTest {
protected:
    // The base SetUp has to run first: it clears the master tables and creates `user`, which the
    // rows and towers added here depend on.
    void SetUp() override {
        WidgetTest::SetUp();
        ASSERT_TRUE(TowerDataHolder::Instance().Load(R"({"rows": [
            {"id": 1, "enabled": true, "rarity": 3, "cost": 100, "type": 1, "interval": 1250, "attack": 40,
             "range": 120, "wimb": true},
            {"id": 2, "enabled": true, "rarity": 1, "cost": 60, "type": 10, "interval": 900, "range": 80}]})"));
        ASSERT_TRUE(TowerLoveDataHolder::Instance().Load(
            R"({"rows": [{"id": 1, "enabled": true, "love": 0}, {"id": 2, "enabled": true, "love": 100},
                         {"id": 3, "enabled": true, "love": 300}]})"));
        // Tower 1 is owned at its row's rarity 3 but at level 7, so a label of Lv.7 can only come
        // from the record. Tower 2 gets level 2, so the labels of the two towers differ.
        Own(1, 3, 7);
        Own(2, 1, 2);
    }

    // The map shares ownership of the record, so a test may keep a reference to it for as long as
    // the entry stays in `user->tower`.
    void Own(int id, int rarity, int level) {
        auto tower = std::make_shared<UserDataTower>(id, rarity);
        tower->towerLv.SetValue(level);
        user->tower[id] = tower;
    }

    TowerIconCanvasScript& MakeIcon() { return Instantiate<TowerIconCanvasScript>("Widget/TowerIcon", canvas); }

    // The name must belong to a node that exists and carries an Image, because both lookups are
    // dereferenced directly; TextOf, by contrast, answers an absent node with an empty string.
    static const Image& ImageOf(const TowerIconCanvasScript& icon, std::string_view name) {
        return *icon.GetNode().FindDeep(name)->GetComponent<Image>();
    }
};

TEST_F(TowerIconTest, AnOwnedIconFollowsItsTowersLevelRarityAndAwakening) {
    auto& icon = MakeIcon();
    icon.Init(1, false, false, Constants::ChallengeMode::OFF);
    EXPECT_EQ(TextOf(icon.GetNode(), "level"), "Lv.7");
    EXPECT_EQ(TextOf(icon.GetNode(), "cost"), "100");
    EXPECT_EQ(ImageOf(icon, "frame").sprite, UiResourceUtil::GetTowerIconFrameSprite(3));
    EXPECT_EQ(ImageOf(icon, "picture").sprite, UiResourceUtil::GetTowerIconSprite(1));
    EXPECT_EQ(ImageOf(icon, "grayPicture").sprite, UiResourceUtil::GetTowerIconSprite(1));

    UserDataTower& owned = *user->tower[1];
    owned.towerLv.SetValue(8);
    EXPECT_EQ(TextOf(icon.GetNode(), "level"), "Lv.8");
    // An awakening: the cost follows the rarity at once, the frame when the awakening is announced.
    owned.rarity.SetValue(4);
    EXPECT_EQ(TextOf(icon.GetNode(), "cost"), "95");
    // The announcement carries a tower id. One for tower 2 must leave this icon's frame at rarity
    // 3, although its own record already says 4; the one for tower 1 then moves frame and
    // background to 4.
    UserDataLogic::OnAwakeTower.Invoke(2);
    EXPECT_EQ(ImageOf(icon, "frame").sprite, UiResourceUtil::GetTowerIconFrameSprite(3));
    UserDataLogic::OnAwakeTower.Invoke(1);
    EXPECT_EQ(ImageOf(icon, "frame").sprite, UiResourceUtil::GetTowerIconFrameSprite(4));
    EXPECT_EQ(ImageOf(icon, "bg").sprite, UiResourceUtil::GetTowerIconBackgroundSprite(4));

    // Showing another tower lets go of the first one's record.
    icon.Init(2, false, false, Constants::ChallengeMode::OFF);
    // The record of tower 1 is still alive in the map, so a subscription left over from the first
    // Init would overwrite Lv.2 with Lv.9 here.
    owned.towerLv.SetValue(9);
    EXPECT_EQ(TextOf(icon.GetNode(), "level"), "Lv.2");
    // The unchanged label only shows that nothing was written; this shows that the callback itself
    // is detached from the old record.
    EXPECT_FALSE(owned.towerLv.HasListeners());

    // The table's look follows nothing and leaves the template's labels alone.
    auto& shown = MakeIcon();
    shown.Init(1, false, true, Constants::ChallengeMode::OFF);
    // The record of tower 1 stands at level 9 and rarity 4 by now, so Lv.1 and the frame of rarity
    // 3 prove that this look ignores it and takes the rarity from the table row.
    EXPECT_EQ(TextOf(shown.GetNode(), "level"), "Lv.1");
    EXPECT_EQ(ImageOf(shown, "frame").sprite, UiResourceUtil::GetTowerIconFrameSprite(3));
}

TEST_F(TowerIconTest, AnEmptySlotHidesTheIconInItsPlaceUntilATowerComes) {
    auto& fresh = MakeIcon();
    fresh.Init(0, false, false, Constants::ChallengeMode::OFF);
    EXPECT_EQ(fresh.GetComponent<CanvasGroup>(), nullptr);  // a fresh icon already shows tower 0

    auto& icon = MakeIcon();
    const glm::vec2 size = icon.GetNode().Rect().sizeDelta;
    // An id of -1 differs from the 0 a fresh icon starts with, so this call does the hiding that
    // Init(0) had no reason to do.
    icon.Init(-1, false, false, Constants::ChallengeMode::OFF);
    // The slot is emptied through alpha rather than by deactivating the node: it stays active at
    // its full size, so it keeps its place.
    EXPECT_EQ(CanvasGroup::AlphaOf(icon.GetNode()), 0.0F);
    EXPECT_EQ(icon.GetNode().Rect().sizeDelta, size);
    EXPECT_TRUE(icon.GetNode().ActiveInHierarchy());
    icon.Init(1, false, false, Constants::ChallengeMode::OFF);
    EXPECT_EQ(CanvasGroup::AlphaOf(icon.GetNode()), 1.0F);
}

TEST_F(TowerIconTest, TheLockAndTheUsedLookShareTheOverlaysAndTheLastOneShows) {
    const Colour gray{128, 128, 128, 255};
    auto& icon = MakeIcon();
    icon.Init(2, false, true, Constants::ChallengeMode::WIMB);  // tower 2 is no Wimbleroot tower
    // The lock needs both halves: the WIMB mode and a tower whose row lacks the `wimb` flag. Tower
    // 1 has the flag and stays unlocked in the same mode further down.
    EXPECT_TRUE(Shown(icon.GetNode(), "lock"));
    EXPECT_TRUE(Shown(icon.GetNode(), "grayPicture"));
    EXPECT_TRUE(Shown(icon.GetNode(), "grayCost"));
    EXPECT_EQ(ImageOf(icon, "frame").colour, gray);
    EXPECT_EQ(TextOf(icon.GetNode(), "lock"), LocalizeUtil::GetText("tower_icon_lock"));
    // The same tower again: the lock of the first call stays.
    icon.Init(2, false, true, Constants::ChallengeMode::OFF);
    EXPECT_TRUE(Shown(icon.GetNode(), "lock"));
    // Turning the used look on applies it last: it takes the overlays and the tint back.
    icon.Init(2, true, true, Constants::ChallengeMode::WIMB);
    // The used flag is still false, so applying the used look clears the grey overlay and sets the
    // tint to white, even though the mode passed is the one that locked this tower before.
    EXPECT_FALSE(Shown(icon.GetNode(), "grayPicture"));
    EXPECT_EQ(ImageOf(icon, "frame").colour, Colour::White());

    auto& allowed = MakeIcon();
    allowed.Init(1, false, false, Constants::ChallengeMode::WIMB);
    EXPECT_FALSE(Shown(allowed.GetNode(), "lock"));
    EXPECT_FALSE(Shown(allowed.GetNode(), "grayPicture"));
    EXPECT_EQ(ImageOf(allowed, "frame").colour, Colour::White());
    // Used, while the icon may not show it: nothing; allowing it later shows it at once.
    allowed.used(true);
    EXPECT_FALSE(Shown(allowed.GetNode(), "check"));
    EXPECT_EQ(ImageOf(allowed, "frame").colour, Colour::White());
    // Same tower and same mode: only the second argument changes, from false to true. The icon has
    // remembered used(true), so the check and the grey look appear without another call to used.
    allowed.Init(1, true, false, Constants::ChallengeMode::WIMB);
    EXPECT_TRUE(Shown(allowed.GetNode(), "check"));
    EXPECT_TRUE(Shown(allowed.GetNode(), "grayPicture"));
    EXPECT_EQ(ImageOf(allowed, "bg").colour, gray);
    allowed.used(false);
    EXPECT_FALSE(Shown(allowed.GetNode(), "check"));
    EXPECT_FALSE(Shown(allowed.GetNode(), "grayCost"));
    EXPECT_EQ(ImageOf(allowed, "bg").colour, Colour::White());
}

TEST_F(TowerIconTest, TheInfoLineShowsWhatTheListIsSortedBy) {
    // 200 points pass the love threshold of 100 but not the one of 300, hence the "2" expected for
    // the Love sort.
    user->tower[1]->love.SetValue(200);
    struct Case {
        int tower;
        SortType sort;
        std::string shown;  // the one info widget shown, or "" for none
        std::string text;   // what its label reads
    };
    // The status label shows worked-out values, not raw columns: an interval of 1250 reads 1.3s
    // (1.25 to one decimal), and a range of 120 reads 130 for the owned tower. Tower 2 reads "-"
    // for speed although its row has an interval of 900, because it supports. Attack is compared
    // with the game's own calculation, so that case checks the display and not the formula.
    const std::vector<Case> cases{
        {1, SortType::Level, "level", "Lv.7"},
        {1, SortType::ID, "level", "Lv.7"},
        {1, SortType::Rare, "stars", ""},
        {1, SortType::Cost, "status", "100"},
        {1, SortType::Attack, "status",
         std::to_string(TowerDataLogic::GetTowerAttack(*user, *TowerDataHolder::Instance().Find(1)))},
        {1, SortType::Range, "status", "130"},
        {1, SortType::Speed, "status", "1.3s"},
        {2, SortType::Speed, "status", "-"},
        {1, SortType::Love, "love", "2"},
        {1, SortType::dLevel, "", ""},
        {1, SortType::CanAwake, "", ""},
        {1, SortType::Wimbleroot, "", ""},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(std::string(TowerDataLogic::EnumName(each.sort)) + " of tower " + std::to_string(each.tower));
        // Each case gets its own icon, so a widget shown for one sort type can't carry over into
        // the next.
        auto& icon = MakeIcon();
        icon.Init(each.tower, false, false, Constants::ChallengeMode::OFF);
        icon.SetSortType(each.sort);
        for (const char* name : {"level", "stars", "status", "love"}) {
            // All four widgets are checked in every case. An empty `shown` equals none of the
            // names, so for those sort types all four must be hidden.
            EXPECT_EQ(Shown(icon.GetNode(), name), each.shown == name) << name;
        }
        if (each.shown == "status") {
            EXPECT_EQ(TextOf(*icon.GetNode().FindDeep("status"), "value"), each.text);
        } else if (each.shown == "love") {
            // The heart has a "level" label of its own, so the search starts at the "love" node
            // and not at the icon, which has another node of that name.
            EXPECT_EQ(TextOf(*icon.GetNode().FindDeep("love"), "level"), each.text);
        } else if (!each.text.empty()) {
            EXPECT_EQ(TextOf(icon.GetNode(), each.shown), each.text);
        }
    }
    // The stars count the owned rarity.
    auto& icon = MakeIcon();
    icon.Init(1, false, false, Constants::ChallengeMode::OFF);
    icon.SetSortType(SortType::Rare);
    const Node& stars = *icon.GetNode().FindDeep("stars");
    // Stars 3 and 4 lie on either side of the owned rarity 3, while 1 and 6 cover the two ends.
    EXPECT_EQ(
        std::vector<bool>({Shown(stars, "star1"), Shown(stars, "star3"), Shown(stars, "star4"), Shown(stars, "star6")}),
        std::vector<bool>({true, true, false, false}));
}

TEST_F(TowerIconTest, TheHeartShowsTheLevelReachedAndTheWayToTheNext) {
    auto& love = Instantiate<TowerLoveIconScript>("Widget/TowerLoveIcon", canvas);
    struct Case {
        int points;
        std::string level;
        float fill;
    };
    // The fill is the share of the way between two thresholds: 250 points give (250 - 100) / (300
    // - 100) = 0.75. Reaching a threshold exactly starts the next level at 0, except at the last
    // one, where the heart stays full.
    for (const Case& each : std::vector<Case>{{0, "1", 0.0F},
                                              {50, "1", 0.5F},
                                              {100, "2", 0.0F},
                                              {250, "2", 0.75F},
                                              {300, "3", 1.0F},
                                              {9999, "3", 1.0F}}) {
        love.lovePoint(each.points);
        // The getter returns the points as set: 9999 isn't cut to the last threshold of 300.
        EXPECT_EQ(love.lovePoint(), each.points);
        EXPECT_EQ(TextOf(love.GetNode(), "level"), each.level) << each.points;
        EXPECT_FLOAT_EQ(love.FillAmount(), each.fill) << each.points;
    }
}

TEST_F(TowerIconTest, TheRankingMarkShowsOnTheRankingPageForItsBonusTowers) {
    // Tower 1 stands in the third bonus column only, so the mark must look beyond the first one.
    ASSERT_TRUE(RankingDataHolder::Instance().Load(R"({"rows": [{"id": 5, "enabled": true, "bonus_tower_id3": 1}]})"));
    user->rankingBattleData = std::make_shared<Api::RankingBattleData>();
    // The record's own id differs from its rankingId, so finding row 5 proves that the lookup goes
    // by rankingId.
    user->rankingBattleData->id = 40;
    user->rankingBattleData->rankingId = 5;
    std::string page = "RankingPage";
    // The provider reads `page` by reference, so assigning a new name below changes what the next
    // icon sees. The fixture's TearDown removes the provider, which would otherwise outlive the
    // local string.
    CommonSpriteSettingsScript::SetCurrentPageNameProvider([&page] { return std::optional<std::string>(page); });

    auto& bonus = MakeIcon();
    bonus.Init(1, false, false, Constants::ChallengeMode::OFF);
    EXPECT_TRUE(Shown(bonus.GetNode(), "bonus"));
    auto& other = MakeIcon();
    other.Init(2, false, false, Constants::ChallengeMode::OFF);
    EXPECT_FALSE(Shown(other.GetNode(), "bonus"));
    page = "WorldPage";
    auto& elsewhere = MakeIcon();
    elsewhere.Init(1, false, false, Constants::ChallengeMode::OFF);
    EXPECT_FALSE(Shown(elsewhere.GetNode(), "bonus"));
}

TEST_F(TowerIconTest, ThePickersIconAnswersATapWithItself) {
    auto& icon = MakeIcon();
    std::vector<int> tapped;
    icon.TowerViewInit(2, true, [&tapped](TowerIconCanvasScript& which) { tapped.push_back(which.towerId()); });
    EXPECT_EQ(icon.GetNode().transform.scale, glm::vec2(100.0F / 120.0F));
    EXPECT_FALSE(Shown(icon.GetNode(), "level"));
    EXPECT_FALSE(Shown(icon.GetNode(), "costPlate"));
    EXPECT_TRUE(Shown(icon.GetNode(), "grayPicture"));
    EXPECT_EQ(ImageOf(icon, "frame").sprite, UiResourceUtil::GetTowerIconFrameSprite(1));
    Frames(1);
    TapNode(*icon.GetTouchArea()->GetNode().Parent());
    // A single entry proves that one tap calls back once, and its id comes from the icon handed to
    // the callback.
    EXPECT_EQ(tapped, std::vector<int>{2});
}

}  // namespace
}  // namespace Vesk::Testing

/*
 * Loads small JSON master tables through the shared fixture and asks the item classes for kinds,
 * names, notes, uniqueness and lookups. SetUp fills the item table before each test, and a test
 * then adds the texts and further rows it needs before it asks. Item counts find their row by kind
 * or id, and the row or text table supplies the wording. The collaboration test also needs an
 * installed user state and a fixed clock, which it sets up itself.
 */
#include <gtest/gtest.h>

#include "MasterFixture.h"
#include "data/master/GachaResult.h"
#include "data/master/ItemCountData.h"
#include "data/master/ItemTables.h"
#include "data/master/TowerTables.h"
#include "data/master/VelmorTables.h"
#include "data/user/UserData.h"

namespace Vesk {
namespace {

using MasterTesting::LoadRows;

class ItemModelTest : public MasterTesting::MasterFixture {
protected:
    // The item rows carry the types that the tests tell apart. Type 7 on row 500001 is there as a
    // type the item count does not know, and rows 9, 11 and 19 are read directly for notes or
    // uniqueness.
    void SetUp() override {
        MasterFixture::SetUp();
        LoadRows<ItemDataHolder>(R"({"id":1,"enabled":true,"type":0},{"id":2,"enabled":true,"type":0},
                                    {"id":3,"enabled":true,"type":0},{"id":8,"enabled":true,"type":0},
                                    {"id":9,"enabled":true,"type":0},{"id":11,"enabled":true,"type":0},
                                    {"id":19,"enabled":true,"type":0},
                                    {"id":100012,"enabled":true,"type":1},{"id":200012,"enabled":true,"type":2},
                                    {"id":300001,"enabled":true,"type":3},{"id":400001,"enabled":true,"type":4},
                                    {"id":500001,"enabled":true,"type":7})");
    }
};

TEST_F(ItemModelTest, MasterItemIdGivesKindAndId) {
    struct Case {
        int32_t itemId;
        int32_t count;
        ItemCountData expected;
    };
    // For types 1 and 2 the count keeps the tower number inside the item id: 100012 gives Tower 12
    // and 200012 gives TowerMedal 12. The other rows keep the full id, so 300001 stays 300001.
    const Case cases[] = {
        {100012, 1, {ItemType::Tower, 12, 1}},          {200012, 5, {ItemType::TowerMedal, 12, 5}},
        {3, 40, {ItemType::HappyMedal, 3, 40}},         {8, 2, {ItemType::Constant_Gacha_Ticket, 8, 2}},
        {300001, 1, {ItemType::UniqueItem, 300001, 1}}, {400001, 3, {ItemType::MedalCoupon, 400001, 3}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ItemCountData::CreateWithItemIdAndCount(c.itemId, c.count), c.expected) << c.itemId;
    }
    // The object starts with values of its own because a row of unknown type must leave kind, id
    // and count as they were. An id without a row, such as 77, throws instead.
    ItemCountData unknownType(ItemType::Coin, 1, 9);
    unknownType.SetItemDateWithItemId(500001);
    EXPECT_EQ(unknownType, ItemCountData(ItemType::Coin, 1, 9));
    EXPECT_THROW(ItemCountData::CreateWithItemIdAndCount(77, 1), KeyNotFound);
}

TEST_F(ItemModelTest, NamesWithAndWithoutTheCount) {
    _texts["item_1"] = "Coins";
    _texts["item_2"] = "Jewels";
    _texts["tower_12"] = "Pomberlyn";
    _texts["item_note_tower_medal_name"] = "{0} medal";
    // The id here is 0, yet the name comes from item_1: for coins the kind picks the row, not the
    // stored id.
    const ItemCountData coins(ItemType::Coin, 0, 3);
    EXPECT_EQ(coins.GetItemName(false, false), "Coins");
    EXPECT_EQ(coins.GetItemName(true, false), "Coinsx3");
    // The second flag colours the count part and leaves the name itself plain.
    EXPECT_EQ(coins.GetItemName(true, true), "Coins<color=red>x3</color>");
    EXPECT_EQ(ItemCountData(ItemType::Tower, 12, 1).GetItemName(false, false), "Pomberlyn");
    EXPECT_EQ(ItemCountData(ItemType::TowerMedal, 12, 1).GetItemName(false, false), "Pomberlyn medal");
    // Paid jewels have no name of their own here and take the text of item 2.
    EXPECT_EQ(ItemCountData(ItemType::Paid_Jewel, 0, 1).GetItemName(false, false), "Jewels");
    // Without a name the count is still appended, so the result is just "x1".
    EXPECT_EQ(ItemCountData(ItemType::None, 0, 1).GetItemName(true, false), "x1");
    EXPECT_EQ(ItemCountData(ItemType::HappyMedalThumb, 0, 1).GetItemName(false, false), "");
}

TEST_F(ItemModelTest, NotesFollowTheItemRow) {
    _texts["item_note_3"] = "Happy";
    _texts["item_note_11"] = "Awake";
    _texts["tower_note_12"] = "A lead";
    _texts["tower_12"] = "Pomberlyn";
    _texts["item_note_tower_medal_name"] = "{0} medal";
    _texts["item_note_tower_medal_note"] = "Medals: {0}";
    EXPECT_EQ(ItemCountData(ItemType::Coin, 0, 1).GetItemNote(), "");
    EXPECT_EQ(ItemCountData(ItemType::Paid_Jewel, 0, 1).GetItemNote(), "");  // the free jewel's note, which is empty
    EXPECT_EQ(ItemCountData(ItemType::HappyMedal, 0, 1).GetItemNote(), "Happy");
    EXPECT_EQ(ItemCountData(ItemType::CheddowickAwakeItem, 0, 1).GetItemNote(), "Awake");
    EXPECT_EQ(ItemCountData(ItemType::Tower, 12, 1).GetItemNote(), "A lead");
    // Two templates are filled in turn: tower_12 goes into the medal name, giving "Pomberlyn
    // medal", and that goes into the medal note.
    EXPECT_EQ(ItemCountData(ItemType::TowerMedal, 12, 1).GetItemNote(), "Medals: Pomberlyn medal");
    EXPECT_EQ(ItemDataHolder::Instance().Find(19)->note(), "");
}

TEST_F(ItemModelTest, CollaborationItemTextsFollowTheHeldCollaboration) {
    LoadRows<VelmorDataHolder>(R"({"id":4,"enabled":true,"minigame_type":2})");
    _texts["velmor_event_item_2"] = "Lantern";
    _texts["velmor_event_item_note_2"] = "Lights the way";
    const ItemCountData point(ItemType::VelmorMissionPoint, 9, 1);
    EXPECT_EQ(point.GetItemName(false, false), "");  // no user state at all
    auto user = std::make_shared<UserData>();
    // The installed state is the same object as user, so the collaboration data set on it below is
    // seen without loading again.
    UserData::Load(user);
    EXPECT_EQ(point.GetItemName(false, false), "");  // no collaboration
    user->velmorData = std::make_shared<Api::VelmorApiData>();
    user->velmorData->id = 1;
    user->velmorData->velmorId = 4;
    user->velmorData->startTime = 1000;
    user->velmorData->endTime = 3000;
    // Time 2000 lies between the start 1000 and the end 3000, so the collaboration counts as held.
    // Its velmorId 4 leads to the row with minigame_type 2, and that 2 ends the text key
    // velmor_event_item_2.
    const auto during = Clock::SetFixed(2000);
    EXPECT_EQ(point.GetItemName(true, false), "Lanternx1");
    EXPECT_EQ(ItemDataHolder::Instance().Find(9)->note(), "Lights the way");
    // The user state is global, so it is removed here to keep this collaboration out of later
    // tests.
    UserData::ResetInstance();
}

TEST_F(ItemModelTest, AlbumPieceNameAndNote) {
    LoadRows<AlbumDataHolder>(R"({"id":1203,"enabled":true,"rk":12,"no":3})");
    _texts["album_12"] = "Meadow";
    _texts["common_album_piece"] = "{0} piece {1}";
    // Album row 1203 gives rk 12 for the key album_12 and no 3 for the second placeholder. The
    // note and the row's own name() are built in other formats that do not use common_album_piece.
    EXPECT_EQ(ItemCountData(ItemType::Album, 1203, 1).GetItemName(false, false), "Meadow piece 3");
    EXPECT_EQ(ItemCountData(ItemType::Album, 1203, 1).GetItemNote(), "Meadowのピース(3)");
    EXPECT_EQ(AlbumDataHolder::Instance().Find(1203)->name(), "Meadow(3)");
}

TEST_F(ItemModelTest, UniqueItems) {
    // Type alone does not decide: items 8 and 11 are unique although they share type 0 with 1, 3
    // and 9.
    const std::pair<int32_t, bool> cases[] = {{1, false}, {3, false},      {8, true},      {11, true},
                                              {9, false}, {100012, false}, {300001, true}, {400001, true}};
    for (const auto& [id, unique] : cases) {
        EXPECT_EQ(ItemDataHolder::Instance().Find(id)->IsUniqueItem(), unique) << id;
    }
}

TEST_F(ItemModelTest, MedalCouponLookups) {
    LoadRows<MedalCouponItemDataHolder>(R"({"id":1,"enabled":true,"coupon_id":400001,"medal_item_id":200012},
                                           {"id":2,"enabled":true,"coupon_id":400002,"medal_item_id":200012},
                                           {"id":3,"enabled":true,"coupon_id":400001,"medal_item_id":200013},
                                           {"id":4,"enabled":true,"coupon_id":400001,"medal_item_id":200012})");
    MedalCouponItemDataHolder& table = MedalCouponItemDataHolder::Instance();
    const auto rows = table.FindWithCouponId(400001);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0]->id, 1);
    EXPECT_EQ(rows[2]->id, 4);
    // Rows 1 and 4 both hold this pair, and the first in table order wins.
    EXPECT_EQ(table.Find(400001, 200012)->id, 1);
    EXPECT_EQ(table.Find(400001, 200012)->TowerId(), 12);
    // Both ids occur in the table, but never in one row, so the result is null.
    EXPECT_EQ(table.Find(400002, 200013), nullptr);
    // With one argument Find goes by row id, not by coupon id.
    EXPECT_EQ(table.Find(3)->medal_item_id, 200013);
}

TEST_F(ItemModelTest, DuplicateDrawPaysTheRaritysHappyMedals) {
    LoadRows<TowerDataHolder>(R"({"id":12,"enabled":true,"rarity":3})");
    LoadRows<RarityDataHolder>(R"({"id":3,"enabled":true,"happy_medal":50})");
    // The amount is reached in two steps: tower 12 has rarity 3, and rarity row 3 pays 50. With
    // the flag false the count is 0, while the rarity can still be read.
    EXPECT_EQ(GachaResult(12, true).GetHappyMedalCount(), 50);
    EXPECT_EQ(GachaResult(12, false).GetHappyMedalCount(), 0);
    EXPECT_EQ(GachaResult(12, false).GetTowerRarity(), 3);
}

}  // namespace
}  // namespace Vesk

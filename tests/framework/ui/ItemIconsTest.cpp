/*
 * Checks which picture, count text and balloon an item gives for its kind, id and count. The
 * fixture swaps the installed sprite lookups for ones whose sprites carry a name built from the
 * lookup and its argument, so a test compares text such as "medal 12" in place of images. Items
 * reach the icon through SetData, while the static helpers are asked directly. The lookups and the
 * user data are shared beyond a single test, so SetUp installs them and TearDown clears them
 * before the base class is torn down.
 */
#include "data/master/ItemTables.h"
#include "data/master/TowerTables.h"
#include "data/user/UserData.h"
#include "framework/popup/PopupFixture.h"
#include "framework/ui/ItemIcons.h"
#include "framework/ui/Widgets.h"

namespace Vesk::Testing {
namespace {

/// A tower icon that says what it was asked.
class FakeTowerIcon : public TowerIconView {
public:
    int towerId = 0;
    // Starts true, so a test that finds false knows SetCostEnabled was called.
    bool costShown = true;
    void Init(int32_t id, bool /*showFlagAndGrayIfUsed*/, bool /*showDefaultData*/) override { towerId = id; }
    void SetCostEnabled(bool enabled) override { costShown = enabled; }
};

/// Sprites that name themselves, so a test sees which lookup answered.
struct Named {
    std::map<const Sprite*, std::string> names;
    // Keeps the sprites alive: `names` is keyed by address, and a freed address could be used
    // again by another sprite.
    std::vector<std::shared_ptr<Sprite>> made;
    SpritePtr Make(std::string name) {
        auto sprite = std::make_shared<Sprite>();
        names[sprite.get()] = std::move(name);
        made.push_back(sprite);
        return sprite;
    }
    // "none" means the lookup gave no sprite, and "?" means a sprite that Make did not create.
    std::string Of(const SpritePtr& sprite) const {
        if (!sprite) {
            return "none";
        }
        const auto found = names.find(sprite.get());
        return found == names.end() ? "?" : found->second;
    }
};

class ItemIconsTest : public PopupTest {
public:
    void SetUp() override {
        PopupTest::SetUp();
        ItemSpriteSource& source = ItemSpriteSource::Installed();
        source.common = [this](ItemType kind, bool thumb) {
            return named.Make("common " + std::to_string(static_cast<int>(kind)) + (thumb ? " thumb" : ""));
        };
        source.towerIcon = [this](int32_t id) { return named.Make("tower " + std::to_string(id)); };
        source.towerMedalIcon = [this](int32_t id) { return named.Make("medal " + std::to_string(id)); };
        source.towerMedalIconThumb = [this](int32_t id) { return named.Make("medal thumb " + std::to_string(id)); };
        source.uniqueItem = [this](int32_t id) { return named.Make("unique " + std::to_string(id)); };
        source.velmorMinigame = [this](int32_t type) { return named.Make("minigame " + std::to_string(type)); };
        UserData::Load(std::make_shared<UserData>());

        Node& canvas = MakeCanvas();
        Node& node = MakeRect(canvas, "Icon", {0, 0}, {92, 92});
        // The node stays off until its fields are filled, so the icon does not start up with
        // missing parts.
        node.SetActive(false);
        icon = &node.AddComponent<ItemIconNumTextScript>();
        icon->_itemIconImage = MakeRect(node, "Image", {0, 0}, {76, 76}).AddComponent<Image>();
        icon->_numText = MakeLabel(node, "Count");
        icon->_longTapButton = MakeButton<LongTapButton>(node, "Press", {0, 0}, {92, 92});
        Node& towerNode = MakeRect(node, "Tower", {0, 0}, {92, 92});
        towerNode.SetActive(false);
        tower = &towerNode.AddComponent<FakeTowerIcon>();
        icon->_towerIcon = *tower;
        node.SetActive(true);
    }
    void TearDown() override {
        // The lookups capture this fixture, so leaving them installed would let a later call reach
        // a destroyed object.
        ItemSpriteSource::Installed() = {};
        UserData::ResetInstance();
        PopupTest::TearDown();
    }
    Named named;
    ItemIconNumTextScript* icon = nullptr;
    FakeTowerIcon* tower = nullptr;
};

TEST_F(ItemIconsTest, TheIconsPictureFollowsTheItemsKind) {
    // The number in a "common" name is the kind passed to the lookup, not the id: Paid_Jewel with
    // id 19 gives "common 2".
    const std::tuple<ItemType, int32_t, bool, std::string> cases[] = {
        {ItemType::Coin, 1, true, "common 1 thumb"},
        {ItemType::Coin, 1, false, "common 1"},
        {ItemType::Gacha_Ticket, 7, true, "common 7"},  // never the thumb form
        {ItemType::Paid_Jewel, 19, true, "common 2"},
        {ItemType::TowerMedal, 12, true, "medal 12"},
        {ItemType::TowerMedalThumb, 12, true, "medal thumb 12"},
        {ItemType::HappyMedalThumb, 18, true, "none"},
        {ItemType::UniqueItem, 501, true, "unique 501"},
        {ItemType::VelmorMissionPoint, 9, true, "none"},  // no collaboration shop is open
        {static_cast<ItemType>(40), 1, true, "none"},
    };
    // One icon serves the whole table, so a kind without a picture must also clear the last one:
    // HappyMedalThumb follows "medal thumb 12" and has to give "none". The image stays enabled
    // even then.
    for (const auto& [kind, id, thumb, expected] : cases) {
        icon->SetData(ItemCountData(kind, id, 3), thumb);
        EXPECT_EQ(named.Of(icon->_itemIconImage->sprite), expected) << static_cast<int>(kind);
        EXPECT_TRUE(icon->_itemIconImage->IsEnabled());
        EXPECT_FALSE(tower->GetNode().ActiveSelf());
    }
    EXPECT_EQ(icon->_numText->Text(), "x3");
    EXPECT_EQ(icon->GetData().itemType, static_cast<ItemType>(40));
}

TEST_F(ItemIconsTest, ATowerShowsTheTowerIconWithoutItsCostAndNoPicture) {
    // The tower's own view takes over: it gets the id, its node comes on and the plain image is
    // switched off.
    icon->SetData(ItemCountData(ItemType::Tower, 12, 1), true);
    EXPECT_FALSE(icon->_itemIconImage->IsEnabled());
    EXPECT_TRUE(tower->GetNode().ActiveSelf());
    EXPECT_EQ(tower->towerId, 12);
    EXPECT_FALSE(tower->costShown);
    // The balloon has the tower's picture.
    EXPECT_EQ(named.Of(ItemIconSprite(ItemCountData(ItemType::Tower, 12, 1), true, true)), "tower 12");
}

TEST_F(ItemIconsTest, ACountLabelWithItsOwnLookIgnoresTheFormat) {
    icon->_countFormat = "{0} left";
    icon->SetNum(4);
    EXPECT_EQ(icon->_numText->Text(), "4 left");
    // An empty format shows the bare number.
    icon->_countFormat = "";
    icon->SetNum(5);
    EXPECT_EQ(icon->_numText->Text(), "5");
    // With TextCount beside the label its formatting wins: "x{0}" would have given "x-2".
    icon->_numText->GetNode().AddComponent<TextCount>();
    icon->_countFormat = "x{0}";
    icon->SetNum(-2);
    EXPECT_EQ(icon->_numText->Text(), "<color=red>-2</color>");
    EXPECT_EQ(icon->GetData().count, -2);
}

TEST_F(ItemIconsTest, AnItemWithoutIdOrACurrencyNeverOpensABalloon) {
    // The first has id 0; the other two have non-zero ids and are held back by their kind.
    for (const auto& item : {ItemCountData(ItemType::UniqueItem, 0, 1), ItemCountData(ItemType::Coin, 1, 100),
                             ItemCountData(ItemType::FreeJewel, 2, 5)}) {
        icon->SetData(item, true);
        Press({0, 0});
        Frames(40);  // past the long press
        EXPECT_FALSE(balloons->IsShow());
        Release({0, 0});
    }
}

TEST_F(ItemIconsTest, TheLineOfNameAndCountPutsExperienceFirstAndATowerAlone) {
    // The rows supply the ids and `texts` the names. MedalCoupon 3 has neither, and gives an empty
    // line, not " x1".
    ASSERT_TRUE(ItemDataHolder::Instance().Load(R"({"rows":[{"id": 1, "enabled": true, "type": 0},
        {"id": 5, "enabled": true, "type": 0}]})"));
    ASSERT_TRUE(TowerDataHolder::Instance().Load(R"({"rows":[{"id": 12, "enabled": true}]})"));
    texts = {{"item_1", "Coins"}, {"item_5", "XP"}, {"tower_12", "Cheddowick"}};
    EXPECT_EQ(CommonItemAndCountScript::GetText(ItemCountData(ItemType::Xp, 5, 120)), "120XP");
    EXPECT_EQ(CommonItemAndCountScript::GetText(ItemCountData(ItemType::Coin, 1, 300)), "Coins x300");
    EXPECT_EQ(CommonItemAndCountScript::GetText(ItemCountData(ItemType::Tower, 12, 1)), "Cheddowick");
    EXPECT_EQ(CommonItemAndCountScript::GetText(ItemCountData(ItemType::MedalCoupon, 3, 1)), "");
    EXPECT_EQ(named.Of(CommonItemAndCountScript::GetItemSprite(ItemCountData(ItemType::Tower, 12, 1))), "tower 12");
    EXPECT_EQ(named.Of(CommonItemAndCountScript::GetItemSprite(ItemCountData(ItemType::Album, 1, 1))), "common 16");
}

}  // namespace
}  // namespace Vesk::Testing

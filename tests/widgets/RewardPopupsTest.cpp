/*
 * Checks the two reward popups on their templates: the received list, with one row for each reward
 * and optional notes, and the item display, which reports how it was closed. Tests first fill a
 * popup with Init, and can read its rows and labels straight away; only those about sound or
 * closing go on to open it through the popup manager. Opening and closing take time, so frames are
 * stepped before a result is read. Expected names come from the same item and tower tables that
 * the fixture loads.
 */
#include <optional>
#include <string>
#include <vector>

#include "WidgetFixture.h"
#include "data/master/ItemTables.h"
#include "data/master/TowerTables.h"
#include "engine/ui/Layout.h"
#include "framework/popup/PopupScript.h"
#include "framework/ui/ItemIcons.h"
#include "framework/ui/KitElements.h"
#include "framework/ui/UiButtonScript.h"
#include "widgets/RewardPopups.h"

namespace Vesk::Testing {
namespace {

class RewardPopupsTest : public WidgetTest {
protected:
    // Names are looked up in these two tables, so both are loaded before a test builds a popup or
    // an expected string.
    void SetUp() override {
        WidgetTest::SetUp();
        LoadShipped<ItemDataHolder>("item");
        LoadShipped<TowerDataHolder>("tower");
    }

    /// Shows the popup, lets it open, and gives the flag that turns true once it has closed.
    std::shared_ptr<bool> Show(Component& popup) {
        // The manager takes the PopupScript that sits on the same node as the given component, so
        // the component must come from a popup template.
        auto done = Run(popups->ShowPopup(*popup.GetComponent<PopupScript>()));
        Frames(30);
        return done;
    }

    // Gives the rows in list order, inactive children included, so a leftover row would show up in
    // the count. The pointers belong to the popup's nodes and last no longer than they do.
    static std::vector<const Node*> Rows(const ReceiveRewardPopupScript& popup) {
        std::vector<const Node*> rows;
        for (const auto& child : popup._listParent->Children()) {
            rows.push_back(child.get());
        }
        return rows;
    }

    static std::string Name(const ItemCountData& item) { return item.GetItemName(false, false); }
};

TEST_F(RewardPopupsTest, EachRewardGetsARowNamedByItsKind) {
    // Each record is a type, an id and a count: {Tower, 3, 1} is one piece of the tower with id 3.
    const std::vector<ItemCountData> rewards{
        {ItemType::Coin, 1, 500}, {ItemType::Xp, 5, 120},         {ItemType::EventPoint, 6, 30},
        {ItemType::Tower, 3, 1},  {ItemType::Gacha_Ticket, 7, 2}, {ItemType::VelmorMissionPoint, 9, 4},
    };
    auto& popup = Instantiate<ReceiveRewardPopupScript>(ReceiveRewardPopupScript::TEMPLATE);
    popup.Init(rewards, std::nullopt, nullptr);
    const auto rows = Rows(popup);
    ASSERT_EQ(rows.size(), rewards.size());
    // The wording depends on the kind: coins and tickets put the count after the name, experience
    // puts it in front, a tower has its bare name, and the two kinds of points leave the label
    // empty.
    const std::vector<std::string> names{
        Name(rewards[0]) + " <color=red>x500</color>", "<color=red>120</color>" + Name(rewards[1]), "",
        TowerDataHolder::Instance().Find(3)->name(),   Name(rewards[4]) + " <color=red>x2</color>", "",
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(TextOf(*rows[i], "name"), names[i]);
        EXPECT_FALSE(Shown(*rows[i], "note"));
        const auto* icon = rows[i]->GetComponentInChildren<ItemIconNumTextScript>(true);
        // The icon carries the whole record, so rows with an empty name are still matched to their
        // reward.
        EXPECT_EQ(icon->GetData(), rewards[i]);
        EXPECT_EQ(TextOf(*rows[i], "count"), "x" + std::to_string(rewards[i].count));
    }
    // Guards the comparison above: if the table gave no name for coins, the expected text would be
    // the count alone and could still match.
    EXPECT_FALSE(names[0].empty() || Name(rewards[0]).empty());
    // Pictures come from the root's icon tables; a tower shows its own icon in place of a picture.
    const auto coin = GameManager::Instance()->commonSpriteSettings()->GetSprite(ItemType::Coin, false);
    // Stops here if the picture is missing, as two null sprites would compare equal below.
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(rows[0]->GetComponentInChildren<ItemIconNumTextScript>(true)->_itemIconImage->sprite, coin);
    EXPECT_TRUE(Shown(*rows[3], "tower"));
    EXPECT_FALSE(Shown(*rows[0], "tower"));
    EXPECT_FALSE(Shown(popup.GetNode(), "listNote"));
}

TEST_F(RewardPopupsTest, NotesGoToTheVeryRecordsTheyAreKeyedBy) {
    const std::vector<ItemCountData> rewards{{ItemType::Coin, 1, 500}, {ItemType::Coin, 1, 500}};
    // The key is the record's address, not its value. The two rewards are equal, yet only the
    // second gets the note, so rows must be built from the caller's own vector and not from a
    // copy.
    const RewardNotes notes{{&rewards[1], "to the present box"}};
    auto& popup = Instantiate<ReceiveRewardPopupScript>(ReceiveRewardPopupScript::TEMPLATE);
    popup.Init(rewards, std::string(), &notes);
    auto rows = Rows(popup);
    EXPECT_FALSE(Shown(*rows[0], "note"));
    EXPECT_TRUE(Shown(*rows[1], "note"));
    EXPECT_EQ(TextOf(*rows[1], "note"), "to the present box");
    // An empty note still shows its (empty) label.
    EXPECT_TRUE(Shown(popup.GetNode(), "listNote"));
    EXPECT_EQ(TextOf(popup.GetNode(), "listNote"), "");

    const std::vector<ItemCountData> copies(rewards.begin(), rewards.end());  // equal values, other records
    auto& other = Instantiate<ReceiveRewardPopupScript>(ReceiveRewardPopupScript::TEMPLATE);
    other.Init(copies, std::string("many"), &notes);
    // The same notes are passed, but their key points into the first vector, so no row of this
    // popup matches.
    for (const Node* row : Rows(other)) {
        EXPECT_FALSE(Shown(*row, "note"));
    }
    EXPECT_EQ(TextOf(other.GetNode(), "listNote"), "many");

    // With no rewards there are no rows, and a missing list note, unlike an empty one, keeps its
    // label hidden.
    auto& empty = Instantiate<ReceiveRewardPopupScript>(ReceiveRewardPopupScript::TEMPLATE);
    empty.Init({}, std::nullopt, nullptr);
    EXPECT_TRUE(Rows(empty).empty());
    EXPECT_FALSE(Shown(empty.GetNode(), "listNote"));
}

// The sound is expected once the popup has opened, and the flag stays false until the button is
// tapped and the closing frames have run.
TEST_F(RewardPopupsTest, TheReceivedPopupChimesOnceAndClosesByItsButton) {
    auto& popup = Instantiate<ReceiveRewardPopupScript>(ReceiveRewardPopupScript::TEMPLATE);
    popup.Init({{ItemType::Coin, 1, 500}}, std::nullopt, nullptr);
    const auto done = Show(popup);
    EXPECT_EQ(sound.calls, std::vector<std::string>{"se PresentBoxReceive"});
    EXPECT_FALSE(*done);
    TapNode(*popup.GetNode().FindDeep("ok"));
    Frames(30);
    EXPECT_TRUE(*done);
    // The count is taken again after closing, so neither the tap nor the closing may add a sound.
    EXPECT_EQ(sound.calls.size(), 1U);
}

// The cases part the ways of closing: only a tap on the OK button sets IsOKClick. The last case
// shows that button but leaves by the back action, so the flag must come from the tap and not from
// which button was on view.
TEST_F(RewardPopupsTest, TheItemDisplayTellsWhetherOkClosedIt) {
    struct Case {
        bool useOkButton;
        std::string tap;  // "ok", "cancel" or "back"
        bool okClicked;
    };
    for (const Case& each : std::vector<Case>{{true, "ok", true}, {false, "cancel", false}, {true, "back", false}}) {
        SCOPED_TRACE(each.tap);
        auto& popup = Instantiate<ItemDisplayPopupScript>(ItemDisplayPopupScript::TEMPLATE);
        // Held across the closing, because IsOKClick is read after the popup has gone.
        const auto kept = Ref<ItemDisplayPopupScript>(popup).Keep();
        popup.Init("Gift", "Take it", ItemCountData{ItemType::FreeJewel, 2, 50}, each.useOkButton);
        // The setting picks one of two buttons; the other is hidden, and the one shown carries the
        // label given to Init.
        EXPECT_EQ(Shown(popup.GetNode(), "ok"), each.useOkButton);
        EXPECT_EQ(Shown(popup.GetNode(), "cancel"), !each.useOkButton);
        const auto done = Show(popup);
        if (each.tap == "back") {
            popups->OnBack(Signal<>{});
        } else {
            const Node& button = *popup.GetNode().FindDeep(each.tap);
            EXPECT_EQ(ButtonLabel(button.GetComponent<UiButtonScript>())->Text(), "Take it");
            TapNode(button);
        }
        Frames(30);
        EXPECT_TRUE(*done);
        EXPECT_EQ(kept->IsOKClick, each.okClicked);
    }
}

// Init takes either a single record or a list. The single one centres its icon and spells out name
// and count, here ending in a red x50; the list shows icons only and hides the message.
TEST_F(RewardPopupsTest, OneItemIsCentredAndNamedManyAreOnlyShown) {
    auto& one = Instantiate<ItemDisplayPopupScript>(ItemDisplayPopupScript::TEMPLATE);
    const ItemCountData jewels{ItemType::FreeJewel, 2, 50};
    one.Init("Gift", "OK", jewels, true);
    EXPECT_TRUE(Shown(one.GetNode(), "message"));
    EXPECT_EQ(TextOf(one.GetNode(), "message"), Name(jewels) + "<color=red>x50</color>");
    EXPECT_EQ(one._iconListLayout->alignX, HorizontalAlign::Centre);
    EXPECT_EQ(one._iconListLayout->alignY, VerticalAlign::Middle);
    EXPECT_EQ(one.GetComponent<PopupScript>()->titleLabel->Text(), "Gift");

    auto& two = Instantiate<ItemDisplayPopupScript>(ItemDisplayPopupScript::TEMPLATE);
    two.Init("Gift", "OK", std::vector<ItemCountData>{{ItemType::Coin, 1, 10}, {ItemType::Stamina, 4, 3}}, true);
    EXPECT_FALSE(Shown(two.GetNode(), "message"));
    std::vector<ItemCountData> shown;
    for (const auto& child : two._iconListLayout->GetNode().Children()) {
        // Passes over inactive children, so only the icons on view are compared, in the order they
        // were given.
        if (child->ActiveSelf()) {
            shown.push_back(child->GetComponentInChildren<ItemIconNumTextScript>(true)->GetData());
        }
    }
    EXPECT_EQ(shown, (std::vector<ItemCountData>{{ItemType::Coin, 1, 10}, {ItemType::Stamina, 4, 3}}));
    // The popup's own icon object stays inactive, so it does not appear as a third item.
    EXPECT_FALSE(two._itemIconObj->ActiveSelf());
}

}  // namespace
}  // namespace Vesk::Testing

// The coin bank played by taps from the home page: the bank shows what it saved, is raised a level for jewels while
// it is open, gets a boost from its boost button, and is collected; later its boost item is used from the unique-item
// confirm as the items popup opens it, and the menu's tile opens the bank as the home button does. After each step the
// client's user state is the one the server shows.

#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "BattleJourney.h"
#include "core/Time.h"
#include "data/api/UsersShowApi.h"
#include "data/master/ItemCountData.h"
#include "data/user/CoinBank.h"
#include "data/user/ItemLedger.h"
#include "data/user/UserData.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "events/coinbank/CoinBankPopups.h"
#include "framework/GameManager.h"
#include "framework/IGameManager.h"
#include "framework/IPopupManager.h"
#include "framework/LocalizeUtil.h"
#include "framework/popup/PopupScript.h"
#include "framework/talk/CharaTalkPopupScript.h"
#include "framework/tutorial/HelpImageAndTextPopupScript.h"
#include "framework/tutorial/SystemMessageWindowScript.h"
#include "framework/ui/ItemIcons.h"
#include "framework/ui/UiButtonScript.h"
#include "harness/GameSession.h"
#include "harness/ServerAgreement.h"
#include "scenes/items/ItemsPopupScripts.h"
#include "server/OneLaw.h"
#include "server/ServerHarness.h"
#include "widgets/main/IUniqueItemUseConfirmPopup.h"
#include "widgets/main/IdleTreasureButtonScript.h"

namespace Vesk {
namespace {

using Testing::DriverGameTest;
using Testing::FrontMost;

constexpr int32_t BOOST_ITEM = 22;

class CoinBankJourneyTest : public DriverGameTest {
protected:
    void SetUp() override {
        DriverGameTest::SetUp();
        ASSERT_TRUE(session().SignUp());
        ASSERT_TRUE(session().FinishTutorial());
    }

    /// A bank last emptied 70 and a half minutes ago, 500 free jewels and two boost items.
    void GrowBank() {
        const int64_t now = driver().UnixMilliseconds();
        ASSERT_TRUE(session().EditAccount([&](const std::string& text) {
            nlohmann::json state = nlohmann::json::parse(text);
            auto& show = state["show"];
            show["coreData"]["coinBankReceiveTime"] =
                now - 70 * Timestamp::MS_PER_MINUTE - Timestamp::MS_PER_MINUTE / 2;
            show["coreData"]["bankLevel"] = 1;
            show["coreData"]["jewelFree"] = 500;
            show["itemList"].push_back({{"id", BOOST_ITEM}, {"amount", 2}});
            return state.dump();
        }));
    }

    void ReadStartUp() {
        for (int i = 0; i < 30; ++i) {
            driver().StepSeconds(0.5);
            if (!Testing::TapStoryInFront(driver()).empty()) {
                // a story in front was read on
            } else if (auto* popup = FrontMost<PopupScript>()) {
                // A start-up popup (the login bonus, a notice) is closed by its own close button.
                if (Node* close = popup->GetNode().FindDeep("close")) {
                    driver().Tap(*close);
                } else {
                    popup->Close();
                }
            } else {
                return;
            }
        }
    }

    void Tap(std::string_view name) {
        const auto tapped = driver().Tap(name);
        EXPECT_TRUE(tapped) << name << ": " << tapped.problem;
        driver().StepSeconds(0.8);
    }

    void Tap(Node& node) {
        const auto tapped = driver().Tap(node);
        EXPECT_TRUE(tapped) << node.Name() << ": " << tapped.problem;
        driver().StepSeconds(0.8);
    }

    /// Taps the front-most "OK" (a message's fixed label, or a popup's own OK button).
    void TapOk() {
        Node* ok = driver().FindText("OK");
        if (ok == nullptr) {
            ok = driver().FindText(LocalizeUtil::GetText("ui_common_ok"));
        }
        ASSERT_NE(ok, nullptr) << "no OK on screen";
        Tap(*ok);
    }

    static std::string TextOf(const Component& screen, std::string_view name) {
        Node* node = screen.GetNode().FindDeep(name);
        Label* label = node != nullptr ? node->GetComponentInChildren<Label>() : nullptr;
        return label != nullptr ? label->Text() : std::string("<none>");
    }

    /// The one law against a users/show of a second client on the account. That client's login ends the game's
    /// session, so this is the journey's last step.
    void ExpectAgreesWithServer(const std::string& context) {
        const auto answer = Testing::ShownToSecondClient(session());
        ASSERT_TRUE(answer.has_value()) << context;
        const Api::UsersShowApiRes& shown = answer->second;
        auto user = UserData::Instance();
        Testing::ExpectSameUserState(*user, shown, answer->first, context);
        // The law leaves the bank's own state out; it must agree too, or the next collection would be refused.
        EXPECT_EQ(user->idleTreasureTime.ToUnixMilliseconds(), shown.coreData.coinBankReceiveTime) << context;
        EXPECT_EQ(user->boostItemLogList.size(), shown.boostItemLogList.size()) << context;
    }
};

TEST_F(CoinBankJourneyTest, TheBankIsLevelledUpBoostedAndCollectedByTaps) {
    GrowBank();
    ASSERT_TRUE(session().OpenMainScene());
    ReadStartUp();
    auto& user = *UserData::Instance();
    auto* bankButton = FrontMost<IdleTreasureButtonScript>();
    ASSERT_NE(bankButton, nullptr) << "the home page has no coin-bank button";
    Tap(*bankButton->_button);
    auto* bank = FrontMost<IdleTreasurePopupScript>();
    ASSERT_NE(bank, nullptr) << "the button opened no bank";
    const int64_t opened = bank->Now().ToUnixMilliseconds();
    // Seventy whole minutes at five coins; the half minute counts for nothing.
    EXPECT_EQ(TextOf(*bank, "note"), "350/3000");
    EXPECT_TRUE(bank->_getButton->IsInteractable());

    // The level-up, from the bank: the jewels before and after, and the bigger bank.
    Tap("levelupButton");
    auto* levelup = FrontMost<IdleTreasureLevelupPopupScript>();
    ASSERT_NE(levelup, nullptr);
    EXPECT_EQ(TextOf(*levelup, "jewelOld"), "500");
    EXPECT_EQ(TextOf(*levelup, "jewelNeed"), "50");
    EXPECT_EQ(TextOf(*levelup, "jewelNew"), "450");
    EXPECT_EQ(TextOf(*levelup, "oldBankMax"), "3000");
    EXPECT_EQ(TextOf(*levelup, "newBankMax"), "6000");
    Tap("levelup");
    TapOk();
    EXPECT_EQ(FrontMost<IdleTreasureLevelupPopupScript>(), nullptr) << "the level-up closes after its message";
    EXPECT_EQ(user.coinBankLevel.value(), 2);
    EXPECT_EQ(user.jewel.value(), 450);
    EXPECT_EQ(TextOf(*bank, "note"), "350/6000") << "the open bank follows its new level";

    // The boost, from the bank's boost button: the item's confirm, then the button shows the boost running.
    auto* boost = FrontMost<CoinBoostStateButtonScript>();
    ASSERT_NE(boost, nullptr);
    EXPECT_FALSE(boost->_lastState);
    EXPECT_FALSE(boost->_boostEffect->ActiveSelf());
    Tap("state");
    auto* confirm = FrontMost<UniqueItemUseConfirmPopupScript>();
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(TextOf(*confirm, "before"), LocalizeUtil::GetPossessionCountText(2));
    EXPECT_EQ(TextOf(*confirm, "after"), LocalizeUtil::GetPossessionCountText(1));
    Tap("confirm");
    TapOk();
    EXPECT_EQ(FrontMost<UniqueItemUseConfirmPopupScript>(), nullptr);
    EXPECT_EQ(UserDataLogic::GetUniqueItemCount(user, BOOST_ITEM), 1);
    driver().Step(2);
    ASSERT_EQ(FrontMost<IdleTreasurePopupScript>(), bank) << "the bank stays open under the item's confirm";
    EXPECT_TRUE(boost->_lastState);
    EXPECT_TRUE(boost->_boostEffect->ActiveSelf());
    EXPECT_EQ(boost->_stateImage->sprite, boost->GetStateSprite(true));
    EXPECT_FALSE(TextOf(*boost, "remainingTime").empty());
    // A second boost while one runs is refused before any item is spent.
    Tap("state");
    EXPECT_EQ(FrontMost<UniqueItemUseConfirmPopupScript>(), nullptr);
    TapOk();

    // The bank does not tick while open: the collection takes the coins of the moment it opened.
    driver().StepSeconds(30);
    EXPECT_EQ(TextOf(*bank, "note"), "350/6000");
    const int32_t coin = user.coin.value();
    Tap("get");
    auto* received = FrontMost<IdleTreasureReceivePopupScript>();
    ASSERT_NE(received, nullptr);
    EXPECT_EQ(received->receivedText->Text(), LocalizeUtil::GetText("bank_received", 350));
    EXPECT_EQ(received->beforeCoinText->Text(), std::to_string(coin));
    EXPECT_EQ(received->afterCoinText->Text(), std::to_string(coin + 350));
    TapOk();
    EXPECT_EQ(FrontMost<IdleTreasurePopupScript>(), nullptr) << "the bank closes after its collection";
    EXPECT_EQ(user.coin.value(), coin + 350);
    EXPECT_EQ(user.idleTreasureTime.ToUnixMilliseconds(), opened) << "the bank starts again from when it opened";

    // The minute after the opening falls inside the boost, so it saved twice the coins.
    driver().StepUntil([&] { return driver().UnixMilliseconds() > opened + Timestamp::MS_PER_MINUTE; }, 60);
    EXPECT_EQ(UserDataLogic::CalcCoinBankCoinCount(user, driver().UnixMilliseconds()), 10);
    ExpectAgreesWithServer("a bank levelled up, boosted and collected");
}

TEST_F(CoinBankJourneyTest, TheMenuOpensTheBankAndItCollectsFromThere) {
    GrowBank();
    ASSERT_TRUE(session().OpenMainScene());
    ReadStartUp();
    auto& user = *UserData::Instance();
    Tap("tab4");
    Tap("coinBankButton");
    auto* bank = FrontMost<IdleTreasurePopupScript>();
    ASSERT_NE(bank, nullptr) << "the menu's coin-bank tile opened no bank";
    EXPECT_EQ(TextOf(*bank, "note"), "350/3000");
    const int32_t coin = user.coin.value();
    Tap("get");
    TapOk();
    EXPECT_EQ(FrontMost<IdleTreasurePopupScript>(), nullptr);
    EXPECT_EQ(user.coin.value(), coin + 350);
    ExpectAgreesWithServer("a bank collected from the menu");
}

TEST_F(CoinBankJourneyTest, TheItemsPopupUsesTheBoostItemThroughTheConfirmAddress) {
    GrowBank();
    ASSERT_TRUE(session().OpenMainScene());
    ReadStartUp();
    auto& user = *UserData::Instance();
    // As the items popup opens it: by the address, through the interface, with its own refresh.
    Node& node = Instantiate(IUniqueItemUseConfirmPopup::TEMPLATE);
    auto* confirm = node.GetComponent<IUniqueItemUseConfirmPopup>();
    ASSERT_NE(confirm, nullptr);
    int refreshed = 0;
    confirm->Init(BOOST_ITEM, 1, [&refreshed] { ++refreshed; });
    IPopupManager* popups = static_cast<IGameManager*>(GameManager::Instance())->popupManager();
    (void)GameManager::Instance()->StartRoutine(popups->ShowPopup(node.GetComponent<PopupScript>()));
    driver().StepSeconds(0.8);
    auto* script = FrontMost<UniqueItemUseConfirmPopupScript>();
    ASSERT_NE(script, nullptr);
    EXPECT_FALSE(script->_itemIconNumText->_numText->GetNode().ActiveInHierarchy()) << "a single item shows no count";
    Tap("confirm");
    EXPECT_EQ(refreshed, 0) << "the opener hears of the use once its message is closed";
    TapOk();
    EXPECT_EQ(refreshed, 1);
    EXPECT_EQ(FrontMost<UniqueItemUseConfirmPopupScript>(), nullptr);
    EXPECT_EQ(UserDataLogic::GetUniqueItemCount(user, BOOST_ITEM), 1);
    EXPECT_TRUE(UserDataLogic::IsInCoinBankBoostEffect(user, driver().UnixMilliseconds()));
    ExpectAgreesWithServer("a boost item used from the items popup");
}

TEST_F(CoinBankJourneyTest, TheMenusItemsPopupUsesTheBoostItemByTaps) {
    GrowBank();
    ASSERT_TRUE(session().OpenMainScene());
    ReadStartUp();
    auto& user = *UserData::Instance();
    Tap("tab4");
    Tap("itemButton");
    // The items popup tells what it is for on its first opening; the player reads it.
    for (int i = 0; i < 20; ++i) {
        driver().StepSeconds(0.5);
        if (auto* help = FrontMost<HelpImageAndTextPopupScript>()) {
            driver().Tap(help->_proceedButton->GetNode());
        } else if (auto* talk = FrontMost<SystemMessageWindowScript>()) {
            driver().Tap(talk->GetNode());
        } else if (FrontMost<ItemsPopupScript>() != nullptr) {
            break;
        }
    }
    auto* items = FrontMost<ItemsPopupScript>();
    ASSERT_NE(items, nullptr) << "the menu's item tile opened no items popup";

    // The boost item's cell is chosen, and its use goes through the unique-item confirm.
    ItemsListItemScript* boostCell = nullptr;
    for (auto* cell : items->GetNode().GetComponentsInChildren<ItemsListItemScript>()) {
        if (cell->_itemIconNumTextScript->GetData().id == BOOST_ITEM) {
            boostCell = cell;
        }
    }
    ASSERT_NE(boostCell, nullptr) << "the two boost items are listed";
    Tap(boostCell->GetNode());
    EXPECT_EQ(items->itemNameText->Text(),
              ItemCountData::CreateWithItemIdAndCount(BOOST_ITEM, 2).GetItemName(false, false));
    Tap("perform");
    auto* confirm = FrontMost<UniqueItemUseConfirmPopupScript>();
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(TextOf(*confirm, "before"), LocalizeUtil::GetPossessionCountText(2));
    Tap("confirm");
    TapOk();
    EXPECT_EQ(FrontMost<UniqueItemUseConfirmPopupScript>(), nullptr);
    ASSERT_EQ(FrontMost<ItemsPopupScript>(), items) << "the items popup stays, with its count brought down";
    EXPECT_EQ(UserDataLogic::GetUniqueItemCount(user, BOOST_ITEM), 1);
    EXPECT_EQ(boostCell->_itemIconNumTextScript->GetData().count, 1);
    EXPECT_TRUE(UserDataLogic::IsInCoinBankBoostEffect(user, driver().UnixMilliseconds()));

    // A second use while the boost runs is refused before the confirm.
    Tap("perform");
    EXPECT_EQ(FrontMost<UniqueItemUseConfirmPopupScript>(), nullptr);
    EXPECT_NE(driver().FindText(LocalizeUtil::GetText("item_use_used_already")), nullptr);
    TapOk();
    EXPECT_EQ(UserDataLogic::GetUniqueItemCount(user, BOOST_ITEM), 1);
    ExpectAgreesWithServer("a boost item used from the menu's items popup");
}

}  // namespace
}  // namespace Vesk

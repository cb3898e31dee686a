// The items popup as a player meets it, by taps from the menu: what it lists and in which order, the chosen item,
// a medal coupon exchanged for a tower's medals and, when no tower can take more, for gacha tickets; afterwards the
// client and the server agree. The selection frame lives through every rebuild of the list.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "data/master/ItemCountData.h"
#include "data/user/CoinBank.h"
#include "data/user/ItemLedger.h"
#include "data/user/Stories.h"
#include "data/user/UserData.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/driver/DriverFixture.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "framework/GameManager.h"
#include "framework/popup/PopupManager.h"
#include "framework/popup/PopupScript.h"
#include "framework/popup/StandardPopups.h"
#include "framework/ui/ItemIcons.h"
#include "harness/FrontPopup.h"
#include "harness/GameSession.h"
#include "scenes/items/ItemsPopupScripts.h"
#include "shop/medalcoupon/MedalCouponPopups.h"

namespace Vesk {
namespace {

using nlohmann::json;
using Testing::DriverGameTest;
using Testing::Front;
using Testing::FrontPopup;
using Testing::Received;
using Testing::TapOkUntilNoPopupIsOpen;

constexpr int32_t BOOST_ITEM = 22;
constexpr int32_t LEAD_COUPON = 31;  // 10 medals of one of the four leads, or one gacha ticket

std::string Describe(const ItemCountData& item) {
    return std::to_string(static_cast<int>(item.itemType)) + ":" + std::to_string(item.id) + "x" +
           std::to_string(item.count);
}

std::vector<std::string> Listed(const ItemsPopupScript& popup) {
    std::vector<std::string> shown;
    for (const auto& item : popup.Items()) {
        // What each cell shows, which must be its record.
        EXPECT_EQ(popup.CellOf(item.get())->GetData(), *item);
        shown.push_back(Describe(*item));
    }
    return shown;
}

json Medal(int32_t towerId, int32_t amount) {
    return {{"towerId", towerId}, {"amount", amount}};
}

class ItemsPopupTest : public DriverGameTest {
protected:
    /// A player past the tutorial holding these, who has read the items' story, on the home page.
    void Start(const std::function<void(json&)>& edit) {
        ASSERT_TRUE(session().SignUp());
        ASSERT_TRUE(session().FinishTutorial());
        ASSERT_TRUE(session().EditAccount([&](const std::string& text) {
            json state = json::parse(text);
            json& show = state["show"];
            show["storyLog"].push_back(static_cast<int>(StoryId::ITEM_DESCRIPTION));
            edit(show);
            return state.dump();
        }));
        ASSERT_TRUE(session().OpenMainScene());
        ASSERT_TRUE(TapOkUntilNoPopupIsOpen(driver()));
    }

    /// The menu tab, then its items tile.
    ItemsPopupScript* OpenItems() {
        (void)driver().Tap("tab4");
        driver().StepSeconds(0.5);
        EXPECT_TRUE(Received(driver().Tap("itemButton")));
        driver().StepSeconds(0.6);
        return Front<ItemsPopupScript>();
    }

    void TapCell(const ItemsPopupScript& popup, size_t index) {
        ASSERT_LT(index, popup.Items().size());
        ASSERT_TRUE(Received(driver().Tap(popup.CellOf(popup.Items()[index].get())->GetNode())));
        driver().StepSeconds(0.2);
    }

    void TapInFront(std::string_view name) {
        PopupScript* popup = FrontPopup();
        ASSERT_NE(popup, nullptr);
        Node* button = popup->GetNode().FindDeep(name);
        ASSERT_NE(button, nullptr) << name;
        ASSERT_TRUE(Received(driver().Tap(*button))) << name;
        driver().StepSeconds(0.6);
    }

    /// The text of the message popup in front, read away with its OK.
    std::string ReadMessage() {
        auto* message = Front<MessagePopupScript>();
        if (message == nullptr) {
            ADD_FAILURE() << "no message in front";
            return {};
        }
        std::string text = message->_note->Text();
        TapInFront("ok");
        return text;
    }

    static int32_t AmountIn(const json& list, std::string_view key, int32_t id) {
        for (const json& each : list) {
            if (each[std::string(key)] == id) {
                return each["amount"].get<int32_t>();
            }
        }
        return 0;
    }
};

TEST_F(ItemsPopupTest, ListsTheItemsInOrderAndExchangesACouponForATowersMedals) {
    Start([&](json& show) {
        show["coreData"]["gachaTicket"] = 2;
        show["coreData"]["happyMedal"] = 3;
        show["itemList"] =
            json::array({json{{"id", BOOST_ITEM}, {"amount", 1}}, json{{"id", LEAD_COUPON}, {"amount", 2}}});
        show["medalList"] = json::array({Medal(1, 5), Medal(2, 5), Medal(3, 9), Medal(4, 0)});
        // The boost is running, so the boost item cannot be used again yet.
        const int64_t now = driver().UnixMilliseconds();
        show["boostItemLogList"] =
            json::array({json{{"itemId", BOOST_ITEM}, {"startTime", now - 60'000}, {"endTime", now + 3'600'000}}});
    });
    ItemsPopupScript* popup = OpenItems();
    ASSERT_NE(popup, nullptr);
    // Unique items and coupons in table order, the tickets, the happy medals, then the tower medals by count and id;
    // a tower with no medals is left out.
    EXPECT_EQ(Listed(*popup),
              (std::vector<std::string>{"20:22x1", "21:31x2", "7:7x2", "3:3x3", "15:3x9", "15:1x5", "15:2x5"}));
    EXPECT_EQ(popup->Selecting(), popup->Items().front()) << "the first item is chosen at the start";

    // Tickets and medals are only looked at; the boost item and the coupon can be used.
    for (const auto& [index, usable] :
         std::vector<std::pair<size_t, bool>>{{2, false}, {3, false}, {4, false}, {0, true}, {1, true}}) {
        TapCell(*popup, index);
        const auto& item = popup->Items()[index];
        EXPECT_EQ(popup->Selecting(), item);
        EXPECT_EQ(popup->_listSelectingItemFrame->GetNode().Parent(), &popup->CellOf(item.get())->GetNode());
        EXPECT_EQ(popup->itemNameText->Text(), item->GetItemName(false, false));
        EXPECT_EQ(popup->itemDescriptionText->Text(), item->GetItemNote());
        EXPECT_EQ(popup->_selectingIcon->GetData(), *item);
        EXPECT_EQ(popup->_itemPerformButton->ActiveInHierarchy(), usable) << index;
    }

    // The running boost refuses a second use.
    TapCell(*popup, 0);
    TapInFront("perform");
    EXPECT_NE(ReadMessage().find("already working"), std::string::npos);

    // The coupon: its popup lists the four leads; use asks for a choice first.
    TapCell(*popup, 1);
    TapInFront("perform");
    auto* coupon = Front<MedalCouponPopupScript>();
    ASSERT_NE(coupon, nullptr);
    ASSERT_EQ(coupon->Records().size(), 4U);
    TapInFront("use");
    EXPECT_EQ(ReadMessage(), "Pick a tower first.");
    const auto& second = coupon->Records()[1];
    ASSERT_EQ(second->id, 2);
    ASSERT_TRUE(Received(driver().Tap(coupon->ListItemOf(second.get())->GetNode())));
    driver().StepSeconds(0.2);
    EXPECT_EQ(coupon->Selecting(), second);
    EXPECT_EQ(coupon->_listSelectingItemFrame->GetNode().Parent(), &coupon->ListItemOf(second.get())->GetNode());

    // The confirmation shows before and after; cancelling keeps the coupon popup and its choice.
    TapInFront("use");
    auto* confirm = Front<MedalCouponConfirmPopupScript>();
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->_couponBeforeHaveCountText->GetData().count, 2);
    EXPECT_EQ(confirm->_couponAfterHaveCountText->GetData().count, 1);
    EXPECT_EQ(confirm->_medalBeforeHaveCountText->GetData().count, 5);
    EXPECT_EQ(confirm->_medalAfterHaveCountText->GetData().count, 15);
    TapInFront("cancel");
    ASSERT_EQ(Front<MedalCouponPopupScript>(), coupon);
    EXPECT_EQ(coupon->Selecting(), second);

    // The exchange, confirmed: the result, then both popups close and the list is built anew on the coupon.
    TapInFront("use");
    TapInFront("exchange");
    EXPECT_EQ(ReadMessage(), "The coupon became medals!");
    driver().StepSeconds(0.6);
    ASSERT_EQ(Front<ItemsPopupScript>(), popup);
    EXPECT_EQ(Listed(*popup),
              (std::vector<std::string>{"20:22x1", "21:31x1", "7:7x2", "3:3x3", "15:2x15", "15:3x9", "15:1x5"}));
    ASSERT_NE(popup->Selecting(), nullptr);
    EXPECT_EQ(Describe(*popup->Selecting()), "21:31x1");
    EXPECT_EQ(popup->_listSelectingItemFrame->GetNode().Parent(), &popup->CellOf(popup->Selecting().get())->GetNode());
    EXPECT_TRUE(popup->_listSelectingItemFrame->GetNode().ActiveInHierarchy());

    const json server = session().StoredPlayerShow();
    EXPECT_EQ(AmountIn(server["medalList"], "towerId", 2), 15);
    EXPECT_EQ(AmountIn(server["itemList"], "id", LEAD_COUPON), 1);
    const UserData& user = *UserData::Instance();
    EXPECT_EQ(UserDataLogic::GetTowerMedalCount(user, 2), 15);
    EXPECT_EQ(UserDataLogic::GetUniqueItemCount(user, LEAD_COUPON), 1);
}

TEST_F(ItemsPopupTest, ACouponNoTowerCanUseBecomesTicketsAndTheFrameOutlivesItsCell) {
    Start([&](json& show) {
        show["coreData"]["gachaTicket"] = 2;
        show["coreData"]["happyMedal"] = 0;
        show["itemList"] = json::array({json{{"id", LEAD_COUPON}, {"amount", 1}}});
        show["medalList"] = json::array({Medal(3, 4)});
        // The four leads at the highest rarity take no more medals.
        json towers = json::array();
        for (const json& tower : show["towerList"]) {
            if (tower["id"].get<int>() > 4) {
                towers.push_back(tower);
            }
        }
        for (int id = 1; id <= 4; ++id) {
            towers.push_back({{"id", id}, {"level", 1}, {"love", 0}, {"isNew", false}, {"rarity", 6}});
        }
        show["towerList"] = towers;
    });
    ItemsPopupScript* popup = OpenItems();
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(Listed(*popup), (std::vector<std::string>{"21:31x1", "7:7x2", "15:3x4"}));
    TapInFront("perform");
    auto* ask = Front<ConfirmPopupScript>();
    ASSERT_NE(ask, nullptr) << "no tower takes medals: the ticket exchange is offered instead";
    EXPECT_NE(ask->_note->Text().find("draw tickets instead"), std::string::npos);
    TapInFront("ok");
    EXPECT_EQ(ReadMessage(), "Traded for draw tickets!");
    driver().StepSeconds(0.3);

    // The last coupon is gone: the first item is chosen, and the frame sits on it.
    const Ref<Image> frame = popup->_listSelectingItemFrame;
    EXPECT_EQ(Listed(*popup), (std::vector<std::string>{"7:7x3", "15:3x4"}));
    ASSERT_NE(popup->Selecting(), nullptr);
    EXPECT_EQ(Describe(*popup->Selecting()), "7:7x3");
    EXPECT_EQ(frame->GetNode().Parent(), &popup->CellOf(popup->Selecting().get())->GetNode());

    const json server = session().StoredPlayerShow();
    EXPECT_EQ(server["coreData"]["gachaTicket"], 3);
    EXPECT_EQ(AmountIn(server["itemList"], "id", LEAD_COUPON), 0);
    EXPECT_EQ(UserData::Instance()->gachaTicket.value(), 3);

    // The chosen item's count falls to nothing, then the last one's: each cell goes, the frame stays the popup's.
    for (size_t left = 1; left <= 2; ++left) {
        popup->Selecting()->count = 0;
        popup->OnChangedItemCountData(popup->Selecting());
        driver().Step(2);
        ASSERT_TRUE(frame) << "the frame outlived its cell";
        EXPECT_EQ(popup->Items().size(), 2 - left);
    }
    EXPECT_EQ(frame->GetNode().Parent(), &popup->GetNode());
    EXPECT_FALSE(frame->GetNode().ActiveInHierarchy());
    EXPECT_EQ(popup->Selecting(), nullptr);
    EXPECT_EQ(popup->itemDescriptionText->Text(), "Nothing here yet. Missions and shops bring you items!");
    EXPECT_FALSE(popup->_itemPerformButton->ActiveInHierarchy());
    EXPECT_FALSE(popup->_selectingIcon->GetNode().ActiveInHierarchy());
}

TEST_F(ItemsPopupTest, TheLastBoostItemUsedFromThePopupLeavesTheListAndStartsTheBoost) {
    Start([&](json& show) {
        show["coreData"]["gachaTicket"] = 2;
        show["itemList"] = json::array({json{{"id", BOOST_ITEM}, {"amount", 1}}});
    });
    ItemsPopupScript* popup = OpenItems();
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(Listed(*popup), (std::vector<std::string>{"20:22x1", "7:7x2"}));
    TapCell(*popup, 0);
    TapInFront("perform");
    TapInFront("confirm");
    (void)ReadMessage();  // the use's own word, before the list hears of it
    driver().StepSeconds(0.6);
    ASSERT_EQ(Front<ItemsPopupScript>(), popup);
    EXPECT_EQ(Listed(*popup), (std::vector<std::string>{"7:7x2"})) << "the used-up boost item's cell is gone";
    ASSERT_NE(popup->Selecting(), nullptr);
    EXPECT_EQ(Describe(*popup->Selecting()), "7:7x2") << "the first item left is chosen";

    const UserData& user = *UserData::Instance();
    EXPECT_EQ(UserDataLogic::GetUniqueItemCount(user, BOOST_ITEM), 0);
    EXPECT_TRUE(UserDataLogic::IsInCoinBankBoostEffect(user, driver().UnixMilliseconds()));
    EXPECT_EQ(AmountIn(session().StoredPlayerShow()["itemList"], "id", BOOST_ITEM), 0);
}

}  // namespace
}  // namespace Vesk

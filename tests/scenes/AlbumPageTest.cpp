// The album page as a player meets it, by taps from the menu: which albums it lists, the cover over each missing
// piece, the way to the event shop that sells its pieces, the full view of a finished picture, and that every picture
// it loads is released again.

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "data/master/ItemTables.h"
#include "data/user/Stories.h"
#include "data/user/UserData.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/driver/DriverFixture.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "framework/GameManager.h"
#include "framework/UiResourceUtil.h"
#include "framework/popup/PopupManager.h"
#include "framework/popup/PopupScript.h"
#include "framework/popup/StandardPopups.h"
#include "harness/FrontPopup.h"
#include "harness/GameSession.h"
#include "harness/LiveComponent.h"
#include "scenes/album/AlbumPageScripts.h"
#include "scenes/main/MainScript.h"
#include "shop/eventshop/EventShopPages.h"
#include "widgets/main/IMainScript.h"

namespace Vesk {
namespace {

using nlohmann::json;
using Testing::DriverGameTest;
using Testing::FrontPopup;
using Testing::Live;
using Testing::Received;
using Testing::TapOkUntilNoPopupIsOpen;

constexpr int32_t PORTRAIT_DONE = 104;  // a limited album, complete
constexpr int32_t LIMITED_PART = 201;   // a limited album, three pieces
constexpr int32_t PLAIN_DONE = 301;     // the album that is always listed, complete

bool Shown(const Ref<Node>& node) {
    return node && node->ActiveInHierarchy();
}

class AlbumPageTest : public DriverGameTest {
protected:
    void SetUp() override {
        DriverGameTest::SetUp();
        ASSERT_TRUE(session().SignUp());
        ASSERT_TRUE(session().FinishTutorial());
        ASSERT_TRUE(session().EditAccount([&](const std::string& text) {
            json state = json::parse(text);
            json& show = state["show"];
            show["albumList"] =
                json::array({json{{"id", PORTRAIT_DONE}, {"amount", 10}}, json{{"id", LIMITED_PART}, {"amount", 3}},
                             json{{"id", PLAIN_DONE}, {"amount", 12}}});
            show["storyLog"].push_back(static_cast<int>(StoryId::ALBUM_DESCRIPTION));
            show["storyLog"].push_back(static_cast<int>(StoryId::THEME_EVEN_SHOPT_DESCRIPTION));
            return state.dump();
        }));
    }

    /// The main scene, the start-up's popups read away, then the menu tab and its album tile.
    AlbumPageScript* OpenAlbumFromMenu() {
        EXPECT_TRUE(session().OpenMainScene());
        EXPECT_TRUE(TapOkUntilNoPopupIsOpen(driver()));
        (void)driver().Tap("tab4");
        driver().StepSeconds(0.5);
        // The tap replaces the menu page, the button with it, in the frame it lands: only its outcome is seen.
        (void)driver().Tap("albumButton");
        driver().StepSeconds(0.5);
        EXPECT_EQ(IMainScript::GetCurrentMainScript()->GetCurrentPageName(), "AlbumPage");
        return Live<AlbumPageScript>();
    }

    static std::vector<int32_t> ListedIds(const AlbumPageScript& page) {
        std::vector<int32_t> ids;
        for (const auto& thumb : page.Thumbs()) {
            ids.push_back(thumb->GetAlbumId());
        }
        return ids;
    }

    static BookAlbumThumbScript& Thumb(const AlbumPageScript& page, int32_t albumId) {
        for (const auto& thumb : page.Thumbs()) {
            if (thumb->GetAlbumId() == albumId) {
                return *thumb;
            }
        }
        throw std::runtime_error("album not listed");
    }

    void TapThumb(const AlbumPageScript& page, int32_t albumId) {
        ASSERT_TRUE(Received(driver().Tap(Thumb(page, albumId).GetNode())));
        driver().StepSeconds(0.3);
    }
};

TEST_F(AlbumPageTest, ListsWhatThePlayerMaySeeAndUncoversThePiecesHeld) {
    // While the theme event's shop is open, the limited albums it sells are listed even without a piece.
    AlbumPageScript* page = OpenAlbumFromMenu();
    ASSERT_NE(page, nullptr);
    const int32_t eventType = UserData::Instance()->eventData->eventTypeId;
    std::set<int32_t> expected{PORTRAIT_DONE, LIMITED_PART, PLAIN_DONE};
    if (eventType == 1) {
        expected.insert({101, 102, 103, 104});
    } else if (eventType == 2) {
        expected.insert({201, 202, 203});
    }
    const auto open = ListedIds(*page);
    EXPECT_EQ(std::set<int32_t>(open.begin(), open.end()), expected);
    EXPECT_TRUE(std::ranges::is_sorted(open));

    // The open event shop sells pieces of this album: the shop button leads there, to that event's shop.
    TapThumb(*page, PLAIN_DONE);
    (void)driver().Tap("gotoShop");
    driver().StepSeconds(0.5);
    EXPECT_EQ(IMainScript::GetCurrentMainScript()->GetCurrentPageName(), "EventShopPage");
    auto* shop = Live<EventShopPageScript>();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->EventData().id, UserData::Instance()->eventData->id);

    // Once the shop has closed, only the albums held and the one that is never limited stay.
    (void)driver().Tap("back");
    driver().StepSeconds(0.5);
    driver().JumpClock(UserData::Instance()->eventData->shopEndTime + 60'000 - driver().UnixMilliseconds());
    page = OpenAlbumFromMenu();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(ListedIds(*page), (std::vector<int32_t>{PORTRAIT_DONE, LIMITED_PART, PLAIN_DONE}));

    // The first album is chosen at the start: complete and portrait, so its area is the upright one, uncovered.
    EXPECT_EQ(page->SelectingThumb(), &Thumb(*page, PORTRAIT_DONE));
    EXPECT_TRUE(Shown(Thumb(*page, PORTRAIT_DONE)._selectingImage));
    EXPECT_TRUE(Shown(page->_selectingAlbumAreaV.areaParent));
    EXPECT_FALSE(Shown(page->_selectingAlbumAreaH.areaParent));
    EXPECT_TRUE(Shown(page->_selectingAlbumAreaV.albumViewButton));
    for (const auto& panel : page->_selectingAlbumAreaV.hidePanels) {
        EXPECT_FALSE(Shown(panel));
    }
    EXPECT_TRUE(Shown(page->_peaceComplete));
    EXPECT_FALSE(Shown(page->_peaceCountInfo));

    // Three pieces of ten: the first three places of the album's order are uncovered, the other seven covered.
    TapThumb(*page, LIMITED_PART);
    EXPECT_FALSE(Shown(Thumb(*page, PORTRAIT_DONE)._selectingImage)) << "one frame at a time";
    EXPECT_TRUE(Shown(page->_selectingAlbumAreaH.areaParent));
    EXPECT_FALSE(Shown(page->_selectingAlbumAreaV.areaParent));
    EXPECT_FALSE(Shown(page->_selectingAlbumAreaH.albumViewButton));
    EXPECT_TRUE(Shown(page->_peaceCountInfo));
    EXPECT_EQ(page->_selectingAlbumPeaceCountText->Text(), "3/10");
    const auto order = AlbumPageScript::CalcPeacePlaceOrder(LIMITED_PART);
    for (size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(Shown(page->_selectingAlbumAreaH.hidePanels[static_cast<size_t>(order[i])]), i >= 3) << i;
    }
    EXPECT_EQ(page->_selectingAlbumAreaH.selectingAlbumNameText->Text(),
              AlbumDataHolder::Instance().Find(LIMITED_PART)->name());

    // Its pieces are not on sale now: the shop button says so.
    ASSERT_TRUE(Received(driver().Tap("gotoShop")));
    driver().StepSeconds(0.5);
    auto* message = FrontPopup() != nullptr ? FrontPopup()->GetComponent<MessagePopupScript>() : nullptr;
    ASSERT_NE(message, nullptr);
    EXPECT_NE(message->_note->Text().find("are not on sale now"), std::string::npos) << message->_note->Text();
    ASSERT_TRUE(Received(driver().Tap(*FrontPopup()->GetNode().FindDeep("ok"))));
    driver().StepSeconds(0.5);
}

TEST_F(AlbumPageTest, AFinishedPictureOpensFullViewAndEveryLoadIsReleased) {
    driver().JumpClock(UserData::Instance()->eventData->shopEndTime + 60'000 - driver().UnixMilliseconds());
    AlbumPageScript* page = OpenAlbumFromMenu();
    ASSERT_NE(page, nullptr);
    // A, B, A again: the page holds exactly one load, of the album shown.
    TapThumb(*page, PLAIN_DONE);
    TapThumb(*page, PORTRAIT_DONE);
    TapThumb(*page, PLAIN_DONE);
    TapThumb(*page, PLAIN_DONE);  // the chosen one again changes nothing
    EXPECT_EQ(UiResourceUtil::AlbumLoadCount(PLAIN_DONE), 1);
    EXPECT_EQ(UiResourceUtil::AlbumLoadCount(PORTRAIT_DONE), 0);
    EXPECT_EQ(page->SelectingThumb(), &Thumb(*page, PLAIN_DONE));

    // A landscape picture fills the safe area as it stands; the view holds a second load while it is open.
    ASSERT_TRUE(Received(driver().Tap(*page->_selectingAlbumAreaH.albumViewButton.Get())));
    driver().StepSeconds(0.6);
    auto* view = Live<AlbumDisplayPopupScript>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(UiResourceUtil::AlbumLoadCount(PLAIN_DONE), 2);
    EXPECT_EQ(view->_albumImage->GetNode().transform.rotation, 0.0F);
    EXPECT_EQ(view->_albumImage->GetNode().Rect().sizeDelta, view->safeArea->Rect().sizeDelta);
    ASSERT_TRUE(Received(driver().Tap(view->GetNode())));
    driver().StepSeconds(0.6);
    EXPECT_EQ(Live<AlbumDisplayPopupScript>(), nullptr);
    EXPECT_EQ(UiResourceUtil::AlbumLoadCount(PLAIN_DONE), 1);

    // A portrait picture turns a quarter round, its size the safe area's turned.
    TapThumb(*page, PORTRAIT_DONE);
    ASSERT_TRUE(Received(driver().Tap(*page->_selectingAlbumAreaV.albumViewButton.Get())));
    driver().StepSeconds(0.6);
    view = Live<AlbumDisplayPopupScript>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->_albumImage->GetNode().transform.rotation, 90.0F);
    const glm::vec2 area = view->safeArea->Rect().sizeDelta;
    EXPECT_EQ(view->_albumImage->GetNode().Rect().sizeDelta, glm::vec2(area.y, area.x));
    EXPECT_EQ(UiResourceUtil::AlbumLoadCount(PORTRAIT_DONE), 2);
    ASSERT_TRUE(Received(driver().Tap("close")));
    driver().StepSeconds(0.6);

    // Leaving the page lets its picture go.
    (void)driver().Tap("back");
    driver().StepSeconds(0.6);
    EXPECT_EQ(Live<AlbumPageScript>(), nullptr);
    for (const int32_t album : {PORTRAIT_DONE, LIMITED_PART, PLAIN_DONE}) {
        EXPECT_EQ(UiResourceUtil::AlbumLoadCount(album), 0) << album;
    }
}

TEST_F(AlbumPageTest, WithNoAlbumToListNothingIsChosen) {
    // Only a limited album, none of it held and the event shop closed: the page lists nothing and shows no album.
    driver().JumpClock(UserData::Instance()->eventData->shopEndTime + 60'000 - driver().UnixMilliseconds());
    AlbumDataHolder& albums = AlbumDataHolder::Instance();
    albums.Clear();
    ASSERT_TRUE(albums.Load(R"({"rows": [{"id": 202, "enabled": true, "rk": 2, "no": 2, "for_event": true,
                                          "limited": true}]})"));
    AlbumPageScript* page = OpenAlbumFromMenu();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->Thumbs().empty());
    EXPECT_EQ(page->SelectingThumb(), nullptr);
    EXPECT_FALSE(Shown(page->_selectingAlbumAreaH.areaParent));
    EXPECT_FALSE(Shown(page->_selectingAlbumAreaV.areaParent));
    EXPECT_EQ(UiResourceUtil::AlbumLoadCount(202), 0);
    // The shop button has no album to speak of.
    ASSERT_TRUE(Received(driver().Tap("gotoShop")));
    driver().StepSeconds(0.5);
    EXPECT_EQ(FrontPopup(), nullptr);
    albums.Clear();
    albums.LoadFromLocal();
}

TEST_F(AlbumPageTest, ThePieceOrderDependsOnTheAlbumIdAlone) {
    // Ten places, taken at the album id modulo what is left.
    EXPECT_EQ(AlbumPageScript::CalcPeacePlaceOrder(7), (std::vector<int32_t>{7, 8, 9, 0, 2, 4, 6, 3, 5, 1}));
    EXPECT_EQ(AlbumPageScript::CalcPeacePlaceOrder(10), (std::vector<int32_t>{0, 2, 4, 6, 8, 1, 7, 5, 3, 9}));
}

}  // namespace
}  // namespace Vesk

// The theme event's way in and its closing notice, against the real server: the home page's entry button follows the
// event's point shop frame by frame, and the notice switches itself off on the server only when the player asks.

#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/Format.h"
#include "core/Time.h"
#include "data/api/KeptRecords.h"
#include "data/user/UserData.h"
#include "engine/Node.h"
#include "engine/Template.h"
#include "engine/driver/DriverFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "events/themeevent/ThemeEventButton.h"
#include "framework/GameManager.h"
#include "framework/IPopupManager.h"
#include "framework/LocalizeUtil.h"
#include "framework/UiResourceUtil.h"
#include "framework/popup/PopupScript.h"
#include "harness/GameSession.h"

namespace Vesk {
namespace {

using Testing::DriverGameTest;
using Testing::Received;

constexpr int64_t MINUTE_MS = 60'000;
constexpr int64_t HOUR_MS = 60 * MINUTE_MS;

class ThemeEventEntryTest : public DriverGameTest {
protected:
    /// A player past the tutorial, with the shipped event that the server holds from its start.
    std::shared_ptr<Api::EventData> SignUpWithEvent() {
        EXPECT_TRUE(session().SignUp());
        EXPECT_TRUE(session().FinishTutorial());
        const auto user = UserData::Instance();
        EXPECT_NE(user->eventData, nullptr);
        EXPECT_NE(user->eventData ? user->eventData->id : 0, 0) << "the shipped schedule runs at the server's start";
        return user->eventData;
    }

    /// Opens the notice as the start-up chain does and steps until it has opened.
    ThemeEventEndNoticePopupScript* OpenNotice() {
        auto& notice = Instantiate<ThemeEventEndNoticePopupScript>("Events/ThemeEventEndNoticePopup");
        const Ref<ThemeEventEndNoticePopupScript> live(&notice);
        GameManager::Instance()->StartRoutine(
            GameManager::Instance()->popupManager()->ShowPopup(*notice.GetComponent<PopupScript>()));
        driver().StepSeconds(0.6);
        return live.Get();
    }

    /// Taps the notice's OK and steps until it has gone; false when it stays.
    bool CloseNotice(const Ref<ThemeEventEndNoticePopupScript>& notice) {
        EXPECT_TRUE(Received(driver().Tap(*notice->GetNode().FindDeep("ok"))));
        return driver().StepUntil([&] { return !notice; }, 10);
    }
};

TEST_F(ThemeEventEntryTest, TheEntryButtonFollowsTheEventShopFromTheFrameItOpensUntilItCloses) {
    const auto event = SignUpWithEvent();
    ASSERT_NE(event, nullptr);
    session().OpenBareScene();
    // The event is moved to open an hour from now, so the button first meets a world without an open shop.
    const int64_t now = driver().UnixMilliseconds();
    event->startTime = now + HOUR_MS;
    ASSERT_GT(event->endTime, event->startTime + HOUR_MS);
    ASSERT_GT(event->shopEndTime, event->endTime);

    Node& canvas = Node::Create("EventCanvas");
    canvas.AddComponent<Canvas>();
    auto& entry = Instantiate<ThemeEventButton>("Events/ThemeEventButton", &canvas);
    driver().Step(2);
    const Node& shown = entry._eventButton->GetNode();
    EXPECT_FALSE(shown.ActiveInHierarchy()) << "no shop is open yet";
    EXPECT_EQ(entry.EventData(), nullptr);
    EXPECT_FALSE(entry.IsEventHolding());
    EXPECT_FALSE(entry.IsEventShopHolding());

    // The frame after the shop opens the button is there, with the event's own picture.
    driver().JumpClock(event->startTime + MINUTE_MS - driver().UnixMilliseconds());
    driver().Step();
    EXPECT_TRUE(shown.ActiveInHierarchy());
    EXPECT_EQ(entry._eventButton->sprite, UiResourceUtil::GetThemeEventButtonSprite(event->eventTypeId));
    EXPECT_TRUE(entry.IsEventHolding());
    EXPECT_TRUE(entry.IsEventShopHolding());

    // After the event the shop alone stays open, and the button with it.
    driver().JumpClock(event->endTime + MINUTE_MS - driver().UnixMilliseconds());
    driver().Step();
    EXPECT_TRUE(shown.ActiveInHierarchy());
    EXPECT_FALSE(entry.IsEventHolding());
    EXPECT_TRUE(entry.IsEventShopHolding());

    // Once the shop has closed the button hides; it keeps its event, so the home page's questions answer for it.
    driver().JumpClock(event->shopEndTime + MINUTE_MS - driver().UnixMilliseconds());
    driver().Step();
    EXPECT_FALSE(shown.ActiveInHierarchy());
    EXPECT_EQ(entry.EventData(), event);
    EXPECT_FALSE(entry.IsEventShopHolding());
}

TEST_F(ThemeEventEntryTest, TheEndNoticeIsSwitchedOffOnTheServerOnlyWithItsToggleOn) {
    const auto event = SignUpWithEvent();
    ASSERT_NE(event, nullptr);
    // The player has started the event, so the server reports what it keeps of it.
    ASSERT_TRUE(session().EditAccount([&](const std::string& text) {
        nlohmann::json state = nlohmann::json::parse(text);
        state["show"]["eventStatus"] = {{"id", event->id}, {"point", 0}};
        return state.dump();
    }));
    session().OpenBareScene();
    const int32_t eventId = UserData::Instance()->eventData->id;

    Ref<ThemeEventEndNoticePopupScript> notice(OpenNotice());
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->eventId, eventId);
    const std::string endTime = Format::Date(Timestamp::FromUnixMilliseconds(event->endTime).ToLocal(),
                                             LocalizeUtil::GetText("common_time_format_endtime"));
    EXPECT_EQ(notice->_messageText->Text(),
              LocalizeUtil::GetText("event_end_notice_message", endTime,
                                    LocalizeUtil::GetText("event_" + std::to_string(event->eventTypeId))));
    EXPECT_EQ(notice->_eventLogo->sprite, UiResourceUtil::GetThemeEventLogoSprite(event->eventTypeId));
    EXPECT_FALSE(notice->_noticeDisabledToggle->IsOn());

    // Closed with the toggle off: nothing is asked of the server.
    ASSERT_TRUE(CloseNotice(notice));
    const auto& skipped = UserData::Instance()->shouldSkipClosingEventAnnouncement;
    EXPECT_FALSE(skipped.contains(eventId) && skipped.at(eventId));
    EXPECT_FALSE(session().StoredPlayerShow()["eventStatus"]["shouldSkipClosingAnnouncement"].get<bool>());

    // With the toggle on the popup waits for the server's answer, which keeps the choice.
    notice = OpenNotice();
    ASSERT_TRUE(notice);
    ASSERT_TRUE(Received(driver().Tap(notice->_noticeDisabledToggle->GetNode())));
    ASSERT_TRUE(notice->_noticeDisabledToggle->IsOn());
    ASSERT_TRUE(CloseNotice(notice));
    EXPECT_TRUE(UserData::Instance()->shouldSkipClosingEventAnnouncement.at(eventId));
    const nlohmann::json stored = session().StoredPlayerShow();
    EXPECT_EQ(stored["eventStatus"]["id"], eventId);
    EXPECT_TRUE(stored["eventStatus"]["shouldSkipClosingAnnouncement"].get<bool>());
}

}  // namespace
}  // namespace Vesk

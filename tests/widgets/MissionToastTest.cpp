/*
 * Drives the mission toast through the real popup manager: entries go into the announcement queue,
 * a show request takes the first one, and stepping frames carries the banner through slide, rest
 * and the change to the next entry. The fixture fills the mission tables and the user's progress,
 * so a test needs only an id and a kind to know the title, counter and bar to expect. An entry
 * leaves the queue when its turn begins, so the queue's size tells what is still waiting. The time
 * checks add up within a test, each wait starting where the last one ended.
 */
#include <cmath>
#include <string>
#include <vector>

#include "WidgetFixture.h"
#include "data/api/KeptRecords.h"
#include "data/master/MissionTables.h"
#include "data/master/VelmorTables.h"
#include "data/user/MissionAnnouncementQueue.h"
#include "engine/ui/Graphic.h"
#include "widgets/MissionAnnouncementScript.h"

namespace Vesk::Testing {
namespace {

/// Normal missions 1 to 3 and 101 aim at 5; collaboration mission 31 is of the type that counts days, 32 of another.
class MissionToastTest : public WidgetTest {
protected:
    // The rows are written here rather than taken from the shipped tables, so targets and progress
    // stay fixed. The wiring comes last, before any test asks for a toast.
    void SetUp() override {
        WidgetTest::SetUp();
        ASSERT_TRUE(MissionDataHolder::Instance().Load(R"({"rows": [
            {"id": 1, "enabled": true, "category": 8, "target_number": 5},
            {"id": 2, "enabled": true, "category": 8, "target_number": 5},
            {"id": 3, "enabled": true, "category": 8, "target_number": 5},
            {"id": 101, "enabled": true, "category": 8, "target_number": 5}]})"));
        ASSERT_TRUE(VelmorMissionDataHolder::Instance().Load(R"({"rows": [
            {"id": 31, "enabled": true, "type": 1, "type_order": 3, "clear_count": 10},
            {"id": 32, "enabled": true, "type": 2, "type_order": 1, "clear_count": 4}]})"));
        // The progress values cover the cases: 7 is past the target of 5, 2 is part of the way, 0
        // is no progress and 5 is exactly the target.
        user->missionInfo = {Mission(1, 7), Mission(2, 2), Mission(3, 0), Mission(101, 5)};
        // Mission 31 stands at 4 of 10, still open; mission 32 stands at 9 of 4, past its target.
        user->velmorMissionInfo = {Velmor(31, 4), Velmor(32, 9)};
        MissionAnnouncementScript::WireToPopupManager();
    }

    static Api::Mission Mission(int32_t id, int32_t progress) {
        Api::Mission mission;
        mission.id = id;
        mission.progress = progress;
        return mission;
    }
    static Api::VelmorMission Velmor(int32_t id, int32_t progress) {
        Api::VelmorMission mission;
        mission.velmorMissionId = id;
        mission.progress = progress;
        return mission;
    }

    /// The toast under the popup manager; null until the first show.
    Node* Toast() const {
        // The search takes in inactive nodes, so a hidden toast is still found and its resting
        // position can be read.
        auto* toast = popups->GetNode().GetComponentInChildren<MissionAnnouncementScript>(true);
        return toast != nullptr ? &toast->GetNode() : nullptr;
    }
    // Title, BannerY and ImageNamed use the toast without a null check, so call them only after a
    // first show; this one may be called before it.
    bool Showing() const { return Toast() != nullptr && Toast()->ActiveInHierarchy(); }
    std::string Title() const { return TextOf(*Toast(), "title"); }
    float BannerY() const { return Toast()->FindDeep("banner")->Rect().anchoredPosition.y; }
    const Image& ImageNamed(std::string_view name) const { return *Toast()->FindDeep(name)->GetComponent<Image>(); }

    // Rounds to the nearest whole number of fixed steps, as a quotient that falls just under a
    // whole number would lose a frame if it were cut off.
    static void Seconds(double seconds) { Frames(static_cast<int>(std::lround(seconds / Time::FIXED_STEP))); }
};

// One turn lasts about 3 seconds: mission 1 still stands at 2.8 and mission 2 has replaced it by
// 3.1. Three turns therefore end near 9 seconds, between the checks at 8.9 and 9.2.
TEST_F(MissionToastTest, TheRulesRequestShowsEachQueuedMissionInTurnThenHides) {
    MissionAnnouncementScript::AddDisplayMission(1, false);
    MissionAnnouncementScript::AddDisplayMission(2, false);
    MissionAnnouncementScript::AddDisplayMission(3, false);
    MissionAnnouncementQueue::ShowMissionAnnouncement();  // what the mission rules call
    ASSERT_NE(Toast(), nullptr);
    EXPECT_TRUE(Showing());
    EXPECT_EQ(Title(), LocalizeUtil::GetText("mission_1"));
    // Progress 7 against 5: the target, a full bar and the clear mark.
    EXPECT_EQ(TextOf(*Toast(), "progress"), "5/5");
    EXPECT_FLOAT_EQ(ImageNamed("bar").fill.amount, 1.0F);
    EXPECT_TRUE(Shown(*Toast(), "clear"));
    EXPECT_EQ(ImageNamed("bg").sprite, UiContext::FindSprite("Widgets/toast_bg"));

    // The slide takes half a second; the extra tenth keeps the check clear of its last frame.
    Seconds(0.5 + 0.1);
    EXPECT_FLOAT_EQ(BannerY(), 0.0F);  // slid in to the top edge
    Seconds(2.2);
    EXPECT_EQ(Title(), LocalizeUtil::GetText("mission_1"));
    Seconds(0.3);
    EXPECT_EQ(Title(), LocalizeUtil::GetText("mission_2"));
    EXPECT_EQ(TextOf(*Toast(), "progress"), "2/5");
    // Progress 2 against a target of 5 fills 2 / 5 = 0.4 of the bar.
    EXPECT_FLOAT_EQ(ImageNamed("bar").fill.amount, 0.4F);
    EXPECT_FALSE(Shown(*Toast(), "clear"));
    Seconds(3.0);
    EXPECT_EQ(Title(), LocalizeUtil::GetText("mission_3"));
    EXPECT_TRUE(Showing());
    Seconds(2.8);
    EXPECT_TRUE(Showing());
    Seconds(0.3);
    EXPECT_FALSE(Showing());
    EXPECT_TRUE(MissionAnnouncementQueue::Entries().empty());
    // It rests one height above its place, where the next slide starts.
    EXPECT_FLOAT_EQ(BannerY(), 120.0F);
}

// The queue compares ids alone, so the second entry is dropped although its kind differs. The
// first one's kind stands, which the normal background shows.
TEST_F(MissionToastTest, AMissionIdWaitsOnceWhateverItsKind) {
    MissionAnnouncementScript::AddDisplayMission(101, false);
    MissionAnnouncementScript::AddDisplayMission(101, true);
    EXPECT_EQ(MissionAnnouncementQueue::Entries().size(), 1U);
    popups->ShowMissionAnnouncement();
    EXPECT_EQ(Title(), LocalizeUtil::GetText("mission_101"));
    EXPECT_EQ(ImageNamed("bg").sprite, UiContext::FindSprite("Widgets/toast_bg"));
    // A little more than one turn: had the id been queued twice, a second toast would be showing
    // now.
    Seconds(3.2);
    EXPECT_FALSE(Showing());
}

TEST_F(MissionToastTest, ACollaborationMissionHasItsOwnLookAndTitle) {
    MissionAnnouncementScript::AddDisplayMission(31, true);
    MissionAnnouncementScript::AddDisplayMission(32, true);
    popups->ShowMissionAnnouncement();
    // The title's key is made from the mission's type, not its id, and the 3 is the type_order of
    // mission 31.
    EXPECT_EQ(Title(), LocalizeUtil::GetText("velmor_mission_1", 3));
    // Differs from the text without its argument, which proves that the number really is put into
    // the title.
    EXPECT_NE(Title(), LocalizeUtil::GetText("velmor_mission_1"));
    EXPECT_EQ(TextOf(*Toast(), "progress"), "4/10");
    EXPECT_EQ(ImageNamed("bg").sprite, UiContext::FindSprite("Widgets/toast_bg_collab"));
    Seconds(3.1);
    EXPECT_EQ(Title(), LocalizeUtil::GetText("velmor_mission_2"));
    // Progress 9 is shown as the target, 4, just as for a normal mission.
    EXPECT_EQ(TextOf(*Toast(), "progress"), "4/4");
    EXPECT_TRUE(Shown(*Toast(), "clear"));
    EXPECT_EQ(ImageNamed("clear").sprite, UiContext::FindSprite("Widgets/toast_clear_collab"));
}

TEST_F(MissionToastTest, AClearHidesTheToastAtOnceAndTheNextSlideStartsWhereItStopped) {
    MissionAnnouncementScript::AddDisplayMission(1, false);
    MissionAnnouncementScript::AddDisplayMission(2, false);
    popups->ShowMissionAnnouncement();
    // Stops inside the half-second slide, so the banner must be strictly between its start at 120
    // and its end at 0.
    Seconds(0.3);
    const float stopped = BannerY();
    EXPECT_GT(stopped, 0.0F);
    EXPECT_LT(stopped, 120.0F);
    MissionAnnouncementScript::ClearDisplayMission();
    EXPECT_FALSE(Showing());
    EXPECT_TRUE(MissionAnnouncementQueue::Entries().empty());
    // Longer than a whole turn, so a sequence that had survived the clear would have moved the
    // banner or shown mission 2 by now.
    Seconds(4.0);
    EXPECT_FALSE(Showing());  // the cut sequence never chains to another entry
    EXPECT_FLOAT_EQ(BannerY(), stopped);

    // A clear while nothing shows only empties the queue.
    MissionAnnouncementScript::AddDisplayMission(3, false);
    MissionAnnouncementScript::ClearDisplayMission();
    // A show request with an empty queue must leave the toast hidden.
    popups->ShowMissionAnnouncement();
    EXPECT_FALSE(Showing());

    MissionAnnouncementScript::AddDisplayMission(3, false);
    popups->ShowMissionAnnouncement();
    Frames(3);
    // Had the slide begun again from 120, the banner would still be above the stopped height after
    // these few frames.
    EXPECT_LE(BannerY(), stopped);
    EXPECT_EQ(Title(), LocalizeUtil::GetText("mission_3"));
}

// A second show request during a turn must leave that turn alone. At 3.2 seconds the first turn is
// over and mission 1 is up again from its new entry; at 6.2 mission 2 has followed.
TEST_F(MissionToastTest, AShowWhileShowingNeitherRestartsNorSkipsAndNewEntriesFollow) {
    MissionAnnouncementScript::AddDisplayMission(1, false);
    popups->ShowMissionAnnouncement();
    Seconds(1.0);
    // The mission shown moves again: it has left the queue, so it waits once more.
    MissionAnnouncementScript::AddDisplayMission(1, false);
    MissionAnnouncementScript::AddDisplayMission(2, false);
    popups->ShowMissionAnnouncement();
    // Still at rest at the top edge: the request did not send the banner back to slide in again.
    EXPECT_FLOAT_EQ(BannerY(), 0.0F);
    EXPECT_EQ(MissionAnnouncementQueue::Entries().size(), 2U);
    Seconds(2.2);
    EXPECT_EQ(Title(), LocalizeUtil::GetText("mission_1"));
    // The title is the same in both turns, so the drop from two entries to one is what shows that
    // the second turn has begun.
    EXPECT_EQ(MissionAnnouncementQueue::Entries().size(), 1U);
    Seconds(3.0);
    EXPECT_EQ(Title(), LocalizeUtil::GetText("mission_2"));
    EXPECT_TRUE(MissionAnnouncementQueue::Entries().empty());
}

TEST_F(MissionToastTest, TheSlidInToastLeavesATallPopupsTitleReadable) {
    // A popup tall enough that its title plate reaches the top band of the screen, where the toast slides in.
    const auto closed = Run(popups->ShowScrollMessagePopup("A title", "Some text", "OK"));
    Seconds(0.5);
    const Node* plate = popups->GetNode().FindDeep("PanelTitle");
    ASSERT_NE(plate, nullptr);
    MissionAnnouncementScript::AddDisplayMission(1, false);
    popups->ShowMissionAnnouncement();
    Seconds(0.5 + 0.1);
    ASSERT_FLOAT_EQ(BannerY(), 0.0F);
    // Brings the layouts up to date before the rectangles are read, as the comparison is only as
    // good as their positions.
    SceneDrawing::UpdateLayouts();
    const Rect banner = UiLayout::WorldRect(*Toast()->FindDeep("banner"));
    const Rect title = UiLayout::WorldRect(*plate);
    // Without this overlap in height the next check would pass for a popup that never comes near
    // the toast.
    EXPECT_GT(title.Top(), banner.y) << "the popup reaches the toast's band, so the two must lie side by side";
    // Two rectangles are apart when one ends before the other begins on either axis; y is the
    // lower edge, and touching edges count as apart.
    const bool apart =
        banner.Right() <= title.x || title.Right() <= banner.x || banner.Top() <= title.y || title.Top() <= banner.y;
    EXPECT_TRUE(apart) << "the toast [" << banner.x << ", " << banner.Right() << "] x [" << banner.y << ", "
                       << banner.Top() << "] covers the title plate [" << title.x << ", " << title.Right() << "] x ["
                       << title.y << ", " << title.Top() << "]";
    EXPECT_FALSE(*closed);
}

}  // namespace
}  // namespace Vesk::Testing

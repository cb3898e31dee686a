/*
 * Checks when the popup story presenter shows a message, when it calls back and where a finished
 * story is reported. One test uses a reporter that answers a frame late, so a report asked for can
 * be told from one that has arrived; the others leave out the reporter or the popups to fix what
 * happens then.
 */
#include <memory>
#include <vector>

#include "data/user/UserData.h"
#include "framework/popup/PopupFixture.h"
#include "framework/story/StoryPresenter.h"

namespace Vesk::Testing {
namespace {

/// Records the stories reported; each report takes one frame, as a server call takes at least one.
class RecordingCompletion : public IStoryCompletion {
public:
    Routine<> StoryComplete(int32_t storyId) override { return Record(reported, storyId); }
    std::shared_ptr<std::vector<int32_t>> reported = std::make_shared<std::vector<int32_t>>();

private:
    // Static, and handed the list by shared pointer: the coroutine keeps its own copy while
    // suspended, so it can finish even if the recorder has been destroyed by then.
    static Routine<> Record(std::shared_ptr<std::vector<int32_t>> reported, int32_t storyId) {
        co_await NextFrame{};
        reported->push_back(storyId);
    }
};

class StoryPresenterTest : public PopupTest {
protected:
    void TearDown() override {
        SetStoryPresenter(nullptr);
        UserData::ResetInstance();
        PopupTest::TearDown();
    }
};

TEST_F(StoryPresenterTest, AMessageStoryIsAPopupThatCallsBackOnlyOnceClosed) {
    auto completion = std::make_shared<RecordingCompletion>();
    PopupStoryPresenter presenter(completion);
    int shown = 0;
    presenter.ShowMessage("Clear 7 stages", [&shown] { ++shown; });
    Frames(20);
    ASSERT_EQ(popups->GetPopupCount(), 1);
    auto* message = popups->Top()->GetNode().GetComponentInChildren<MessagePopupScript>(true);
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->_titleText->Text(), "");
    EXPECT_EQ(message->_note->Text(), "Clear 7 stages");
    EXPECT_EQ(message->_okText->Text(), "OK");
    EXPECT_EQ(shown, 0);

    Tap({0, -100});
    Frames(10);
    EXPECT_EQ(popups->GetPopupCount(), 0);
    EXPECT_EQ(shown, 1);

    presenter.ReportStoryComplete(10001);
    // The routine is still waiting for its frame here, so nothing has been recorded.
    EXPECT_TRUE(completion->reported->empty());
    Frames(2);
    EXPECT_EQ(*completion->reported, std::vector<int32_t>{10001});
}

TEST_F(StoryPresenterTest, WithoutAReporterTheStoryIsMarkedInTheInstalledState) {
    UserData::Load(std::make_shared<UserData>());
    PopupStoryPresenter presenter(nullptr);
    presenter.ReportStoryComplete(20002);
    // Reporting the same story again must not add a second entry.
    presenter.ReportStoryComplete(20002);
    EXPECT_EQ(UserData::Instance()->storyLog, std::vector<int32_t>{20002});
}

TEST_F(StoryPresenterTest, WithoutPopupsNothingIsShownOrCalledDone) {
    // With no managers installed, the request ends in one recorded fault and the callback stays
    // uncalled.
    UiManagers::Install({});
    PopupStoryPresenter presenter(nullptr);
    bool shown = false;
    presenter.ShowUserHelp(3, [&shown] { shown = true; });
    Frames(5);
    EXPECT_FALSE(shown);
    EXPECT_EQ(TakeFaults().size(), 1U);
}

}  // namespace
}  // namespace Vesk::Testing

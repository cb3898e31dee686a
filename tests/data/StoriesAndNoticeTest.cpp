/*
 * Runs stories, a notice timer and showcase settings against a test user, with a recording
 * presenter in place of the screen. The fixture loads four story rows, one per row type, and
 * installs a text provider and the presenter. A test starts a story, reads what was shown, then
 * closes the pending items, which lets the callbacks and completion reports through. Callback
 * names and the presenter's lists keep their order of arrival, so the checks cover order as well
 * as content.
 */
#include <gtest/gtest.h>

#include "UserStateFixture.h"
#include "data/master/MasterText.h"
#include "data/master/StageTables.h"
#include "data/user/NoticeAndShowcase.h"
#include "data/user/Stories.h"

namespace Vesk {
namespace {

using namespace UserDataLogic;
using Testing::LoadTable;

/// Records what it is asked to show and reports, and closes what it shows when the test says so.
class RecordingPresenter : public IStoryPresenter {
public:
    // A missing BGM is recorded as -1, so both cases can be compared as plain text.
    void ShowTalk(int32_t talkGroup, std::optional<int32_t> resumeBgm, std::function<void()> shown) override {
        shownItems.push_back("talk " + std::to_string(talkGroup) + " bgm " + std::to_string(resumeBgm.value_or(-1)));
        pending.push_back(std::move(shown));
    }
    void ShowUserHelp(int32_t helpGroup, std::function<void()> shown) override {
        shownItems.push_back("help " + std::to_string(helpGroup));
        pending.push_back(std::move(shown));
    }
    void ShowMessage(std::string text, std::function<void()> shown) override {
        shownItems.push_back("message " + text);
        pending.push_back(std::move(shown));
    }
    void ReportStoryComplete(int32_t storyId) override { reported.push_back(storyId); }

    // The list is moved out before any callback runs. A callback that shows something new then
    // adds to the emptied `pending` instead of the vector being looped over, and that item waits
    // for the next call.
    void CloseAll() {
        auto closing = std::move(pending);
        pending.clear();
        for (auto& shown : closing) {
            shown();
        }
    }

    std::vector<std::string> shownItems;
    std::vector<std::function<void()>> pending;
    std::vector<int32_t> reported;
};

class StoriesAndNoticeTest : public Testing::UserStateTest {
protected:
    StoriesAndNoticeTest() {
        // The row's type picks how the story is shown: 1 as a message, 2 as user help, 3 as a
        // talk, and 4 as nothing at all. `type_use_id` is the talk group, the help group or the
        // number at the end of the message's text key.
        LoadTable<StoryDataHolder>({
            R"("id": 10001, "type": 1, "type_use_id": 5)",
            R"("id": 20002, "type": 2, "type_use_id": 8)",
            R"("id": 30001, "type": 3, "type_use_id": 12)",
            R"("id": 30002, "type": 4, "type_use_id": 0)",
        });
        // Other keys come back as their own text, so a wrong key would be visible in the recorded
        // message.
        MasterText::SetProvider([](std::string_view key) {
            return key == "help_popup_text_5" ? std::string("Clear {0} stages") : std::string(key);
        });
        _presenter = std::make_shared<RecordingPresenter>();
        SetStoryPresenter(_presenter);
    }
    ~StoriesAndNoticeTest() override {
        // Presenter and provider are installed through free or static setters rather than held by
        // the fixture alone, so both are taken out here and do not carry over to the next test.
        SetStoryPresenter(nullptr);
        MasterText::SetProvider(nullptr);
    }

    // The callback shares ownership of the list, so it stays usable for as long as a presenter
    // holds it.
    std::function<void()> Callback(std::string name) {
        return [calls = _calls, name] { calls->push_back(name); };
    }

    std::shared_ptr<RecordingPresenter> _presenter;
    std::shared_ptr<std::vector<std::string>> _calls = std::make_shared<std::vector<std::string>>();
};

TEST_F(StoriesAndNoticeTest, EachKindIsShownThenCalledBackThenReported) {
    RunStory(*_user, StoryId::RANKING_BATTLE_FIRST_TALK, true, 4, Callback("talk"));
    RunStory(*_user, StoryId::SHOP_DESCRIPTION, false, std::nullopt, Callback("help"));
    // The 7 fills {0} of the message text. The empty callback must be accepted, which is why three
    // closed items later give only two names.
    RunStory(*_user, 10001, true, std::nullopt, {}, {"7"});
    EXPECT_EQ(_presenter->shownItems, (std::vector<std::string>{"talk 12 bgm 4", "help 8", "message Clear 7 stages"}));
    EXPECT_TRUE(_calls->empty());  // nothing before the player closes what is shown
    EXPECT_TRUE(_presenter->reported.empty());
    _presenter->CloseAll();
    EXPECT_EQ(*_calls, (std::vector<std::string>{"talk", "help"}));
    EXPECT_EQ(_presenter->reported, (std::vector<int32_t>{30001, 10001}));  // the help was not to be logged
}

TEST_F(StoriesAndNoticeTest, StoriesWithoutARowOrOfAnotherKind) {
    // An id without a row ends the run early: nothing is shown, called back or reported.
    RunStory(*_user, 99999, true, std::nullopt, Callback("none"));
    EXPECT_TRUE(_presenter->shownItems.empty());
    EXPECT_TRUE(_calls->empty());
    EXPECT_TRUE(_presenter->reported.empty());
    // With nothing to wait for, a type 4 row is called back and reported at once, without
    // CloseAll.
    RunStory(*_user, StoryId::FIRST_ADDED_ENEMY_TO_SHOP, true, std::nullopt, Callback("other"));
    EXPECT_TRUE(_presenter->shownItems.empty());
    EXPECT_EQ(*_calls, std::vector<std::string>{"other"});
    EXPECT_EQ(_presenter->reported, std::vector<int32_t>{30002});
}

TEST_F(StoriesAndNoticeTest, OnceOnlyStoriesAndTheirLog) {
    CheckOnceOnlyStoryAsComplete(*_user, 20002);
    // Completing the same story again must not add a second log entry.
    CheckOnceOnlyStoryAsComplete(*_user, 20002);
    EXPECT_EQ(_user->storyLog, std::vector<int32_t>{20002});
    EXPECT_TRUE(HasCompleteOnceOnlyStory(*_user, StoryId::SHOP_DESCRIPTION));
    RunStoryIfNotComplete(*_user, StoryId::SHOP_DESCRIPTION, true, std::nullopt, Callback("skipped"));
    EXPECT_TRUE(_presenter->shownItems.empty());
    // Closing here proves that the callback was dropped with the skipped story and is not merely
    // pending.
    _presenter->CloseAll();
    EXPECT_TRUE(_calls->empty());
    RunStory(*_user, StoryId::SHOP_DESCRIPTION, false);  // RunStory shows it again
    // This story is not in the log, so it is shown and makes the second item after the help.
    RunStoryIfNotComplete(*_user, StoryId::RANKING_BATTLE_FIRST_TALK, false);
    EXPECT_EQ(_presenter->shownItems.size(), 2u);

    EXPECT_EQ(FindStoryIdByName("FIRST_SHOW_WORLD_8"), StoryId::FIRST_SHOW_WORLD_8);
    EXPECT_EQ(FindStoryIdByName("FIRST_SHOW_WORLD_4"), std::nullopt);
}

TEST_F(StoriesAndNoticeTest, WithoutAPresenterNothingIsShownAndAFaultIsReported) {
    SetStoryPresenter(nullptr);
    RunStory(*_user, StoryId::SHOP_DESCRIPTION, true, std::nullopt, Callback("x"));
    EXPECT_TRUE(_calls->empty());
    ASSERT_EQ(_faults.size(), 1u);
    // The one fault is expected here, so it is taken off the list once counted.
    _faults.clear();
}

TEST_F(StoriesAndNoticeTest, NoticeIntervalAndShowcase) {
    EXPECT_TRUE(NeedsShowNoticeURL(*_user));  // never shown
    SetShowNoticeUrlTime(*_user, 1'000'000);
    // The interval is 3,600,000 and must be exceeded: exactly that long after the last showing is
    // still too early, one more is enough.
    SetNow(1'000'000 + 3'600'000);
    EXPECT_FALSE(NeedsShowNoticeURL(*_user));
    SetNow(1'000'000 + 3'600'001);
    EXPECT_TRUE(NeedsShowNoticeURL(*_user));
    SetNoticeURL(*_user, "page");
    SetNoticeForceDisplayFlag(*_user, true);
    EXPECT_EQ(GetNoticeURL(*_user), "page");
    EXPECT_TRUE(GetNoticeForceDisplayFlag(*_user));

    // Reading the background before one is chosen gives 1 and also writes it to the showcase, so
    // this getter changes the user.
    EXPECT_EQ(GetViewModeBG(*_user), 1);
    EXPECT_EQ(_user->showcase->ViewModeBgId, 1);  // stored as well
    SetViewModeBG(*_user, 4);
    EXPECT_EQ(GetViewModeBG(*_user), 4);
    // Positions are keyed by tower id, the first member. Adding tower 7 again overwrites its
    // coordinates and leaves it at the front.
    AddViewModeTowerPosition(*_user, {7, 10, 20});
    AddViewModeTowerPosition(*_user, {8, 0, 0});
    AddViewModeTowerPosition(*_user, {7, -5, 6});  // moves, not a second position
    ASSERT_EQ(GetViewModeTowerPositions(*_user).size(), 2u);
    EXPECT_EQ(GetViewModeTowerPositions(*_user).front().x, -5);
    RemoveViewModeTowerPosition(*_user, 7);
    EXPECT_EQ(GetViewModeTowerPositions(*_user).size(), 1u);
    EXPECT_FALSE(IsReview(*_user));
}

}  // namespace
}  // namespace Vesk

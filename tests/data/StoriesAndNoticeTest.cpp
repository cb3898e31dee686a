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
        LoadTable<StoryDataHolder>({
            R"("id": 10001, "type": 1, "type_use_id": 5)",
            R"("id": 20002, "type": 2, "type_use_id": 8)",
            R"("id": 30001, "type": 3, "type_use_id": 12)",
            R"("id": 30002, "type": 4, "type_use_id": 0)",
        });
        MasterText::SetProvider([](std::string_view key) {
            return key == "help_popup_text_5" ? std::string("Clear {0} stages") : std::string(key);
        });
        presenter = std::make_shared<RecordingPresenter>();
        SetStoryPresenter(presenter);
    }
    ~StoriesAndNoticeTest() override {
        SetStoryPresenter(nullptr);
        MasterText::SetProvider(nullptr);
    }

    std::function<void()> Callback(std::string name) {
        return [calls = calls, name] { calls->push_back(name); };
    }

    std::shared_ptr<RecordingPresenter> presenter;
    std::shared_ptr<std::vector<std::string>> calls = std::make_shared<std::vector<std::string>>();
};

TEST_F(StoriesAndNoticeTest, EachKindIsShownThenCalledBackThenReported) {
    RunStory(*user, StoryId::RANKING_BATTLE_FIRST_TALK, true, 4, Callback("talk"));
    RunStory(*user, StoryId::SHOP_DESCRIPTION, false, std::nullopt, Callback("help"));
    RunStory(*user, 10001, true, std::nullopt, {}, {"7"});
    EXPECT_EQ(presenter->shownItems, (std::vector<std::string>{"talk 12 bgm 4", "help 8", "message Clear 7 stages"}));
    EXPECT_TRUE(calls->empty());  // nothing before the player closes what is shown
    EXPECT_TRUE(presenter->reported.empty());
    presenter->CloseAll();
    EXPECT_EQ(*calls, (std::vector<std::string>{"talk", "help"}));
    EXPECT_EQ(presenter->reported, (std::vector<int32_t>{30001, 10001}));  // the help was not to be logged
}

TEST_F(StoriesAndNoticeTest, StoriesWithoutARowOrOfAnotherKind) {
    RunStory(*user, 99999, true, std::nullopt, Callback("none"));
    EXPECT_TRUE(presenter->shownItems.empty());
    EXPECT_TRUE(calls->empty());
    EXPECT_TRUE(presenter->reported.empty());
    RunStory(*user, StoryId::FIRST_ADDED_ENEMY_TO_SHOP, true, std::nullopt, Callback("other"));
    EXPECT_TRUE(presenter->shownItems.empty());
    EXPECT_EQ(*calls, std::vector<std::string>{"other"});
    EXPECT_EQ(presenter->reported, std::vector<int32_t>{30002});
}

TEST_F(StoriesAndNoticeTest, OnceOnlyStoriesAndTheirLog) {
    CheckOnceOnlyStoryAsComplete(*user, 20002);
    CheckOnceOnlyStoryAsComplete(*user, 20002);
    EXPECT_EQ(user->storyLog, std::vector<int32_t>{20002});
    EXPECT_TRUE(HasCompleteOnceOnlyStory(*user, StoryId::SHOP_DESCRIPTION));
    RunStoryIfNotComplete(*user, StoryId::SHOP_DESCRIPTION, true, std::nullopt, Callback("skipped"));
    EXPECT_TRUE(presenter->shownItems.empty());
    presenter->CloseAll();
    EXPECT_TRUE(calls->empty());
    RunStory(*user, StoryId::SHOP_DESCRIPTION, false);  // RunStory shows it again
    RunStoryIfNotComplete(*user, StoryId::RANKING_BATTLE_FIRST_TALK, false);
    EXPECT_EQ(presenter->shownItems.size(), 2u);

    EXPECT_EQ(FindStoryIdByName("FIRST_SHOW_WORLD_8"), StoryId::FIRST_SHOW_WORLD_8);
    EXPECT_EQ(FindStoryIdByName("FIRST_SHOW_WORLD_4"), std::nullopt);
}

TEST_F(StoriesAndNoticeTest, WithoutAPresenterNothingIsShownAndAFaultIsReported) {
    SetStoryPresenter(nullptr);
    RunStory(*user, StoryId::SHOP_DESCRIPTION, true, std::nullopt, Callback("x"));
    EXPECT_TRUE(calls->empty());
    ASSERT_EQ(faults.size(), 1u);
    faults.clear();
}

TEST_F(StoriesAndNoticeTest, NoticeIntervalAndShowcase) {
    EXPECT_TRUE(NeedsShowNoticeURL(*user));  // never shown
    SetShowNoticeUrlTime(*user, 1'000'000);
    SetNow(1'000'000 + 3'600'000);
    EXPECT_FALSE(NeedsShowNoticeURL(*user));
    SetNow(1'000'000 + 3'600'001);
    EXPECT_TRUE(NeedsShowNoticeURL(*user));
    SetNoticeURL(*user, "page");
    SetNoticeForceDisplayFlag(*user, true);
    EXPECT_EQ(GetNoticeURL(*user), "page");
    EXPECT_TRUE(GetNoticeForceDisplayFlag(*user));

    EXPECT_EQ(GetViewModeBG(*user), 1);
    EXPECT_EQ(user->showcase->ViewModeBgId, 1);  // stored as well
    SetViewModeBG(*user, 4);
    EXPECT_EQ(GetViewModeBG(*user), 4);
    AddViewModeTowerPosition(*user, {7, 10, 20});
    AddViewModeTowerPosition(*user, {8, 0, 0});
    AddViewModeTowerPosition(*user, {7, -5, 6});  // moves, not a second position
    ASSERT_EQ(GetViewModeTowerPositions(*user).size(), 2u);
    EXPECT_EQ(GetViewModeTowerPositions(*user).front().x, -5);
    RemoveViewModeTowerPosition(*user, 7);
    EXPECT_EQ(GetViewModeTowerPositions(*user).size(), 1u);
    EXPECT_FALSE(IsReview(*user));
}

}  // namespace
}  // namespace Vesk

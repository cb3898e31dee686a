// The showcase, the notice page and the review flag, and towers looked at.

#include "OneLaw.h"
#include "ServerHarness.h"
#include "data/api/MissionApi.h"
#include "data/api/ProgressApi.h"
#include "data/user/UserData.h"

namespace Vesk::Testing {

namespace {

// Each test changes one part of the account through a request and reads it back through a later
// answer, mostly Show. Refused requests are followed by another read, which shows that the stored
// state did not move. The order matters in the notice test, where a request made after the
// tutorial uses up the forced display.
constexpr int64_t T = ServerTest::START_TIME;

using ShowcaseNoticeReviewTest = GameTest;

TEST_F(ShowcaseNoticeReviewTest, TheShowcaseKeepsOwnedTowersOnAKnownBackground) {
    Api::ShowcaseSaveApiReq save;
    save.ViewModeBgId = 1;
    // The second tower has a negative x, so the read below also shows that the sign survives the
    // round trip.
    save.towerPositions = {{.towerId = 1, .x = 10, .y = 20}, {.towerId = 3, .x = -5, .y = 0}};
    ASSERT_EQ(Send(save).status, 200);
    const auto shown = Send(Api::ShowcaseShowApiReq{});
    ASSERT_EQ(shown.status, 200);
    EXPECT_EQ(shown.record->showcaseData.ViewModeBgId, 1);
    ASSERT_EQ(shown.record->showcaseData.towerPositions.size(), 2u);
    EXPECT_EQ(shown.record->showcaseData.towerPositions[1].x, -5);
    EXPECT_EQ(Show(T).showcase.towerPositions.size(), 2u);

    // One rule is broken in each: a background that is not known, a tower the player does not own,
    // and the same tower placed twice.
    const std::vector<Api::ShowcaseSaveApiReq> refused = {
        {.ViewModeBgId = 9},
        {.ViewModeBgId = 1, .towerPositions = {{.towerId = 77}}},
        {.ViewModeBgId = 1, .towerPositions = {{.towerId = 1}, {.towerId = 1}}},
    };
    for (const auto& each : refused) {
        EXPECT_EQ(Send(each).status, 400);
    }
    EXPECT_EQ(Send(Api::ShowcaseShowApiReq{}).record->showcaseData.towerPositions.size(), 2u);
}

TEST_F(ShowcaseNoticeReviewTest, TheNoticeIsForcedOnceAfterTheTutorialAndItsPageIsServed) {
    Api::NoticeShowApiReq notice;
    notice.showTime = T;
    const auto before = Send(notice);
    ASSERT_EQ(before.status, 200);
    EXPECT_FALSE(before.record->display) << "not during the tutorial";
    // The port belongs to this run's server, so the expected start of the address is built from it
    // and cut off again before the page is fetched.
    const std::string base = "http://127.0.0.1:" + std::to_string(_server->Port());
    ASSERT_TRUE(before.record->url.starts_with(base)) << before.record->url;

    CompleteTutorial(T);
    // Asking is what uses the display up: the first answer after the tutorial says true, and the
    // same request sent again gets false.
    EXPECT_TRUE(Send(notice).record->display);
    EXPECT_FALSE(Send(notice).record->display) << "once";

    const std::string path = before.record->url.substr(base.size());
    for (const char* language : {"ja", "en", "zh"}) {
        const auto page = _client->Get(path + "/linux/" + language + "/index.html");
        EXPECT_EQ(page.status, 200) << language;
        EXPECT_NE(page.json.find(std::string("lang=\"") + language + "\""), std::string::npos) << page.json;
    }
    EXPECT_EQ(_client->Get(path + "/linux/fr/index.html").status, 404);
}

TEST_F(ShowcaseNoticeReviewTest, ReviewAndTowerCheckSetTheirFlags) {
    ASSERT_EQ(Send(Api::ReviewCheckApiReq{}).status, 200);
    _user->review.SetValue(true);
    EXPECT_TRUE(Show(T).coreData.review);

    Api::TowerCheckApiReq check;
    check.towerIds = {1, 2};
    ASSERT_EQ(Send(check).status, 200);
    const auto shown = Show(T);
    for (const auto& tower : shown.towerList) {
        EXPECT_EQ(tower.isNew, tower.id > 2) << tower.id;
    }
    // Tower 3 is owned and 77 is not. The list is accepted or refused as a whole, so tower 3 must
    // still be new afterwards.
    check.towerIds = {3, 77};
    EXPECT_EQ(Send(check).status, 400);
    for (const auto& tower : Show(T).towerList) {
        EXPECT_EQ(tower.isNew, tower.id > 2) << "a refused check changes nothing: " << tower.id;
    }
}

}  // namespace

}  // namespace Vesk::Testing

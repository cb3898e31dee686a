// The gacha: what is on show, pulls paid in jewels or tickets, duplicates turned into mailed happy medals, the
// bargain once a game day, one-time series, and the history.

#include <nlohmann/json.hpp>

#include "OneLaw.h"
#include "ServerHarness.h"
#include "data/api/GachaApi.h"
#include "data/api/MissionApi.h"
#include "data/master/GachaResult.h"
#include "data/user/GachaRules.h"
#include "data/user/ItemLedger.h"
#include "data/user/LoginSync.h"
#include "data/user/UserData.h"
#include "server/AccountState.h"

namespace Vesk::Testing {

namespace {

// Pulls from the gacha through the server and follows what a pull leaves behind: towers, jewels,
// mails and history. Most pulls go through the Pull helper, which works out the price, sends the
// request and, when it is accepted, applies the result to _user with the game's own logic.
// CheckLaw can then be run on the account after accepted and refused pulls alike. Requests with a
// wrong price or an unknown series are built by hand, because the helper fills in the price
// itself.
constexpr int64_t T = ServerTest::START_TIME;

class GachaTest : public GameTest {
protected:
    /// gacha/pull applied as the client's service applies it; gives the status and the results.
    std::pair<int, std::vector<Api::GachaPullResult>> Pull(int32_t seriesId, int32_t count, int32_t ticket,
                                                           bool bargain, int64_t time) {
        Api::GachaPullApiReq request;
        request.gachaId = seriesId;
        request.count = count;
        request.ticketId = ticket;
        request.isOtoku = bargain;
        request.pullTime = time;
        // Ticket 0 means payment in jewels, priced by the game's own rules; with a ticket the
        // request names 0 jewels.
        request.jewel = ticket == 0 ? UserDataLogic::GetGachaJewelCost(seriesId, count, bargain) : 0;
        const auto reply = Send(request);
        // A refused pull returns before anything is applied, so _user stays as it was, just as the
        // account should.
        if (reply.status != 200) {
            return {reply.status, {}};
        }
        std::vector<GachaResult> results;
        for (const auto& each : reply.record->result) {
            // The server marks a duplicate by giving happy medals for it, and that mark is handed
            // on as the flag of the result.
            results.emplace_back(each.towerId, each.happyMedal > 0);
        }
        UserDataLogic::AddGachaResultTowers(*_user, results);
        // With a ticket this spends 0 jewels. The bargain flag matters here, as a bargain is paid
        // from the paid jewels.
        UserDataLogic::UseJewel(*_user, request.jewel, bargain);
        if (ticket == 7) {
            UserDataLogic::AddTicket(*_user, -count);
        }
        return {200, reply.record->result};
    }

    size_t MailCount(int64_t time) {
        Api::MailboxShowApiReq show;
        show.showTime = time;
        return Send(show).record->mailboxs.size();
    }
};

TEST_F(GachaTest, ShowListsEverySeriesAndPullsGiveExactlyTheirCount) {
    Api::GachaShowApiReq show;
    show.showTime = T;
    const auto shown = Send(show);
    ASSERT_EQ(shown.status, 200);
    ASSERT_EQ(shown.record->gachaList.size(), 3u);
    const auto& first = shown.record->gachaList[0];
    EXPECT_EQ(first.id, first.gachaSeriesId) << "a gacha's id is its series id";
    EXPECT_EQ(first.rarity1Ratio, 60);
    EXPECT_EQ(first.items.size(), 4u);
    EXPECT_TRUE(first.IsNowHolding(T));

    EXPECT_EQ(Pull(1, 10, 0, false, T).first, 400) << "no jewels";
    Grant(0, 3000, 0, 0, T);
    const auto [status, results] = Pull(1, 10, 0, false, T);
    ASSERT_EQ(status, 200);
    ASSERT_EQ(results.size(), 10u);
    // The account starts with towers 1 to 4, so drawing tower 3 is a duplicate at once, while a
    // tower outside the set counts as new the first time and as a duplicate from then on. That is
    // why insert, which reports whether the id was new, runs for every result.
    std::set<int32_t> owned = {1, 2, 3, 4};
    size_t duplicates = 0;
    for (const auto& result : results) {
        const bool duplicate = !owned.insert(result.towerId).second;
        EXPECT_EQ(result.happyMedal > 0, duplicate) << "tower " << result.towerId;
        duplicates += duplicate ? 1 : 0;
    }
    EXPECT_GT(duplicates, 0u) << "ten pulls from four towers must repeat";
    // One mail comes for each duplicate, not one for the whole pull, in a mailbox that was empty
    // before.
    EXPECT_EQ(MailCount(T), duplicates) << "each duplicate's happy medals come by mail";
    CheckLaw(T, "a pull of ten");
    EXPECT_EQ(Show(T).coreData.jewelFree, 0);

    Api::GachaPullApiReq cheap;
    cheap.gachaId = 1;
    cheap.count = 1;
    cheap.jewel = 299;
    cheap.pullTime = T;
    EXPECT_EQ(Send(cheap).status, 400) << "below the price";
    EXPECT_EQ(Pull(1, 1, 7, false, T).first, 400) << "no gacha tickets";
    EXPECT_EQ(Pull(1, 0, 0, false, T).first, 400) << "a count of 0";
    cheap.gachaId = 9;
    cheap.jewel = 300;
    EXPECT_EQ(Send(cheap).status, 400) << "no such gacha";
    CheckLaw(T, "refused pulls");

    Api::GachaHistoryApiReq history;
    const auto past = Send(history);
    // Five pulls were refused in this test, and none of them may leave an entry beside the one
    // that passed.
    ASSERT_EQ(past.record->histories.size(), 1u);
    EXPECT_EQ(past.record->histories[0].jewel, 3000);
    EXPECT_EQ(past.record->histories[0].result.size(), 10u);
}

TEST_F(GachaTest, TheHistoryKeepsOnlyTheNewestPulls) {
    // Two more than the history holds, so that exactly two must drop out whatever the limit is.
    constexpr int PULLS = static_cast<int>(Server::AccountState::GACHA_HISTORY_KEPT) + 2;
    Grant(0, 300 * PULLS, 0, 0, T);
    for (int i = 0; i < PULLS; ++i) {
        // A millisecond between pulls gives each its own pullTime to be known by. Were ten kept,
        // twelve pulls at T to T + 11 would leave T + 11 down to T + 2.
        ASSERT_EQ(Pull(1, 1, 0, false, T + i).first, 200) << i;
    }
    Api::GachaHistoryApiReq history;
    const auto shown = Send(history);
    ASSERT_EQ(shown.record->histories.size(), Server::AccountState::GACHA_HISTORY_KEPT);
    EXPECT_EQ(shown.record->histories.front().pullTime, T + PULLS - 1) << "newest first";
    EXPECT_EQ(shown.record->histories.back().pullTime, T + 2) << "the two oldest are gone";
}

TEST_F(GachaTest, TheBargainComesOnceAGameDayAndAOneTimeSeriesOnce) {
    // The bargain takes paid jewels, so these are written into the stored account: two accepted
    // pulls at 100 bring 300 down to the 100 checked below.
    EditAccount(
        [](const std::string& text) {
            auto state = nlohmann::json::parse(text);
            state["show"]["coreData"]["jewelPaid"] = 300;
            return state.dump();
        },
        T);
    ASSERT_EQ(Pull(1, 1, 0, true, T).first, 200);
    // 200 paid jewels are still there, so the refusal is due to the day and not to the price.
    EXPECT_EQ(Pull(1, 1, 0, true, T + 60000).first, 400) << "the bargain again on the same game day";
    ASSERT_EQ(Pull(1, 1, 0, true, T + DAY).first, 200) << "the next game day";
    CheckLaw(T + DAY, "two bargain pulls");
    EXPECT_EQ(Show(T + DAY).coreData.jewelPaid, 100);

    const auto [status, once] = Pull(2, 1, 0, false, T + DAY);
    ASSERT_EQ(status, 200);
    EXPECT_EQ(once.at(0).towerId, 3);
    EXPECT_EQ(Pull(2, 1, 0, false, T + DAY).first, 400) << "a one-time series is gone once pulled";
    Api::GachaShowApiReq show;
    show.showTime = T + DAY;
    // The used-up series must also vanish from the show, not merely refuse a second pull.
    const auto after = Send(show);
    for (const auto& gacha : after.record->gachaList) {
        EXPECT_NE(gacha.id, 2);
    }
}

}  // namespace

}  // namespace Vesk::Testing

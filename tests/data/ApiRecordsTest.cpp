// The server records: every record survives the trip to JSON and back with every member in place, every endpoint
// has its path and flags, a hand-written users/show answer fills the record, and bad input is an error, never a
// crash.

#include <set>
#include <string>
#include <type_traits>

#include <gtest/gtest.h>

#include "core/HashUtil.h"
#include "core/Json.h"
#include "data/UsersShowFixture.h"
#include "data/api/ApiEndpoints.h"
#include "data/api/BattleStageInfo.h"
#include "data/api/NetworkStatus.h"

namespace Vesk {
namespace {

// These traits let the templates below branch at compile time on the kind of a member. The primary
// template says no, and the partial specialisation matches the one container.
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};
template <class T>
struct IsMap : std::false_type {};
template <class K, class V>
struct IsMap<std::map<K, V>> : std::true_type {};

// Gives every member, down to the nested records, a value of its own: distinct numbers and texts, true flags, two
// entries in each list and map, and every optional set. Two members written under one name, or a member that does
// not come back, then change the text of the trip.
struct Filler {
    // Runs on through nested records, so numbers do not start again inside them. Starting at 1
    // keeps the first number apart from a zero default.
    int64_t next = 1;

    // Picks the branch from the static type of the member. Members of type int32_t, std::string
    // and std::vector<int32_t>, in that order, receive 1, "text2" and {3, 4}.
    template <class T>
    void Fill(T& value) {
        // bool is tested first because is_integral_v holds for it too and would spend a number on
        // it.
        if constexpr (std::is_same_v<T, bool>) {
            value = true;
        } else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
            value = static_cast<T>(next++);
        } else if constexpr (std::is_same_v<T, std::string>) {
            value = "text" + std::to_string(next++);
        } else if constexpr (IsOptional<T>::value) {
            // An optional starts empty, so it needs a value before there is anything to fill.
            value.emplace();
            Fill(*value);
        } else if constexpr (IsVector<T>::value) {
            value.resize(2);
            // Elements are bound by reference so that the list itself is filled. A
            // std::vector<bool> would not compile here, as its elements are proxies.
            for (auto& element : value) {
                Fill(element);
            }
        } else if constexpr (IsMap<T>::value) {
            for (int i = 0; i < 2; ++i) {
                typename T::key_type key{};
                // The key is filled before it is used as an index; as the counter moves on, the
                // second pass gets another key and the map ends with two entries.
                Fill(key);
                Fill(value[key]);
            }
        } else {
            // The condition depends on T, so it fires just when a record holds a member of a type
            // without a branch here, and stops the build instead of leaving that member unfilled.
            static_assert(Record<T>, "the filler knows no such member type");
            // The filler is its own visitor: VisitFields calls operator() for the members, which
            // leads back to Fill with the same counter.
            value.VisitFields(*this);
        }
    }

    template <class Member>
    void operator()(const char* /*name*/, Member& member) {
        Fill(member);
    }
};

// Records every member name that a record, or any record nested in it, lists twice.
template <class T>
void CollectRepeatedNames(const std::string& where, std::vector<std::string>& repeated) {
    // Walks types, not values, so the record inside an empty list or an unset optional is examined
    // too. Containers add nothing to the path.
    if constexpr (IsOptional<T>::value || IsVector<T>::value) {
        CollectRepeatedNames<typename T::value_type>(where, repeated);
    } else if constexpr (IsMap<T>::value) {
        CollectRepeatedNames<typename T::mapped_type>(where, repeated);
    } else if constexpr (Record<T>) {
        // Needed because VisitFields is called on an object; the contents play no part.
        T value;
        // One set for each record visited, so the same name in an outer and a nested record is no
        // repeat.
        std::set<std::string> seen;
        auto visitor = [&]<class Member>(const char* name, Member& /*member*/) {
            if (!seen.insert(name).second) {
                repeated.push_back(where + "." + name);
            }
            // For a plain type such as int32_t no branch applies and the walk ends. A record that
            // nests its own type, even through a list, would recurse without end.
            CollectRepeatedNames<Member>(where + "." + name, repeated);
        };
        value.VisitFields(visitor);
    }
}

// Fills a record, writes it, reads it back and writes it again, then compares the two texts.
// Comparing text spares the records an equality operator.
template <class T>
void ExpectRoundTrip(const std::string& label) {
    SCOPED_TRACE(label);
    T filled;
    Filler filler;
    filler.Fill(filled);

    const std::string written = Json::Write(filled);
    // Guards the next check: a record that wrote none of its members would survive the trip
    // unnoticed. It also means that a record type without members cannot pass.
    EXPECT_NE(written, Json::Write(T{}));
    EXPECT_EQ(Json::Write(Json::Read<T>(written)), written);

    // One JSON member for each listed member: no record lists a name twice.
    std::vector<std::string> repeated;
    CollectRepeatedNames<T>(label, repeated);
    // The streamed message is evaluated on failure alone, so front() is not called on an empty
    // list.
    EXPECT_TRUE(repeated.empty()) << repeated.front();
}

TEST(ApiRecords, EveryRequestAndAnswerSurvivesTheTripToJsonAndBack) {
    // ForEach calls the lambda with a type as its template argument and no value, so path and
    // answer type come from the request type itself. An endpoint added to the list is covered
    // without a change here.
    Api::AllRequests::ForEach([]<class Request>() {
        const std::string path(Request::REQUEST_PARAM.path);
        ExpectRoundTrip<Request>(path);
        ExpectRoundTrip<typename Request::Response>(path + " answer");
    });
    ExpectRoundTrip<BattleStageInfo>("BattleStageInfo");
    ExpectRoundTrip<MaintenanceResponse>("MaintenanceResponse");
}

// Ties both flags to one short list: a path in it has crypt and useSession off, any other path has
// both on. Compression is expected of every endpoint.
TEST(ApiRecords, EveryEndpointHasItsOwnPathAndOnlyTheAccountEndpointsTravelPlain) {
    const std::set<std::string> plain = {"/api/v1/users/create", "/api/v1/login", "/api/v1/transfer"};
    std::set<std::string> paths;
    Api::AllRequests::ForEach([&]<class Request>() {
        const RequestParam param = Request::REQUEST_PARAM;
        const std::string path(param.path);
        SCOPED_TRACE(path);
        EXPECT_TRUE(path.starts_with("/api/v1/"));
        // insert reports false in second when the path is already in the set.
        EXPECT_TRUE(paths.insert(path).second) << "path used twice";
        const bool isPlain = plain.contains(path);
        EXPECT_EQ(param.crypt, !isPlain);
        EXPECT_EQ(param.useSession, !isPlain);
        EXPECT_TRUE(param.compress);
    });
    // Catches an endpoint dropped from the list, which the loop could not notice. The number has
    // to follow whenever endpoints are added or removed.
    EXPECT_EQ(paths.size(), 71u);
}

// The members of a written record, as a JSON value: the order of members in the text plays no part.
template <class T>
nlohmann::json Written(const T& value) {
    return nlohmann::json::parse(Json::Write(value));
}

TEST(ApiRecords, RequestsWriteTheirMembersAsTheServerReadsThem) {
    // Lists created empty go out as empty arrays, not null.
    Api::BattleWinApiReq win;
    // The other members stay at their defaults, and the comparison takes the whole object, so it
    // also fixes which members exist and that zeros are written out.
    win.no = 4;
    EXPECT_EQ(
        Written(win),
        nlohmann::json::parse(
            R"({"no":4,"userId":0,"startTime":0,"stageId":0,"ex":0,"shieldPoint":0,"killScore":0,)"
            R"("senninIds":[],"formation":[],"endTime":0,"campaignScheduleIds":[],"challengeModeClearNumber":0})"));

    // Account creation carries nothing but the serial number.
    Api::UsersCreateApiReq create;
    create.no = 1;
    EXPECT_EQ(Written(create), nlohmann::json::parse(R"({"no":1})"));

    // The receipt of the other platform is null.
    Api::IapReceiptApiReq receipt;
    // Filled by position: the four texts become order, orderId, productId and signature, as the
    // expected JSON shows.
    receipt.androidReceipt = Api::IapShopAndroidApiReq::AndroidReceiptData{"data", "order-1", "jewel_100", "sig"};
    receipt.userId = 7;
    EXPECT_EQ(Written(receipt),
              nlohmann::json::parse(R"({"no":0,"iosReceipt":null,"androidReceipt":{"order":"data","orderId":"order-1",)"
                                    R"("productId":"jewel_100","signature":"sig"},"userId":7})"));

    // A formation whose slots did not change sends them as null, so only its name changes.
    Api::FormationUpdateApiReq update;
    // Designated initialisers must follow the order in which the members are declared. The unset
    // optional is written as an explicit null, not left out.
    update.formations.push_back({.idx = 2, .name = "Front", .towerIds = std::nullopt});
    update.selectedIdx = 2;
    EXPECT_EQ(Written(update),
              nlohmann::json::parse(
                  R"({"no":0,"formations":[{"idx":2,"name":"Front","towerIds":null}],"selectedIdx":2,"userId":0})"));

    // Member names are kept as spelt.
    Api::ShowcaseSaveApiReq showcase;
    showcase.ViewModeBgId = 3;
    showcase.towerPositions.push_back({.towerId = 11, .x = -40, .y = 25});
    EXPECT_EQ(Written(showcase),
              nlohmann::json::parse(
                  R"({"no":0,"userId":0,"ViewModeBgId":3,"towerPositions":[{"towerId":11,"x":-40,"y":25}]})"));

    Api::MailboxReceiveApiReq mail;
    mail.mailboxIds = {{1, 2}, {3, 4}, {5, 6}};
    // Each inner pair is one mailbox id, so the size is 3 and not 6.
    EXPECT_EQ(Written(mail)["mailboxIds"].size(), 3u);
}

// The expected values mirror the USERS_SHOW text, so a change to that fixture has to be repeated
// here.
TEST(ApiRecords, AHandWrittenUsersShowAnswerFillsTheRecord) {
    const auto res = Json::Read<Api::UsersShowApiRes>(RecordTesting::USERS_SHOW);

    EXPECT_EQ(res.message, "ok");
    EXPECT_EQ(res.coreData.level, 12);
    EXPECT_EQ(res.coreData.coin, 98765);
    // Times are in milliseconds and need 64 bits; this one is 2026-01-01 00:00 UTC.
    EXPECT_EQ(res.coreData.coinBankReceiveTime, 1767225600000);
    EXPECT_EQ(res.coreData.jewelFree, 120);
    EXPECT_EQ(res.coreData.jewelPaid, 980);
    EXPECT_TRUE(res.coreData.paid);
    EXPECT_FALSE(res.coreData.review);
    EXPECT_EQ(res.coreData.staminaRecoveryBaseTime, 1767229200123);
    EXPECT_EQ(res.coreData.tutorialProgress, 100);

    // The ASSERT protects the unchecked [1] below. Where only at() is used, an empty list throws
    // and fails the test by itself.
    ASSERT_EQ(res.albumList.size(), 2u);
    EXPECT_EQ(res.albumList[1].id, 203);
    EXPECT_EQ(res.albumList[1].amount, 9);
    EXPECT_EQ(res.boostItemLogList.at(0).itemId, 300001);
    EXPECT_EQ(res.coinRushTodayStatus.videoWatchCount, 1);
    EXPECT_EQ(res.campaignData.at(0).campaignId, 30);
    ASSERT_EQ(res.formationList.size(), 2u);
    EXPECT_EQ(res.formationList[0].name, "Main");
    // A formation has eight slots, with -1 for an empty one.
    EXPECT_EQ(res.formationList[0].towerIds, (std::vector<int32_t>{1, 2, 3, -1, -1, -1, -1, -1}));
    EXPECT_EQ(res.loginBonusList.at(0).groupId, 2);
    EXPECT_EQ(res.loginBonusStatusList.at(0).receivedCount, 3);
    EXPECT_EQ(res.medalList.at(0).amount, 15);
    EXPECT_EQ(res.itemList.at(1).id, 11);

    const auto& stage = res.stageStatusList.at(0);
    EXPECT_EQ(stage.clearEvaluation, 3);
    EXPECT_EQ(stage.ex, 2);
    // Holds with two of the five flags set, so a clear of all five is not required.
    EXPECT_TRUE(stage.IsEventChallengeCleared());
    EXPECT_EQ(stage.GetEventChallengeClearedArray(), (std::vector<bool>{false, true, false, false, true}));

    EXPECT_EQ(res.storyLog, (std::vector<int32_t>{1, 4, 9}));
    EXPECT_EQ(res.iapData.at(0).productId, "jewel_pack_1");
    EXPECT_TRUE(res.iapEnabled);
    EXPECT_EQ(res.towerList.at(0).love, 150);
    EXPECT_TRUE(res.towerList.at(0).isNew);
    EXPECT_EQ(res.towerSalesData.at(0).towerid, 17);
    EXPECT_EQ(res.eventData.shopEndTime, 30);
    EXPECT_EQ(res.eventStatus.point, 500);
    EXPECT_TRUE(res.eventStatus.shouldSkipClosingAnnouncement);
    EXPECT_EQ(res.unprocessedEventStatus.id, 0);
    EXPECT_EQ(res.velmorData.velmorId, 1);
    EXPECT_EQ(res.velmorMissionProgressList.at(0).type, 3);
    EXPECT_EQ(res.velmorStatus.totallyUsedMissionPoint, 12);
    // JSON object keys are text; they come back as integers, "14" as 14.
    EXPECT_EQ(res.dailyShopPurchaseCounts, (std::map<int32_t, int32_t>{{1, 2}, {14, 1}}));
    EXPECT_EQ(res.eventShopPurchaseCounts.purchaseCounts.at(3), 5);
    EXPECT_TRUE(res.velmorShopPurchaseCounts.purchaseCounts.empty());
    EXPECT_EQ(res.rankingBattleData.rankingId, 1);
    EXPECT_TRUE(res.rankingBattleStatus.IsInitializedRankingStatus());
    EXPECT_EQ(res.receivedVelmorRewardIdList, (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(res.showcase.ViewModeBgId, 2);
    EXPECT_EQ(res.showcase.towerPositions.at(0).x, -100);

    ASSERT_TRUE(res.iapStatus.has_value());
    EXPECT_EQ(res.iapStatus->iapLimitedType.purchaseCount.at("jewel_pack_1"), 1);
    EXPECT_TRUE(res.iapStatus->iapMonthlyType.purchaseCount.empty());
    EXPECT_EQ(res.iapStatus->iapOneTimeType.purchaseCount.at("starter"), 1);
    EXPECT_EQ(res.iapStatus->iapSpecificPeriodType.lastPurchaseTime.at("weekly"), 1767225600000);
    EXPECT_TRUE(res.iapStatus->iapMonthlyPassStatus.isActive);
    EXPECT_EQ(res.iapStatus->iapMonthlyPassStatus.expiredAt, 1769904000000);
    EXPECT_EQ(res.GetLastStaminaHealVideoTime(), 1767229999000);
}

TEST(ApiRecords, TheOptionalMembersOfUsersShowKeepAbsentApartFromEmpty) {
    // Starts from the full fixture and edits it, so the members under test are the one difference
    // from an answer known to be read.
    auto value = nlohmann::json::parse(RecordTesting::USERS_SHOW);
    value.erase("iapStatus");
    value.erase("rewardVideoStatus");
    const auto absent = Json::Read<Api::UsersShowApiRes>(value.dump());
    EXPECT_FALSE(absent.iapStatus.has_value());
    EXPECT_FALSE(absent.rewardVideoStatus.has_value());
    // Without the whole map the time is 0, the same answer as for a map that lacks the needed
    // entry further down.
    EXPECT_EQ(absent.GetLastStaminaHealVideoTime(), 0);

    // The nested braces make a JSON object with the one member "2", not an array.
    value["rewardVideoStatus"] = {{"2", 99}};
    // For an optional member null means absent; for a plain number such as coreData.level the next
    // test expects null to be an error.
    value["iapStatus"] = nullptr;
    const auto withoutKey = Json::Read<Api::UsersShowApiRes>(value.dump());
    EXPECT_FALSE(withoutKey.iapStatus.has_value());
    ASSERT_TRUE(withoutKey.rewardVideoStatus.has_value());
    EXPECT_EQ(withoutKey.GetLastStaminaHealVideoTime(), 0);

    // A member the server leaves out keeps its zero value.
    const auto bare = Json::Read<Api::UsersShowApiRes>(R"({"coreData": {"level": 3}})");
    EXPECT_EQ(bare.coreData.level, 3);
    EXPECT_EQ(bare.coreData.coin, 0);
    EXPECT_TRUE(bare.towerList.empty());
    EXPECT_EQ(bare.eventStatus.id, 0);
}

// Sends each bad text through both entry points: TryRead has to return nothing and fill the
// message, Read has to throw.
TEST(ApiRecords, MalformedOrMistypedJsonIsAnErrorThatSaysWhere) {
    struct Case {
        std::string_view text;
        std::string_view where;  // the path the error names, when it names one
    };
    // 2147483648 is one above the largest int32_t and must be refused, not wrapped. List errors
    // name the index, as in towerList[1].id, while for a bad map key or value just the name of the
    // map is required. An empty second text means that no path is checked.
    const Case cases[] = {
        {"", ""},
        {"{", ""},
        {"not json", ""},
        {R"({"coreData": {"level": "12"}})", "coreData.level"},
        {R"({"coreData": {"level": 1.5}})", "coreData.level"},
        {R"({"coreData": {"level": 2147483648}})", "coreData.level"},
        {R"({"coreData": {"level": null}})", "coreData.level"},
        {R"({"coreData": {"paid": 1}})", "coreData.paid"},
        {R"({"coreData": 5})", "coreData"},
        {R"({"towerList": [{"id": 1}, {"id": "two"}]})", "towerList[1].id"},
        {R"({"towerList": {"id": 1}})", "towerList"},
        {R"({"storyLog": [1, true]})", "storyLog[1]"},
        {R"({"dailyShopPurchaseCounts": {"x": 1}})", "dailyShopPurchaseCounts"},
        {R"({"dailyShopPurchaseCounts": {"1": "one"}})", "dailyShopPurchaseCounts"},
        {R"({"iapStatus": {"iapMonthlyPassStatus": {"expiredAt": "soon"}}})",
         "iapStatus.iapMonthlyPassStatus.expiredAt"},
        {R"({"message": 12})", "message"},
        {R"([1, 2])", ""},
    };
    for (const auto& [text, where] : cases) {
        SCOPED_TRACE(text);
        std::string error;
        EXPECT_FALSE(Json::TryRead<Api::UsersShowApiRes>(text, &error).has_value());
        EXPECT_FALSE(error.empty());
        if (!where.empty()) {
            // Searches for the path within the message, so the wording around it is free to
            // change.
            EXPECT_NE(error.find(where), std::string::npos) << error;
        }
        EXPECT_THROW(Json::Read<Api::UsersShowApiRes>(text), Json::ReadError);
    }

    // Every cut of a good answer is refused cleanly.
    const std::string whole(RecordTesting::USERS_SHOW);
    // The length stays below whole.size(), because the full text is the good answer. Steps of 7
    // make the cuts fall inside names, numbers and strings alike.
    for (size_t length = 0; length < whole.size(); length += 7) {
        const std::string cut = whole.substr(0, length);
        EXPECT_FALSE(Json::TryRead<Api::UsersShowApiRes>(cut).has_value()) << cut.size();
    }
}

TEST(ApiRecords, TheLoginHashReversesTheUserIdBeforeTheUuid) {
    const std::string uuid = "9f1c2e4a-77b0-4d1e-a3c5-0b6d8e2f4a10";
    // The decimal digits are reversed, 1203 to "3021", and the uuid follows with no separator.
    EXPECT_EQ(Api::LoginApiReq::CreateHash(1203, uuid), HashUtil::CreateSHA256("3021" + uuid));
    // The SHA-256 of the text "1abc".
    EXPECT_EQ(Api::LoginApiReq::CreateHash(1, "abc"),
              "57cb980e41933ae69e22f0a76bb5a0b55717af4fb2816e0431f31b3afe79eb5e");
}

TEST(ApiRecords, BattleStageInfoStartsEmptyAndWritesItsRunAsText) {
    BattleStageInfo info;
    EXPECT_TRUE(info.senninIds.empty());
    EXPECT_TRUE(info.formation.empty());
    EXPECT_TRUE(info.campaignScheduleIds.empty());

    info.stageId = 1001;
    info.startTime = 50;
    info.shieldPoint = 7;
    info.coin = 300;
    info.senninIds = {2, 5};
    info.endTime = 90;
    info.formation.push_back({.level = 10, .powerUp = 2, .rarity = 3, .skil = 1, .towerId = 4});
    // The text has its own member order, with endTime after senninIds and towerId first in a
    // formation line. Each formation entry opens with a line break and a space, so no line break
    // ends the text.
    EXPECT_EQ(info.ToString(),
              "stageId:1001, startTime:50, shieldPoint:7, coin:300, senninIds:[2,5], endTime:90\n"
              " towerId:4, level:10, rarity:3, skil:1, powerUp:2");
}

}  // namespace
}  // namespace Vesk

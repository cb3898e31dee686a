/*
 * Sends the mission, mailbox, login bonus, notice and review calls, with one namespace for each
 * service and the routines in unnamed namespaces, so that names such as ShowRoutine can repeat.
 * The routines share one shape: take the user, fill a request, wait for the exchange, write what
 * changed into the user state and settle the outcome last. A missing user or a failed exchange
 * ends the routine before that write. Receiving a mission takes more work, because its list is
 * chosen by a category that comes from the master tables.
 */
#include "api/MissionApiService.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

#include "api/ServiceSupport.h"
#include "data/api/MissionApi.h"
#include "data/master/MissionTables.h"
#include "data/master/RowOrder.h"
#include "data/user/LoginBonus.h"
#include "data/user/MissionDataLogic.h"
#include "data/user/UserData.h"

namespace Vesk::NetworkService::MissionApiService {

namespace {

// Mission row categories.
constexpr int32_t DAILY = 1;
constexpr int32_t EVENT_DAILY = 2;
constexpr int32_t NORMAL = 8;
constexpr int32_t EVENT_NORMAL = 9;

// The pointer leads into the user's own list, so callers edit it in place, and it is valid only as
// long as the user is. Null stands for a category without a list, which both callers skip.
std::vector<Api::Mission>* ListOfCategory(UserData& user, int32_t category) {
    switch (category) {
        case DAILY:
            return &user.dailyMissionInfo;
        case EVENT_DAILY:
            return &user.eventDailyMissionInfo;
        case NORMAL:
            return &user.missionInfo;
        case EVENT_NORMAL:
            return &user.eventNormalMissionInfo;
        default:
            return nullptr;
    }
}

// The category is read from the master row and not from the server's record, so the mission table
// must be loaded first. A mission without a row gives no value, and both callers pass it over.
std::optional<int32_t> CategoryOf(int32_t missionId) {
    std::shared_ptr<const MissionData> row = MissionDataHolder::Instance().Find(missionId, nullptr);
    if (!row) {
        return std::nullopt;
    }
    return row->category;
}

Routine<> ShowRoutine(INetworkManager* network, int64_t now, std::shared_ptr<ApiOutcome> result) {
    std::shared_ptr<UserData> user = co_await Detail::TakeUserOrFail(result);
    if (!user) {
        co_return;
    }
    Api::MissionShowApiReq request;
    request.userId = user->userId;
    request.showTime = now;
    auto api = co_await Detail::ExchangeOrFail(network, std::move(request), result);
    if (!api) {
        co_return;
    }
    const Api::MissionShowApiRes answer = api->GetResult();
    Detail::LogLine("Print daily missions");
    for (const Api::Mission& mission : answer.daily) {
        mission.Print();
    }
    Detail::LogLine("Print normal missions");
    for (const Api::Mission& mission : answer.normal) {
        mission.Print();
    }
    MissionDataLogic::SetDailyMissionList(*user, answer.daily);
    MissionDataLogic::SetNormalMissionList(*user, answer.normal);
    MissionDataLogic::SetEventDailyMissionList(*user, answer.eventMission.daily);
    MissionDataLogic::SetEventNormalMissionList(*user, answer.eventMission.normal);
    user->lastDailyMissionGetTime = Timestamp::FromUnixMilliseconds(now);
    result->SetSuccess();
}

// Changes nothing when the mission has no row, no list or no entry. A daily mission stays and is
// marked. A normal one is removed if the answer names any successor: with mission 12 received and
// 13 next, 12 goes and AppendNext brings 13. A normal mission without a successor stays, marked as
// received.
void MarkReceived(UserData& user, int32_t missionId, bool hasNext) {
    const std::optional<int32_t> category = CategoryOf(missionId);
    if (!category) {
        return;
    }
    std::vector<Api::Mission>* list = ListOfCategory(user, *category);
    if (list == nullptr) {
        return;
    }
    auto found = std::ranges::find_if(*list, [&](const Api::Mission& m) { return m.id == missionId; });
    if (found == list->end()) {
        return;
    }
    const bool replacedByNext = (*category == NORMAL || *category == EVENT_NORMAL) && hasNext;
    if (replacedByNext) {
        // The erase makes `found` invalid, so the flag is set in the other branch alone.
        list->erase(found);
    } else {
        found->received = true;
    }
}

// Each successor goes to the list of its own category, which need not be that of the mission just
// received. Those without a row or a list are left out.
void AppendNext(UserData& user, const std::vector<Api::Mission>& next) {
    for (const Api::Mission& mission : next) {
        const std::optional<int32_t> category = CategoryOf(mission.id);
        std::vector<Api::Mission>* list = category ? ListOfCategory(user, *category) : nullptr;
        if (list == nullptr) {
            continue;
        }
        list->push_back(mission);
        std::vector<Api::Mission> ordered = *list;
        // In ascending order the pair puts open missions before received ones, and lower ids first
        // within each group: (false, 7), (false, 12), (true, 3).
        StableSortBy(ordered, [](const Api::Mission& m) { return std::pair(m.received, m.id); });
        *list = std::move(ordered);
    }
}

Routine<> ReceiveRoutine(INetworkManager* network, int32_t missionId, Timestamp receiveTime,
                         std::shared_ptr<ApiOutcome> result) {
    std::shared_ptr<UserData> user = co_await Detail::TakeUserOrFail(result);
    if (!user) {
        co_return;
    }
    Api::MissionReceiveApiReq request;
    request.userId = user->userId;
    request.missionId = missionId;
    request.receiveTime = receiveTime.ToUnixMilliseconds();
    auto api = co_await Detail::ExchangeOrFail(network, std::move(request), result);
    if (!api) {
        co_return;
    }
    Detail::LogLine("next mission");
    const std::vector<Api::Mission> next = api->GetResult().nextMissions;
    // MarkReceived goes first so that the sort in AppendNext sees the new flag; the other way
    // round, a received daily mission could keep its place among the open ones. With no successors
    // there is no sort, and a marked mission stays where it is.
    MarkReceived(*user, missionId, !next.empty());
    AppendNext(*user, next);
    result->SetSuccess();
}

}  // namespace

ApiCall<> MissionShow(INetworkManager& networkManager) {
    // The time is taken when the call is made; the fetch itself is the one of an explicit show time.
    return MissionShow(networkManager, Detail::NowMs());
}

ApiCall<> MissionShow(INetworkManager& networkManager, int64_t now) {
    return ApiCall<>::Make([&](auto result) { return ShowRoutine(&networkManager, now, result); });
}

ApiCall<> MissionReceive(INetworkManager& networkManager, int32_t missionId, Timestamp receiveTime) {
    return ApiCall<>::Make(
        [&](auto result) { return ReceiveRoutine(&networkManager, missionId, receiveTime, result); });
}

}  // namespace Vesk::NetworkService::MissionApiService

namespace Vesk::NetworkService::MailBoxApiService {

namespace {

Routine<> ShowRoutine(INetworkManager* network, std::shared_ptr<ApiOutcome> result) {
    std::shared_ptr<UserData> user = co_await Detail::TakeUserOrFail(result);
    if (!user) {
        co_return;
    }
    Api::MailboxShowApiReq request;
    request.userId = user->userId;
    request.showTime = Detail::NowMs();
    auto api = co_await Detail::ExchangeOrFail(network, std::move(request), result);
    if (!api) {
        co_return;
    }
    const Api::MailboxShowApiRes answer = api->GetResult();
    Detail::LogLine("Print Mailboxs");
    for (const Api::Mailbox& mail : answer.mailboxs) {
        mail.Print();
    }
    user->mailBox = answer.mailboxs;
    // Reads the list stored just before, so it must follow that assignment; an empty answer turns
    // the badge off.
    user->existsSomethingInMailbox.SetValue(!user->mailBox.empty());
    result->SetSuccess();
}

// The ids are moved into the request, and the answer is checked only for success. The stored
// mailbox is not changed here, so it still lists the received mails until the caller updates it.
Routine<> ReceiveRoutine(INetworkManager* network, std::vector<Api::Mailbox::MailboxId> mailboxIds, int64_t now,
                         std::shared_ptr<ApiOutcome> result) {
    std::shared_ptr<UserData> user = co_await Detail::TakeUserOrFail(result);
    if (!user) {
        co_return;
    }
    Api::MailboxReceiveApiReq request;
    request.userId = user->userId;
    request.mailboxIds = std::move(mailboxIds);
    request.receiveTime = now;
    auto api = co_await Detail::ExchangeOrFail(network, std::move(request), result);
    if (!api) {
        co_return;
    }
    result->SetSuccess();
}

Routine<> HistoryRoutine(INetworkManager* network, std::shared_ptr<ApiOutcome> result) {
    std::shared_ptr<UserData> user = co_await Detail::TakeUserOrFail(result);
    if (!user) {
        co_return;
    }
    Api::MailboxHistoryShowApiReq request;
    request.userId = user->userId;
    request.showTime = Detail::NowMs();
    auto api = co_await Detail::ExchangeOrFail(network, std::move(request), result);
    if (!api) {
        co_return;
    }
    // Only the history is touched; the mailbox and its badge stay as they were.
    user->mailBoxHistory = api->GetResult().histories;
    result->SetSuccess();
}

}  // namespace

ApiCall<> MailboxShow(INetworkManager& networkManager) {
    return ApiCall<>::Make([&](auto result) { return ShowRoutine(&networkManager, result); });
}

ApiCall<> MailboxReceive(INetworkManager& networkManager, std::vector<Api::Mailbox::MailboxId> mailboxIds,
                         int64_t now) {
    // The lambda moves the ids out of the parameter, so it can serve one run only; a second would
    // send an emptied list.
    return ApiCall<>::Make(
        [&](auto result) { return ReceiveRoutine(&networkManager, std::move(mailboxIds), now, result); });
}

ApiCall<> MailboxHistoryShow(INetworkManager& networkManager) {
    return ApiCall<>::Make([&](auto result) { return HistoryRoutine(&networkManager, result); });
}

}  // namespace Vesk::NetworkService::MailBoxApiService

namespace Vesk::NetworkService::LoginBonusApiService {

namespace {

Routine<> ReceiveRoutine(INetworkManager* network, int32_t scheduleId, Timestamp now,
                         std::function<void()> successAction, std::shared_ptr<ApiOutcome> result) {
    std::shared_ptr<UserData> user = co_await Detail::TakeUserOrFail(result);
    if (!user) {
        co_return;
    }
    Api::LoginBonusReceiveApiReq request;
    request.userId = user->userId;
    request.loginBonusId = scheduleId;
    // Asks for the day after the last one counted: with 3 as the last index, day 4 is sent. The
    // receipt is recorded after the server accepts, so a failed call leaves the same day to be
    // asked for again.
    request.day = UserDataLogic::GetLoginBonusLastReceivedIndex(*user, scheduleId) + 1;
    request.receiveTime = now.ToUnixMilliseconds();
    auto api = co_await Detail::ExchangeOrFail(network, std::move(request), result);
    if (!api) {
        co_return;
    }
    Detail::LogLine("LoginBonus Receive Success");
    UserDataLogic::AddReceivedLoginBonus(*user, scheduleId, now);
    // Calling an empty std::function throws, and the action is optional. It runs before
    // SetSuccess, so its effects are in place when the caller sees success.
    if (successAction) {
        successAction();
    }
    result->SetSuccess();
}

}  // namespace

ApiCall<> LoginBonusReceive(INetworkManager& networkManager, int32_t scheduleId, Timestamp now,
                            std::function<void()> successAction) {
    return ApiCall<>::Make([&](auto result) {
        return ReceiveRoutine(&networkManager, scheduleId, now, std::move(successAction), result);
    });
}

}  // namespace Vesk::NetworkService::LoginBonusApiService

namespace Vesk::NetworkService::NoticeApiService {

namespace {

Routine<> ShowRoutine(INetworkManager* network, std::shared_ptr<ApiOutcome> result) {
    std::shared_ptr<UserData> user = co_await Detail::TakeUserOrFail(result);
    if (!user) {
        co_return;
    }
    // Read once before the exchange, so the time sent and the time kept as noticeLastAccessed are
    // the same number.
    const int64_t now = Detail::NowMs();
    Api::NoticeShowApiReq request;
    request.showTime = now;
    request.userId = user->userId;
    auto api = co_await Detail::ExchangeOrFail(network, std::move(request), result);
    if (!api) {
        co_return;
    }
    Detail::LogLine("通信成功");
    const Api::NoticeShowApiRes answer = api->GetResult();
    user->noticeUrl = answer.url;
    user->noticeForceDisplay = answer.display;
    user->noticeLastAccessed = now;
    result->SetSuccess();
}

}  // namespace

ApiCall<> NoticeShow(INetworkManager& networkManager) {
    return ApiCall<>::Make([&](auto result) { return ShowRoutine(&networkManager, result); });
}

}  // namespace Vesk::NetworkService::NoticeApiService

namespace Vesk::NetworkService::ReviewApiService {

namespace {

Routine<> CheckRoutine(INetworkManager* network, std::shared_ptr<ApiOutcome> result) {
    std::shared_ptr<UserData> user = co_await Detail::TakeUserOrFail(result);
    if (!user) {
        co_return;
    }
    Api::ReviewCheckApiReq request;
    request.userId = user->userId;
    auto api = co_await Detail::ExchangeOrFail(network, std::move(request), result);
    if (!api) {
        co_return;
    }
    Detail::LogLine("通信成功");
    // Set only after the server has accepted, so a failed check leaves the flag as it was. Nothing
    // else from the answer is used.
    user->review.SetValue(true);
    result->SetSuccess();
}

}  // namespace

ApiCall<> ReviewCheck(INetworkManager& networkManager) {
    return ApiCall<>::Make([&](auto result) { return CheckRoutine(&networkManager, result); });
}

}  // namespace Vesk::NetworkService::ReviewApiService

#pragma once

// Missions, the mailbox, the login bonus, the notice page and the review check on the server. The user state
// changes only after the server accepted. None of these stamps a show time of the session; mission/show stamps the
// user's daily-mission fetch time with the show time it sent.

#include <cstdint>
#include <functional>
#include <vector>

#include "api/ApiCall.h"
#include "core/Time.h"
#include "data/api/KeptRecords.h"

namespace Vesk {
class INetworkManager;
}

namespace Vesk::NetworkService::MissionApiService {

/// Replaces the four mission lists, with now as the show time.
ApiCall<> MissionShow(INetworkManager& networkManager);
ApiCall<> MissionShow(INetworkManager& networkManager, int64_t now);
/// Receives one mission: marks it (or, for a normal mission with successors, replaces it by them) in its list. The
/// reward is the mission page's to add. The outcome's `success` is the caller's flag.
ApiCall<> MissionReceive(INetworkManager& networkManager, int32_t missionId, Timestamp receiveTime);

}  // namespace Vesk::NetworkService::MissionApiService

namespace Vesk::NetworkService::MailBoxApiService {

/// Replaces the mailbox and sets the mailbox badge to whether it holds anything.
ApiCall<> MailboxShow(INetworkManager& networkManager);
/// Receives the mails on the server; on success the present box applies them itself.
ApiCall<> MailboxReceive(INetworkManager& networkManager, std::vector<Api::Mailbox::MailboxId> mailboxIds, int64_t now);
/// Replaces the mailbox history.
ApiCall<> MailboxHistoryShow(INetworkManager& networkManager);

}  // namespace Vesk::NetworkService::MailBoxApiService

namespace Vesk::NetworkService::LoginBonusApiService {

/// Receives the next day of the schedule at `now`; `successAction`, when given, runs after it has been counted.
ApiCall<> LoginBonusReceive(INetworkManager& networkManager, int32_t scheduleId, Timestamp now,
                            std::function<void()> successAction = {});

}  // namespace Vesk::NetworkService::LoginBonusApiService

namespace Vesk::NetworkService::NoticeApiService {

/// Stores the notice page's address, whether it must be shown, and when it was fetched.
ApiCall<> NoticeShow(INetworkManager& networkManager);

}  // namespace Vesk::NetworkService::NoticeApiService

namespace Vesk::NetworkService::ReviewApiService {

/// Tells the server the player was asked for a review; the player is not asked again.
ApiCall<> ReviewCheck(INetworkManager& networkManager);

}  // namespace Vesk::NetworkService::ReviewApiService

#pragma once

// The mailbox and its history.

#include <cstdint>
#include <map>
#include <vector>

#include "data/api/KeptRecords.h"
#include "data/master/ItemCountData.h"

namespace Vesk {
class UserData;
}

namespace Vesk::UserDataLogic {

/// The mails not yet received, newest delivery first, ties by mail id.
std::vector<Api::Mailbox> GetMailData(const UserData& userData);
/// The received mails, newest first.
std::vector<Api::MailboxHistory> GeMailHistoryData(const UserData& userData);
/// After mailbox/receive: applies the rewards, moves the mails into the history and returns the new history records
/// by mail id.
std::map<int32_t, Api::MailboxHistory> ReceiveMail(UserData& userData, const std::vector<Api::Mailbox>& mailData,
                                                   const std::vector<ItemCountData>& mailRewardDataArray,
                                                   int64_t receiveTime);

}  // namespace Vesk::UserDataLogic

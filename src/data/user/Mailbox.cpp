/*
 * Reads and updates the mailbox and its history inside the user state. The two getters return
 * sorted copies, so changing a result leaves the state alone. `ReceiveMail` adds the rewards
 * first, then writes one history record per mail, and last takes those mails out of the box and
 * refreshes the observable flag that says whether any are left.
 */
#include "data/user/Mailbox.h"

#include <algorithm>

#include "data/master/RowOrder.h"
#include "data/user/ItemLedger.h"
#include "data/user/UserData.h"

namespace Vesk::UserDataLogic {

std::vector<Api::Mailbox> GetMailData(const UserData& userData) {
    std::vector<Api::Mailbox> mails;
    std::ranges::copy_if(userData.mailBox, std::back_inserter(mails), [](const auto& mail) { return !mail.received; });
    std::ranges::sort(mails, [](const auto& a, const auto& b) {
        // The id breaks ties because this sort is not stable; without it, mails delivered at the
        // same time could change places between calls.
        return a.deliverTime != b.deliverTime ? a.deliverTime > b.deliverTime : a.mailboxId.id < b.mailboxId.id;
    });
    return mails;
}

std::vector<Api::MailboxHistory> GeMailHistoryData(const UserData& userData) {
    // Newest first; records received at the same time keep their order.
    std::vector<Api::MailboxHistory> history = userData.mailBoxHistory;
    StableSortBy(history, [](const Api::MailboxHistory& record) { return record.receiveTime; }, std::ranges::greater{});
    return history;
}

std::map<int32_t, Api::MailboxHistory> ReceiveMail(UserData& userData, const std::vector<Api::Mailbox>& mailData,
                                                   const std::vector<ItemCountData>& mailRewardDataArray,
                                                   int64_t receiveTime) {
    for (const ItemCountData& reward : mailRewardDataArray) {
        AddItem(userData, reward, receiveTime);
    }
    std::map<int32_t, Api::MailboxHistory> received;
    for (const auto& mail : mailData) {
        Api::MailboxHistory entry;
        entry.itemId = mail.itemId;
        entry.amount = mail.amount;
        entry.message = mail.message;
        entry.receiveTime = receiveTime;
        userData.mailBoxHistory.push_back(entry);
        // If an id occurs twice in `mailData`, the history gets both records while the map keeps
        // the last.
        received.insert_or_assign(mail.mailboxId.id, entry);
    }
    // Id and type must both match, so a held mail that shares just the id stays in the box.
    std::erase_if(userData.mailBox, [&](const Api::Mailbox& held) {
        return std::ranges::any_of(mailData, [&](const Api::Mailbox& taken) {
            return taken.mailboxId.id == held.mailboxId.id && taken.mailboxId.type == held.mailboxId.type;
        });
    });
    // Set after the erase, so the flag reflects what is left.
    userData.existsSomethingInMailbox.SetValue(!userData.mailBox.empty());
    return received;
}

}  // namespace Vesk::UserDataLogic

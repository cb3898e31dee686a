#include "data/user/Mailbox.h"

#include <algorithm>
#include <numeric>

#include "data/user/ItemLedger.h"
#include "data/user/UserData.h"

namespace Vesk::UserDataLogic {

std::vector<Api::Mailbox> GetMailData(const UserData& userData) {
    std::vector<Api::Mailbox> mails;
    std::copy_if(userData.mailBox.begin(), userData.mailBox.end(), std::back_inserter(mails),
                 [](const auto& mail) { return !mail.received; });
    std::sort(mails.begin(), mails.end(), [](const auto& a, const auto& b) {
        return a.deliverTime != b.deliverTime ? a.deliverTime > b.deliverTime : a.mailboxId.id < b.mailboxId.id;
    });
    return mails;
}

std::vector<Api::MailboxHistory> GeMailHistoryData(const UserData& userData) {
    // Newest first; records received at the same time keep their order.
    const auto& held = userData.mailBoxHistory;
    std::vector<std::size_t> order(held.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return held[a].receiveTime != held[b].receiveTime ? held[a].receiveTime > held[b].receiveTime : a < b;
    });
    std::vector<Api::MailboxHistory> history;
    history.reserve(order.size());
    for (const std::size_t index : order) {
        history.push_back(held[index]);
    }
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
        received.insert_or_assign(mail.mailboxId.id, entry);
    }
    std::erase_if(userData.mailBox, [&](const Api::Mailbox& held) {
        return std::any_of(mailData.begin(), mailData.end(), [&](const Api::Mailbox& taken) {
            return taken.mailboxId.id == held.mailboxId.id && taken.mailboxId.type == held.mailboxId.type;
        });
    });
    userData.existsSomethingInMailbox.SetValue(!userData.mailBox.empty());
    return received;
}

}  // namespace Vesk::UserDataLogic

// The mailbox: the mails waiting, receiving some of them, and the history.

#include <algorithm>

#include "data/api/MissionApi.h"
#include "data/master/ItemCountData.h"
#include "data/master/ItemTables.h"
#include "data/user/Mailbox.h"
#include "data/user/UserData.h"
#include "server/HandlerRegistration.h"

namespace Vesk::Server {

namespace {

// Expired mails are only left out of the answer; this handler does not remove them from the
// mailbox.
Api::MailboxShowApiRes MailboxShow(RequestContext& context, const Api::MailboxShowApiReq&) {
    Api::MailboxShowApiRes answer;
    const int64_t now = context.now.ToUnixMilliseconds();
    for (const auto& mail : UserDataLogic::GetMailData(*context.user)) {
        if (!mail.IsExpired(now)) {
            answer.mailboxs.push_back(mail);
        }
    }
    return answer;
}

/// Every named mail must be waiting and within its time, and named once; then all are received together.
Api::MailboxReceiveApiRes MailboxReceive(RequestContext& context, const Api::MailboxReceiveApiReq& request) {
    UserData& user = *context.user;
    const int64_t now = context.now.ToUnixMilliseconds();
    // The whole request is checked before ReceiveMail runs, so one refused mail leaves the mailbox
    // and the holdings as they were.
    Require(!request.mailboxIds.empty(), "no mail named");
    std::vector<Api::Mailbox> taken;
    std::vector<ItemCountData> rewards;
    for (const auto& id : request.mailboxIds) {
        // Both id and type must match, so a right id sent with the wrong type counts as not
        // waiting.
        const auto mail = std::ranges::find_if(user.mailBox, [&](const Api::Mailbox& held) {
            return held.mailboxId.id == id.id && held.mailboxId.type == id.type;
        });
        // Must come before the checks below, which dereference the iterator.
        Require(mail != user.mailBox.end(), "no such mail waiting: " + std::to_string(id.id));
        Require(!mail->IsExpired(now), "the mail has expired");
        // Without this, ids 7 and 7 would both find the same waiting mail and its reward would be
        // paid twice. Comparing the id is enough, since Mail::Deliver never shares one between
        // kinds.
        Require(std::ranges::none_of(taken, [&](const Api::Mailbox& each) { return each.mailboxId.id == id.id; }),
                "a mail is named twice");
        // The item is looked up before a reward is built from its id.
        Require(ItemDataHolder::Instance().Find(mail->itemId, nullptr) != nullptr, "the mail's item is unknown");
        // A copy, so the list does not depend on iterators into the mailbox. Both lists grow
        // together: taken[i] belongs to rewards[i].
        taken.push_back(*mail);
        rewards.push_back(ItemCountData::CreateWithItemIdAndCount(mail->itemId, mail->amount));
    }
    UserDataLogic::ReceiveMail(user, taken, rewards, now);
    return {};
}

Api::MailboxHistoryShowApiRes MailboxHistoryShow(RequestContext& context, const Api::MailboxHistoryShowApiReq&) {
    Api::MailboxHistoryShowApiRes answer;
    answer.histories = UserDataLogic::GeMailHistoryData(*context.user);
    return answer;
}

// Initializing this constant registers the handlers before any request is served; its value is not
// read.
const bool REGISTERED = [] {
    Register<Api::MailboxShowApiReq>(&MailboxShow);
    Register<Api::MailboxReceiveApiReq>(&MailboxReceive);
    Register<Api::MailboxHistoryShowApiReq>(&MailboxHistoryShow);
    return true;
}();

}  // namespace

}  // namespace Vesk::Server

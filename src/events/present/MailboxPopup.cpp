/*
 * Shows a player's mails as rows with a receive button beside a tab of received ones, and receives
 * one mail or many in a single request. The rows of the mail tab are held in _mailListItemList,
 * which receive-all, the removal of expired mails and the button state work from. Both a row's tap
 * and receive-all check the mails against one time reading and then meet in
 * ShowReceiveRewardPopup, which sends the request, applies it to the user data, moves the rows to
 * the history tab and shows the rewards. The _receiving flag keeps a second receive from starting
 * while one is being sent.
 */
#include "events/present/MailboxPopup.h"

#include <algorithm>
#include <utility>

#include "api/MissionApiService.h"
#include "core/Time.h"
#include "data/user/ItemLedger.h"
#include "data/user/Mailbox.h"
#include "data/user/Stories.h"
#include "data/user/UserData.h"
#include "engine/Node.h"
#include "engine/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/SceneDrawing.h"
#include "framework/GameManager.h"
#include "framework/IStorageManager.h"
#include "framework/LocalizeUtil.h"
#include "framework/popup/PopupScript.h"
#include "framework/popup/StandardPopups.h"
#include "framework/ui/ItemIcons.h"
#include "tower/common/TowerScreens.h"
#include "widgets/RewardPopups.h"

namespace Vesk {

VESK_SCRIPT(MailListItemScript);
VESK_SCRIPT(MailboxPopupScript);

namespace {

// The item the exclusion toggle keeps out of receive-all. A tap on a single row does not look at
// the toggle, so such a mail can still be received by itself.
constexpr int32_t STAMINA_ITEM_ID = 4;
constexpr auto STAMINA_EXCLUSION_KEY = IStorageManager::WriteKey::MAILBOX_STAMINA_EXCLUSION_ENABLED_INT;

// The row class has its own SetText, which hides this one by name, so its methods must call it as
// ::Vesk::SetText.
void SetText(const Ref<Label>& label, const std::string& text) {
    if (Label* each = label.Get()) {
        each->SetText(text);
    }
}

// Null while there is no GameManager. Callers then treat the stamina exclusion as off and skip
// saving it.
IStorageManager* Storage() {
    GameManager* root = GameManager::Instance();
    return root != nullptr ? root->storageManager() : nullptr;
}

/// A mail's item and count.
ItemCountData CreateItemCountDataFromMailData(int32_t itemId, int32_t amount) {
    ItemCountData item;
    item.SetItemDateWithItemId(itemId);
    // Set after the id, so the mail's amount is what remains whatever the call above put in the
    // count.
    item.count = amount;
    return item;
}

/// A time of a mail, in the device's local time and in the general date-and-time form of the player's language.
std::string DateText(int64_t unixMs) {
    return LocalizeUtil::CurrentLang().FormatGeneralDateTime(unixMs);
}

// Detaches each child before destroying it, so the parent has no children when this returns and
// HasRows answers correctly straight away.
void DestroyChildren(Node* parent) {
    if (parent == nullptr) {
        return;
    }
    // A copy, because SetParent(nullptr) changes the list being walked. Its shared pointers also
    // keep each child alive until its turn is over.
    const std::vector<std::shared_ptr<Node>> children(parent->Children().begin(), parent->Children().end());
    for (const auto& child : children) {
        child->SetParent(nullptr);
        Destroy(*child);
    }
}

void SetActive(const Ref<Node>& node, bool active) {
    if (Node* each = node.Get()) {
        each->SetActive(active);
    }
}

// Counts nodes under the content, not entries of _mailListItemList, so the same test works for the
// history tab, which has no such list.
bool HasRows(const Ref<Node>& content) {
    const Node* node = content.Get();
    return node != nullptr && !node->Children().empty();
}

}  // namespace

// --- A row --------------------------------------------------------------------------------------------------------

void MailListItemScript::Bind(Binder& bind) {
    bind.Child("name", _itemNameText);
    bind.Child("message", _mailMessageText);
    bind.Child("dateLabel", _getDateLabelText);
    bind.Child("date", _getDateText);
    bind.Child("timeLeft", _timeLeftText);
    bind.Child("timeLeftArea", _timeLeftArea);
    bind.Child("icon", _rewardIconNumText);
    bind.Child("receive", _receiveButton);
    bind.Handler("OnClickReceive", &MailListItemScript::OnClickReceive);
}

// A row holds either a mail or a history record, never both. Each Init sets one and resets the
// other, and the accessors below rely on that to choose their source.
void MailListItemScript::Init(const Api::Mailbox& mailData, ReceiveAction receiveAction) {
    _mailData = mailData;
    _mailHistoryData.reset();
    _receiveAction = std::move(receiveAction);
    SetText();
}

// Also turns an existing mail row into a history row after a receive. Dropping the action and the
// mail makes OnClickReceive do nothing from then on.
void MailListItemScript::Init(const Api::MailboxHistory& mailHistoryData) {
    _mailHistoryData = mailHistoryData;
    _mailData.reset();
    _receiveAction = nullptr;
    SetText();
    SetReceived();
}

// History rows answer 0, as does a row before Init, so a search by mail id only makes sense among
// rows that still hold a mail.
int32_t MailListItemScript::MailId() const {
    return _mailData ? _mailData->mailboxId.id : 0;
}

int32_t MailListItemScript::ItemID() const {
    return _mailData ? _mailData->itemId : _mailHistoryData ? _mailHistoryData->itemId : 0;
}

int32_t MailListItemScript::Amount() const {
    return _mailData ? _mailData->amount : _mailHistoryData ? _mailHistoryData->amount : 0;
}

std::string MailListItemScript::Message() const {
    return _mailData ? _mailData->message : _mailHistoryData ? _mailHistoryData->message : std::string();
}

// Fills the parts both kinds share, then the dates. A mail shows its delivery time and its
// deadline, where an end time of 0 or less reads as having no limit; a history record shows when
// it was received and leaves the time-left text alone, since SetReceived hides that area.
void MailListItemScript::SetText() {
    ::Vesk::SetText(_mailMessageText, Message());
    const ItemCountData item = CreateItemCountDataFromMailData(ItemID(), Amount());
    if (Node* holder = _rewardIconNumText.Get()) {
        if (auto* icon = holder->GetComponentInChildren<ItemIconNumTextScript>(true)) {
            icon->SetData(item, false);
        }
    }
    SetItemName(item);
    if (_mailData) {
        ::Vesk::SetText(_getDateText, DateText(_mailData->deliverTime));
        ::Vesk::SetText(_getDateLabelText, LocalizeUtil::GetText("present_get_date"));
        ::Vesk::SetText(_timeLeftText, _mailData->receiveEndTime <= 0
                                           ? LocalizeUtil::GetText("present_indefinite_period")
                                           : DateText(_mailData->receiveEndTime));
    } else if (_mailHistoryData) {
        ::Vesk::SetText(_getDateText, DateText(_mailHistoryData->receiveTime));
        ::Vesk::SetText(_getDateLabelText, LocalizeUtil::GetText("present_receive_date"));
    }
}

void MailListItemScript::SetItemName(const ItemCountData& item) {
    ::Vesk::SetText(_itemNameText, ReceiveRewardListitemScript::RewardName(item));
}

// Nothing in this class shows the button or the time-left area again, so a row that has been
// through here cannot serve as an unreceived mail.
void MailListItemScript::SetReceived() {
    if (Selectable* button = _receiveButton.Get()) {
        button->GetNode().SetActive(false);
    }
    if (Node* area = _timeLeftArea.Get()) {
        area->SetActive(false);
    }
}

void MailListItemScript::OnClickReceive() {
    if (_mailData && _receiveAction) {
        // Hands over a reference to the row's own mail, not a copy. Whoever handles the tap must
        // copy it before the row can go away.
        _receiveAction(*_mailData);
    }
}

// --- The popup ----------------------------------------------------------------------------------------------------

void MailboxPopupScript::Bind(Binder& bind) {
    bind.Child("mailView", _mailScrollView);
    bind.Child("historyView", _historyScrollView);
    bind.Child("mailRows", _mailContent);
    bind.Child("historyRows", _historyContent);
    bind.Child("mailTab", _mailTabButton);
    bind.Child("historyTab", _receivedMailTabButton);
    bind.Child("mailTabOn", _mailTabOn);
    bind.Child("historyTabOn", _historyTabOn);
    bind.Child("allReceive", _allReceiveButton);
    bind.Child("staminaExclusion", _staminaExclusionToggle);
    bind.Child("noItem", _noItemText);
    Ref<Node> check;
    bind.Child("staminaExclusionCheck", check);
    // Needs the toggle and its check node bound first, so this stays below both Child calls.
    if (Toggle* toggle = _staminaExclusionToggle.Get()) {
        toggle->checkmark = check;
    }
    bind.Handler("OnClickMailTab", &MailboxPopupScript::OnClickMailTab);
    bind.Handler("OnClickHistoryTab", &MailboxPopupScript::OnClickHistoryTab);
    bind.Handler("OnClickAllReceive", &MailboxPopupScript::OnClickAllReceive);
    bind.Handler("Close", &MailboxPopupScript::Close);
}

void MailboxPopupScript::OnCreate() {
    if (Node* view = _mailScrollView.Get()) {
        view->SetActive(true);
    }
    if (Node* view = _historyScrollView.Get()) {
        view->SetActive(false);
    }
    if (Node* on = _mailTabOn.Get()) {
        on->SetActive(true);
    }
    if (Node* on = _historyTabOn.Get()) {
        on->SetActive(false);
    }
    // Any stored value but 1 reads as off.
    IStorageManager* storage = Storage();
    _staminaExclusionEnable = storage != nullptr && storage->LoadInt(STAMINA_EXCLUSION_KEY, 0) == 1;
    if (Toggle* toggle = _staminaExclusionToggle.Get()) {
        // The stored value goes in before the listener is added, so restoring it does not run the
        // change handler and save it again.
        toggle->SetIsOn(_staminaExclusionEnable, false);
        toggle->onValueChanged.AddListener(*this, &MailboxPopupScript::OnStaminaExclusionToggleChanged);
    }
}

// The list is loaded in its own routine and is not awaited, so the description story does not
// depend on the mails having arrived.
void MailboxPopupScript::OnStart() {
    StartRoutine(ShowMailList());
    if (const auto user = UserData::Instance()) {
        UserDataLogic::RunStoryIfNotComplete(*user, StoryId::PRESENT_DESCRIPTION, true);
    }
}

// Fetches the mails unless that was already done, then builds rows from the user data rather than
// from the call's result. It appends without clearing, so running it a second time would list each
// mail twice.
Routine<> MailboxPopupScript::ShowMailList() {
    if (!mailDataInit) {
        INetworkManager* network = TowerScreens::Network();
        if (network == nullptr) {
            co_return;
        }
        if (!co_await TowerScreens::RunBlocked(this, NetworkService::MailBoxApiService::MailboxShow(*network))) {
            // Leaves mailDataInit false, so a failed fetch is not taken for an empty mailbox.
            co_return;
        }
        mailDataInit = true;
    }
    const auto user = UserData::Instance();
    if (user == nullptr) {
        co_return;
    }
    const int64_t now = Clock::NowUnixMilliseconds();
    // The row callbacks capture this Ref instead of a raw pointer and test it on each tap, so a
    // tap does nothing once the popup is gone.
    const Ref<MailboxPopupScript> self(this);
    for (const Api::Mailbox& mail : UserDataLogic::GetMailData(*user)) {
        // Mails that run out after this point stay listed; they are caught when the player taps a
        // row or receive-all.
        if (mail.IsExpired(now)) {
            continue;
        }
        auto& row = Instantiate<MailListItemScript>(_listItemTemplate, _mailContent.Get());
        row.Init(mail, [self](const Api::Mailbox& tapped) {
            if (MailboxPopupScript* popup = self.Get()) {
                popup->Receive(tapped);
            }
        });
        _mailListItemList.emplace_back(row);
    }
    SceneDrawing::UpdateLayouts();
    RefreshAllReceiveButton();
    RefreshNoItemText();
}

// The mail view's active flag is the only record of which tab is open; the tab handlers must keep
// it in step with the other three nodes.
bool MailboxPopupScript::MailViewShown() const {
    const Node* view = _mailScrollView.Get();
    return view != nullptr && view->ActiveSelf();
}

void MailboxPopupScript::OnClickMailTab() {
    SetActive(_mailScrollView, true);
    SetActive(_historyScrollView, false);
    SetActive(_mailTabOn, true);
    SetActive(_historyTabOn, false);
    RefreshNoItemText();
}

void MailboxPopupScript::OnClickHistoryTab() {
    SetActive(_mailScrollView, false);
    SetActive(_historyScrollView, true);
    SetActive(_mailTabOn, false);
    SetActive(_historyTabOn, true);
    StartRoutine(ShowHistory());
}

// Asks the server only until one fetch succeeds; after a failure, the next press of the tab tries
// again. Later presses rebuild the rows from the user data without a request.
Routine<> MailboxPopupScript::ShowHistory() {
    if (!historyDataInit) {
        INetworkManager* network = TowerScreens::Network();
        if (network == nullptr) {
            co_return;
        }
        if (!co_await TowerScreens::RunBlocked(this, NetworkService::MailBoxApiService::MailboxHistoryShow(*network))) {
            co_return;
        }
        historyDataInit = true;
    }
    const auto user = UserData::Instance();
    if (user == nullptr) {
        co_return;
    }
    // Also clears the rows a receive has moved here. Without this they would stand beside the new
    // rows built for the same records.
    DestroyChildren(_historyContent.Get());
    for (const Api::MailboxHistory& history : UserDataLogic::GeMailHistoryData(*user)) {
        auto& row = Instantiate<MailListItemScript>(_listItemTemplate, _historyContent.Get());
        row.Init(history);
    }
    SceneDrawing::UpdateLayouts();
    RefreshNoItemText();
}

// Looks at the tab now shown, so it must run after a tab switch and after rows are added, moved or
// removed.
void MailboxPopupScript::RefreshNoItemText() {
    Label* label = _noItemText.Get();
    if (label == nullptr) {
        return;
    }
    const bool mailShown = MailViewShown();
    const bool empty = !HasRows(mailShown ? _mailContent : _historyContent);
    label->GetNode().SetActive(empty);
    label->SetText(LocalizeUtil::GetText(mailShown ? "present_have_no_receive_item" : "present_have_no_history"));
}

// With the exclusion on, at least one mail must be of another item. Rows for items 4 and 4 give
// false, rows for items 4 and 9 give true; with the exclusion off, both give true.
bool MailboxPopupScript::IsAllReceiveButtonInteractable() const {
    if (_mailListItemList.empty()) {
        return false;
    }
    if (!_staminaExclusionEnable) {
        return true;
    }
    return std::ranges::any_of(_mailListItemList, [](const Ref<MailListItemScript>& row) {
        const MailListItemScript* each = row.Get();
        return each != nullptr && each->GetMailData() && each->GetMailData()->itemId != STAMINA_ITEM_ID;
    });
}

void MailboxPopupScript::RefreshAllReceiveButton() {
    if (Selectable* button = _allReceiveButton.Get()) {
        button->interactable = IsAllReceiveButtonInteractable();
    }
}

void MailboxPopupScript::OnStaminaExclusionToggleChanged(bool value) {
    _staminaExclusionEnable = value;
    if (IStorageManager* storage = Storage()) {
        storage->SaveInt(STAMINA_EXCLUSION_KEY, value ? 1 : 0);
    }
    RefreshAllReceiveButton();
}

// Finds the row by mailbox id, so the mail passed in may be a copy. When no row matches, only the
// empty text and the button are refreshed.
void MailboxPopupScript::RemoveMailListItemOf(const Api::Mailbox& mail) {
    const auto found = std::ranges::find_if(_mailListItemList, [&](const auto& row) {
        const MailListItemScript* each = row.Get();
        return each != nullptr && each->MailId() == mail.mailboxId.id;
    });
    if (found != _mailListItemList.end()) {
        if (MailListItemScript* row = found->Get()) {
            // Leaves the parent before being destroyed, so RefreshNoItemText below no longer
            // counts this row.
            row->GetNode().SetParent(nullptr);
            Destroy(row->GetNode());
        }
        _mailListItemList.erase(found);
    }
    RefreshNoItemText();
    RefreshAllReceiveButton();
}

void MailboxPopupScript::Receive(const Api::Mailbox& mail) {
    RewardReceive(mail);
}

// Checks a single mail in order: a running receive ignores the tap, an expired mail loses its row,
// and one that would pass the holding limit keeps its row. Only a mail that passes all three is
// sent.
void MailboxPopupScript::RewardReceive(const Api::Mailbox& mail) {
    const auto user = UserData::Instance();
    if (user == nullptr || _receiving) {
        return;
    }
    const int64_t now = Clock::NowUnixMilliseconds();
    if (mail.IsExpired(now)) {
        // The mail may be the row's own data, so nothing below this call reads it.
        RemoveMailListItemOf(mail);
        StartRoutine(TowerScreens::ShowMessage("", LocalizeUtil::GetText("present_end_period")));
        return;
    }
    if (UserDataLogic::WillOverUpperLimitIfAddItem(*user, CreateItemCountDataFromMailData(mail.itemId, mail.amount),
                                                   now)) {
        StartRoutine(TowerScreens::ShowMessage("", LocalizeUtil::GetText("present_upper_limit_error")));
        return;
    }
    // The braces copy the mail, so the receive no longer depends on the row. Passing nullopt means
    // the reward popup gets no note, unlike receive-all, which passes a string even when it is
    // empty.
    StartReceive({mail}, now, std::nullopt);
}

// Picks what receive-all sends, judging each item on its running total. With room for 10 and mails
// of 6, 3, 4 and 1, the totals 6 and 9 pass, 13 does not, and the last mail is not tried although
// it would have fitted. The other items are still judged. The result is ordered by item, not as
// the mails were listed.
MailboxPopupScript::AllReceiveChoice MailboxPopupScript::ChooseAllReceive(const UserData& user,
                                                                          const std::vector<Api::Mailbox>& candidates,
                                                                          bool staminaExclusion, int64_t now) {
    // Groups by item id, in the order of each group's first mail; each group stops at its first mail over the limit.
    std::vector<int32_t> groupOrder;
    for (const auto& mail : candidates) {
        if (std::ranges::find(groupOrder, mail.itemId) == groupOrder.end()) {
            groupOrder.push_back(mail.itemId);
        }
    }
    AllReceiveChoice choice;
    for (const int32_t itemId : groupOrder) {
        ItemCountData total = CreateItemCountDataFromMailData(itemId, 0);
        for (const auto& mail : candidates) {
            // Excluded stamina mails are skipped before the limit test, so they never set
            // limitReached.
            if (mail.itemId != itemId || (staminaExclusion && itemId == STAMINA_ITEM_ID)) {
                continue;
            }
            total.count += mail.amount;
            if (UserDataLogic::WillOverUpperLimitIfAddItem(user, total, now)) {
                choice.limitReached = true;
                break;
            }
            choice.chosen.push_back(mail);
        }
    }
    return choice;
}

void MailboxPopupScript::OnClickAllReceive() {
    const auto user = UserData::Instance();
    if (user == nullptr || _receiving) {
        return;
    }
    const int64_t now = Clock::NowUnixMilliseconds();
    // Copies of the mails, because the expired branch below removes rows from the list while going
    // through them.
    std::vector<Api::Mailbox> candidates;
    for (const auto& row : _mailListItemList) {
        if (const MailListItemScript* each = row.Get(); each != nullptr && each->GetMailData()) {
            candidates.push_back(*each->GetMailData());
        }
    }
    const bool anyExpired = std::ranges::any_of(candidates, [&](const auto& mail) { return mail.IsExpired(now); });
    if (anyExpired) {
        // Nothing is received in this pass; the player presses again for the rest.
        for (const auto& mail : candidates) {
            if (mail.IsExpired(now)) {
                RemoveMailListItemOf(mail);
            }
        }
        StartRoutine(TowerScreens::ShowMessage("", LocalizeUtil::GetText("present_end_period_all_receive")));
        return;
    }
    AllReceiveChoice choice = ChooseAllReceive(*user, candidates, _staminaExclusionEnable, now);
    if (choice.chosen.empty()) {
        StartRoutine(TowerScreens::ShowMessage("", LocalizeUtil::GetText("present_upper_limit_error_all_receive")));
        return;
    }
    // A reached limit takes precedence over the exclusion, so the player sees one note even when
    // both apply.
    const std::string note = choice.limitReached       ? LocalizeUtil::GetText("present_end_period_all_receive_note")
                             : _staminaExclusionEnable ? LocalizeUtil::GetText("present_stamina_exclusion_note")
                                                       : std::string();
    StartReceive(std::move(choice.chosen), now, note);
}

// The mails and the note are passed by value because the routine goes on after the caller's
// variables are gone.
void MailboxPopupScript::StartReceive(std::vector<Api::Mailbox> mails, int64_t receiveTime,
                                      std::optional<std::string> note) {
    StartRoutine(ShowReceiveRewardPopup(std::move(mails), receiveTime, std::move(note)));
}

// Adds up mails with the same item type and id, keeping the order of first appearance. Mails of 3,
// 1 and 2 for items A, B and A become A with 5 and B with 1.
std::vector<ItemCountData> MailboxPopupScript::GetRewardListFromMailDatas(const std::vector<Api::Mailbox>& mails) {
    std::vector<ItemCountData> rewards;
    for (const auto& mail : mails) {
        const ItemCountData item = CreateItemCountDataFromMailData(mail.itemId, mail.amount);
        auto same = std::ranges::find_if(
            rewards, [&](const ItemCountData& each) { return each.itemType == item.itemType && each.id == item.id; });
        if (same != rewards.end()) {
            same->count += item.count;
        } else {
            rewards.push_back(item);
        }
    }
    return rewards;
}

// The keys are addresses of elements in the given vector, so it must neither change nor go away
// while the notes are in use.
std::map<const ItemCountData*, std::string> MailboxPopupScript::GetEachReceiveItemNote(
    const UserData& user, const std::vector<ItemCountData>& rewards) {
    std::map<const ItemCountData*, std::string> notes;
    for (const ItemCountData& reward : rewards) {
        // A count above 1 marks a duplicate even if the player does not own the tower yet: two
        // mails with one copy each were merged into a count of 2.
        if (reward.itemType == ItemType::Tower && (reward.count > 1 || UserDataLogic::HasTower(user, reward.id))) {
            notes[&reward] = std::string(TOWER_DUPLICATE_NOTE);
        }
    }
    return notes;
}

// The one path by which mails are received. The order matters: the request must succeed before the
// user data changes, and the tower notes are worked out before that change, or a new tower would
// look already owned.
Routine<> MailboxPopupScript::ShowReceiveRewardPopup(std::vector<Api::Mailbox> mails, int64_t receiveTime,
                                                     std::optional<std::string> note) {
    const auto user = UserData::Instance();
    INetworkManager* network = TowerScreens::Network();
    // Tested again here, since this is where the flag is set; the checks in the tap handlers come
    // earlier.
    if (user == nullptr || network == nullptr || mails.empty() || _receiving) {
        co_return;
    }
    _receiving = true;
    {
        std::vector<Api::Mailbox::MailboxId> ids;
        ids.reserve(mails.size());
        for (const auto& mail : mails) {
            ids.push_back(mail.mailboxId);
        }
        if (!co_await TowerScreens::RunBlocked(
                this, NetworkService::MailBoxApiService::MailboxReceive(*network, std::move(ids), receiveTime))) {
            // The network-error screen has taken over: nothing is applied and no row moves.
            co_return;
        }
    }
    const std::vector<ItemCountData> rewards = GetRewardListFromMailDatas(mails);
    // The towers are judged before this receive gives them.
    const auto rowNotes = GetEachReceiveItemNote(*user, rewards);
    // Returns the history records by mailbox id, which the loop below uses to turn each row into
    // its received form.
    const auto histories = UserDataLogic::ReceiveMail(*user, mails, rewards, receiveTime);

    for (const auto& mail : mails) {
        const auto found = std::ranges::find_if(_mailListItemList, [&](const auto& row) {
            const MailListItemScript* each = row.Get();
            return each != nullptr && each->MailId() == mail.mailboxId.id;
        });
        if (found == _mailListItemList.end()) {
            continue;
        }
        // Taken before the erase, which invalidates the iterator. The search matched only live
        // rows, so the pointer is not null.
        MailListItemScript* row = found->Get();
        _mailListItemList.erase(found);
        if (const auto history = histories.find(mail.mailboxId.id); history != histories.end()) {
            row->Init(history->second);
        }
        // Init with a history record already does this; the call matters for a mail that got no
        // record and so keeps its mail data.
        row->SetReceived();
        row->GetNode().SetParent(_historyContent.Get());
        // Each row goes to the top in turn, so the last mail of the batch ends up first in the
        // history.
        row->GetNode().SetSiblingIndex(0);
    }
    SceneDrawing::UpdateLayouts();
    RefreshAllReceiveButton();
    // By now the received rows are out of _mailListItemList, so a later receive-all cannot pick
    // them again.
    _receiving = false;

    auto& popup = Instantiate<ReceiveRewardPopupScript>(ReceiveRewardPopupScript::TEMPLATE);
    // The rewards and notes are locals of this routine, which stays suspended until the popup
    // closes, so the addresses used as note keys remain valid while it is shown.
    popup.Init(rewards, note, &rowNotes);
    co_await TowerScreens::ShowAndWait(popup.GetComponent<PopupScript>());
    // Runs once the popup has closed, so the empty-list text does not appear behind it when the
    // last mail was received.
    RefreshNoItemText();
}

void MailboxPopupScript::Close() {
    ClosePopupOf(*this);
}

}  // namespace Vesk

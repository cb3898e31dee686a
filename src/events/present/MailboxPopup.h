#pragma once

// The present box: the mails the server delivered (rewards past a holding limit, gacha duplicates, ...) on one tab,
// the history of received mails on the other. A mail is received alone, or all are received at once within the
// holding limits, with a switch (kept on the device) that leaves stamina behind.
//
// Guarantees:
// - Each opening fetches the mails, and the history the first time its tab is shown.
// - Nothing is sent for an expired mail or for one that would pass its holding limit; receiving all takes, item kind
//   by item kind, the mails in display order until the first that would pass the limit.
// - One mailbox/receive at a time, under the popup's own input block. The user state and the rows change only after
//   the server accepted; after a failure nothing more happens here.
// The popup lives for one opening; its rows copy their mails, so a refresh of the user state leaves them readable.
// Main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/api/KeptRecords.h"
#include "data/master/ItemCountData.h"
#include "engine/Component.h"
#include "engine/Ref.h"

namespace Vesk {

class Label;
class Selectable;
class Toggle;
class UserData;

class MailListItemScript : public Component {
public:
    using ReceiveAction = std::function<void(const Api::Mailbox&)>;

    Ref<Label> _itemNameText;
    Ref<Label> _mailMessageText;
    Ref<Label> _getDateLabelText;
    Ref<Label> _getDateText;
    Ref<Label> _timeLeftText;
    Ref<Node> _timeLeftArea;
    Ref<Node> _rewardIconNumText;
    Ref<Selectable> _receiveButton;

    /// An unreceived mail, with what its receive button calls.
    void Init(const Api::Mailbox& mailData, ReceiveAction receiveAction);
    /// A received mail.
    void Init(const Api::MailboxHistory& mailHistoryData);
    void SetText();
    void SetItemName(const ItemCountData& item);
    /// Hides what only an unreceived mail has: its receive button and its time left.
    void SetReceived();
    const std::optional<Api::Mailbox>& GetMailData() const { return _mailData; }

    int32_t MailId() const;
    int32_t ItemID() const;
    int32_t Amount() const;
    std::string Message() const;

    void OnClickReceive();

    void Bind(Binder& bind) override;

private:
    std::optional<Api::Mailbox> _mailData;
    std::optional<Api::MailboxHistory> _mailHistoryData;
    ReceiveAction _receiveAction;
};

class MailboxPopupScript : public Component {
public:
    static constexpr std::string_view TEMPLATE = "Present/MailboxPopup";
    /// A tower can be held once; more of one in a receive are thrown away.
    static constexpr std::string_view TOWER_DUPLICATE_NOTE =
        "<color=red>※同じおもちゃは1つまでなので、2つ目以降は破棄されます</color>";

    std::string _listItemTemplate = "Present/MailListItem";
    std::vector<Ref<MailListItemScript>> _mailListItemList;
    bool mailDataInit = false;
    bool historyDataInit = false;
    bool _staminaExclusionEnable = false;

    Ref<Node> _mailScrollView;
    Ref<Node> _historyScrollView;
    Ref<Node> _mailContent;
    Ref<Node> _historyContent;
    Ref<Selectable> _mailTabButton;
    Ref<Selectable> _receivedMailTabButton;
    Ref<Node> _mailTabOn;
    Ref<Node> _historyTabOn;
    Ref<Selectable> _allReceiveButton;
    Ref<Toggle> _staminaExclusionToggle;
    Ref<Label> _noItemText;

    void Receive(const Api::Mailbox& mail);
    void RewardReceive(const Api::Mailbox& mail);
    void OnClickMailTab();
    void OnClickHistoryTab();
    void OnClickAllReceive();
    void OnStaminaExclusionToggleChanged(bool value);
    /// Receives the mails on the server, moves their rows to the history and shows what came.
    [[nodiscard]] Routine<> ShowReceiveRewardPopup(std::vector<Api::Mailbox> mails, int64_t receiveTime,
                                                   std::optional<std::string> note);

    /// The mails' items, merged by kind and id in the order they first come.
    static std::vector<ItemCountData> GetRewardListFromMailDatas(const std::vector<Api::Mailbox>& mails);
    /// The notes of towers that cannot all be kept, by the addresses of the records in `rewards`.
    static std::map<const ItemCountData*, std::string> GetEachReceiveItemNote(
        const UserData& user, const std::vector<ItemCountData>& rewards);
    /// What receiving all would take from `candidates` (in display order), and whether a holding limit stopped it.
    struct AllReceiveChoice {
        std::vector<Api::Mailbox> chosen;
        bool limitReached = false;
    };
    static AllReceiveChoice ChooseAllReceive(const UserData& user, const std::vector<Api::Mailbox>& candidates,
                                             bool staminaExclusion, int64_t now);

    void RemoveMailListItemOf(const Api::Mailbox& mail);
    bool IsAllReceiveButtonInteractable() const;
    void RefreshNoItemText();
    void Close();

    void Bind(Binder& bind) override;

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    [[nodiscard]] Routine<> ShowMailList();
    [[nodiscard]] Routine<> ShowHistory();
    void StartReceive(std::vector<Api::Mailbox> mails, int64_t receiveTime, std::optional<std::string> note);
    void RefreshAllReceiveButton();
    bool MailViewShown() const;

    bool _receiving = false;
};

}  // namespace Vesk

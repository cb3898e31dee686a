#pragma once

// The two popups that show rewards: the received-rewards list (one row a reward, with an optional note under the
// list and on each row) and the item display (the items as icons, a title and one button, which can ask for
// confirmation and then tells whether OK closed it). The opener instantiates one, calls `Init`, shows it through the
// popup manager and waits until it closes; neither changes the user state. Each lives for one display.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "data/master/ItemCountData.h"
#include "engine/Component.h"
#include "engine/Ref.h"

namespace Vesk {

class GridLayout;
class ItemIconNumTextScript;
class Label;
class UiButtonScript;

/// A row's notes, keyed by the very reward records of the list given to `Init` (their addresses, not their values).
using RewardNotes = std::map<const ItemCountData*, std::string>;

class ReceiveRewardListitemScript : public Component {
public:
    Ref<ItemIconNumTextScript> _itemIconImage;
    Ref<Label> _rewardNameText;
    Ref<Label> _noteText;

    /// The reward's icon and count, its name by kind, and its note when it has one.
    void Init(const ItemCountData& itemCountData, const std::optional<std::string>& note);
    /// What the name label shows for a reward.
    static std::string RewardName(const ItemCountData& itemCountData);

    void Bind(Binder& bind) override;
};

class ReceiveRewardPopupScript : public Component {
public:
    static constexpr std::string_view TEMPLATE = "Widget/ReceiveRewardPopup";

    Ref<Node> _listParent;
    std::string _listItemTemplate = "Widget/ReceiveRewardListItem";
    Ref<Label> _noteText;

    /// One row a reward in list order. `note` shows under the list when given, even empty; `eachItemNote` keys are
    /// addresses of records in `itemCountDatas`.
    void Init(const std::vector<ItemCountData>& itemCountDatas, const std::optional<std::string>& note,
              const RewardNotes* eachItemNote);
    void Close();

    void Bind(Binder& bind) override;

protected:
    void OnStart() override;
};

class ItemDisplayPopupScript : public Component {
public:
    static constexpr std::string_view TEMPLATE = "Widget/ItemDisplayPopup";

    /// True once the OK button closed the popup; read after it has closed.
    bool IsOKClick = false;

    Ref<Label> _titleText;
    Ref<Label> _messageText;
    Ref<UiButtonScript> _cancelButton;
    Ref<UiButtonScript> _okButton;
    /// The icon the copies are made after; it hides once they are made.
    Ref<Node> _itemIconObj;
    std::string _itemIconTemplate = "Widget/ItemIcon";
    Ref<GridLayout> _iconListLayout;

    void Init(const std::string& title, const std::string& buttonText, const ItemCountData& itemCountData,
              bool useOkButton);
    void Init(const std::string& title, const std::string& buttonText, const std::vector<ItemCountData>& itemCountDatas,
              bool useOkButton);
    void OnOKButton();
    void Close();

    void Bind(Binder& bind) override;
};

}  // namespace Vesk

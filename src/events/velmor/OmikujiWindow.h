#pragma once

// The collaboration's fortune draw: the window on the event page, its prize table, the purchase of mission points for
// jewels with its result, and the popup that plays the draw before the prizes show.
//
// Every draw and purchase checks first that the collaboration is still held, and sends nothing when it is not. The
// server decides the prizes; a draw shows them only after its request succeeded, and nothing follows a failed one.
// The window follows every change of the mission points while it lives. Each popup is made from its template for one
// showing and goes when it closes.

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "data/master/VelmorTables.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace Vesk {

class AnimationPlayer;
class Button;
class Label;
class ItemIconNumTextScript;
class PurchaseCountSelectArea;

class OmikujiWindowScript : public Component {
public:
    static constexpr std::string_view DETAIL_POPUP_TEMPLATE = "Events/OmikujiDetailPopup";
    static constexpr std::string_view BUY_POPUP_TEMPLATE = "Events/BuyOmikujiPopup";
    static constexpr std::string_view ANIMATION_POPUP_TEMPLATE = "Events/OmikujiAnimationPopup";
    static constexpr std::string_view BUY_RESULT_POPUP_TEMPLATE = "Events/VelmorPointBuyResultPopup";

    Ref<Label> _pointText;
    Ref<Button> _onePullButton;
    Ref<Button> _multiPullButton;
    Ref<Label> _onePullText;
    Ref<Label> _multiPullText;

    void Init(std::shared_ptr<const VelmorData> row, std::function<void()> pullAction);
    void TextRefresh();
    Routine<> OnOnePullButton();
    Routine<> OnMultiPullButton();
    Routine<> ConfirmPullOmikuji(int32_t count);
    Routine<> PullOmikuji(int32_t count);
    Routine<> OnBuyOmikujiButton();
    Routine<> ShowBuyOmikujiPopup();
    Routine<> OnInfoButton();

    void Bind(Binder& bind) override;

protected:
    void OnCreate() override;

private:
    std::shared_ptr<const VelmorData> _velmorData;
    std::function<void()> _pullAction;
};

class OmikujiAnimationPopupScript : public Component {
public:
    Ref<AnimationPlayer> _animation;

    /// Plays the clip once and closes the popup in the first frame after it ended.
    Routine<> PlayAnimation(Ref<AnimationPlayer> player, std::string animationName);
    void Close();
    bool IsFinished() const { return _finished; }

    void Bind(Binder& bind) override;

protected:
    void OnCreate() override;

private:
    bool _finished = false;
};

class OmikujiDetailListItemScript : public Component {
public:
    static constexpr std::string_view TEMPLATE = "Events/OmikujiDetailListItem";

    Ref<ItemIconNumTextScript> _icon;
    Ref<Label> _nameText;
    Ref<Label> _rateText;

    void Init(const OmikujiRewardData& row);

    void Bind(Binder& bind) override;
};

class OmikujiDetailListScript : public Component {
public:
    Ref<Node> _rowParent;

    void Init(const VelmorData& row);

    void Bind(Binder& bind) override;
};

class OmikujiDetailPopupScript : public Component {
public:
    Ref<OmikujiDetailListScript> _list;

    void Init(const VelmorData& row);
    void OnCloseButton();
    void Close();

    void Bind(Binder& bind) override;
};

/// What the purchase of mission points and its result both show: the points bought as a mission-point icon with its
/// name, and the jewels and mission points before and after.
class VelmorPointPopupScript : public Component {
public:
    Ref<Label> _messageText;
    Ref<Label> _jewelLabel;
    Ref<Label> _jewelBeforeText;
    Ref<Label> _jewelAfterText;
    Ref<Label> _itemNameText;
    Ref<ItemIconNumTextScript> _icon;
    Ref<Label> _pointBeforeText;
    Ref<Label> _pointAfterText;

    int32_t BuyCount = 0;

    void OnCloseButton();
    void Close();

    void Bind(Binder& bind) override;

protected:
    void OnCreate() override;
    /// The icon and name of `count` points, and the amounts before and after.
    void ShowAmounts(int32_t count, int32_t jewelsBefore, int32_t jewelsAfter, int32_t pointsBefore,
                     int32_t pointsAfter);

    std::shared_ptr<const VelmorData> _velmorData;
};

/// Mission points for jewels, 1 to 100 at a time. `BuyCount` stays 0 unless a purchase succeeded.
class BuyOmikujiPopupScript : public VelmorPointPopupScript {
public:
    Ref<PurchaseCountSelectArea> _countSelect;

    void Init(std::shared_ptr<const VelmorData> row);
    void TextRefresh(int32_t count);
    /// The buy button ("OnBuyButton", which ignores taps while a purchase runs): checks the event and the jewels,
    /// then buys the selected count; closes the popup only after a purchase.
    Routine<> BuyOmikuji();

    void Bind(Binder& bind) override;
};

class VelmorPointBuyResultPopupScript : public VelmorPointPopupScript {
public:
    Ref<Label> _titleText;

    void Init(std::shared_ptr<const VelmorData> row, int32_t buyCount);
    void TextRefresh(int32_t count);

    void Bind(Binder& bind) override;
};

}  // namespace Vesk

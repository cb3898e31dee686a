/*
 * Runs the fortune draw from button press to shown prizes, and the purchase of the mission points
 * it costs. Both draw buttons go through ConfirmPullOmikuji, which sends the draw or leads a
 * player short of points to the same purchase popup the buy button opens. Popups are made from a
 * template, given their data through Init where they need it, and awaited until they close, so
 * each routine reads as one sequence. Amounts come from the shared user data at each text refresh,
 * and the purchase popup hands its outcome back through BuyCount. The window needs Init first,
 * because draws, purchases and the prize table stop without an event row.
 */
#include "events/velmor/OmikujiWindow.h"

#include <string>
#include <utility>
#include <vector>

#include "api/VelmorApiService.h"
#include "core/Time.h"
#include "data/api/VelmorApi.h"
#include "data/master/ItemCountData.h"
#include "data/user/EventState.h"
#include "data/user/ItemLedger.h"
#include "data/user/UserData.h"
#include "engine/Node.h"
#include "engine/Template.h"
#include "engine/animation/Animation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "events/velmor/VelmorCommon.h"
#include "framework/GameManager.h"
#include "framework/IPopupManager.h"
#include "framework/ISoundManager.h"
#include "framework/LocalizeUtil.h"
#include "framework/popup/PopupScript.h"
#include "framework/popup/StandardPopups.h"
#include "framework/ui/ItemIcons.h"
#include "framework/ui/PurchaseCountSelectArea.h"
#include "widgets/RewardPopups.h"

namespace Vesk {

using VelmorScreens::HeldBlock;

namespace {

// Item ids used to build icons and names. The mission point and event point columns of the prize
// table hold only amounts, so PrizeOf supplies these ids itself.
constexpr int32_t MISSION_POINT_ITEM_ID = 9;
constexpr int32_t EVENT_POINT_ITEM_ID = 6;
constexpr int32_t JEWEL_ITEM_ID = 2;
// The range of points one purchase may ask for, whatever the player can afford; the jewel balance
// is checked separately in BuyOmikuji.
constexpr int32_t BUY_LOWER_LIMIT = 1;
constexpr int32_t BUY_UPPER_LIMIT = 100;

// Looked up afresh on each call, because the event can end while the window or a popup stays open.
// No loaded user counts as not held.
bool IsHeldNow() {
    const auto user = UserData::Instance();
    return user != nullptr && UserDataLogic::GetHeldVelmorData(*user, Clock::NowUnixMilliseconds()) != nullptr;
}

// Without a user or a status record this gives 0, so a draw then takes the short-of-points path
// instead of sending a request.
int32_t MissionPoints() {
    const auto user = UserData::Instance();
    return user != nullptr && user->velmorStatus != nullptr ? user->velmorStatus->missionPoint : 0;
}

int32_t Jewels() {
    const auto user = UserData::Instance();
    return user != nullptr ? UserDataLogic::GetItemCount(*user, ItemType::Paid_Jewel, 0, true) : 0;
}

/// The jewels of a purchase, red, with the currency's name, as the shops write them: English puts a space between.
std::string JewelAmount(int32_t jewels) {
    // The item is created with a count of 0 because only its name is wanted; the amount itself is
    // the first argument.
    return LocalizeUtil::GetText("shop_amount_of_currency", "<color=red>" + std::to_string(jewels) + "</color>",
                                 ItemCountData::CreateWithItemIdAndCount(JEWEL_ITEM_ID, 0).GetItemName(false, false));
}

/// The points being bought, named as the shops name their goods: the name, then the count in red, apart.
std::string PointsName(const ItemCountData& points) {
    return points.GetItemName(false, false) + " <color=red>x" + std::to_string(points.count) + "</color>";
}

/// The one prize a row of the table shows: mission points before event points before its item.
ItemCountData PrizeOf(const OmikujiRewardData& row) {
    // A row that fills several columns still shows one prize: with omikuji_count 3 and item_count
    // 5 it gives 3 mission points and the item is not shown. The item is used only when both point
    // columns are 0 or less.
    if (row.omikuji_count > 0) {
        return ItemCountData::CreateWithItemIdAndCount(MISSION_POINT_ITEM_ID, row.omikuji_count);
    }
    if (row.event_point > 0) {
        return ItemCountData::CreateWithItemIdAndCount(EVENT_POINT_ITEM_ID, row.event_point);
    }
    return ItemCountData::CreateWithItemIdAndCount(row.item_id, row.item_count);
}

// Only creates the popup. The caller fills it and then passes it to ShowAndWait, which does the
// showing.
template <class T>
T& MakePopup(std::string_view address) {
    return Instantiate<T>(address);
}

}  // namespace

// --- The window ---

void OmikujiWindowScript::Bind(Binder& bind) {
    bind.Child("point", _pointText);
    bind.Child("onePull", _onePullButton);
    bind.Child("multiPull", _multiPullButton);
    bind.Child("onePullText", _onePullText);
    bind.Child("multiPullText", _multiPullText);
    bind.Routine("OnOnePullButton", &OmikujiWindowScript::OnOnePullButton);
    bind.Routine("OnMultiPullButton", &OmikujiWindowScript::OnMultiPullButton);
    bind.Routine("OnBuyOmikujiButton", &OmikujiWindowScript::OnBuyOmikujiButton);
    bind.Routine("OnInfoButton", &OmikujiWindowScript::OnInfoButton);
}

void OmikujiWindowScript::OnCreate() {
    _onePullText->SetText(LocalizeUtil::GetText("velmor_omikuji_draw", 1));
    _multiPullText->SetText(LocalizeUtil::GetText("velmor_omikuji_draw", 10));
    // The label reads the user data and not the event row, so a change of points arriving before
    // Init can be shown as well.
    UserDataLogic::OnAddVelmorMissionPoint.AddListener(*this, [this] { TextRefresh(); });
}

// The row is shared, so it stays valid while the routines are suspended. The action may be empty;
// PullOmikuji tests it before calling.
void OmikujiWindowScript::Init(std::shared_ptr<const VelmorData> row, std::function<void()> pullAction) {
    _velmorData = std::move(row);
    _pullAction = std::move(pullAction);
    TextRefresh();
}

void OmikujiWindowScript::TextRefresh() {
    _pointText->SetText(std::to_string(MissionPoints()));
}

Routine<> OmikujiWindowScript::OnOnePullButton() {
    co_await ConfirmPullOmikuji(1);
}

Routine<> OmikujiWindowScript::OnMultiPullButton() {
    co_await ConfirmPullOmikuji(10);
}

// Decides between three ends: the finished message, the offer to buy points, or the draw. After a
// purchase it does not go on to draw, so the player has to press the button again.
Routine<> OmikujiWindowScript::ConfirmPullOmikuji(int32_t count) {
    if (!IsHeldNow()) {
        co_await VelmorScreens::ShowFinishedEventMessage();
        co_return;
    }
    // Holding exactly the count is enough: 10 points pass for a draw of ten, while 9 lead to the
    // offer.
    if (MissionPoints() < count) {
        // A draw is never shortened to the points held; the player is offered points instead.
        IPopupManager* popups = VelmorScreens::Popups();
        if (popups == nullptr || _velmorData == nullptr) {
            co_return;
        }
        const std::string pointName =
            LocalizeUtil::GetText("velmor_event_item_" + std::to_string(_velmorData->minigame_type));
        auto [wait, confirm] = popups->ShowConfirmPopup(LocalizeUtil::GetText("velmor_short_message", pointName),
                                                        LocalizeUtil::GetText("velmor_short_btn"),
                                                        LocalizeUtil::GetText("ui_common_cancel"), false);
        co_await std::move(wait);
        // The answer is readable only after the wait above. A missing result and a refusal both
        // end here without a purchase.
        if (confirm && confirm->result) {
            co_await ShowBuyOmikujiPopup();
        }
        co_return;
    }
    co_await PullOmikuji(count);
}

// Sends the draw, plays the animation, then shows the prizes, each step waiting for the one
// before. It does not check the points itself; ConfirmPullOmikuji has done so.
Routine<> OmikujiWindowScript::PullOmikuji(int32_t count) {
    INetworkManager* network = VelmorScreens::Network();
    if (network == nullptr || _velmorData == nullptr) {
        co_return;
    }
    // Stays empty unless the answer callback runs, which is how a failed request is recognised
    // below. It is shared with the callback so that both refer to the same storage.
    auto response = std::make_shared<std::optional<Api::VelmorOmikujiPullApiRes>>();
    {
        // The inner scope ends the block as soon as the request is over. Held any longer, it would
        // also block input to the popups that follow.
        const HeldBlock block(*this);
        auto call = NetworkService::VelmorApiService::VelmorOmikujiPull(
            *network, _velmorData->minigame_id, count, Clock::UtcNow(),
            [response](const Api::VelmorOmikujiPullApiRes& answer) { *response = answer; });
        co_await std::move(call.routine);
    }
    if (!response->has_value()) {
        co_return;
    }
    TextRefresh();
    auto& animation = MakePopup<OmikujiAnimationPopupScript>(ANIMATION_POPUP_TEMPLATE);
    co_await VelmorScreens::ShowAndWait(animation.GetComponent<PopupScript>());

    // Each drawn prize shows on its own, in the order drawn, even when two are the same item.
    std::vector<ItemCountData> prizes;
    for (const auto& entry : (*response)->result) {
        prizes.push_back(ItemCountData::CreateWithItemIdAndCount(entry.itemId, entry.amount));
    }
    auto& display = MakePopup<ItemDisplayPopupScript>(ItemDisplayPopupScript::TEMPLATE);
    display.Init(LocalizeUtil::GetText("velmor_reward_receive_popup_title"),
                 LocalizeUtil::GetText("velmor_reward_receive_btn"), prizes, true);
    co_await VelmorScreens::ShowAndWait(display.GetComponent<PopupScript>());
    // Told last, once the player has closed the prize popup, so whatever the owner does in
    // response does not run during the animation or the prize display.
    if (_pullAction) {
        _pullAction();
    }
}

Routine<> OmikujiWindowScript::OnBuyOmikujiButton() {
    co_await ShowBuyOmikujiPopup();
}

// Reached from the buy button and from the short-of-points offer, so it checks the event again:
// time may have passed while the offer was open.
Routine<> OmikujiWindowScript::ShowBuyOmikujiPopup() {
    if (!IsHeldNow()) {
        co_await VelmorScreens::ShowFinishedEventMessage();
        co_return;
    }
    if (_velmorData == nullptr) {
        co_return;
    }
    auto& buy = MakePopup<BuyOmikujiPopupScript>(BUY_POPUP_TEMPLATE);
    buy.Init(_velmorData);
    // Held as a reference that can be tested, since the popup has closed by the time it is read.
    // Without it, or with BuyCount still 0, no result is shown.
    const Ref<BuyOmikujiPopupScript> kept(buy);
    co_await VelmorScreens::ShowAndWait(buy.GetComponent<PopupScript>());
    const int32_t bought = kept ? kept->BuyCount : 0;
    if (bought <= 0) {
        co_return;
    }
    TextRefresh();
    auto& result = MakePopup<VelmorPointBuyResultPopupScript>(BUY_RESULT_POPUP_TEMPLATE);
    result.Init(_velmorData, bought);
    co_await VelmorScreens::ShowAndWait(result.GetComponent<PopupScript>());
}

Routine<> OmikujiWindowScript::OnInfoButton() {
    if (_velmorData == nullptr) {
        co_return;
    }
    auto& detail = MakePopup<OmikujiDetailPopupScript>(DETAIL_POPUP_TEMPLATE);
    detail.Init(*_velmorData);
    co_await VelmorScreens::ShowAndWait(detail.GetComponent<PopupScript>());
}

// --- The draw's animation ---

void OmikujiAnimationPopupScript::Bind(Binder& bind) {
    bind.Child("animation", _animation);
}

void OmikujiAnimationPopupScript::OnCreate() {
    StartRoutine(PlayAnimation(_animation, ""));
}

Routine<> OmikujiAnimationPopupScript::PlayAnimation(Ref<AnimationPlayer> player, std::string animationName) {
    if (!player) {
        co_return;
    }
    // Registered before Play so that the end of even a very short clip is noticed. The callback
    // only sets the flag; the loop below does the closing. The flag is not reset, so one popup
    // serves one playback.
    player->AddEndCallback([this] { _finished = true; });
    player->GetNode().SetActive(true);
    player->Play(animationName, false);
    while (!_finished) {
        co_await NextFrame{};
    }
    Close();
}

void OmikujiAnimationPopupScript::Close() {
    ClosePopupOf(*this);
}

// --- The prize table ---

void OmikujiDetailListItemScript::Bind(Binder& bind) {
    bind.Child("icon", _icon);
    bind.Child("name", _nameText);
    bind.Child("rate", _rateText);
}

void OmikujiDetailListItemScript::Init(const OmikujiRewardData& row) {
    const ItemCountData prize = PrizeOf(row);
    _icon->SetData(prize, false);
    _nameText->SetText(prize.GetItemName(true, false));
    // The weighting is shown as it stands, without dividing by the table's total: a row with 5
    // reads as 5 percent.
    _rateText->SetText(LocalizeUtil::GetText("common_percent", row.weighting));
}

void OmikujiDetailListScript::Bind(Binder& bind) {
    bind.Child("rows", _rowParent);
}

// Adds rows without removing earlier ones, so it is meant to be called once per list. A table with
// no matching prizes leaves the list empty.
void OmikujiDetailListScript::Init(const VelmorData& row) {
    for (const auto& prize : OmikujiRewardDataHolder::Instance().FindByType(row.minigame_id)) {
        Instantiate<OmikujiDetailListItemScript>(OmikujiDetailListItemScript::TEMPLATE, _rowParent.Get()).Init(*prize);
    }
}

void OmikujiDetailPopupScript::Bind(Binder& bind) {
    bind.Child("list", _list);
    bind.Handler("OnCloseButton", &OmikujiDetailPopupScript::OnCloseButton);
}

void OmikujiDetailPopupScript::Init(const VelmorData& row) {
    _list->Init(row);
}

void OmikujiDetailPopupScript::OnCloseButton() {
    Close();
}

void OmikujiDetailPopupScript::Close() {
    ClosePopupOf(*this);
}

// --- Buying mission points ---

void VelmorPointPopupScript::Bind(Binder& bind) {
    bind.Child("message", _messageText);
    bind.Child("jewelLabel", _jewelLabel);
    bind.Child("jewelBefore", _jewelBeforeText);
    bind.Child("jewelAfter", _jewelAfterText);
    bind.Child("itemName", _itemNameText);
    bind.Child("icon", _icon);
    bind.Child("pointBefore", _pointBeforeText);
    bind.Child("pointAfter", _pointAfterText);
    bind.Handler("OnCloseButton", &VelmorPointPopupScript::OnCloseButton);
}

void VelmorPointPopupScript::OnCreate() {
    // The name key contains the same id as JEWEL_ITEM_ID, so the two have to change together.
    _jewelLabel->SetText(LocalizeUtil::GetText("shop_confirm_current_currency", LocalizeUtil::GetText("item_2")));
    // ShowAmounts changes only the number on this icon, so the item has to be set here before any
    // amounts are shown.
    _icon->SetData(ItemCountData::CreateWithItemIdAndCount(MISSION_POINT_ITEM_ID, 1), false);
}

void VelmorPointPopupScript::ShowAmounts(int32_t count, int32_t jewelsBefore, int32_t jewelsAfter, int32_t pointsBefore,
                                         int32_t pointsAfter) {
    // The number comes first because the name on the next line takes its count from the icon's
    // data.
    _icon->SetNum(count);
    _itemNameText->SetText(PointsName(_icon->GetData()));
    _jewelBeforeText->SetText(std::to_string(jewelsBefore));
    _jewelAfterText->SetText(std::to_string(jewelsAfter));
    _pointBeforeText->SetText(LocalizeUtil::GetText("common_possession_count", pointsBefore));
    _pointAfterText->SetText(LocalizeUtil::GetText("common_possession_count", pointsAfter));
}

void VelmorPointPopupScript::OnCloseButton() {
    Close();
}

void VelmorPointPopupScript::Close() {
    ClosePopupOf(*this);
}

void BuyOmikujiPopupScript::Bind(Binder& bind) {
    // The base binds the labels, icon and close button both popups share; skipping it would leave
    // those references unset when OnCreate uses them.
    VelmorPointPopupScript::Bind(bind);
    bind.Child("count", _countSelect);
    bind.Routine("OnBuyButton", &BuyOmikujiPopupScript::BuyOmikuji);
}

// The row must not be null, since the price is read here and on every refresh. ShowBuyOmikujiPopup
// checks it beforehand.
void BuyOmikujiPopupScript::Init(std::shared_ptr<const VelmorData> row) {
    _velmorData = std::move(row);
    _countSelect->Init([this](int count) { TextRefresh(count); });
    _countSelect->SetCount(1);
    _countSelect->SetLowerLimit(BUY_LOWER_LIMIT);
    _countSelect->SetUperLimit(BUY_UPPER_LIMIT);
    _countSelect->SetMinMaxButton(true);
    // Whole purchases the jewels cover, rounded down: 250 jewels at a price of 100 give 2. The
    // test for a positive price avoids a division by zero.
    _countSelect->SetUpperBest(_velmorData->price > 0 ? Jewels() / _velmorData->price : 0);
    TextRefresh(1);
}

void BuyOmikujiPopupScript::TextRefresh(int32_t count) {
    const int32_t price = _velmorData->price;
    const int32_t jewels = Jewels();
    const int32_t points = MissionPoints();
    _messageText->SetText(LocalizeUtil::GetText("shop_confirm_message", JewelAmount(count * price)));
    // The jewels after the purchase are a forecast: with 100 held, a price of 10 and a count of 3,
    // the popup shows 100 and 70.
    ShowAmounts(count, jewels, jewels - count * price, points, points + _countSelect->Count());
}

Routine<> BuyOmikujiPopupScript::BuyOmikuji() {
    if (!IsHeldNow()) {
        co_await VelmorScreens::ShowFinishedEventMessage();
        co_return;
    }
    // Read once, so the balance check, the request and the reported BuyCount all use the same
    // number even if the selection changes in between.
    const int32_t count = _countSelect->Count();
    // An exact balance is enough: at a price of 10 and a count of 5, 50 jewels pass and 49 do not.
    // When short, the popup stays open so a smaller count can be chosen.
    if (Jewels() < _velmorData->price * count) {
        if (GameManager* root = GameManager::Instance(); root != nullptr && root->soundManager() != nullptr) {
            root->soundManager()->PlaySe(ISoundManager::Se::Ok);
        }
        if (IPopupManager* popups = VelmorScreens::Popups()) {
            co_await popups->ShowJewelShortPopup();
        }
        co_return;
    }
    INetworkManager* network = VelmorScreens::Network();
    if (network == nullptr) {
        co_return;
    }
    std::shared_ptr<NetworkService::ApiOutcome> outcome;
    {
        const HeldBlock block(*this);
        auto call = NetworkService::VelmorApiService::VelmorPointBuy(*network, *_velmorData, count);
        // Kept outside the block's scope because the outcome is examined after the call object is
        // gone and input is released.
        outcome = call.result;
        co_await std::move(call.routine);
    }
    if (outcome->IsSuccess()) {
        // Set before closing, because the window reads it once its wait on this popup ends. A
        // failed request leaves it at 0 and the popup open.
        BuyCount = count;
        Close();
    }
}

// --- What a purchase gave ---

void VelmorPointBuyResultPopupScript::Bind(Binder& bind) {
    VelmorPointPopupScript::Bind(bind);
    bind.Child("title", _titleText);
}

void VelmorPointBuyResultPopupScript::Init(std::shared_ptr<const VelmorData> row, int32_t buyCount) {
    _velmorData = std::move(row);
    BuyCount = buyCount;
    TextRefresh(buyCount);
}

// Works backwards from the current amounts, so the user data must already include the purchase.
// With 150 jewels and 12 points now, 5 points bought at 10 each show 200 to 150 jewels and 7 to 12
// points.
void VelmorPointBuyResultPopupScript::TextRefresh(int32_t count) {
    const int32_t price = _velmorData->price;
    const int32_t jewels = Jewels();
    const int32_t points = MissionPoints();
    _messageText->SetText(LocalizeUtil::GetText("shop_rsult_message", JewelAmount(count * price)));
    _titleText->SetText(LocalizeUtil::GetText("shop_rsult_popup_title"));
    ShowAmounts(count, jewels + count * price, jewels, points - count, points);
}

// The popups' shared base, VelmorPointPopupScript, is not listed; only the two classes derived
// from it are instantiated here.
VESK_SCRIPT(OmikujiWindowScript);
VESK_SCRIPT(OmikujiAnimationPopupScript);
VESK_SCRIPT(OmikujiDetailListItemScript);
VESK_SCRIPT(OmikujiDetailListScript);
VESK_SCRIPT(OmikujiDetailPopupScript);
VESK_SCRIPT(BuyOmikujiPopupScript);
VESK_SCRIPT(VelmorPointBuyResultPopupScript);

}  // namespace Vesk

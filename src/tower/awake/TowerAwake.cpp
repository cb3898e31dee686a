/*
 * Runs a tower's awakening, the step that raises its rarity by one, from the detail tab to the
 * result popup. The tab shows what the next step needs, and its button starts a coroutine that
 * opens the confirm popup, plays the star animation and then shows the result. The server call is
 * made inside the confirm popup, which leaves a flag behind when it succeeds, so the code that
 * runs after it already reads the raised rarity from the user data. Requirements are not cached
 * between steps: each one takes a fresh snapshot from the shared user data. One before-and-after
 * panel serves both popups, told by its caller which two rarities to compare.
 */
#include "tower/awake/TowerAwake.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "api/TowerApiService.h"
#include "core/Format.h"
#include "data/master/TowerTables.h"
#include "data/user/ItemLedger.h"
#include "data/user/Stories.h"
#include "data/user/TowerDataLogic.h"
#include "data/user/UserData.h"
#include "data/user/UserDataRecords.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/SceneObjectExtensions.h"
#include "engine/Template.h"
#include "engine/animation/Animation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "framework/INetworkManager.h"
#include "framework/LocalizeUtil.h"
#include "framework/UiResourceUtil.h"
#include "framework/popup/PopupScript.h"
#include "framework/popup/StandardPopups.h"
#include "framework/ui/ItemIcons.h"
#include "framework/ui/UiButtonScript.h"
#include "framework/ui/Widgets.h"
#include "platform/AnalyticsManager.h"
#include "platform/AttributionManager.h"
#include "tower/common/TowerScreens.h"
#include "tower/detail/TowerDetailPopup.h"
#include "widgets/TowerAnimeRoot.h"
#include "widgets/main/IMainScript.h"

namespace Vesk {

VESK_SCRIPT(ItemGaugeScript);
VESK_SCRIPT(AwakeNeedItemAreaScript);
VESK_SCRIPT(TowerDetailAwakeScript);
VESK_SCRIPT(NeedItemCountTextScript);
VESK_SCRIPT(AwakeMedalConfirmPopupScript);
VESK_SCRIPT(AwakeConfirmPopupScript);
VESK_SCRIPT(AwakeConfirmStatusScript);
VESK_SCRIPT(AwakeResultPopupScript);
VESK_SCRIPT(AwakeAnimationScript);

namespace {

/// What the held amounts of one awakening are.
struct AwakeNeeds {
    int32_t rarity = 0;
    int32_t rarityMax = 0;
    int32_t medalNeed = 0;
    int32_t coinNeed = 0;
    int32_t medals = 0;
    int32_t happy = 0;
    int32_t coins = 0;
    // Here `count` is the amount required, not the amount held. Use Held() on an entry to get what
    // the player has.
    std::vector<ItemCountData> items;

    // The tower's own medals are spent first and happy medals fill the gap. With 50 needed and 30
    // held this gives 30, and HappyMedalCost gives 20; with 60 held the two are 50 and 0. Neither
    // checks that enough happy medals exist, so callers compare medals + happy with medalNeed.
    int32_t TowerMedalCost() const { return std::min(medalNeed, medals); }
    int32_t HappyMedalCost() const { return std::max(0, medalNeed - medals); }
};

// Takes a snapshot that does not follow later changes, so call it again after anything that may
// alter the user data, such as a popup wait or the awakening itself. The table row is dereferenced
// directly, so the id must be in the tower table.
AwakeNeeds NeedsOf(int32_t towerId) {
    const auto user = UserData::Instance();
    AwakeNeeds needs;
    needs.rarity = TowerDataLogic::GetUserTower(*user, towerId).rarity.value();
    needs.rarityMax = TowerDataHolder::Instance().Find(towerId)->rarity_max;
    needs.medalNeed = TowerDataLogic::GetTowerAwakeMedal(*user, towerId);
    needs.coinNeed = TowerDataLogic::GetTowerAwakeCoin(*user, towerId);
    needs.medals = UserDataLogic::GetItemCount(*user, ItemType::TowerMedal, towerId);
    needs.happy = UserDataLogic::GetItemCount(*user, ItemType::HappyMedal, 0);
    needs.coins = UserDataLogic::GetItemCount(*user, ItemType::Coin, 0);
    needs.items = TowerDataLogic::GetTowerAwakeItem(*user, towerId);
    return needs;
}

// Reads the live amount for the item's type and id and ignores the item's own `count`, so it can
// be given a requirement entry as it is.
int32_t Held(const ItemCountData& item) {
    return UserDataLogic::GetItemCount(*UserData::Instance(), item.itemType, item.id);
}

/// The value of a per-rarity array at a zero-based index; 0 outside it.
float At(const RarityArray& values, int32_t index) {
    // Covers both an absent array and an index past its end. Indexes are zero-based while rarities
    // start at one, so rarity 5 is read at index 4.
    if (!values || index < 0 || static_cast<size_t>(index) >= values->size()) {
        return 0.0F;
    }
    return static_cast<float>((*values)[static_cast<size_t>(index)]);
}

std::string Plain(float value) {
    return Format::Number(value, "#.#");
}

/// Moves a row to the top of its list.
void ToTop(const Ref<Node>& row) {
    if (Node* each = row.Get()) {
        each->SetSiblingIndex(0);
    }
}

void SetCountText(const Ref<TextCount>& count, int32_t value) {
    if (TextCount* each = count.Get()) {
        each->SetCount(value);
    }
}

}  // namespace

// --- One requirement gauge -------------------------------------------------------------------------------------

void ItemGaugeScript::Bind(Binder& bind) {
    bind.Child("icon", _itemIcon);
    bind.Child("name", _medalNameText);
    bind.Child("have", _haveText);
    bind.Child("bar1", _haveItemGauge1);
    bind.Child("bar2", _haavItemGauge2);
}

// The first bar shows the first item alone and the second shows both items together, so the part
// of the second bar beyond the first is what the substitute adds. With 50 needed, 30 medals and 10
// happy medals, the bars are set to 0.6 and 0.8, and the text reads 30/50 because the substitute
// is left out of it.
void ItemGaugeScript::Init(int32_t needCount, const ItemCountData& needItemData1, const ItemCountData* needItemData2,
                           bool thumbSprite) {
    _itemIcon->sprite = ItemIconSprite(needItemData1, thumbSprite, false);
    // A need of zero would divide by zero below, so the divisor is at least 1. The text still
    // prints the real need.
    const float need = static_cast<float>(std::max(needCount, 1));
    const int32_t second = needItemData2 != nullptr ? needItemData2->count : 0;
    // The ratio is passed on uncapped: 80 held for a need of 50 gives 1.6.
    TowerScreens::SetFill(*_haveItemGauge1, static_cast<float>(needItemData1.count) / need);
    TowerScreens::SetFill(*_haavItemGauge2, static_cast<float>(needItemData1.count + second) / need);
    _haveText->SetText(fmt::format("{}/{}", needItemData1.count, needCount));
    _medalNameText->SetText(needItemData1.GetItemName(false, false));
}

void ItemGaugeScript::SetGaugeValue(float value) {
    TowerScreens::SetFill(*_haveItemGauge1, value);
}

void ItemGaugeScript::SetHaveText(const std::string& text) {
    _haveText->SetText(text);
}

void ItemGaugeScript::SetName(const std::string& text) {
    _medalNameText->SetText(text);
}

// --- The requirement area --------------------------------------------------------------------------------------

void AwakeNeedItemAreaScript::Bind(Binder& bind) {
    bind.Child("medalGauge", _medalGauge);
    bind.Optional("itemGaugeOne", _awakeItemGaugeOne);
    bind.Optional("itemGauges", _awakeItemParent);
}

// Can be called again for another tower or after an awakening. The gauges made by an earlier call
// are destroyed first, as otherwise the rows would pile up.
void AwakeNeedItemAreaScript::Init(int32_t towerId) {
    _towerId = towerId;
    if (Node* parent = _awakeItemParent.Get()) {
        SceneObjectExtensions::DestroyAllChildren(*parent);
    }
    const AwakeNeeds needs = NeedsOf(towerId);
    if (needs.rarity >= needs.rarityMax) {
        // The maximum is tested first because there is no next step to describe. The extra-item
        // layout is for the last step up to TOWER_MAX_RARITY; a tower whose own maximum is lower
        // gets the medal layout even on its last step.
        SetCompleteData();
    } else if (needs.rarity + 1 == needs.rarityMax && needs.rarityMax == Constants::TOWER_MAX_RARITY) {
        SetNeedStatus6();
    } else {
        SetNeedStatus();
    }
}

void AwakeNeedItemAreaScript::SetCompleteData() {
    const ItemCountData medal(ItemType::TowerMedal, _towerId, 1);
    // Init has to come before the two calls below, since it writes the fill and the text that they
    // replace. The count of 1 against a need of 1 is a stand-alone pair for a full bar, not the
    // player's medals.
    _medalGauge->Init(1, medal, nullptr, true);
    _medalGauge->SetGaugeValue(1.0F);
    _medalGauge->SetHaveText(LocalizeUtil::GetText("tower_detail_rarity_max_note"));
    // Nothing is left to spend: the second bar shows full with the first.
    TowerScreens::SetFill(*_medalGauge->_haavItemGauge2, 1.0F);
    _canAwake = false;
    if (ItemGaugeScript* one = _awakeItemGaugeOne.Get()) {
        one->GetNode().SetActive(false);
    }
}

void AwakeNeedItemAreaScript::SetNeedStatus() {
    const AwakeNeeds needs = NeedsOf(_towerId);
    const ItemCountData medal(ItemType::TowerMedal, _towerId, needs.medals);
    const ItemCountData happy(ItemType::HappyMedal, 0, needs.happy);
    _medalGauge->Init(needs.medalNeed, medal, &happy, true);
    // Happy medals count towards the need one for one, so 30 medals and 20 happy medals meet a
    // need of 50. Coins are not part of this flag; CheckRoutine tests them when the player
    // confirms.
    _canAwake = needs.medals + needs.happy >= needs.medalNeed;
}

void AwakeNeedItemAreaScript::SetNeedStatus6() {
    // Fills the medal gauge and sets _canAwake from the medals. The item result is combined with
    // that value at the end, so this call must stay first.
    SetNeedStatus();
    const AwakeNeeds needs = NeedsOf(_towerId);
    bool itemsHeld = true;
    ItemGaugeScript* one = _awakeItemGaugeOne.Get();
    // A single item uses the fixed gauge of the layout. Several items, or a layout without that
    // gauge, get one created gauge per item under the parent. With no items the loop does nothing
    // and itemsHeld stays true, leaving the medals to decide.
    if (needs.items.size() == 1 && one != nullptr) {
        const ItemCountData& item = needs.items.front();
        one->Init(item.count, ItemCountData(item.itemType, item.id, Held(item)), nullptr, true);
        one->GetNode().SetActive(true);
        itemsHeld = Held(item) >= item.count;
    } else {
        if (one != nullptr) {
            one->GetNode().SetActive(false);
        }
        for (const ItemCountData& item : needs.items) {
            if (Node* parent = _awakeItemParent.Get()) {
                auto& gauge = Instantiate<ItemGaugeScript>(_itemGaugeTemplate, parent);
                gauge.Init(item.count, ItemCountData(item.itemType, item.id, Held(item)), nullptr, true);
            }
            // Stays outside the parent check so that an item still counts towards the result when
            // the layout has no place to show it.
            itemsHeld = itemsHeld && Held(item) >= item.count;
        }
    }
    _canAwake = _canAwake && itemsHeld;
}

// --- The awakening tab -----------------------------------------------------------------------------------------

void TowerDetailAwakeScript::Bind(Binder& bind) {
    bind.Child("awakeCount", _awakeCount);
    bind.Child("nextAwakeCount", _nextAwakeCount);
    bind.Child("nextStars", _nextStars);
    bind.Child("needArea", _needItemArea);
    bind.Child("need6Area", _needItem6Area);
    bind.Child("awakeButton", _awakeButton);
    bind.Optional("getMethodButton", _getMethodButton);
    bind.Child("awakeBadge", _awakeBadge);
}

void TowerDetailAwakeScript::OnCreate() {
    _awakeButton->onClick.AddListener(*this, &TowerDetailAwakeScript::OnClickShowAwakePopup);
    if (UiButtonScript* method = _getMethodButton.Get()) {
        method->onClick.AddListener(*this, &TowerDetailAwakeScript::OnClickGetMethod);
    }
}

// Without an animeParent the flow still works: AwakeSteps skips the animation and goes straight to
// the result popup. refreshAction may be empty and is called once the result popup has closed.
void TowerDetailAwakeScript::Init(int32_t towerId, Node* animeParent, std::function<void(bool)> refreshAction) {
    _towerId = towerId;
    _animParent = animeParent != nullptr ? Ref<Node>(animeParent) : Ref<Node>();
    _refreshAction = std::move(refreshAction);
    AwakeRefresh();
}

// Redraws the tab from the current user data. The second argument of the star rows is an offset to
// the rarity: 0 for the present stars and 1 for those after the next awakening.
void TowerDetailAwakeScript::AwakeRefresh() {
    _awakeCount->Init(_towerId, 0, false, RarityStatus::DEFAULT);
    _nextAwakeCount->Init(_towerId, 1, false, RarityStatus::DEFAULT);
    const AwakeNeeds needs = NeedsOf(_towerId);
    // The same test as in AwakeNeedItemAreaScript::Init. The two must agree, or the area switched
    // on here would fill itself with the other layout's content.
    const bool toSix = needs.rarityMax == needs.rarity + 1 && needs.rarityMax == Constants::TOWER_MAX_RARITY;
    AwakeNeedItemAreaScript& shown = toSix ? *_needItem6Area : *_needItemArea;
    AwakeNeedItemAreaScript& hidden = toSix ? *_needItemArea : *_needItem6Area;
    // Init must run before CanAwake is read for the badge, because it computes that flag.
    shown.Init(_towerId);
    shown.GetNode().SetActive(true);
    hidden.GetNode().SetActive(false);
    const bool canRise = needs.rarity < needs.rarityMax;
    _awakeButton->GetNode().SetActive(canRise);
    _nextStars->SetActive(canRise);
    // The badge is left as it was for a tower at its maximum.
    if (canRise) {
        _awakeBadge->SetActive(shown.CanAwake());
    }
}

void TowerDetailAwakeScript::OnClickGetMethod() {
    StartRoutine(TowerScreens::ShowMessage("入手方法", "入手方法を表示するポップアップです(未実装)"));
}

void TowerDetailAwakeScript::OnClickShowAwakePopup() {
    StartRoutine(AwakeRoutine());
}

// Wraps AwakeSteps so that the wait flag is set before the first popup and cleared at the end,
// even when the steps return early.
Routine<> TowerDetailAwakeScript::AwakeRoutine() {
    IMainScript* host = IMainScript::GetCurrentMainScript();
    if (host != nullptr) {
        host->SetWaitVelmorShow(true);
    }
    // The collaboration check waits for the whole flow, whichever way it ends.
    struct Release {
        // As a local of the coroutine, it is destroyed on a normal end and also when the suspended
        // coroutine is destroyed midway. The main script is looked up again here rather than kept
        // as a pointer across the waits, as it may have changed by then.
        ~Release() {
            if (IMainScript* each = IMainScript::GetCurrentMainScript()) {
                each->SetWaitVelmorShow(false);
            }
        }
    } release;
    co_await AwakeSteps();
}

Routine<> TowerDetailAwakeScript::AwakeSteps() {
    auto& confirm = Instantiate<AwakeConfirmPopupScript>(_confirmPopupTemplate);
    confirm.Init(_towerId);
    // The popup is closed before its answer is read. Holding the component keeps its memory valid
    // until IsAwake has been called.
    const std::shared_ptr<Component> keep = confirm.shared_from_this();
    co_await TowerScreens::ShowAndWait(confirm.GetComponent<PopupScript>());
    // False covers both a cancelled popup and a check or call that did not go through; in these
    // cases nothing is played or refreshed.
    if (!static_cast<const AwakeConfirmPopupScript&>(*keep).IsAwake()) {
        co_return;
    }
    const auto user = UserData::Instance();
    // Read after the confirm popup, so this is already the new rarity: a tower raised from 4 to 5
    // gives 5, and the animation shows five stars.
    const int32_t rarity = TowerDataLogic::GetUserTower(*user, _towerId).rarity.value();
    Node* parent = _animParent.Get();
    if (parent != nullptr) {
        auto& animation = Instantiate<AwakeAnimationScript>(_animationTemplate, parent);
        if (const Canvas* layer = Canvas::SortingCanvasOf(*parent)) {
            // One above the canvas that holds the parent, to draw over it. It must be set before
            // AnimationPlay, which creates the tower and the stars with orders derived from these.
            animation.SetSortingOrder(layer->sortingOrder + 1);
        }
        co_await animation.AnimationPlay(_towerId, rarity);
    }
    auto& result = Instantiate<AwakeResultPopupScript>(_resultPopupTemplate);
    result.Init(_towerId);
    co_await TowerScreens::ShowAndWait(result.GetComponent<PopupScript>());
    if (_refreshAction) {
        _refreshAction(true);
    }
    // Counts the owned towers above rarity 5, including the one just raised. The story is asked
    // for only while there is exactly one: a second such tower makes the count 2 and skips it.
    int32_t sixStars = 0;
    for (const auto& [towerId, tower] : UserData::Instance()->tower) {
        if (tower->rarity.value() > 5) {
            ++sixStars;
        }
    }
    if (sixStars == 1) {
        UserDataLogic::RunStoryIfNotComplete(*UserData::Instance(), StoryId::TOWER_POSSESSION_EFFECT_DESCRIPTION, true);
    }
}

// --- The confirm popup -----------------------------------------------------------------------------------------

void NeedItemCountTextScript::Bind(Binder& bind) {
    bind.Child("icon", _iconImage);
    bind.Child("count", _countText);
}

// The left number is what the player holds now and the right one is what this awakening takes,
// such as 45 and 20 for happy medals that fill a gap of 20.
void NeedItemCountTextScript::Init(const ItemCountData& needItem) {
    _iconImage->sprite = ItemIconSprite(needItem, false, false);
    _countText->SetText(LocalizeUtil::GetText("common_ratio", Held(needItem), needItem.count));
}

void AwakeConfirmPopupScript::Bind(Binder& bind) {
    bind.Child("starsOld", _awakeCountOld);
    bind.Child("starsNew", _awakeCountNew);
    Ref<Label> coinOld;
    Ref<Label> coinNew;
    Ref<Label> needCoin;
    bind.Child("coinOld", coinOld);
    bind.Child("coinNew", coinNew);
    bind.Child("needCoin", needCoin);
    // The labels are needed only while binding; the counters attached to them are what Init writes
    // to.
    _coinOld = TowerScreens::AttachCount(coinOld);
    _coinNew = TowerScreens::AttachCount(coinNew);
    _needCoinText = TowerScreens::AttachCount(needCoin);
    bind.Child("status", _awakeConfirmStatus);
    bind.Child("needLines", _needItemParent);
    bind.Routine("OnAwakeButton", &AwakeConfirmPopupScript::CheckRoutine);
    bind.Handler("Close", &AwakeConfirmPopupScript::Close);
}

// Shows the costs without judging them, so the popup opens even if something is short.
// CheckRoutine decides when the button is pressed.
void AwakeConfirmPopupScript::Init(int32_t towerId) {
    _towerId = towerId;
    _awakeCountOld->Init(towerId, 0, false, RarityStatus::DEFAULT);
    _awakeCountNew->Init(towerId, 1, false, RarityStatus::DEFAULT);
    SetNeedItem();
    const AwakeNeeds needs = NeedsOf(towerId);
    SetCountText(_coinOld, needs.coins);
    SetCountText(_coinNew, needs.coins - needs.coinNeed);
    SetCountText(_needCoinText, needs.coinNeed);
    _awakeConfirmStatus->Init(towerId);
}

void AwakeConfirmPopupScript::SetNeedItem() {
    const AwakeNeeds needs = NeedsOf(_towerId);
    // The medal need is split into what each kind really pays, and both lines are made even when
    // one of them is 0. The other items are added with their full required count.
    _needItems = {ItemCountData(ItemType::TowerMedal, _towerId, needs.TowerMedalCost()),
                  ItemCountData(ItemType::HappyMedal, 0, needs.HappyMedalCost())};
    _needItems.insert(_needItems.end(), needs.items.begin(), needs.items.end());
    // Clears the old lines first, so a repeated Init replaces the list instead of extending it.
    SceneObjectExtensions::DestroyAllChildren(*_needItemParent);
    for (const ItemCountData& item : _needItems) {
        Instantiate<NeedItemCountTextScript>(_needLineTemplate, _needItemParent.Get()).Init(item);
    }
}

void AwakeConfirmPopupScript::OnAwakeButton() {
    StartRoutine(CheckRoutine());
}

// Checks medals, coins and items in that order and reports just the first shortage, leaving the
// popup open. When all are met, it asks about substituting medals if needed, sends the request and
// closes the popup on success.
Routine<> AwakeConfirmPopupScript::CheckRoutine() {
    // Taken at the press rather than in Init, so the checks see the amounts held at that moment.
    const AwakeNeeds needs = NeedsOf(_towerId);
    if (needs.medals + needs.happy < needs.medalNeed) {
        co_await TowerScreens::ShowMessage(LocalizeUtil::GetText("common_insufficient_tower_medal_title"),
                                           LocalizeUtil::GetText("common_insufficient_tower_medal"));
        co_return;
    }
    if (needs.coins < needs.coinNeed) {
        co_await TowerScreens::ShowMessage(LocalizeUtil::GetText("common_insufficient_coin_title"),
                                           LocalizeUtil::GetText("common_insufficient_coin"));
        co_return;
    }
    for (const ItemCountData& item : needs.items) {
        if (Held(item) < item.count) {
            const std::string name = item.GetItemName(false, false);
            co_await TowerScreens::ShowMessage(LocalizeUtil::GetText("common_insufficient_currency_title", name),
                                               LocalizeUtil::GetText("common_insufficient_currency", name));
            co_return;
        }
    }
    // The total was found to be enough above, so a shortage here means happy medals will be spent.
    // The player has to agree to that separately; declining returns to this popup with nothing
    // sent.
    if (needs.medals < needs.medalNeed) {
        auto& medalConfirm = Instantiate<AwakeMedalConfirmPopupScript>(_medalConfirmTemplate);
        medalConfirm.Init(_towerId);
        // Keeps the component alive past the closing of its popup, so that the answer can still be
        // read.
        const std::shared_ptr<Component> keep = medalConfirm.shared_from_this();
        co_await TowerScreens::ShowAndWait(medalConfirm.GetComponent<PopupScript>());
        if (!static_cast<const AwakeMedalConfirmPopupScript&>(*keep).IsAwake()) {
            co_return;
        }
    }
    INetworkManager* network = TowerScreens::Network();
    if (network == nullptr) {
        co_return;
    }
    IBlockerManager* blockers = TowerScreens::Blockers();
    // The popup's own address serves as the key, and the blocker must be hidden with the same key
    // it was shown with.
    const BlockKey key = static_cast<const void*>(this);
    if (blockers != nullptr) {
        blockers->ShowBlocker(key, true);
    }
    auto call = NetworkService::TowerApiService::TowerAwake(*network, _towerId);
    // Just the routine is moved into the wait; `call` stays in scope because its result is read on
    // the next line.
    co_await std::move(call.routine);
    if (!call.result->IsSuccess()) {
        co_return;  // the network-error screen has taken over
    }
    // The user data holds the raised rarity after a successful call, so both events report the new
    // value, not the one the popup opened with.
    const int32_t rarity = TowerDataLogic::GetUserTower(*UserData::Instance(), _towerId).rarity.value();
    if (AnalyticsManager* analytics = AnalyticsManager::Instance()) {
        analytics->SendTowerAwakeEvent(_towerId, rarity);
    }
    AttributionManager::SendTowerAwakeEvent(_towerId, rarity);
    if (blockers != nullptr) {
        blockers->HideBlocker(key);
    }
    // Must be set before closing: AwakeSteps is waiting for the popup to close and reads the flag
    // right after.
    _isAwake = true;
    Close();
}

void AwakeConfirmPopupScript::Close() {
    ClosePopupOf(*this);
}

// --- The medal substitution ------------------------------------------------------------------------------------

void AwakeMedalConfirmPopupScript::Bind(Binder& bind) {
    bind.Child("medalIconOld", _oldTowerMedalIcon);
    bind.Child("medalIconNew", _newTowerMedalIcon);
    bind.Child("medalIconNeed", _needTowerMedalIcon);
    Ref<Label> medalOld;
    Ref<Label> medalNew;
    Ref<Label> happyOld;
    Ref<Label> happyNew;
    Ref<Label> need;
    bind.Child("medalOld", medalOld);
    bind.Child("medalNew", medalNew);
    bind.Child("happyOld", happyOld);
    bind.Child("happyNew", happyNew);
    bind.Child("need", need);
    _medalOld = TowerScreens::AttachCount(medalOld);
    _medalNew = TowerScreens::AttachCount(medalNew);
    _happyMedalOld = TowerScreens::AttachCount(happyOld);
    _happyMedalNew = TowerScreens::AttachCount(happyNew);
    _needMedalFillText = TowerScreens::AttachCount(need);
    bind.Handler("OnAwakeButton", &AwakeMedalConfirmPopupScript::OnAwakeButton);
    bind.Handler("Close", &AwakeMedalConfirmPopupScript::Close);
}

void AwakeMedalConfirmPopupScript::Init(int32_t towerId) {
    _towerId = towerId;
    const auto sprite = UiResourceUtil::GetTowerMedalIconThumbSprite(towerId);
    // All three icons show the medal of this one tower, so the sprite is fetched once.
    for (const Ref<Image>* icon : {&_oldTowerMedalIcon, &_newTowerMedalIcon, &_needTowerMedalIcon}) {
        (*icon)->sprite = sprite;
    }
    const AwakeNeeds needs = NeedsOf(towerId);
    SetCountText(_medalOld, needs.medals);
    // With 50 needed, 30 medals and 45 happy medals, the medals go from 30 to 0 and the happy
    // medals from 45 to 25. The floor of 0 is needed because this popup opens when the tower's own
    // medals are too few, where the plain difference would be -20.
    SetCountText(_medalNew, std::max(0, needs.medals - needs.medalNeed));
    SetCountText(_happyMedalOld, needs.happy);
    SetCountText(_happyMedalNew, needs.happy - needs.HappyMedalCost());
    SetCountText(_needMedalFillText, needs.medalNeed);
}

void AwakeMedalConfirmPopupScript::OnAwakeButton() {
    // Set before closing, since CheckRoutine reads it as soon as the wait ends. Closing by the
    // other handler leaves it unset, which counts as a refusal.
    _isAwake = true;
    Close();
}

void AwakeMedalConfirmPopupScript::Close() {
    ClosePopupOf(*this);
}

// --- Before and after ------------------------------------------------------------------------------------------

void AwakeConfirmStatusScript::Bind(Binder& bind) {
    bind.Child("cost", _towerCost);
    bind.Child("attack", _towerAttack);
    bind.Child("range", _towerRange);
    bind.Child("skillCost", _battleSkillCost);
    bind.Child("skillRecast", _battleSkillRecast);
    bind.Child("skillNote", _battleSkillNote);
    bind.Child("fullPowerTarget", _fullPowerAbilityTarget);
    bind.Child("fullPowerNote", _fullPowerAbilityNote);
    bind.Child("groupingNote", _groupingAbilityNote);
    bind.Child("haveNote", _haveAbilityNote);
    bind.Child("newCost", _newTowerCost);
    bind.Child("newAttack", _newTowerAttack);
    bind.Child("newRange", _newTowerRange);
    bind.Child("newSkillCost", _newBattleSkillCost);
    bind.Child("newSkillRecast", _newBattleSkillRecast);
    bind.Child("newSkillNote", _newBattleSkillNote);
    bind.Child("newFullPowerTarget", _newFullPowerAbilityTarget);
    bind.Child("newFullPowerNote", _newFullPowerAbilityNote);
    bind.Child("newGroupingNote", _newGroupingAbilityNote);
    bind.Child("newHaveNote", _newHaveAbilityNote);
    bind.Child("haveRow", _haveAbilityRow);
    bind.Child("newHaveRow", _newHaveAbilityRow);
}

// Marks a changed value in red and leaves an equal one plain: 100 to 120 gives a red 120, while 12
// to 12 gives a plain 12. A decrease is marked in the same way as an increase.
std::string AwakeConfirmStatusScript::GetAfterText(float oldValue, float newValue) {
    if (oldValue == newValue) {
        return Plain(newValue);
    }
    return Format::String("<color=red>{0}</color>", newValue);
}

// Builds the skill text for the rarity after the awakening, with changed numbers in red. `rarity`
// is the new one, so for 5 the old values are at index 3 and the new ones at index 4.
std::string AwakeConfirmStatusScript::GetNoteText(int32_t rarity, const TowerBattleSkillData& skill) {
    const std::string key = fmt::format("tower_skill_{}", skill.id);
    const int32_t o = rarity - 2;
    const int32_t n = rarity - 1;
    const auto after = [o, n](const RarityArray& values) { return GetAfterText(At(values, o), At(values, n)); };
    // The first array present, in this order, supplies the second number of the text, and the
    // effect time is the first. Changing the order changes the text of a skill that has more than
    // one of these arrays.
    for (const RarityArray* values :
         {&skill.attack, &skill.range, &skill.multi, &skill.damage_up_to_slow, &skill.damage_up_to_stop}) {
        if (values->has_value()) {
            return LocalizeUtil::GetText(key, after(skill.time), after(*values));
        }
    }
    // The damage comes first, followed by one side effect if there is one: slow, else kb, else
    // stop. Slow and stop are divided by 1000, so 2500 is shown as 2.5, while kb is used unscaled.
    if (skill.type == 9) {
        const auto effect = [&](int32_t index) -> std::optional<float> {
            if (skill.slow) {
                return At(skill.slow, index) / 1000.0F;
            }
            if (skill.kb) {
                return At(skill.kb, index);
            }
            if (skill.stop) {
                return At(skill.stop, index) / 1000.0F;
            }
            return std::nullopt;
        };
        // Which array is used depends on the skill and not on the index, so when the old value
        // exists the new one does too, and effect(n) can be dereferenced.
        if (const auto before = effect(o)) {
            return LocalizeUtil::GetText(key, after(skill.damage), GetAfterText(*before, *effect(n)));
        }
        return LocalizeUtil::GetText(key, after(skill.damage));
    }
    if (skill.type == 2) {
        return LocalizeUtil::GetText(key, after(skill.time));
    }
    return LocalizeUtil::GetText(key);
}

// For use before the awakening: compares the current rarity with the next. The result popup calls
// InitRarities itself, because by then the user data has already moved on.
void AwakeConfirmStatusScript::Init(int32_t towerId) {
    const int32_t rarity = TowerDataLogic::GetUserTower(*UserData::Instance(), towerId).rarity.value();
    InitRarities(towerId, rarity, rarity + 1);
}

void AwakeConfirmStatusScript::InitRarities(int32_t towerId, int32_t before, int32_t after) {
    // The two refresh methods below take the rarities and the id from these fields, so they must
    // be set first.
    _towerId = towerId;
    _before = before;
    _after = after;
    const auto user = UserData::Instance();
    const auto row = TowerDataHolder::Instance().Find(towerId);
    // One level is used for both attack values, so the difference shown comes from the rarity
    // alone.
    const int32_t level = TowerDataLogic::GetUserTower(*user, towerId).towerLv.value();
    const auto pair = [](const Ref<Label>& old, const Ref<Label>& next, int32_t a, int32_t b) {
        old->SetText(fmt::format("{}", a));
        next->SetText(GetAfterText(static_cast<float>(a), static_cast<float>(b)));
    };
    // Cost, attack and range are computed for both rarities by the same functions, with only the
    // rarity changed.
    pair(_towerCost, _newTowerCost, TowerDataLogic::GetCost(towerId, before), TowerDataLogic::GetCost(towerId, after));
    pair(_towerAttack, _newTowerAttack, TowerDataLogic::GetTowerAttack(*row, level, before),
         TowerDataLogic::GetTowerAttack(*row, level, after));
    pair(_towerRange, _newTowerRange, TowerDataLogic::GetTowerRange(*user, *row, before),
         TowerDataLogic::GetTowerRange(*user, *row, after));
    OldSkillRefresh();
    NewSkillRefresh();
}

void AwakeConfirmStatusScript::OldSkillRefresh() {
    const auto row = TowerDataHolder::Instance().Find(_towerId);
    // A tower without a matching skill row leaves the skill labels untouched; the full power block
    // below works the same way.
    if (const auto skill = TowerBattleSkillDataHolder::Instance().Find(row->skill_id, nullptr)) {
        // AtRarity is given the rarity itself, whereas At on the new side is given the rarity
        // minus one.
        _battleSkillCost->SetText(fmt::format("{}", AtRarity(skill->cost, _before)));
        _battleSkillNote->SetText(skill->GetNoteText(_before));
        _battleSkillRecast->SetText(LocalizeUtil::GetText("tower_status_sec", skill->GetInterval(_before)));
    }
    if (const auto fullPower = TowerFullPowerDataHolder::Instance().Find(row->full_power_id, nullptr)) {
        _fullPowerAbilityTarget->SetText(TowerDetailTexts::FullPowerTarget(*fullPower));
        const int32_t index = _before - 1;
        _fullPowerAbilityNote->SetText(
            TowerDetailTexts::FullPowerNote(*fullPower, [index](const std::vector<int32_t>* values) {
                // An absent array or an index outside it is shown as 0 instead of being read.
                return fmt::format("{}", values != nullptr && index >= 0 && static_cast<size_t>(index) < values->size()
                                             ? (*values)[static_cast<size_t>(index)]
                                             : 0);
            }));
    }
    _groupingAbilityNote->SetText(TowerDetailTexts::FormationAbilityNote(_towerId));
    _haveAbilityNote->SetText(TowerDetailTexts::PossessionNote(_before));
    // Moves the possession row to the top for the step up to the highest rarity. NewSkillRefresh
    // tests _after for the same step, so the rows of both columns move together as long as _after
    // is _before + 1.
    if (_before == Constants::TOWER_MAX_RARITY - 1) {
        ToTop(_haveAbilityRow);
    }
}

// Fills the right-hand column by comparing both rarities. GetNoteText works out the old rarity as
// one below _after, so its comparison matches the others only when the two are one apart, as both
// callers ensure.
void AwakeConfirmStatusScript::NewSkillRefresh() {
    const auto row = TowerDataHolder::Instance().Find(_towerId);
    const int32_t b = _before - 1;
    const int32_t a = _after - 1;
    if (const auto skill = TowerBattleSkillDataHolder::Instance().Find(row->skill_id, nullptr)) {
        _newBattleSkillCost->SetText(GetAfterText(At(skill->cost, b), At(skill->cost, a)));
        _newBattleSkillNote->SetText(GetNoteText(_after, *skill));
        _newBattleSkillRecast->SetText(
            LocalizeUtil::GetText("tower_status_sec", GetAfterText(At(skill->interval, b), At(skill->interval, a))));
    }
    if (const auto fullPower = TowerFullPowerDataHolder::Instance().Find(row->full_power_id, nullptr)) {
        _newFullPowerAbilityTarget->SetText(TowerDetailTexts::FullPowerTarget(*fullPower));
        _newFullPowerAbilityNote->SetText(
            TowerDetailTexts::FullPowerNote(*fullPower, [a, b](const std::vector<int32_t>* values) {
                const auto at = [values](int32_t index) {
                    return values != nullptr && index >= 0 && static_cast<size_t>(index) < values->size()
                               ? static_cast<float>((*values)[static_cast<size_t>(index)])
                               : 0.0F;
                };
                return GetAfterText(at(b), at(a));
            }));
    }
    // Depends on the tower alone, so this text is the same in both columns.
    _newGroupingAbilityNote->SetText(TowerDetailTexts::FormationAbilityNote(_towerId));
    _newHaveAbilityNote->SetText(TowerDetailTexts::PossessionNote(_after));
    if (_after == Constants::TOWER_MAX_RARITY) {
        ToTop(_newHaveAbilityRow);
    }
}

// --- The result popup ------------------------------------------------------------------------------------------

void AwakeResultPopupScript::Bind(Binder& bind) {
    bind.Child("status", _status);
    bind.Child("stars", _stars);
    bind.Child("ok", _okButton);
    bind.Handler("Close", &AwakeResultPopupScript::Close);
}

void AwakeResultPopupScript::Init(int32_t towerId) {
    const int32_t rarity = TowerDataLogic::GetUserTower(*UserData::Instance(), towerId).rarity.value();
    // The awakening is already in the user data, so the old side is one below the current rarity:
    // a tower now at 5 is compared as 4 and 5. The star row takes offset 0 for the same reason.
    _status->InitRarities(towerId, rarity - 1, rarity);
    _stars->Init(towerId, 0, false, RarityStatus::DEFAULT);
}

void AwakeResultPopupScript::Close() {
    ClosePopupOf(*this);
}

// --- The animation ---------------------------------------------------------------------------------------------

void AwakeAnimationScript::Bind(Binder& bind) {
    bind.Child("back", _backAnimation);
    bind.Child("front", _frontAnimation);
    bind.Child("tower", _towerParent);
    Ref<Node> star;
    bind.Child("star", star);
    // The star is a template of its own, so its player is found below it.
    if (auto* player = star->GetComponentInChildren<AnimationPlayer>(true)) {
        _starAnimationBase = *player;
    }
    bind.Child("touch", _touchScreen);
}

void AwakeAnimationScript::OnCreate() {
    _touchScreen->onClick.AddListener(*this, &AwakeAnimationScript::OnTouch);
    // The front layer stays hidden until PlayFront switches it on partway through the back
    // animation.
    _frontAnimation->GetNode().SetActive(false);
    // The popup stands still behind it while the player watches: everything runs on real time.
    for (AnimationPlayer* player : {_backAnimation.Get(), _frontAnimation.Get(), _starAnimationBase.Get()}) {
        player->time = AnimationTime::Real;
    }
}

// Stacks the layers from back to front as back, tower, stars, front, with gaps of 10, 10 and 20.
// An order of 101 gives 101, 111, 121 and 141. Before AnimationPlay there is no tower or star copy
// yet; those take their order from the back and the star base when they are created.
void AwakeAnimationScript::SetSortingOrder(int order) {
    _backAnimation->sortingOrder = order;
    _starAnimationBase->sortingOrder = order + 20;
    _frontAnimation->sortingOrder = order + 40;
    if (AnimationPlayer* tower = _towerAnimation.Get()) {
        tower->sortingOrder = order + 10;
    }
    for (const auto& star : _starAnimList) {
        star->sortingOrder = order + 20;
    }
}

void AwakeAnimationScript::CreateTower(int32_t towerId) {
    TowerAnimeRoot* root = TowerAnimeRoot::Create(towerId, *_towerParent);
    // Without a tower model the animation goes on with the stars and the layers alone.
    if (root == nullptr) {
        return;
    }
    root->Init(_backAnimation->sortingLayer);
    if (auto* player = root->GetNode().GetComponentInChildren<AnimationPlayer>(true)) {
        // The same offset of 10 as in SetSortingOrder; change both together.
        player->sortingOrder = _backAnimation->sortingOrder + 10;
        _towerAnimation = *player;
    }
}

// Adds one star per rarity level to the row that holds the template's slot, then hides that slot
// so the template is not seen as an extra star. If the slot or the row is missing, no stars are
// made and the rest still plays.
void AwakeAnimationScript::CreateStar(int32_t awakeCount) {
    Node& base = _starAnimationBase->GetNode();
    Node* slot = base.Parent();
    Node* row = slot != nullptr ? slot->Parent() : nullptr;
    for (int32_t i = 0; i < awakeCount && row != nullptr; ++i) {
        Node& copy = Instantiate(STAR_TEMPLATE, row);
        if (auto* player = copy.GetComponentInChildren<AnimationPlayer>(true)) {
            // These copies did not exist when OnCreate switched the other players to real time, so
            // each is switched here. Layer and order come from the star base, which is why
            // SetSortingOrder has to run earlier.
            player->time = AnimationTime::Real;
            player->sortingLayer = _starAnimationBase->sortingLayer;
            player->sortingOrder = _starAnimationBase->sortingOrder;
            _starAnimList.emplace_back(*player);
        }
    }
    if (slot != nullptr) {
        slot->SetActive(false);
    }
}

// Expects the new rarity as awakeCount. The tower and the stars must exist before the first clips
// start, since PlayFirst goes through the star list. The routine ends, and removes the whole
// animation, only after an accepted touch.
Routine<> AwakeAnimationScript::AnimationPlay(int32_t towerId, int32_t awakeCount) {
    CreateTower(towerId);
    CreateStar(awakeCount);
    if (awakeCount < Constants::TOWER_MAX_RARITY) {
        FirstAnimationPlay();
    } else {
        FirstAnimation6Play();
    }
    while (!_isTouch) {
        co_await NextFrame{};
    }
    Destroy(GetNode());
}

void AwakeAnimationScript::FirstAnimationPlay() {
    PlayFirst(BACK_ANIM_NAME, STAR_ANIM_NAME, STAR2_ANIM_NAME, FRONT_ANIM_PLAY_FRAME,
              &AwakeAnimationScript::FrontAnimationPlay);
}

void AwakeAnimationScript::FirstAnimation6Play() {
    PlayFirst(BACK_6_ANIM_NAME, STAR_6_ANIM_NAME, STAR2_6_ANIM_NAME, FRONT_6_ANIM_PLAY_FRAME,
              &AwakeAnimationScript::FrontAnimation6Play);
}

void AwakeAnimationScript::PlayFirst(std::string_view back, std::string_view star, std::string_view gainedStar,
                                     int frontFrame, void (AwakeAnimationScript::*front)()) {
    // The handle is kept so that EndAnimationPlay can take the callback off again.
    _endCallback = _backAnimation->AddEndCallback([this] { EndAnimationPlay(); });
    _backAnimation->Play(back, false);
    // The newly gained star is the last one.
    for (size_t i = 0; i < _starAnimList.size(); ++i) {
        // With five stars, indexes 0 to 3 play the ordinary clip and index 4 plays the one for the
        // gained star.
        _starAnimList[i]->Play(i + 1 == _starAnimList.size() ? gainedStar : star, false);
    }
    // Turns a frame number of the back animation into seconds; 90 frames at 30 per second would be
    // 3.0. The cast keeps the fraction of the division.
    const double frontAt = static_cast<double>(frontFrame) / ANIMATION_FPS;
    // The timer callback goes through this reference and tests it, so it does nothing if the
    // animation is gone by then.
    const Ref<AwakeAnimationScript> self(this);
    // Both timers count from the start of the back animation, on real time.
    _frontTimer = Tween::Delay(frontAt).SetOwner(*this).OnComplete([self, front] {
        if (AwakeAnimationScript* each = self.Get()) {
            (each->*front)();
        }
    });
    // Starts the sound SOUND_LEAD_SECONDS ahead of the front layer. The callback uses no member,
    // so it needs no reference to this object.
    _soundTimer = Tween::Delay(frontAt - SOUND_LEAD_SECONDS).SetOwner(*this).OnComplete([] {
        TowerScreens::PlaySe(ISoundManager::Se::Gacha_Rare);
    });
}

void AwakeAnimationScript::FrontAnimationPlay() {
    PlayFront(FRONT_ANIM_NAME);
}

void AwakeAnimationScript::FrontAnimation6Play() {
    PlayFront(FRONT_6_ANIM_NAME);
}

void AwakeAnimationScript::PlayFront(std::string_view clip) {
    _frontAnimation->GetNode().SetActive(true);
    // The front layer shares the back's animation set: its clip is looked up there.
    const AnimationData* set = _backAnimation->Data();
    const int index = set != nullptr ? set->ClipIndex(clip) : -1;
    // The index is preferred when the back's set has the clip; otherwise the front player is asked
    // to find it by name itself.
    if (index >= 0) {
        _frontAnimation->Play(index, true);
    } else {
        _frontAnimation->Play(clip, true);
    }
}

// Called when the first back clip ends. The callback is removed before the looping clip starts, so
// that clip cannot lead back here. From now on a touch is accepted.
void AwakeAnimationScript::EndAnimationPlay() {
    _backAnimation->RemoveEndCallback(_endCallback);
    _backAnimation->Play(BACK2_ANIM_NAME, true);
    _isEnd = true;
}

void AwakeAnimationScript::OnTouch() {
    // Touches before the first back clip has ended are dropped, not remembered, so the player has
    // to touch again afterwards to close the animation.
    if (_isEnd) {
        _isTouch = true;
    }
}

}  // namespace Vesk

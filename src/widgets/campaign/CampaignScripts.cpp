/*
 * Shows the running campaigns as a set of bonus icons, as a popup list and as the button that
 * opens it, and leads from a list row to the page where the campaign applies. The player's data
 * says which campaigns run at the current clock time. The icon set and the button ask again each
 * frame and change only when the answer does, while the popup fills its rows once, before it is
 * shown. A clicked row starts a routine that outlives it, closes the popup, and the routine
 * changes page once no popup is left.
 */
#include "widgets/campaign/CampaignScripts.h"

#include <fmt/format.h>

#include "core/Time.h"
#include "data/master/StageTables.h"
#include "data/user/Campaigns.h"
#include "data/user/EventState.h"
#include "data/user/SessionData.h"
#include "data/user/StageProgress.h"
#include "data/user/UserData.h"
#include "engine/Node.h"
#include "engine/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "framework/FrameworkDebug.h"
#include "framework/GameManager.h"
#include "framework/IPopupManager.h"
#include "framework/LocalizeUtil.h"
#include "framework/StaticRoutineRunner.h"
#include "framework/popup/PopupScript.h"
#include "framework/ui/Widgets.h"
#include "widgets/main/IMainScript.h"

namespace Vesk {

VESK_SCRIPT(CampaignIconsScript);
VESK_SCRIPT(CampaignListItemScript);
VESK_SCRIPT(CampaignPopupScript);
VESK_SCRIPT(CampaignButtonScript);

namespace {

using Type = CampaignData::CampaignType;

// These three are values of a campaign's `bonus_item`; `MEDAL_BY_AMOUNT` below is compared with
// its `bonus_type` instead.
constexpr int32_t BONUS_XP = 1;
constexpr int32_t BONUS_COIN = 2;
constexpr int32_t BONUS_MEDAL = 3;
constexpr int32_t MEDAL_BY_AMOUNT = 1;
constexpr int WORLD_TAB = 2;

int64_t NowMs() {
    return Clock::NowUnixMilliseconds();
}

// Before there is player data the list is empty, which callers treat like no campaign running.
std::vector<int32_t> RunningIds(int64_t now) {
    const auto user = UserData::Instance();
    return user ? UserDataLogic::GetHeldingCampaignIds(*user, now) : std::vector<int32_t>{};
}

}  // namespace

// Only medals look at the bonus type: type 1 gives `MedalDrop` and any other type
// `MedalProbability`. An unknown bonus item gives `None`, for which no icon is lit.
CampaignIcon CampaignIconOf(const CampaignData& campaign) {
    switch (campaign.bonus_item) {
        case BONUS_MEDAL:
            return campaign.bonus_type == MEDAL_BY_AMOUNT ? CampaignIcon::MedalDrop : CampaignIcon::MedalProbability;
        case BONUS_COIN:
            return CampaignIcon::CoinDrop;
        case BONUS_XP:
            return CampaignIcon::XpDrop;
        default:
            return CampaignIcon::None;
    }
}

// --- The icon set ---

void CampaignIconsScript::Bind(Binder& bind) {
    bind.Child("coinDrop", _coinDropIconObj);
    bind.Child("medalDrop", _medalDropIconObj);
    bind.Child("medalProbability", _medalProbabilyIconObj);
    bind.Child("xpDrop", _xpDropIconObj);
}

// Turns the four icons off, both at creation and as the reset step of each `Init`.
void CampaignIconsScript::OnCreate() {
    for (const CampaignIcon icon :
         {CampaignIcon::CoinDrop, CampaignIcon::MedalDrop, CampaignIcon::MedalProbability, CampaignIcon::XpDrop}) {
        if (Node* node = IconObject(icon)) {
            node->SetActive(false);
        }
    }
}

// Null stands both for `None` and for an icon the template does not have, so callers test the
// result before using it.
Node* CampaignIconsScript::IconObject(CampaignIcon icon) const {
    switch (icon) {
        case CampaignIcon::CoinDrop:
            return _coinDropIconObj.Get();
        case CampaignIcon::MedalDrop:
            return _medalDropIconObj.Get();
        case CampaignIcon::MedalProbability:
            return _medalProbabilyIconObj.Get();
        case CampaignIcon::XpDrop:
            return _xpDropIconObj.Get();
        case CampaignIcon::None:
            break;
    }
    return nullptr;
}

bool CampaignIconsScript::IsIconShown(CampaignIcon icon) const {
    const Node* node = IconObject(icon);
    return node != nullptr && node->ActiveSelf();
}

// Remembers the running ids, clears the icons, then lights one for each matching campaign. Several
// icons can be on together, and two campaigns with the same bonus share one.
void CampaignIconsScript::Init(CampaignData::CampaignType campaignType) {
    _campaignType = campaignType;
    _initialised = true;
    _campaignIds = RunningIds(NowMs());
    OnCreate();
    for (const auto& row : CampaignDataHolder::Instance().FindByCampaignType(_campaignIds, campaignType)) {
        if (Node* node = IconObject(CampaignIconOf(*row))) {
            node->SetActive(true);
        }
    }
}

void CampaignIconsScript::OnFrame() {
    // The ids are compared with those of the last `Init`, so the icons are rebuilt only when a
    // campaign starts or ends. Before the first `Init` there is no campaign type to rebuild for,
    // hence the flag.
    if (_initialised && RunningIds(NowMs()) != _campaignIds) {
        Init(_campaignType);
    }
}

// --- One row of the popup ---

void CampaignListItemScript::Bind(Binder& bind) {
    bind.Child("desc", _descText);
    // The label is needed only to find its node; the row keeps the time component added there,
    // which `Init` later gives the remaining seconds.
    Ref<Label> remaining;
    bind.Child("remaining", remaining);
    if (Label* label = remaining.Get()) {
        _remainingText = label->GetNode().AddComponent<UiTextTime>();
    }
    bind.Child("icon", _iconImage);
    bind.Child("go", _button);
    bind.Child("coinDropSprite", _coinDropSprite);
    bind.Child("medalDropSprite", _medalDropSprite);
    bind.Child("medalProbabilitySprite", _medalProbabilitySprite);
    bind.Child("xpDropSprite", _xpDropSprite);
    bind.Handler("OnClick", &CampaignListItemScript::OnClick);
}

void CampaignListItemScript::Init(const CampaignData& campaignData, int64_t now, Ref<PopupScript> popup) {
    _popup = std::move(popup);
    _campaignType = static_cast<Type>(campaignData.campaign_type);
    // The four sprite children serve as a stock of pictures: the one that fits the bonus lends its
    // sprite to the visible icon. Without a match the icon keeps the template's sprite.
    const Image* source = nullptr;
    switch (CampaignIconOf(campaignData)) {
        case CampaignIcon::CoinDrop:
            source = _coinDropSprite.Get();
            break;
        case CampaignIcon::MedalDrop:
            source = _medalDropSprite.Get();
            break;
        case CampaignIcon::MedalProbability:
            source = _medalProbabilitySprite.Get();
            break;
        case CampaignIcon::XpDrop:
            source = _xpDropSprite.Get();
            break;
        case CampaignIcon::None:
            break;
    }
    if (Image* icon = _iconImage.Get(); icon != nullptr && source != nullptr) {
        icon->sprite = source->sprite;
    }
    if (Label* desc = _descText.Get()) {
        // The text key joins campaign type and bonus type: type 2 with bonus type 1 reads
        // `campaign_description_2_1`. The bonus item and the effect are passed as the text's
        // arguments.
        const std::string key =
            fmt::format("campaign_description_{}_{}", campaignData.campaign_type, campaignData.bonus_type);
        desc->SetText(LocalizeUtil::GetText(key, campaignData.GetBonusItemText(), campaignData.GetEffectText()));
    }
    const auto user = UserData::Instance();
    if (UiTextTime* remaining = _remainingText.Get(); remaining != nullptr && user) {
        remaining->SetTimeAmount(UserDataLogic::GetCampaignRemainingSec(*user, campaignData.id, now));
    }
    if (Button* button = _button.Get()) {
        // Only the hard and coin rush modes have to be unlocked, and without player data they
        // count as locked. Other types keep the button usable. The answer is taken once, when the
        // row is built.
        bool open = true;
        if (_campaignType == Type::HardBattle) {
            open = user && UserDataLogic::HasUnlockedHardMode(*user);
        } else if (_campaignType == Type::CoinRush) {
            open = user && UserDataLogic::HasUnlockedCoinRushMode(*user);
        }
        button->interactable = open;
    }
}

void CampaignListItemScript::OnClick() {
    // The routine runs on the static runner because the row belongs to the popup that is about to
    // close. It gets the campaign type by value and reads no field of the row.
    StaticRoutineRunner::StartStaticRoutine(ShowPage(_campaignType));
    if (PopupScript* popup = _popup.Get()) {
        popup->Close();
    }
}

Routine<> CampaignListItemScript::ShowPage(CampaignData::CampaignType campaignType) {
    // Waits frame by frame until the popup count is 0, so the page does not change beneath an open
    // popup. The manager is fetched anew each time, and if there is none the wait ends.
    while (true) {
        GameManager* root = GameManager::Instance();
        IPopupManager* popups = root != nullptr ? root->popupManager() : nullptr;
        if (popups == nullptr || popups->GetPopupCount() == 0) {
            break;
        }
        co_await NextFrame{};
    }
    // Asked for only after the wait, since the current screen may have changed in the meantime.
    IMainScript* main = IMainScript::GetCurrentMainScript();
    if (main == nullptr) {
        FrameworkDebug::LogError("現在有効なMainScriptが見つかりません");
        co_return;
    }
    const auto user = UserData::Instance();
    SessionData& session = SessionData::Instance();
    const auto stage = StageDataHolder::Instance().Find(session.lastSelectedNormalStageId, nullptr);
    switch (campaignType) {
        case Type::NormalBattle:
        case Type::HardBattle: {
            const int32_t difficulty = campaignType == Type::NormalBattle ? 0 : 1;
            // A last selected stage that already has the wanted difficulty, 0 for normal and 1 for
            // hard, is kept, so the player returns to it. Otherwise the first stage of the last
            // unlocked world is taken; if there is none, the selection stays as it was.
            if (stage == nullptr || stage->difficulty != difficulty) {
                if (const auto first = user ? UserDataLogic::GetLastUnlockedWorldFirstStage(*user, difficulty)
                                            : std::shared_ptr<const StageData>()) {
                    session.lastSelectedNormalStageId = first->id;
                }
            }
            // The tab is chosen after the session's stage id is settled, so a page that reads the
            // id on opening finds the new one.
            main->OnselectBottomButton(WORLD_TAB);
            break;
        }
        case Type::EventNormalBattle:
        case Type::EventHardBattle:
            // The event may have ended while the popup was open, so it is checked against the
            // present time; without a held event the player stays on the current page.
            if (user && UserDataLogic::GetHeldEventShopData(*user, NowMs()) != nullptr) {
                co_await main->ShowEventPage();
            }
            break;
        case Type::CoinRush:
            if (user && UserDataLogic::HasUnlockedCoinRushMode(*user)) {
                main->ShowCoinRushPage();
            }
            break;
    }
}

// --- The popup ---

void CampaignPopupScript::Bind(Binder& bind) {
    bind.Child("list", _listParent);
    bind.Handler("OnClose", &CampaignPopupScript::OnClose);
}

// One `now` serves the choice of campaigns and the remaining time of each row, so the two agree.
// Rows are added to what the list already holds, so this is to be called once for each popup.
void CampaignPopupScript::Init() {
    const int64_t now = NowMs();
    const auto user = UserData::Instance();
    Node* list = _listParent.Get();
    if (!user || list == nullptr) {
        return;
    }
    // Each row gets the popup on this node, so that a click on the row can close it.
    const Ref<PopupScript> popup(GetComponent<PopupScript>());
    for (const auto& row : UserDataLogic::GetHeldingCampaignData(*user, now)) {
        Instantiate<CampaignListItemScript>(CampaignListItemScript::TEMPLATE, list).Init(*row, now, popup);
    }
}

// Collected from the node tree on each call, as the popup keeps no list of its rows.
std::vector<CampaignListItemScript*> CampaignPopupScript::Rows() const {
    Node* list = _listParent.Get();
    return list != nullptr ? list->GetComponentsInChildren<CampaignListItemScript>()
                           : std::vector<CampaignListItemScript*>{};
}

void CampaignPopupScript::OnClose() {
    if (auto* popup = GetComponent<PopupScript>()) {
        popup->Close();
    }
}

// --- The button ---

void CampaignButtonScript::Bind(Binder& bind) {
    bind.Child("button", _button);
    bind.Routine("OnClick", &CampaignButtonScript::OnClick);
}

// Decides at creation already, so the button does not wait for its first frame to take the right
// state.
void CampaignButtonScript::OnCreate() {
    ButtonUpdate();
}

void CampaignButtonScript::OnFrame() {
    ButtonUpdate();
}

void CampaignButtonScript::ButtonUpdate() {
    const auto user = UserData::Instance();
    // The campaigns that run and apply: none during the tutorial, when the table finds none (the schedules alone
    // would show the button to a new player).
    const bool held = user && !UserDataLogic::GetHeldingCampaignData(*user, NowMs()).empty();
    // Switched only when the answer changes, so the screen that holds the button keeps its own say otherwise.
    if (_decided && held == _shown) {
        return;
    }
    // Until this is set, the first answer is applied even if it equals the starting value of
    // `_shown`; otherwise the template's own state could remain.
    _decided = true;
    _shown = held;
    if (Button* button = _button.Get()) {
        button->GetNode().SetActive(held);
    }
}

Routine<> CampaignButtonScript::OnClick() {
    GameManager* root = GameManager::Instance();
    IPopupManager* popups = root != nullptr ? root->popupManager() : nullptr;
    // Tested before the popup is built, so that none is left over with no manager to show it.
    if (popups == nullptr) {
        co_return;
    }
    auto& popup = Instantiate<CampaignPopupScript>(CampaignPopupScript::TEMPLATE);
    // The rows are built before the popup is handed to the manager, so it opens with its list
    // filled.
    popup.Init();
    co_await popups->ShowPopup(Ref<PopupScript>(popup.GetComponent<PopupScript>()));
}

}  // namespace Vesk

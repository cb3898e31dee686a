// How the gacha page pulls: the entries of its buttons, the checks that refuse a pull on this device, the confirmation,
// the server's pull and what follows it (effect, result, missions, review), the ticket choice of the constant gacha,
// the tutorial's local pull, and the tutorial's steps on the page.

#include <algorithm>
#include <functional>
#include <optional>

#include <fmt/format.h>

#include "api/GachaApiService.h"
#include "core/Log.h"
#include "core/ScopeGuard.h"
#include "core/Time.h"
#include "data/master/TowerTables.h"
#include "data/user/GachaRules.h"
#include "data/user/ItemLedger.h"
#include "data/user/TutorialManager.h"
#include "data/user/UserData.h"
#include "data/user/VelmorMissionDataLogic.h"
#include "engine/Template.h"
#include "engine/UiRectExtensions.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/SceneDrawing.h"
#include "framework/GameManager.h"
#include "framework/IBlockerManager.h"
#include "framework/IPopupManager.h"
#include "framework/LocalizeUtil.h"
#include "framework/popup/PopupScript.h"
#include "framework/popup/StandardPopups.h"
#include "framework/tutorial/TutorialHandlerScript.h"
#include "platform/AnalyticsManager.h"
#include "platform/AttributionManager.h"
#include "platform/StoreReviewUtil.h"
#include "shop/gacha/GachaEffectPopupScript.h"
#include "shop/gacha/GachaPageScript.h"
#include "shop/gacha/GachaResultPopupScript.h"
#include "shop/gacha/GachaTicketSelectPopupScript.h"
#include "tower/detail/TowerDetailPopup.h"
#include "widgets/main/BottomMenuScript.h"
#include "widgets/main/IMainScript.h"

namespace Vesk {

namespace {

/// The bottom menu's tab that opens the tower page.
constexpr size_t TOWER_TAB = 1;

// Null until a `GameManager` with a popup manager exists, so callers test the pointer before using
// it.
IPopupManager* Popups() {
    auto* root = GameManager::Instance();
    return root != nullptr ? root->popupManager() : nullptr;
}

IBlockerManager* Blockers() {
    auto* root = GameManager::Instance();
    return root != nullptr ? root->blockerManager() : nullptr;
}

// A null popup or a missing popup manager ends this at once. The awaiting pull then goes straight
// to its next step instead of stalling.
Routine<> ShowAndWait(PopupScript* popup) {
    if (auto* popups = Popups(); popups != nullptr && popup != nullptr) {
        co_await popups->ShowPopup(*popup);
    }
}

}  // namespace

// --- The entries ---

bool GachaPageScript::RefuseWithoutGacha() {
    // Both tests matter: the list can hold gachas while none is shown.
    if (!gachaList.empty() && ShownGacha() != nullptr) {
        return false;
    }
    if (auto* popups = Popups()) {
        StartRoutine(popups->ShowMessagePopup(LocalizeUtil::GetText("gacha_not_held_title"),
                                              LocalizeUtil::GetText("gacha_not_held_message"), "OK"));
    }
    // Still true when there was no popup manager to show the message, so the entries stop either
    // way and may dereference `ShownGacha()` after a false.
    return true;
}

// Pass only routines that clear `_pulling` on every exit, as the three pull routines do with their
// `released` guard. Otherwise the buttons stay dead after the first pull.
void GachaPageScript::StartPull(Routine<> pull) {
    // One pull at a time: a second tap while the first one's popups are still coming does nothing.
    if (_pulling) {
        return;
    }
    // Set before the start: a routine that finishes without waiting clears the flag inside
    // `StartRoutine`, and setting it afterwards would leave it true for good.
    _pulling = true;
    StartRoutine(std::move(pull));
}

void GachaPageScript::OnGatcha1() {
    if (RefuseWithoutGacha()) {
        return;
    }
    // Just this phase diverts to the local pull. In any other phase the button makes the ordinary
    // pull.
    if (_tutorialHandleScript && _tutorialHandleScript->CurrentPhase == TutorialPhase::_75_PLAYER_GACHA_RUN_1) {
        StartPull(TutorialGachaCor());
        if (auto* blockers = Blockers()) {
            blockers->HideHighlight();
        }
        return;
    }
    // The routine takes the gacha by value, so it keeps its record even when the page switches
    // gacha or erases the entry while popups are open.
    StartPull(GachaCoro(*ShownGacha(), 1, ItemType::None, false));
}

void GachaPageScript::OnGatcha11() {
    if (RefuseWithoutGacha()) {
        return;
    }
    StartPull(GachaCoro(*ShownGacha(), 11, ItemType::None, false));
}

void GachaPageScript::OnGatcha1Ticket() {
    if (RefuseWithoutGacha()) {
        return;
    }
    // A constant gacha can be paid with either of two tickets, so the player chooses first. Other
    // series, and a gacha whose series is not in the table, go straight on with `Gacha_Ticket`.
    const auto series = SeriesOf(*ShownGacha());
    if (series != nullptr && series->constant) {
        StartPull(TicketChoice());
        return;
    }
    StartPull(GachaCoro(*ShownGacha(), 1, ItemType::Gacha_Ticket, false));
}

void GachaPageScript::OnOtokuGacha() {
    if (RefuseWithoutGacha()) {
        return;
    }
    StartPull(GachaCoro(*ShownGacha(), 1, ItemType::None, true));
}

void GachaPageScript::OnDiscountGatcha1() {
    OnOtokuGacha();
}

// A ticket type takes precedence over the bargain: with `Gacha_Ticket` and `isOtoku` both given,
// the ticket text is used. The texts receive the cost first and the number of pulls second.
std::string GachaPageScript::GetConfirmText(ItemType ticketType, int cost, int num, bool isOtoku) {
    const char* key = ticketType != ItemType::None ? "gacha_confirm_run_ticket"
                      : isOtoku                    ? "gacha_confirm_run_paid_jewel"
                                                   : "gacha_confirm_run_free_jewel";
    return LocalizeUtil::GetText(key, cost, num);
}

// The key is taken by value so that it lives in the coroutine's own frame.
Routine<> GachaPageScript::ShowNotice(std::string key) {
    if (auto* popups = Popups()) {
        co_await popups->ShowMessagePopup(LocalizeUtil::GetText("common_info_title"), LocalizeUtil::GetText(key), "OK");
    }
}

// --- The pull ---

Routine<> GachaPageScript::GachaCoro(Api::Gacha gacha, int num, ItemType ticketType, bool isOtoku) {
    // Runs on every way out, including the early returns and the destruction of a suspended
    // routine. It goes through a `Ref` tested for null because the page may be gone by then.
    const ScopeGuard released([self = Ref<GachaPageScript>(this)] {
        if (auto* page = self.Get()) {
            page->_pulling = false;
        }
    });
    const auto user = UserData::Instance();
    auto* popups = Popups();
    if (!user || popups == nullptr) {
        co_return;
    }
    // Read once: the holding check and the server request use the same instant, however long the
    // confirmation stays open.
    const int64_t now = Clock::NowUnixMilliseconds();
    const bool isOneTime = UserDataLogic::IsOneTimeGacha(gacha);

    // One-time gachas skip the period check, just as `BuildPageList` lists them whether held or
    // not.
    if (!isOneTime && !gacha.IsNowHolding(now)) {
        co_await ShowNotice("gacha_end_message");
        co_return;
    }
    // This value stands for ticket pulls, one ticket per pull: `num` 1 costs 1. For jewel pulls it
    // is replaced by the series' price below.
    int cost = num;
    if (ticketType == ItemType::None) {
        cost = UserDataLogic::GetGachaJewelCost(gacha.gachaSeriesId, num, isOtoku);
        // The bargain is paid from bought jewels alone, so only they count.
        const int held = isOtoku ? user->paidJewel.value() : user->jewel.value();
        // Holding exactly the cost is enough: 100 held against a cost of 100 goes on, 99 stops
        // here.
        if (held < cost) {
            co_await popups->ShowJewelShortPopup();
            co_return;
        }
    } else if (UserDataLogic::GetTicketCount(*user) < cost &&
               (!UserDataLogic::IsConstantGacha(gacha) || UserDataLogic::GetConstantTicketCount(*user) < cost)) {
        co_await ShowNotice("common_insufficient_gacha_ticket");
        co_return;
    }
    // The confirmation is skipped only when the gacha is one-time and also free. A one-time gacha
    // costing 1 or more still asks, and so does an ordinary one costing 0.
    if (!(cost < 1 && isOneTime)) {
        auto [confirm, popup] = popups->ShowConfirmPopup(GetConfirmText(ticketType, cost, num, isOtoku),
                                                         LocalizeUtil::GetText("gacha_confirm_btn_run"),
                                                         LocalizeUtil::GetText("ui_common_cancel"), false);
        co_await std::move(confirm);
        // `result` is meaningful only after the wait above. A popup that no longer exists counts
        // as a refusal, so nothing is sent.
        if (!popup || !popup->result) {
            co_return;
        }
    }

    IMainScript* host = IMainScript::GetCurrentMainScript();
    if (host != nullptr) {
        host->SetWaitVelmorShow(true);
    }
    // The guard keeps the wait set until the routine ends, so it spans the request, the effect,
    // the result popup and the mission announcement, and is lifted on failure too.
    const ScopeGuard velmor([host] {
        // The host is looked up again: the scene may have ended while the pull ran.
        if (host != nullptr && IMainScript::GetCurrentMainScript() == host) {
            host->SetWaitVelmorShow(false);
        }
    });
    auto* blockers = Blockers();
    if (blockers != nullptr) {
        blockers->ShowBlocker(this, false);
    }
    auto call = NetworkService::GachaApiService::GachaPull(*GameManager::Instance()->networkManager(), gacha, now, num,
                                                           ticketType, isOtoku, isOneTime);
    // The result holder is kept before the routine is moved out and awaited. It is read only after
    // that wait.
    const auto outcome = call.result;
    co_await std::move(call.routine);
    const auto results = outcome->Front();
    // Everything below changes local state or reports the pull, so a failed call, or an answer
    // without a result, must leave here first.
    if (!outcome->IsSuccess() || !results) {
        co_return;
    }

    if (isOtoku) {
        const auto series = SeriesOf(gacha);
        // The page and the user hold separate copies of the record, so the mark goes on each: this
        // routine's copy, the page's entry and, below, the user's. The page's slot is null when
        // another gacha is shown by now.
        for (Api::Gacha* record : {&gacha, ShownGacha() != nullptr && ShownGacha()->id == gacha.id
                                               ? &gachaList[static_cast<size_t>(_showingGachaIndex)]
                                               : nullptr}) {
            if (record != nullptr) {
                record->otokuPurchased = true;
            }
        }
        for (Api::Gacha& kept : user->gachaList) {
            if (kept.id == gacha.id) {
                kept.otokuPurchased = true;
            }
        }
        // A gacha without a series row is drawn with the bargain disabled.
        otokuGachaButton->Refresh(gacha, series != nullptr && series->otoku_enabled);
    }
    if (ticketType == ItemType::Constant_Gacha_Ticket) {
        RefreshConstantGachaTicketCountText();
    }
    // For tickets `cost` counts tickets, not jewels: a one-ticket pull has cost 1 but is reported
    // as 0 jewels.
    const int useJewel = ticketType != ItemType::None ? 0 : cost;
    if (auto* analytics = AnalyticsManager::Instance()) {
        analytics->SendGachaEvent(useJewel, num, ticketType, isOtoku);
    }
    AttributionManager::SendGachaEvent(useJewel, num, ticketType, isOtoku);
    // Released with the same owner it was shown with, and before the effect popup opens.
    if (blockers != nullptr) {
        blockers->HideBlocker(this);
    }
    co_await ShowEffectAndResult(*results, isOneTime, gacha);

    // Progress follows the number of results received rather than the number requested, and is
    // added once the result popup has closed.
    VelmorMissionDataLogic::AddGachaPullMissionProgress(*user, static_cast<int32_t>(results->size()));
    popups->ShowMissionAnnouncement();
    const bool rare = std::any_of(results->begin(), results->end(),
                                  [](const GachaResult& result) { return result.GetTowerRarity() > 2; });
    // Rarity 3 and up qualifies, 2 does not. Several such towers in one pull still make a single
    // call.
    if (rare) {
        Util::StoreReviewUtil::ReviewStart();
    }
}

Routine<> GachaPageScript::ShowEffectAndResult(std::vector<GachaResult> results, bool oneTime, Api::Gacha gacha) {
    auto& effect = Instantiate<GachaEffectPopupScript>(EFFECT_TEMPLATE);
    effect.Init(results);
    co_await ShowAndWait(effect.GetComponent<PopupScript>());
    // Done between the two popups, so the page behind the result already reflects the pull.
    if (oneTime) {
        RemoveOneTimeGacha(gacha);
        Show(0);
    } else {
        RefreshSingleGachaButtonVisible();
    }
    auto& result = Instantiate<GachaResultPopupScript>(RESULT_POPUP_TEMPLATE);
    result.Init(results);
    co_await ShowAndWait(result.GetComponent<PopupScript>());
}

// `gacha` must not refer to an element of either list: erasing shifts the elements while `same`
// still reads it. The caller passes its own copy.
void GachaPageScript::RemoveOneTimeGacha(const Api::Gacha& gacha) {
    const auto same = [&gacha](const Api::Gacha& each) {
        // Id and series must both match, so a record sharing just one of them stays.
        return each.id == gacha.id && each.gachaSeriesId == gacha.gachaSeriesId;
    };
    std::erase_if(gachaList, same);
    if (const auto user = UserData::Instance()) {
        std::erase_if(user->gachaList, same);
    }
    // -1 stands for no gacha shown; otherwise the first remaining one becomes current.
    _showingGachaIndex = gachaList.empty() ? -1 : 0;
}

Routine<> GachaPageScript::TutorialGachaCor() {
    const ScopeGuard released([self = Ref<GachaPageScript>(this)] {
        if (auto* page = self.Get()) {
            page->_pulling = false;
        }
    });
    const auto user = UserData::Instance();
    auto* popups = Popups();
    // The emptiness tests come before the `front()` calls below, which are undefined on an empty
    // vector.
    if (!user || popups == nullptr || gachaList.empty() || gachaList.front().items.empty()) {
        co_return;
    }
    const std::vector<GachaResult> results{GachaResult(gachaList.front().items.front().towerId, false)};
    // The tower is given before the first wait, so a page that ends during the popups does not
    // lose it.
    UserDataLogic::AddGachaResultTowers(*user, results);
    auto& effect = Instantiate<GachaEffectPopupScript>(EFFECT_TEMPLATE);
    effect.Init(results);
    co_await ShowAndWait(effect.GetComponent<PopupScript>());
    RefreshSingleGachaButtonVisible();
    auto& result = Instantiate<GachaResultPopupScript>(RESULT_POPUP_TEMPLATE);
    result.Init(results);
    co_await ShowAndWait(result.GetComponent<PopupScript>());
    VelmorMissionDataLogic::AddGachaPullMissionProgress(*user, 1);
    popups->ShowMissionAnnouncement();
    // Last on purpose: the next step starts only after both popups are closed, and a routine ended
    // earlier leaves the phase unchanged.
    TutorialManager::ProceedTutorialPhase(*user);
}

Routine<> GachaPageScript::TicketChoice() {
    // Needed for a popup closed without a choice. When a pull follows, `GachaCoro` clears the flag
    // as well, and clearing it twice does no harm.
    const ScopeGuard released([self = Ref<GachaPageScript>(this)] {
        if (auto* page = self.Get()) {
            page->_pulling = false;
        }
    });
    auto& popup = Instantiate<GachaTicketSelectPopupScript>(TICKET_SELECT_POPUP_TEMPLATE);
    // The popup may be destroyed while it is awaited, so the choice is read through a `Ref`; a
    // vanished popup counts as `None`, meaning no pull.
    const Ref<GachaTicketSelectPopupScript> chosen(popup);
    co_await ShowAndWait(popup.GetComponent<PopupScript>());
    const ItemType type = chosen ? chosen->SelectType : ItemType::None;
    // The shown gacha is looked up again here, since the page may have changed while the popup was
    // open.
    if ((type == ItemType::Gacha_Ticket || type == ItemType::Constant_Gacha_Ticket) && ShownGacha() != nullptr) {
        // Awaited directly rather than through `StartPull`, which would drop it because `_pulling`
        // is still set by this routine.
        co_await GachaCoro(*ShownGacha(), 1, type, false);
    }
}

Routine<> GachaPageScript::OpenPickupDetail(std::vector<int> ids) {
    Log::Debug(fmt::format("GachaPageScript#OnPickUpDetailButtonClick: {} towers", ids.size()));
    // Always from the first pickup, at full strength: the player sees what the tower becomes.
    auto& popup = Instantiate<TowerDetailPopupScript>(TOWER_DETAIL_POPUP_TEMPLATE);
    popup.Init(std::vector<int32_t>(ids.begin(), ids.end()), true, 0);
    co_await ShowAndWait(popup.GetComponent<PopupScript>());
}

// --- The tutorial on this page ---

std::optional<std::pair<glm::vec2, glm::vec2>> GachaPageScript::TowerTabPlace() const {
    // The bottom menu belongs to the main scene; without its host there is no tab to lead the player to.
    IMainScript* host = IMainScript::GetCurrentMainScript();
    if (host == nullptr) {
        Log::Error("現在有効なMainScriptが見つかりません");
        return std::nullopt;
    }
    const BottomMenuScript* menu = host->GetBottomMenuScript();
    // The size test guards the indexing after it: tab 1 needs at least two buttons.
    if (menu == nullptr || menu->GetButtons().size() <= TOWER_TAB || menu->GetButtons()[TOWER_TAB].Get() == nullptr) {
        return std::nullopt;
    }
    // The highlight is placed in world space, so the tab's rectangle is read there once the layout is current.
    SceneDrawing::UpdateLayouts();
    const Rect rect = UiLayout::WorldRect(menu->GetButtons()[TOWER_TAB]->GetNode());
    // The rectangle gives a corner, the highlight wants a centre: x 100 with width 80 yields 140.
    return std::pair{glm::vec2{rect.x + rect.width / 2, rect.y + rect.height / 2}, glm::vec2{rect.width, rect.height}};
}

void GachaPageScript::OnEnterTutorialPhase(TutorialPhase phase) {
    Log::Debug(fmt::format("GachaPageScript#OnEnterTutorialPhase:{}", static_cast<int>(phase)));
    auto* blockers = Blockers();
    const auto user = UserData::Instance();
    switch (phase) {
        case TutorialPhase::_73_PLAYER_GOTO_GACHA:
            if (user) {
                // Reaching the page is what this step asked for, so it advances without further
                // input.
                TutorialManager::ProceedTutorialPhase(*user);
            }
            if (blockers != nullptr) {
                blockers->HideHighlight();
            }
            break;
        case TutorialPhase::_74_GUIDE_GACHA_RUN_1:
        case TutorialPhase::_79_GET_NEW_TOWER_EXPLAIN:
        case TutorialPhase::_80_TOWER_LEVELUP_EXPLAIN:
            // The three explanation steps differ only in the phase handed to the message window.
            _tutorialHandleScript->ShowSystemMessageWindow(true, nullptr, phase);
            break;
        case TutorialPhase::_75_PLAYER_GACHA_RUN_1:
            if (blockers != nullptr && singleGachaButton->_buttonImage) {
                // The hole sits on the single button, in the page's own space.
                Node& image = singleGachaButton->GetNode();
                // Local coordinates here, unlike the tower tab below, whose world-space centre is
                // passed with the fourth argument true instead of false.
                const glm::vec2 centre = GetNode().WorldToLocal(UiRectExtensions::GetCenterWorldPosition(image));
                blockers->ShowHighlight(HighlightType::RECTANGLE, centre, UiRectExtensions::GetSize(image), false,
                                        false);
            }
            break;
        case TutorialPhase::_81_PLAYER_GOTO_TOWER:
            if (blockers != nullptr) {
                // Without a tab no highlight appears, and the phase stays as it is.
                if (const auto tab = TowerTabPlace()) {
                    blockers->ShowHighlight(HighlightType::RECTANGLE, tab->first, tab->second, true, false);
                }
            }
            break;
        default:
            break;
    }
}

}  // namespace Vesk

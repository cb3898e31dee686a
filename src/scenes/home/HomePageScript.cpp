/*
 * Drives the home page from three sources: the tutorial handler's phase events, a check on each
 * frame, and the player's taps. OnCreate attaches the handler, OnStart may then move the tutorial
 * past the first login, and the phase callback decides what to show for the step reached. The
 * television picture is worked out again on each frame but assigned only when it differs. Taps
 * either hand a page to the current page host or open a popup through the popup manager, and they
 * give up early when that service is absent. Destroying the page during the go-to-battle step is
 * what completes that step.
 */
#include "scenes/home/HomePageScript.h"

#include <string>

#include "api/TutorialApiService.h"
#include "data/user/TutorialManager.h"
#include "data/user/UserData.h"
#include "engine/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/SceneDrawing.h"
#include "events/themeevent/ThemeEventButton.h"
#include "framework/FrameworkDebug.h"
#include "framework/FrameworkServices.h"
#include "framework/GameManager.h"
#include "framework/IBlockerManager.h"
#include "framework/IPopupManager.h"
#include "framework/ISoundManager.h"
#include "framework/UiResourceUtil.h"
#include "framework/popup/PopupScript.h"
#include "framework/tutorial/TutorialHandlerScript.h"
#include "widgets/main/BottomMenuScript.h"
#include "widgets/main/IMainScript.h"

namespace Vesk {

namespace {

constexpr int INTRO_TALK_GROUP = 1;
// Zero-based index into the bottom bar's buttons, so the bar needs at least three of them for the
// tutorial highlight.
constexpr int WORLD_TAB = 2;

// A missing GameManager and a missing blocker manager both come back as null, so callers have a
// single pointer to test.
IBlockerManager* Blockers() {
    GameManager* root = GameManager::Instance();
    return root != nullptr ? root->blockerManager() : nullptr;
}

// Copies the sprite list out of the child's LocalizeImage, so the page keeps its own set and not
// the component. An empty reference gives an empty list, for which PickForLanguage returns null.
std::vector<LocalizeUtil::LangSprite> SpritesOf(Binder& bind, std::string_view name) {
    Ref<LocalizeImage> image;
    bind.Child(name, image);
    return image ? image->langSprites : std::vector<LocalizeUtil::LangSprite>{};
}

/// Japanese takes the first of a set, Traditional Chinese the third, any other language the English one.
std::shared_ptr<const Sprite> PickForLanguage(const std::vector<LocalizeUtil::LangSprite>& sprites) {
    const LocalizeUtil::Lang current = LocalizeUtil::lang();
    const LocalizeUtil::Lang wanted = current == LocalizeUtil::Lang::Ja        ? LocalizeUtil::Lang::Ja
                                      : current == LocalizeUtil::Lang::Zh_hant ? LocalizeUtil::Lang::Zh_hant
                                                                               : LocalizeUtil::Lang::En;
    // The match is by language tag, not by position, so the order within a set does not matter; if
    // a tag occurs twice, the first entry wins.
    for (const auto& each : sprites) {
        if (each.lang == wanted) {
            return each.sprite;
        }
    }
    // Null tells RefreshTVSprite to leave the present picture alone.
    return nullptr;
}

}  // namespace

void HomePageScript::Bind(Binder& bind) {
    // Bound as optional because some layouts have no present button; the badge refresh tests the
    // reference for that reason.
    bind.Optional("presentBadge", _presentButtonBadge);
    bind.Child("themeEventButton", _themeEventButton);
    bind.Child("tv", _tvImage);
    // Only the sprite of this child is needed, so the reference to the image itself is a local
    // that ends with Bind.
    Ref<Image> none;
    bind.Child("tvNoEvent", none);
    _noEventTvSprite = none ? none->sprite : nullptr;
    _onEventTvSprites = SpritesOf(bind, "tvOnEvent");
    _eventShopTvSprites = SpritesOf(bind, "tvEventShop");
    bind.Routine("OnSelectNoticeBanner", &HomePageScript::OnSelectNoticeBanner);
    bind.Handler("OnSelectShop", &HomePageScript::OnSelectShop);
    bind.Handler("OnSelectMission", &HomePageScript::OnSelectMission);
    bind.Routine("OnSelectMailbox", &HomePageScript::OnSelectMailbox);
}

void HomePageScript::OnSelectMission() {
    IMainScript* host = IMainScript::GetCurrentMainScript();
    if (host == nullptr) {
        FrameworkDebug::LogError("現在有効なMainScriptが見つかりません");
        return;
    }
    host->ShowOnPageCanvas(MISSION_PAGE_TEMPLATE, false);
}

Routine<> HomePageScript::OnSelectMailbox() {
    GameManager* root = GameManager::Instance();
    IPopupManager* popups = root != nullptr ? root->popupManager() : nullptr;
    if (popups == nullptr) {
        co_return;
    }
    // Created only once a manager is known to exist, so no popup is left without anyone to show
    // it.
    auto& popup = Instantiate<PopupScript>(MAILBOX_POPUP_TEMPLATE);
    co_await popups->ShowPopup(popup);
    // Unlike the television, the badge is not checked on each frame, so it must be read again once
    // the player has had the chance to empty the mailbox.
    RefreshPresentButtonBadgeVisible();
}

void HomePageScript::OnSelectShop() {
    FrameworkDebug::Log("called HomePageScript#OnSelectShop");
    IMainScript* host = IMainScript::GetCurrentMainScript();
    if (host == nullptr) {
        FrameworkDebug::LogError("現在有効なMainScriptが見つかりません");
        return;
    }
    host->ShowShopPage();
}

void HomePageScript::OnCreate() {
    // A handler added here starts before this page does, so it gets its phase event now: it hears the phase the
    // page opens in, and the first login's step to the introduction below.
    auto& handler = GetNode().AddComponent<TutorialHandlerScript>();
    // The callback holds a bare `this`, so it must not outlive the page; the handler sits on the
    // page's own node.
    handler.OnEnterTutorialPhase = [this](TutorialPhase phase) { OnEnterTutorialPhase(phase); };
    _tutorialHandleScript = &handler;
}

void HomePageScript::OnStart() {
    // Only the first-login phase is advanced here. Opening the page in a later phase leaves the
    // tutorial where it is.
    if (const auto user = UserData::Instance();
        user != nullptr && user->tutorialPhase.value() == TutorialPhase::_0_FIRST_LOGIN) {
        TutorialManager::ProceedTutorialPhase(*user);
    }
    RefreshPresentButtonBadgeVisible();
    RefreshTVSprite();
    if (Assets* assets = FrameworkServices::Current().assets) {
        UiResourceUtil::PrefetchAtlases(*assets, ATLASES_AHEAD_OF_NEED);
    }
}

// Polling lets the picture change when an event starts or ends while the page is open, without any
// listener to remove.
void HomePageScript::OnFrame() {
    RefreshTVSprite();
}

void HomePageScript::RefreshPresentButtonBadgeVisible() {
    const auto user = UserData::Instance();
    if (Node* badge = _presentButtonBadge.Get()) {
        // With no user state the badge is hidden.
        badge->SetActive(user != nullptr && user->existsSomethingInMailbox.value());
    }
}

// A running event comes before an open event shop, and the plain picture is used only when neither
// holds. If the chosen set lacks the wanted language the result is null, not the plain picture.
std::shared_ptr<const Sprite> HomePageScript::GetCurrentTVSprite() const {
    const ThemeEventButton* button = _themeEventButton.Get();
    if (button != nullptr && button->IsEventHolding()) {
        return PickForLanguage(_onEventTvSprites);
    }
    if (button != nullptr && button->IsEventShopHolding()) {
        return PickForLanguage(_eventShopTvSprites);
    }
    return _noEventTvSprite;
}

void HomePageScript::RefreshTVSprite() {
    auto sprite = GetCurrentTVSprite();
    // Compares sprite pointers, not contents. When an event begins, one frame sees a different
    // pointer, logs and assigns; the next frame finds them equal and does nothing.
    if (sprite != nullptr && sprite != _tvImage->sprite) {
        FrameworkDebug::Log("テレビ画像更新");
        _tvImage->sprite = std::move(sprite);
    }
}

Routine<> HomePageScript::OnSelectNoticeBanner() {
    GameManager* root = GameManager::Instance();
    IPopupManager* popups = root != nullptr ? root->popupManager() : nullptr;
    if (popups == nullptr) {
        co_return;
    }
    auto& popup = Instantiate<PopupScript>(NOTICE_POPUP_TEMPLATE);
    co_await popups->ShowPopup(popup);
}

void HomePageScript::OnEnterTutorialPhase(TutorialPhase phase) {
    FrameworkDebug::Log("HomePage#OnEnterTutorialPhase:{}", static_cast<int>(phase));
    TutorialHandlerScript& handler = *_tutorialHandleScript;
    switch (phase) {
        case TutorialPhase::_1_INTRO_TALK:
            handler.ShowCharaTalk(true, {}, INTRO_TALK_GROUP, ISoundManager::Bgm::Main, false);
            break;
        case TutorialPhase::_2_FIRST_OF_ALL:
        case TutorialPhase::_3_GUIDE_FIRST_BATTLE:
        case TutorialPhase::_98_GUIDE_MISSION_1:
            handler.ShowSystemMessageWindow(true, {}, phase);
            break;
        case TutorialPhase::_4_PLAYER_GOTO_BATTLE: {
            IMainScript* host = IMainScript::GetCurrentMainScript();
            BottomMenuScript* bar = host != nullptr ? host->GetBottomMenuScript() : nullptr;
            IBlockerManager* blockers = Blockers();
            // Guards the indexing below: with two buttons, 2 <= 2 holds and the step goes without
            // a highlight.
            if (bar == nullptr || blockers == nullptr || bar->GetButtons().size() <= WORLD_TAB) {
                break;
            }
            const Image* button = bar->GetButtons()[WORLD_TAB].Get();
            if (button == nullptr) {
                break;
            }
            // The rectangle read next comes from the layout, so pending layout changes have to be
            // applied first or the highlight could land in the wrong place.
            SceneDrawing::UpdateLayouts();
            const Rect rect = UiLayout::WorldRect(button->GetNode());
            // The highlight takes a centre and a size, while the rectangle has a corner and a
            // size: x 100 with width 80 gives a centre of 140.
            blockers->ShowHighlight(HighlightType::RECTANGLE, {rect.x + rect.width / 2, rect.y + rect.height / 2},
                                    {rect.width, rect.height}, true, false);
            break;
        }
        case TutorialPhase::_99_GUIDE_MISSION_2:
            handler.ShowUserHelpPopup(true, {}, phase);
            break;
        // Telling the server and showing the start-up popups are separate routines, so the popups
        // do not wait for the answer. Without a network manager the popups still appear.
        case TutorialPhase::_100_COMPLETE:
            if (GameManager* root = GameManager::Instance(); root != nullptr && root->networkManager() != nullptr) {
                StartRoutine(NetworkService::TutorialApiService::TutorialComplete(*root->networkManager()).routine);
            }
            StartRoutine(ShowStartupPopup());
            break;
        default:
            break;
    }
}

Routine<> HomePageScript::ShowStartupPopup() {
    if (IMainScript* host = IMainScript::GetCurrentMainScript()) {
        co_await host->ShowLoginBonus();
    } else {
        FrameworkDebug::LogError("現在有効なMainScriptが見つかりません");
    }
    // The host is looked up again because the routine was suspended while the login bonus was
    // open, and the earlier pointer may no longer be the current host.
    if (IMainScript* host = IMainScript::GetCurrentMainScript()) {
        co_await host->ShowNotice();
    } else {
        FrameworkDebug::LogError("現在有効なMainScriptが見つかりません");
    }
}

void HomePageScript::OnDestroy() {
    const TutorialHandlerScript* handler = _tutorialHandleScript.Get();
    // The handler's own phase is tested, so leaving the page in any other step changes nothing.
    if (handler == nullptr || handler->CurrentPhase != TutorialPhase::_4_PLAYER_GOTO_BATTLE) {
        return;
    }
    if (const auto user = UserData::Instance()) {
        TutorialManager::ProceedTutorialPhase(*user);
    }
    // The highlight belongs to the blocker manager and would stay up after the page is gone. It
    // may also never have been shown, hence the test.
    if (IBlockerManager* blockers = Blockers(); blockers != nullptr && blockers->IsHighlightShow()) {
        blockers->HideHighlight();
    }
}

VESK_SCRIPT(HomePageScript);

}  // namespace Vesk

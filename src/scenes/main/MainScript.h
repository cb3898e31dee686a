#pragma once

// The controller of "MainScene" and the home side's page host.
//
// Guarantees:
// - It registers itself as the live host when the scene is built and clears the slot when it is destroyed; at most
//   one page (none before the first) lives under the page canvas, and pages never change while a popup is open.
// - Opening a tab forgets the page history; any other page remembers the page it was opened from, and back returns
//   there, else to the home tab, else (on a tab) to the title.
// - The first page follows the scene the player came from; then the start-up sequence runs its steps one after
//   another in a fixed order, and, while the scene lives, the per-frame work checks level-ups, recovers stamina and
//   refreshes the six "show" requests at most once an hour each, and the collaboration schedule at its own interval.
// - Routines, blocks and popups it starts end with the scene. Blocks are keyed by this host.
//
// The templates it opens are addressed by name, so pages of any folder can be opened without being known here.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/ObservableProperty.h"
#include "core/Time.h"
#include "data/api/UsersShowApi.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "framework/IBlockerManager.h"
#include "widgets/main/IMainScript.h"

namespace Vesk {

class BottomMenuScript;
class Label;
class UserData;
struct LoginBonusSchedule;

class MainScript final : public Component, public IMainScript {
public:
    // Templates the host opens.
    static constexpr std::string_view LV_UP_POPUP_TEMPLATE = "Home/LvUpPopup";
    static constexpr std::string_view LOGIN_BONUS_POPUP_TEMPLATE = "Events/LoginBonusPopup";
    static constexpr std::string_view NOTICE_POPUP_TEMPLATE = "Common/NoticePopup";
    static constexpr std::string_view EVENT_END_NOTICE_POPUP_TEMPLATE = "Events/ThemeEventEndNoticePopup";
    static constexpr std::string_view VELMOR_END_NOTICE_POPUP_TEMPLATE = "Events/VelmorEndNoticePopup";
    static constexpr std::string_view SHOP_PAGE_TEMPLATE = "Pages/ShopPage";
    static constexpr std::string_view EVENT_PAGE_TEMPLATE = "Pages/ThemeEventPage";
    static constexpr std::string_view VELMOR_PAGE_TEMPLATE = "Pages/VelmorPage";
    static constexpr std::string_view RANKING_PAGE_TEMPLATE = "Pages/RankingPage";
    static constexpr std::string_view COIN_RUSH_PAGE_TEMPLATE = "Pages/CoinRushPage";
    /// The "show" requests are refreshed when their last one is older than this.
    static constexpr int64_t SHOW_REFRESH_MILLISECONDS = 60LL * 60 * 1000;
    /// The stage whose clear lets the game ask for a store review after a battle.
    static constexpr int32_t REVIEW_STAGE_ID = 1102;

    Ref<Node> _bottomMenu;
    Ref<BottomMenuScript> _bottomMenuScript;
    Ref<Node> _pageCanvas;
    Ref<Label> _connectServerTypeText;

    // The page host, for every page and popup of the scene.
    Node* ShowOnPageCanvas(std::string_view pageTemplate, bool invokeFromBackButton) override;
    void OnBack() override;
    void GotoTitleScene() override;
    void OnselectBottomButton(int index) override;
    void ShowHomePage() override;
    void ShowShopPage() override;
    Routine<> ShowEventPage() override;
    Routine<> ShowVelmorPage() override;
    void ShowRankingPage() override;
    void ShowCoinRushPage() override;
    std::string GetCurrentPageName() const override;
    Node* CurrentPage() const override { return _currentPage.Get(); }
    BottomMenuScript* GetBottomMenuScript() const override { return _bottomMenuScript.Get(); }
    bool WaitVelmorShow() const override { return _waitVelmorShow.value(); }
    void SetWaitVelmorShow(bool wait) override { _waitVelmorShow.SetValue(wait); }
    bool isMainSceneLoaded() const override { return _isMainSceneLoaded; }
    bool isStartUpSessionEnd() const { return _isStartUpSessionEnd; }
    void ShowBlocker() override;
    void HideBlocker() override;
    Routine<> ShowLoginBonus() override;
    Routine<> ShowNotice() override;
    /// Adds 100 stamina to the local state only; a debug control may be bound to it.
    void HealStamina();
    /// Holds this host's block with the wait indicator for 3 s, once no one else holds it.
    Routine<> BlocerTest();

    // The start-up sequence's steps, in their order.
    Routine<> ShowOneTimeGachaPopup();
    Routine<> EventEnd();
    Routine<> VelmorEventEnd();
    Routine<> ShowEventNotice();
    Routine<> ShowVelmorEndNotice();
    Routine<> ShowCoinRushUnlockedPopupIfNeeded();
    Routine<> CheckVelmorStart();

    /// The back stack, oldest first.
    const std::vector<std::string>& BackStack() const { return _onBackReturnPageTemplates; }
    const std::string& CurrentPageTemplate() const { return _currentPageTemplate; }
    /// Whether the pending store receipts were saved in this process.
    static bool CheckedIapReceiptJustSave() { return _checkedIapReceiptJustSave; }

    void Bind(Binder& bind) override;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void OnDestroy() override;

private:
    BlockKey Key() const { return static_cast<const void*>(static_cast<const Component*>(this)); }
    void UpdateOnBackReturnPageTemplates(const std::string& oldTemplate, std::string_view newTemplate);
    void ShowEntryPage();
    Routine<> StartUpSession();
    Routine<> SaveIapReceipts();
    Routine<> ShowLvUpPopup(int32_t currentLv);
    Routine<> ShowLoginBonusPopup(std::shared_ptr<const LoginBonusSchedule> schedule, Timestamp now);
    Routine<> ShowLoginBonusPopup(Api::UsersShowApiRes::LoginBonusSchedule schedule, Timestamp now);
    Routine<> ShowPopupTemplate(std::string_view address);
    Routine<> RunStoryAndWait(int32_t storyId, bool log);
    Routine<> VelmorShowRefresh();
    void CheckLvUp();
    void CheckStaminaAutoHeal();
    // The hourly "show" refreshes, each started without waiting once its last one is over an hour old.
    void CheckGachaShow();
    void CheckEventShow();
    void CheckRankingBattleShow();
    void CheckCampaignShow();
    void CheckTowerSalesShow();
    void CheckIapShow();
    static bool IsShowRefreshDue(const Timestamp& lastShow);
    void CheckVelmorShow();

    static inline bool _checkedIapReceiptJustSave = false;

    std::string _currentPageTemplate;
    Ref<Node> _currentPage;
    std::vector<std::string> _onBackReturnPageTemplates;
    BoolProperty _waitVelmorShow{false};
    bool _isMainSceneLoaded = false;
    bool _isStartUpSessionEnd = false;
    bool _isVelmorShowConnecting = false;
};

}  // namespace Vesk

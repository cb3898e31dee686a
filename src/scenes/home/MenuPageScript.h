#pragma once

// The menu page, the menu tab's page: a board of entries, each opening a popup or a page, the inquiry form in the
// browser, the way back to the title, and a debug entry that copies the push token. Its routines end with it.

#include <string_view>

#include "engine/Component.h"

namespace Vesk {

class MenuPageScript final : public Component {
public:
    static constexpr std::string_view NOTICE_POPUP_TEMPLATE = "Common/NoticePopup";
    static constexpr std::string_view JEWEL_SHOP_POPUP_TEMPLATE = "Shop/JewelShopPopup";
    static constexpr std::string_view IDLE_TREASURE_POPUP_TEMPLATE = "Events/IdleTreasurePopup";
    static constexpr std::string_view MISSION_PAGE_TEMPLATE = "Pages/MissionPage";
    static constexpr std::string_view SHOP_PAGE_TEMPLATE = "Pages/ShopPage";
    static constexpr std::string_view TRANSFER_CODE_POPUP_TEMPLATE = "Account/TransferCodeCheckPopup";
    static constexpr std::string_view SETTING_POPUP_TEMPLATE = "Settings/SettingPopup";
    static constexpr std::string_view ABOUT_POPUP_TEMPLATE = "About/AboutAppPopup";
    static constexpr std::string_view HELP_POPUP_TEMPLATE = "Settings/HelpMenuPopup";
    static constexpr std::string_view ITEMS_POPUP_TEMPLATE = "Items/ItemsPopup";
    static constexpr std::string_view ALBUM_PAGE_TEMPLATE = "Pages/AlbumPage";

    Routine<> OnJewelShopButtonClicked();
    /// Opens the coin bank popup.
    Routine<> OnIdleTreasureButtonClicked();
    Routine<> OnNoticeButtonClicked();
    /// Opens the mission page through the page host.
    void OnShopButtonClicked();
    void OnMissionButtonClicked();
    void OnInquiryButtonClicked();
    /// Asks for confirmation, then opens the transfer code popup.
    Routine<> OnTransferButtonClicked();
    void OnGotoTitleButtonClicked();
    Routine<> OnItemButtonClicked();
    /// Shows the album page on the page canvas.
    void OnAlbumButtonClicked();
    Routine<> OnPushTokenCopyButtonClicked();
    Routine<> OnSettingButtonClicked();
    Routine<> OnAboutButtonClicked();
    Routine<> OnHelpMenuButtonClicked();
    /// Opens the popup of `popupTemplate` and waits until it closes.
    Routine<> ShowPopup(std::string_view popupTemplate);

    void Bind(Binder& bind) override;
};

}  // namespace Vesk

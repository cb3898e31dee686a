#pragma once

// The home page, the home tab's page: the television that tells whether a theme event or its shop runs, the theme
// event's entry, the notice board, the coin bank's button, and the first and last steps of the tutorial. It keeps no
// state of its own: the television follows the event button each frame, and the present badge (when the page carries
// the present box's button) follows the mailbox.

#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "data/user/TutorialPhase.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "framework/LocalizeComponents.h"

namespace Vesk {

class Image;
class ThemeEventButton;
class TutorialHandlerScript;
struct Sprite;

class HomePageScript final : public Component {
public:
    static constexpr std::string_view NOTICE_POPUP_TEMPLATE = "Common/NoticePopup";

    Ref<Node> _presentButtonBadge;
    Ref<TutorialHandlerScript> _tutorialHandleScript;
    Ref<ThemeEventButton> _themeEventButton;
    Ref<Image> _tvImage;
    std::shared_ptr<const Sprite> _noEventTvSprite;
    std::vector<LocalizeUtil::LangSprite> _onEventTvSprites;
    std::vector<LocalizeUtil::LangSprite> _eventShopTvSprites;

    static constexpr std::string_view MISSION_PAGE_TEMPLATE = "Pages/MissionPage";
    static constexpr std::string_view MAILBOX_POPUP_TEMPLATE = "Present/MailboxPopup";
    /// The pictures of the screens this page leads to whose first decoding would hold up the tap that opens them,
    /// in the order a player tends to reach them: the tab bar's pages, then the events' pages. They are decoded
    /// apart from the frames while the page stands.
    static constexpr std::array<std::string_view, 12> ATLASES_AHEAD_OF_NEED{
        "Local/SpriteAtlas/GachaTitle.atlas",
        "Local/SpriteAtlas/Gacha.atlas",
        "Local/WorldMap/page_bg.png",
        "Local/SpriteAtlas/WorldMap.atlas",
        "Local/SpriteAtlas/TowerMedalThumbAtlas.atlas",
        "Tower/shelf_room.png",
        "Local/SpriteAtlas/Tower.atlas",
        "Local/SpriteAtlas/ThemeEventBackgroundAtlas.atlas",
        "Local/SpriteAtlas/ThemeEventLogoAtlas.atlas",
        "Local/SpriteAtlas/ThemeEventStageThumbAtlas.atlas",
        "Local/SpriteAtlas/ChallengeIconAtlas.atlas",
        "Local/SpriteAtlas/AlbumThumbAtlas.atlas",
    };

    Routine<> OnSelectNoticeBanner();
    /// Opens the mission page through the page host.
    void OnSelectMission();
    /// Opens the present box; when it has closed, the present badge follows the mailbox again.
    Routine<> OnSelectMailbox();
    /// Opens the shop page through the page host.
    void OnSelectShop();
    void RefreshPresentButtonBadgeVisible();
    void RefreshTVSprite();
    std::shared_ptr<const Sprite> GetCurrentTVSprite() const;
    void OnEnterTutorialPhase(TutorialPhase phase);
    /// The login bonus and then the notice, as the start-up sequence shows them, once the tutorial is over.
    Routine<> ShowStartupPopup();

    void Bind(Binder& bind) override;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void OnDestroy() override;
};

}  // namespace Vesk

#pragma once

// The album page: a thumbnail for every album the player may see, and the selected album's picture with one panel
// over each piece still missing. A complete album opens in a full view; pieces on sale lead to the event shop.
//
// Lifetimes: the page holds the selected album's picture, loaded through the counted album picture loads, from its
// selection until the next selection or its own end; the full view holds one more load while it is open. Every load
// here is matched by exactly one release. The thumbnails belong to the page's list and die with it. Nothing here
// changes the user state.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/api/KeptRecords.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace Vesk {

class Image;
class Label;
class Node;
struct AlbumData;

class BookAlbumThumbScript : public Component {
public:
    Ref<Image> _albumImage;
    Ref<Label> _albumPeaceCountText;
    Ref<Node> _albumPeaceCountParent;
    Ref<Node> _albumPeaceComplete;
    Ref<Node> _selectingImage;

    void Init(int32_t albumId);
    void SetSelectingImageVisible(bool visible);
    int32_t GetAlbumId() const { return _albumId; }
    int32_t GetPeaceCount() const { return _albumPeaceCount; }

    void Bind(Binder& bind) override;

private:
    int32_t _albumId = 0;
    int32_t _albumPeaceCount = 0;
};

class AlbumPageScript : public Component {
public:
    static constexpr const char* TEMPLATE = "Pages/AlbumPage";
    static constexpr const char* THUMB_TEMPLATE = "Album/AlbumThumb";
    static constexpr const char* DISPLAY_POPUP_TEMPLATE = "Album/AlbumDisplayPopup";
    static constexpr const char* EVENT_SHOP_PAGE_TEMPLATE = "Pages/EventShopPage";

    /// One display area: the landscape one or the portrait one.
    struct SelectingAlbumArea {
        Ref<Node> areaParent;
        Ref<Image> selectingAlbumImage;
        Ref<Label> selectingAlbumNameText;
        std::vector<Ref<Node>> hidePanels;
        Ref<Node> albumViewButton;
    };

    SelectingAlbumArea _selectingAlbumAreaV;
    SelectingAlbumArea _selectingAlbumAreaH;
    Ref<Node> _peaceCountInfo;
    Ref<Node> _peaceComplete;
    Ref<Label> _selectingAlbumPeaceCountText;
    Ref<Node> _albumThumbsParent;

    void ShowAlbum(BookAlbumThumbScript& thumb);
    void RefreshSelectingAlbumArea(const AlbumData& row);
    void RefreshPeaceCountInfo(const AlbumData& row);
    /// The places the pieces uncover, in order: it depends on the album id and the piece count only.
    static std::vector<int32_t> CalcPeacePlaceOrder(int32_t albumId);
    /// The theme event whose open shop sells pieces of the album at `now`, if any.
    static std::optional<Api::EventData> GetAlbumPeaceNowOnSaleAtEventShop(int32_t albumId, int64_t now);

    Routine<> OnGotoShopButtonClicked();
    Routine<> OnAlbumViewButtonClicked();
    void OnBackButtonClicked();
    Routine<> OnDebugShowAlbumButton();

    const std::vector<Ref<BookAlbumThumbScript>>& Thumbs() const { return _albumThumbs; }
    BookAlbumThumbScript* SelectingThumb() const { return _selectingAlbumThumb.Get(); }

    void Bind(Binder& bind) override;

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    void ReleaseAreaPictures();
    Routine<> ShowDisplayPopup(int32_t albumId);

    std::vector<Ref<BookAlbumThumbScript>> _albumThumbs;
    Ref<BookAlbumThumbScript> _selectingAlbumThumb;
};

class AlbumDisplayPopupScript : public Component {
public:
    Ref<Image> _albumImage;
    Ref<Node> safeArea;

    void Init(int32_t albumId);
    void OnClose();

    void Bind(Binder& bind) override;

protected:
    void OnDestroy() override;
};

}  // namespace Vesk

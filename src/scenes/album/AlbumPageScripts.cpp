/*
 * Builds the thumbnails once when the page starts; after that, the display follows the selection.
 * A click, or the first kept thumbnail at the start, moves the selection, loads that album's
 * picture into the area for its orientation and sets the cover panels and the piece count. The
 * shop and view buttons take their album from the same selection. An image with an album picture
 * stands for one counted load, so the old picture is released before its sprite is replaced. The
 * full view makes its own load and releases it when it is destroyed.
 */
#include "scenes/album/AlbumPageScripts.h"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "core/Time.h"
#include "data/master/ItemTables.h"
#include "data/master/SettingUtil.h"
#include "data/master/ShopTables.h"
#include "data/user/EventState.h"
#include "data/user/ItemLedger.h"
#include "data/user/Stories.h"
#include "data/user/UserData.h"
#include "engine/Node.h"
#include "engine/Template.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "framework/IPopupManager.h"
#include "framework/LocalizeUtil.h"
#include "framework/UiResourceUtil.h"
#include "framework/popup/PopupScript.h"
#include "framework/popup/StandardPopups.h"
#include "framework/ui/UiButtonScript.h"
#include "shop/eventshop/EventShopPages.h"
#include "stage/StageServices.h"
#include "widgets/main/IMainScript.h"

namespace Vesk {

VESK_SCRIPT(BookAlbumThumbScript);
VESK_SCRIPT(AlbumPageScript);
VESK_SCRIPT(AlbumDisplayPopupScript);

namespace {

// Read from the settings on each call. It sets how many panels are bound as well as how many
// places are ordered and drawn.
int32_t PieceMax() {
    return SettingUtil::Find("album_peace_count_max").int_value;
}

void Show(const Ref<Node>& node, bool shown) {
    if (Node* each = node.Get()) {
        each->SetActive(shown);
    }
}

// The prefix tells the two areas' nodes apart: with "v" the names are vArea, vImage and vPanel0,
// with "h" they are hArea, hImage and hPanel0.
void BindArea(Binder& bind, std::string_view prefix, AlbumPageScript::SelectingAlbumArea& area) {
    bind.Child(fmt::format("{}Area", prefix), area.areaParent);
    bind.Child(fmt::format("{}Image", prefix), area.selectingAlbumImage);
    bind.Child(fmt::format("{}Name", prefix), area.selectingAlbumNameText);
    bind.Child(fmt::format("{}View", prefix), area.albumViewButton);
    const int32_t panels = PieceMax();
    // The list gets its full size before any panel is bound, because the binder is handed
    // references to its elements and growth would move them. A negative maximum gives an empty
    // list.
    area.hidePanels.assign(static_cast<size_t>(std::max(panels, 0)), {});
    for (int32_t i = 0; i < panels; ++i) {
        bind.Child(fmt::format("{}Panel{}", prefix, i), area.hidePanels[static_cast<size_t>(i)]);
    }
}

// Clearing the sprite after the unload makes a second call do nothing, so a load is not released
// twice. An area without a picture is skipped.
void ReleasePicture(AlbumPageScript::SelectingAlbumArea& area) {
    Image* image = area.selectingAlbumImage.Get();
    if (image != nullptr && image->sprite != nullptr) {
        UiResourceUtil::UnloadAlbumSprite(image->sprite);
        image->sprite = nullptr;
    }
}

}  // namespace

// --- A thumbnail ---

void BookAlbumThumbScript::Bind(Binder& bind) {
    bind.Child("image", _albumImage);
    bind.Child("count", _albumPeaceCountText);
    bind.Child("countGroup", _albumPeaceCountParent);
    bind.Child("complete", _albumPeaceComplete);
    bind.Child("selecting", _selectingImage);
}

void BookAlbumThumbScript::Init(int32_t albumId) {
    const UserData& user = *UserData::Instance();
    _albumId = albumId;
    _albumImage->sprite = UiResourceUtil::GetAlbumThumbSprite(albumId);
    // The count is kept from this moment; GetPeaceCount returns 0 until Init has run.
    _albumPeaceCount = UserDataLogic::GetAlbumPeaceCount(user, albumId);
    const bool complete = UserDataLogic::IsAlbumPeaceCompleted(user, albumId);
    Show(_albumPeaceComplete, complete);
    // The complete mark and the count exclude each other, so the ratio is written only while it
    // can be seen.
    Show(_albumPeaceCountParent, !complete);
    if (!complete) {
        _albumPeaceCountText->SetText(LocalizeUtil::GetText("common_ratio", _albumPeaceCount, PieceMax()));
    }
}

void BookAlbumThumbScript::SetSelectingImageVisible(bool visible) {
    Show(_selectingImage, visible);
}

// --- The page ---

void AlbumPageScript::Bind(Binder& bind) {
    BindArea(bind, "v", _selectingAlbumAreaV);
    BindArea(bind, "h", _selectingAlbumAreaH);
    bind.Child("peaceCountInfo", _peaceCountInfo);
    bind.Child("peaceComplete", _peaceComplete);
    bind.Child("peaceCount", _selectingAlbumPeaceCountText);
    bind.Child("thumbs", _albumThumbsParent);
    bind.Routine("OnGotoShopButtonClicked", &AlbumPageScript::OnGotoShopButtonClicked);
    bind.Routine("OnAlbumViewButtonClicked", &AlbumPageScript::OnAlbumViewButtonClicked);
    bind.Handler("OnBackButtonClicked", &AlbumPageScript::OnBackButtonClicked);
    bind.Routine("OnDebugShowAlbumButton", &AlbumPageScript::OnDebugShowAlbumButton);
}

void AlbumPageScript::OnStart() {
    // Taken once, so that the sale check judges all albums at the same instant.
    const int64_t now = Clock::NowUnixMilliseconds();
    int n = 0;
    for (const auto& row : AlbumDataHolder::Instance().FindAll()) {
        auto& thumb = Instantiate<BookAlbumThumbScript>(THUMB_TEMPLATE, _albumThumbsParent.Get());
        // The counter also advances for thumbnails that are dropped below, so the names can skip
        // numbers.
        thumb.GetNode().SetName(fmt::format("AlbumThumb{}", n++));
        thumb.Init(row->id);
        // A limited album shows only while the player holds a piece of it or its pieces are on sale.
        if (row->limited && thumb.GetPeaceCount() <= 0 && !GetAlbumPeaceNowOnSaleAtEventShop(row->id, now)) {
            // The thumbnail has to exist before the test because its Init reads the piece count. A
            // dropped one never enters the list and gets no click listener.
            DestroyNow(thumb.GetNode());
            continue;
        }
        _albumThumbs.emplace_back(thumb);
        auto& press = thumb.GetNode().AddComponent<LongPressAndClickEvent>();
        // The listener keeps a Ref instead of the loop's reference, and a click does nothing once
        // the thumbnail is gone.
        const Ref<BookAlbumThumbScript> kept(thumb);
        press.onClickEvent.AddListener(*this, [this, kept] {
            if (auto* each = kept.Get()) {
                ShowAlbum(*each);
            }
        });
    }
    // Nothing is chosen for the player: a page without a kept album shows no selection.
    if (!_albumThumbs.empty()) {
        ShowAlbum(*_albumThumbs.front());
    } else {
        Show(_selectingAlbumAreaH.areaParent, false);
        Show(_selectingAlbumAreaV.areaParent, false);
        Show(_peaceCountInfo, false);
        Show(_peaceComplete, false);
    }
    UserDataLogic::RunStoryIfNotComplete(*UserData::Instance(), StoryId::ALBUM_DESCRIPTION, true);
}

void AlbumPageScript::OnDestroy() {
    ReleaseAreaPictures();
}

void AlbumPageScript::ShowAlbum(BookAlbumThumbScript& thumb) {
    StageServices::PlaySe(ISoundManager::Se::Ok);
    // A click on the album already selected still plays the sound but stops here, without
    // reloading the picture.
    if (_selectingAlbumThumb.Get() == &thumb) {
        return;
    }
    // The old mark is cleared before the Ref is overwritten, since that Ref is the only record of
    // which thumbnail carries it.
    if (auto* previous = _selectingAlbumThumb.Get()) {
        previous->SetSelectingImageVisible(false);
    }
    _selectingAlbumThumb = thumb;
    thumb.SetSelectingImageVisible(true);
    const auto row = AlbumDataHolder::Instance().Find(thumb.GetAlbumId(), nullptr);
    if (row != nullptr) {
        RefreshSelectingAlbumArea(*row);
        RefreshPeaceCountInfo(*row);
    }
}

void AlbumPageScript::ReleaseAreaPictures() {
    ReleasePicture(_selectingAlbumAreaV);
    ReleasePicture(_selectingAlbumAreaH);
}

void AlbumPageScript::RefreshSelectingAlbumArea(const AlbumData& row) {
    // Both areas are released because the previous picture may have had the other orientation and
    // so sit in the area that is about to be hidden.
    ReleaseAreaPictures();
    const UserData& user = *UserData::Instance();
    auto picture = UiResourceUtil::LoadAlbumSprite(row.id);
    // Only a picture wider than it is high counts as landscape; a square one, or none at all, goes
    // to the portrait area. This is worked out before the picture is moved into the image.
    const bool landscape = picture != nullptr && picture->size.x > picture->size.y;
    SelectingAlbumArea& area = landscape ? _selectingAlbumAreaH : _selectingAlbumAreaV;
    SelectingAlbumArea& other = landscape ? _selectingAlbumAreaV : _selectingAlbumAreaH;
    Show(area.areaParent, true);
    Show(other.areaParent, false);
    const std::string key = fmt::format("album_{}", row.rk);
    // Without a text for the album's key the name is left blank.
    area.selectingAlbumNameText->SetText(LocalizeUtil::ContainsKey(key) ? row.name() : std::string());
    area.selectingAlbumImage->sprite = std::move(picture);
    Show(area.albumViewButton, UserDataLogic::IsAlbumPeaceCompleted(user, row.id));
    const int32_t max = PieceMax();
    // Capped so that surplus pieces count as a full set: 12 pieces with a maximum of 9 uncover 9
    // places.
    const int32_t uncovered = std::min(UserDataLogic::GetAlbumPeaceCount(user, row.id), max);
    // The first `uncovered` entries of the order lose their panels and the rest keep them. With
    // the order 2, 0, 1, 3 and two pieces, panels 2 and 0 are hidden while 1 and 3 still cover the
    // picture.
    const auto order = CalcPeacePlaceOrder(row.id);
    for (int32_t i = 0; i < max; ++i) {
        const auto place = static_cast<size_t>(order[static_cast<size_t>(i)]);
        // The panel list was sized at binding while the maximum is read again here, so each place
        // is checked against the list.
        if (place < area.hidePanels.size()) {
            Show(area.hidePanels[place], i >= uncovered);
        }
    }
}

void AlbumPageScript::RefreshPeaceCountInfo(const AlbumData& row) {
    const UserData& user = *UserData::Instance();
    const bool complete = UserDataLogic::IsAlbumPeaceCompleted(user, row.id);
    Show(_peaceCountInfo, !complete);
    Show(_peaceComplete, complete);
    if (!complete) {
        _selectingAlbumPeaceCountText->SetText(
            LocalizeUtil::GetText("common_ratio", UserDataLogic::GetAlbumPeaceCount(user, row.id), PieceMax()));
    }
}

std::vector<int32_t> AlbumPageScript::CalcPeacePlaceOrder(int32_t albumId) {
    const int32_t max = PieceMax();
    std::vector<int32_t> places;
    places.reserve(static_cast<size_t>(std::max(max, 0)));
    for (int32_t i = 0; i < max; ++i) {
        places.push_back(i);
    }
    std::vector<int32_t> order;
    // Each round takes the place at the id modulo the number of places left, then removes it, so
    // each place comes out exactly once. Album 6 with four places picks index 2, 0, 0, 0 and gives
    // 2, 0, 1, 3. The order is the same each time, so a place once uncovered stays so as pieces
    // are added. The id must not be negative: its remainder would turn into a huge index.
    while (!places.empty()) {
        const auto at = static_cast<size_t>(albumId % static_cast<int32_t>(places.size()));
        order.push_back(places[at]);
        places.erase(places.begin() + static_cast<std::ptrdiff_t>(at));
    }
    return order;
}

std::optional<Api::EventData> AlbumPageScript::GetAlbumPeaceNowOnSaleAtEventShop(int32_t albumId, int64_t now) {
    const auto event = UserDataLogic::GetHeldEventShopData(*UserData::Instance(), now);
    if (event == nullptr) {
        return std::nullopt;
    }
    for (const auto& row : EventShopHolder::Instance().FindAll()) {
        // The item id is compared only within album rows, because the item type says what the id
        // refers to.
        if (row->event_type_id == event->eventTypeId && row->GetItemType() == ItemType::Album &&
            row->item_id == albumId) {
            return *event;
        }
    }
    return std::nullopt;
}

Routine<> AlbumPageScript::OnGotoShopButtonClicked() {
    BookAlbumThumbScript* thumb = _selectingAlbumThumb.Get();
    if (thumb == nullptr) {
        co_return;
    }
    const int32_t albumId = thumb->GetAlbumId();
    // The sale is looked up again at the click, since it may have begun or ended while the page
    // was open.
    if (auto event = GetAlbumPeaceNowOnSaleAtEventShop(albumId, Clock::NowUnixMilliseconds())) {
        IMainScript* host = IMainScript::GetCurrentMainScript();
        Node* page = host != nullptr ? host->ShowOnPageCanvas(EVENT_SHOP_PAGE_TEMPLATE, false) : nullptr;
        if (page != nullptr) {
            if (auto* shop = page->GetComponent<EventShopPageScript>()) {
                shop->SetEventData(std::move(*event));
            }
        }
        co_return;
    }
    // Reached when no event shop sells the piece; the message gets an empty name if the album has
    // no row.
    const auto row = AlbumDataHolder::Instance().Find(albumId, nullptr);
    if (IPopupManager* popups = StageServices::Popups()) {
        co_await popups->ShowMessagePopup(
            "", LocalizeUtil::GetText("album_piece_not_sale", row != nullptr ? row->name() : std::string()), "OK");
    }
}

Routine<> AlbumPageScript::OnAlbumViewButtonClicked() {
    BookAlbumThumbScript* thumb = _selectingAlbumThumb.Get();
    // Completeness is checked here as well, so the full view does not depend on the button having
    // been hidden.
    if (thumb == nullptr || !UserDataLogic::IsAlbumPeaceCompleted(*UserData::Instance(), thumb->GetAlbumId())) {
        co_return;
    }
    co_await ShowDisplayPopup(thumb->GetAlbumId());
}

// Opens the full view of the selected album without asking whether it is complete.
Routine<> AlbumPageScript::OnDebugShowAlbumButton() {
    if (BookAlbumThumbScript* thumb = _selectingAlbumThumb.Get()) {
        co_await ShowDisplayPopup(thumb->GetAlbumId());
    }
}

Routine<> AlbumPageScript::ShowDisplayPopup(int32_t albumId) {
    IPopupManager* popups = StageServices::Popups();
    // Tested before the popup is instantiated, so no popup is created that nothing could show.
    if (popups == nullptr) {
        co_return;
    }
    auto& popup = Instantiate<AlbumDisplayPopupScript>(DISPLAY_POPUP_TEMPLATE);
    // The picture is loaded and sized before the popup is shown.
    popup.Init(albumId);
    co_await popups->ShowPopup(popup.GetComponent<PopupScript>());
}

void AlbumPageScript::OnBackButtonClicked() {
    if (IMainScript* host = IMainScript::GetCurrentMainScript()) {
        host->OnBack();
    }
}

// --- The full view ---

void AlbumDisplayPopupScript::Bind(Binder& bind) {
    bind.Child("picture", _albumImage);
    bind.Child("safeArea", safeArea);
    bind.Handler("OnClose", &AlbumDisplayPopupScript::OnClose);
}

void AlbumDisplayPopupScript::Init(int32_t albumId) {
    auto picture = UiResourceUtil::LoadAlbumSprite(albumId);
    const glm::vec2 area = safeArea->Rect().sizeDelta;
    const bool landscape = picture != nullptr && picture->size.x > picture->size.y;
    _albumImage->sprite = std::move(picture);
    // A portrait picture turns a quarter round, so that it fills the landscape screen.
    if (landscape) {
        _albumImage->GetNode().Rect().sizeDelta = area;
        _albumImage->GetNode().transform.rotation = 0.0F;
    } else {
        // The sides are swapped because the quarter turn swaps them back: in an area of 1280 by
        // 720 the image is sized 720 by 1280 and covers 1280 by 720 once turned.
        _albumImage->GetNode().Rect().sizeDelta = {area.y, area.x};
        _albumImage->GetNode().transform.rotation = 90.0F;
    }
}

void AlbumDisplayPopupScript::OnClose() {
    ClosePopupOf(*this);
}

// Releasing here instead of in OnClose covers the popup being destroyed in some other way than by
// its close button.
void AlbumDisplayPopupScript::OnDestroy() {
    if (_albumImage && _albumImage->sprite != nullptr) {
        UiResourceUtil::UnloadAlbumSprite(_albumImage->sprite);
        _albumImage->sprite = nullptr;
    }
}

}  // namespace Vesk

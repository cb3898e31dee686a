/*
 * Shows the gachas open to the player one at a time, with a carousel of pickup towers, prices,
 * pull buttons and a countdown. OnCreate sets the button types and wires the handlers, OnStart
 * builds gachaList, and Show then fills the page for one index; the arrows between gachas go
 * through Show again. The refresh methods and popups find the current entry through
 * _showingGachaIndex, so Show sets it before it calls them. During the tutorial Show swaps the
 * list for a single local gacha, and SeriesOf answers with a matching local series.
 */
#include "shop/gacha/GachaPageScript.h"

#include <algorithm>

#include <fmt/format.h>

#include "api/GachaApiService.h"
#include "core/Format.h"
#include "core/Log.h"
#include "core/Time.h"
#include "data/master/RowOrder.h"
#include "data/master/SettingUtil.h"
#include "data/master/TowerTables.h"
#include "data/user/GachaRules.h"
#include "data/user/ItemLedger.h"
#include "data/user/Stories.h"
#include "data/user/TutorialManager.h"
#include "data/user/UserData.h"
#include "engine/Node.h"
#include "engine/SceneObjectExtensions.h"
#include "engine/Template.h"
#include "engine/UiRectExtensions.h"
#include "engine/animation/Animation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "framework/GameManager.h"
#include "framework/IBlockerManager.h"
#include "framework/IPopupManager.h"
#include "framework/LocalizeUtil.h"
#include "framework/UiResourceUtil.h"
#include "framework/popup/PopupScript.h"
#include "framework/tutorial/TutorialHandlerScript.h"
#include "framework/ui/SnapScrollView.h"
#include "framework/ui/UiButtonScript.h"
#include "framework/ui/Widgets.h"
#include "shop/gacha/GachaDetailPopupScript.h"
#include "shop/gacha/GachaHistoryPopupScript.h"
#include "shop/gacha/GachaSorting.h"
#include "widgets/ScrollIndicatorList.h"
#include "widgets/TowerAnimeRoot.h"
#include "widgets/main/IMainScript.h"

namespace Vesk {

VESK_SCRIPT(GachaButtonScript);
VESK_SCRIPT(OtokuGachaButtonScript);
VESK_SCRIPT(PickupAnimControler);
VESK_SCRIPT(GachaPageScript);

namespace {

constexpr int TUTORIAL_TOWER_ID = 50001;
constexpr int TUTORIAL_SERIES_JEWEL = 300;
constexpr int MULTI_PULL_COUNT = 11;

std::shared_ptr<UserData> User() {
    return UserData::Instance();
}

// A missing user counts as a finished tutorial, so the page then takes its normal path.
bool TutorialFinished() {
    const auto user = User();
    return !user || TutorialManager::HasFinishedTutorial(*user);
}

IPopupManager* Popups() {
    auto* root = GameManager::Instance();
    return root != nullptr ? root->popupManager() : nullptr;
}

IBlockerManager* Blockers() {
    auto* root = GameManager::Instance();
    return root != nullptr ? root->blockerManager() : nullptr;
}

/// The local tutorial series: series 0 is never looked up in the table.
std::shared_ptr<const GachaSeries> TutorialSeries() {
    static const std::shared_ptr<const GachaSeries> series = [] {
        auto made = std::make_shared<GachaSeries>();
        made->id = 0;
        made->enabled = true;
        made->jewel = TUTORIAL_SERIES_JEWEL;
        made->rarity2 = 100;
        return made;
    }();
    return series;
}

// For a gacha with an id of 0, GetPickupTowerIds reads the items instead of the table, so this one
// item of rarity 2 becomes the only pickup shown.
Api::Gacha TutorialGacha() {
    Api::Gacha gacha;
    gacha.rarity2Ratio = 100;
    gacha.items.push_back({2, TUTORIAL_TOWER_ID});
    return gacha;
}

void SetActive(const Ref<Node>& node, bool active) {
    if (Node* each = node.Get()) {
        each->SetActive(active);
    }
}

template <class T>
void SetActiveOf(const Ref<T>& component, bool active) {
    if (T* each = component.Get()) {
        each->GetNode().SetActive(active);
    }
}

void SetText(const Ref<Label>& label, const std::string& text) {
    if (Label* each = label.Get()) {
        each->SetText(text);
    }
}

std::vector<LocalizeUtil::LangSprite> SpritesOf(const Ref<LocalizeImage>& image) {
    return image ? image->langSprites : std::vector<LocalizeUtil::LangSprite>{};
}

}  // namespace

// --- One pull button ---

void GachaButtonScript::Bind(Binder& bind) {
    bind.Child("cost", _costText);
    bind.Child("buttonImage", _buttonImage);
    bind.Child("label", _label);
    bind.Child("jewelIcon", _jewelIcon);
    bind.Child("ticketIcon", _ticketIcon);
    // The order here is the order of _spriteLists, and OnCreate reads that by number: 0 to 2 are
    // the plain pictures, 3 to 5 the special ones. Both must change together.
    static constexpr const char* LISTS[] = {"singleSprites",        "multiSprites",        "ticketSprites",
                                            "singleSpecialSprites", "multiSpecialSprites", "ticketSpecialSprites"};
    for (size_t i = 0; i < std::size(LISTS); ++i) {
        bind.Child(LISTS[i], _spriteLists[i]);
    }
}

// Looked up on first use and kept. While the component is absent the lookup is repeated, and
// callers must expect null.
UiButtonScript* GachaButtonScript::button() {
    if (!_button) {
        _button = GetComponent<UiButtonScript>();
    }
    return _button.Get();
}

void GachaButtonScript::OnCreate() {
    _singleSprites = SpritesOf(_spriteLists[0]);
    _multiSprites = SpritesOf(_spriteLists[1]);
    _ticketSprites = SpritesOf(_spriteLists[2]);
    _singleSpecialSprites = SpritesOf(_spriteLists[3]);
    _multiSpecialSprites = SpritesOf(_spriteLists[4]);
    _ticketSpecialSprites = SpritesOf(_spriteLists[5]);
}

// Must run before Init, which picks the price and picture by the type stored here. The label is
// found by the enum's number, so LABELS relies on the order Single, Multi, Ticket counted from 0.
void GachaButtonScript::SetGachaType(GachaType type) {
    _gachaType = type;
    static constexpr const char* LABELS[] = {"gacha_btn_single", "gacha_btn_multi", "gacha_btn_ticket"};
    SetText(_label, LocalizeUtil::GetText(LABELS[static_cast<int>(type)]));
    SetActive(_jewelIcon, type != GachaType::Ticket);
    SetActive(_ticketIcon, type == GachaType::Ticket);
}

void GachaButtonScript::Init(const GachaSeries& series) {
    InitGachaCostText(series);
    InitButtonImage(series);
}

// A ticket button shows 1, the starting value. The single pull of series 0 is free without a price
// lookup, and a price of 0 reads as the text for free instead of the number.
void GachaButtonScript::InitGachaCostText(const GachaSeries& series) {
    int cost = 1;
    if (_gachaType == GachaType::Single) {
        cost = series.id == 0 ? 0 : UserDataLogic::GetGachaJewelCost(series.id, 1, false);
    } else if (_gachaType == GachaType::Multi) {
        cost = UserDataLogic::GetGachaJewelCost(series.id, MULTI_PULL_COUNT, false);
    }
    SetText(_costText, cost == 0 ? LocalizeUtil::GetText("common_free") : std::to_string(cost));
}

void GachaButtonScript::InitButtonImage(const GachaSeries& series) {
    const bool special = series.special_type != 0;
    // Each GachaType needs a case below, since this starts null and is dereferenced after the
    // switch.
    const std::vector<LocalizeUtil::LangSprite>* list = nullptr;
    switch (_gachaType) {
        case GachaType::Single:
            list = special ? &_singleSpecialSprites : &_singleSprites;
            break;
        case GachaType::Multi:
            list = special ? &_multiSpecialSprites : &_multiSprites;
            break;
        case GachaType::Ticket:
            list = special ? &_ticketSpecialSprites : &_ticketSprites;
            break;
    }
    if (Image* image = _buttonImage.Get()) {
        image->sprite = LocalizeUtil::SpriteOfCurrentLang(*list);
    }
}

// --- The bargain button ---

void OtokuGachaButtonScript::Bind(Binder& bind) {
    bind.Child("jewel", _jewelText);
    bind.Child("lock", _lockText);
}

UiButtonScript* OtokuGachaButtonScript::button() {
    if (!_button) {
        _button = GetComponent<UiButtonScript>();
    }
    return _button.Get();
}

// A hidden button returns early and keeps its old state, which the next enabled call replaces.
// Once bought, it stays visible with its lock but takes no presses. The price is asked for with
// true as the last argument, where the normal buttons pass false.
void OtokuGachaButtonScript::Refresh(const Api::Gacha& gacha, bool enabled) {
    GetNode().SetActive(enabled);
    if (!enabled) {
        return;
    }
    _lockText->SetActive(gacha.otokuPurchased);
    if (UiButtonScript* pressed = button()) {
        pressed->interactable = !gacha.otokuPurchased;
    }
    _jewelText->SetText(std::to_string(UserDataLogic::GetGachaJewelCost(gacha.gachaSeriesId, 1, true)));
}

void OtokuGachaButtonScript::OnAfterFrame() {
    // Whatever was added to the button this frame, the lock stays drawn above it.
    if (Node* lock = _lockText.Get()) {
        lock->SetAsLastSibling();
    }
}

// --- One carousel entry ---

void PickupAnimControler::Bind(Binder& bind) {
    bind.Child("animParent", _animParent);
    bind.Child("pedestal", _pedestalImage);
    // A picture missing from the template is stored as null, so that the position still tells the
    // rarity: pedestal1 is index 0, pedestal3 index 2.
    for (const char* name : {"pedestal1", "pedestal2", "pedestal3"}) {
        Ref<Image> sprite;
        bind.Child(name, sprite);
        _pedestalSprites.push_back(sprite ? sprite->sprite : nullptr);
    }
}

void PickupAnimControler::OnStart() {
    // The figure draws on the page's canvas, just above the page's own pictures.
    if (auto* player = _towerAnim.Get()) {
        GachaSorting::PlaceAboveCanvas(*player, GetNode(), 1);
    }
}

// Can be called again on the same entry: the old figure is destroyed and both references are
// emptied first, so if Create returns null, AnimationPlay and AnimationStop have nothing to act
// on. The figure ends stopped; the page starts the one on the current page.
void PickupAnimControler::Init(int towerId) {
    _towerId = towerId;
    if (Node* old = _towerAnimObject.Get()) {
        Destroy(*old);
    }
    _towerAnimObject = {};
    _towerAnim = {};
    if (TowerAnimeRoot* root = TowerAnimeRoot::Create(towerId, *_animParent)) {
        _towerAnimObject = &root->GetNode();
        _towerAnim = root->GetNode().GetComponentInChildren<AnimationPlayer>(true);
        root->Init(0);
        if (auto* player = _towerAnim.Get()) {
            GachaSorting::PlaceAboveCanvas(*player, GetNode(), 1);
        }
    }
    SetRarity(towerId);
    AnimationStop();
}

void PickupAnimControler::SetRarity(int towerId) {
    const auto tower = TowerDataHolder::Instance().Find(towerId, nullptr);
    if (tower == nullptr || _pedestalSprites.empty()) {
        return;
    }
    // Rarity 3 gives index 2, and with three pictures a rarity of 5 is held at 2 and one of 0 at
    // 0. The test for an empty list above keeps the upper bound from falling to -1.
    const int index = std::clamp(tower->rarity - 1, 0, static_cast<int>(_pedestalSprites.size()) - 1);
    _pedestalImage->sprite = _pedestalSprites[static_cast<size_t>(index)];
}

void PickupAnimControler::AnimationPlay() {
    if (auto* player = _towerAnim.Get()) {
        player->Play("front", true);
    }
}

void PickupAnimControler::AnimationStop() {
    if (auto* player = _towerAnim.Get()) {
        player->Stop();
    }
}

void PickupAnimControler::DisablePedestalImage() {
    _pedestalImage->GetNode().SetActive(false);
}

// --- The page ---

void GachaPageScript::Bind(Binder& bind) {
    bind.Child("gachaTitleImage", _gachaTitleImage);
    bind.Child("gachaDescription", _gachaDescriptionText);
    bind.Child("gachaTicketCount", _gachaTicketCountText);
    bind.Child("constantGachaTicketCount", _constantGachaTicketCountText);
    bind.Child("paidJewelCount", _paidJewelCountText);
    bind.Child("freeJewelCount", _freeJewelCountText);
    bind.Child("otokuGachaResetText", _otokuGachaResetText);
    bind.Child("otokuGachaButton", otokuGachaButton);
    bind.Child("singleGachaButton", singleGachaButton);
    bind.Child("multiGachaButton", multiGachaButton);
    bind.Child("ticketGachaButton", ticketGachaButton);
    bind.Child("otokuGachaResetLabel", otokuGachaResetLabel);
    bind.Child("specialCostImage", specialCostImage);
    bind.Child("pickupTowerScrollIndicator", _pickupTowerScrollIndicatorList);
    bind.Child("nextPickupTower", _nextPickupTowerArrowButton);
    bind.Child("prevPickupTower", _prevPickupTowerArrowButton);
    bind.Child("nextPickupTowerGray", _nextPickupTowerArrowButtonGray);
    bind.Child("prevPickupTowerGray", _prevPickupTowerArrowButtonGray);
    bind.Child("gachaSwitch", _gachaSwitchPrevNextButton);
    bind.Child("pickupTowerDetail", _pickupTowerDetailButton);
    bind.Child("noGachaHelding", _noGachaHelding);
    bind.Child("heldingGachaUi", _heldingGachaUiParent);
    Ref<Label> period;
    bind.Child("gachaPeriod", period);
    if (Label* label = period.Get()) {
        // The template holds a plain label; the component that shows the time is added to it here,
        // and Show and PeriodCountdown write to it.
        _gachaPeriod = label->GetNode().AddComponent<UiTextTime>();
    }
    Ref<Node> scroll;
    Ref<Node> content;
    bind.Child("pickupTowerScroll", scroll);
    bind.Child("pickupTowerContent", content);
    if (Node* view = scroll.Get()) {
        // The scroll view is made in code, too. Its content has to be set here, because
        // InitPickupTowersScroll clears and fills that node.
        auto& snap = view->AddComponent<SnapScroll::SnapScrollView>();
        snap.content = content;
        snap.vertical = false;
        _pickupTowerScrollView = snap;
    }
    bind.Handler("OnGachaDetail", &GachaPageScript::OnGachaDetail);
    bind.Handler("OnGachaHistory", &GachaPageScript::OnGachaHistory);
}

void GachaPageScript::OnCreate() {
    // The types have to be known before OnStart calls Show, which prices the buttons.
    singleGachaButton->SetGachaType(GachaButtonScript::GachaType::Single);
    multiGachaButton->SetGachaType(GachaButtonScript::GachaType::Multi);
    ticketGachaButton->SetGachaType(GachaButtonScript::GachaType::Ticket);
    const Ref<GachaPageScript> self(this);
    auto connect = [self](GachaButtonScript& button, void (GachaPageScript::*handler)()) {
        if (UiButtonScript* pressed = button.button()) {
            pressed->onClick.AddListener(*self.Get(), [self, handler] {
                if (auto* page = self.Get()) {
                    (page->*handler)();
                }
            });
        }
    };
    connect(*singleGachaButton, &GachaPageScript::OnGatcha1);
    connect(*multiGachaButton, &GachaPageScript::OnGatcha11);
    connect(*ticketGachaButton, &GachaPageScript::OnGatcha1Ticket);
    if (UiButtonScript* otoku = otokuGachaButton->button()) {
        otoku->onClick.AddListener(*this, [self] {
            if (auto* page = self.Get()) {
                page->OnOtokuGacha();
            }
        });
    }
    _nextPickupTowerArrowButton->onClick.AddListener(*this, [self] {
        if (auto* page = self.Get()) {
            page->_pickupTowerScrollView->SetPage(page->_pickupTowerScrollView->Page() + 1, true);
        }
    });
    _prevPickupTowerArrowButton->onClick.AddListener(*this, [self] {
        if (auto* page = self.Get()) {
            page->_pickupTowerScrollView->SetPage(page->_pickupTowerScrollView->Page() - 1, true);
        }
    });
    _pickupTowerDetailButton->onClick.AddListener(*this, [self] {
        if (auto* page = self.Get()) {
            page->OnPickUpDetailButtonClick();
        }
    });
    // The page-change event refreshes the indicator, the arrows and the figures, so the two arrow
    // handlers above only set the page.
    _pickupTowerScrollView->OnPageChanged.AddListener(*this, [self] {
        if (auto* page = self.Get()) {
            page->OnIndicatorUpdate();
        }
    });
    if (auto* prev = _gachaSwitchPrevNextButton->prevArrowButton.Get()) {
        prev->onClick.AddListener(*this, [self] {
            if (auto* page = self.Get()) {
                page->ShowPrevGacha();
            }
        });
    }
    if (auto* next = _gachaSwitchPrevNextButton->nextArrowButton.Get()) {
        next->onClick.AddListener(*this, [self] {
            if (auto* page = self.Get()) {
                page->ShowNextGacha();
            }
        });
    }
    if (const auto user = User()) {
        user->gachaTicket.AddListener(*this, [self](const int& count) {
            if (auto* page = self.Get()) {
                page->RefreshGachaTicketCountText(count);
            }
        });
        user->jewel.AddListener(*this, [self](const int& total) {
            if (auto* page = self.Get()) {
                page->UpdateJewelText(total);
            }
        });
        RefreshGachaTicketCountText(user->gachaTicket.value());
        UpdateJewelText(user->jewel.value());
    }
    RefreshConstantGachaTicketCountText();
}

void GachaPageScript::OnStart() {
    const auto user = User();
    // The open period is judged here, at the time the page starts; a gacha that ends later is not
    // dropped by the countdown, which just holds at 0.
    gachaList = user ? BuildPageList(user->gachaList, Clock::NowUnixMilliseconds()) : std::vector<Api::Gacha>{};
    RefreshGachaTicketCountText(user ? user->gachaTicket.value() : 0);
    Show(0);
    // The tutorial's presentation on this page: made only now, so that it starts after its callback is set.
    const Ref<GachaPageScript> self(this);
    Node& handler = Node::Create("TutorialHandler", &GetNode());
    _tutorialHandleScript = handler.AddComponent<TutorialHandlerScript>();
    _tutorialHandleScript->OnEnterTutorialPhase = [self](TutorialPhase phase) {
        if (auto* page = self.Get()) {
            page->OnEnterTutorialPhase(phase);
        }
    };
    if (!gachaList.empty() && TutorialFinished() && user) {
        UserDataLogic::RunStoryIfNotComplete(*user, StoryId::GACHA_DESCRIPTION, true);
    }
    SetOtokuResetText();
    StartRoutine(PeriodCountdown());
}

// Keeps gachas in their period, and one-time gachas regardless of it. In the sort key false comes
// before true, so one-time gachas lead, constant ones close the list and the rest stand between:
// constant, limited, one-time becomes one-time, limited, constant. The sort is stable, so equals
// keep the order of the user's list.
std::vector<Api::Gacha> GachaPageScript::BuildPageList(const std::vector<Api::Gacha>& userGachas, int64_t now) {
    std::vector<Api::Gacha> list;
    for (const Api::Gacha& gacha : userGachas) {
        if (gacha.IsNowHolding(now) || UserDataLogic::IsOneTimeGacha(gacha)) {
            list.push_back(gacha);
        }
    }
    StableSortBy(list, [](const Api::Gacha& gacha) {
        return std::pair(!UserDataLogic::IsOneTimeGacha(gacha), UserDataLogic::IsConstantGacha(gacha));
    });
    return list;
}

void GachaPageScript::TutorialInit() {
    gachaList = {TutorialGacha()};
}

// Null when the table has no such series; callers test for that. In the tutorial the gacha passed
// in is ignored.
std::shared_ptr<const GachaSeries> GachaPageScript::SeriesOf(const Api::Gacha& gacha) const {
    if (!TutorialFinished()) {
        return TutorialSeries();
    }
    return GachaSeriesHolder::Instance().Find(gacha.gachaSeriesId, nullptr);
}

// Points into gachaList, so it must not be kept across a change of the list, such as TutorialInit
// makes inside Show. Null for an index outside the list, as with an empty one.
const Api::Gacha* GachaPageScript::ShownGacha() const {
    if (_showingGachaIndex < 0 || _showingGachaIndex >= static_cast<int>(gachaList.size())) {
        return nullptr;
    }
    return &gachaList[static_cast<size_t>(_showingGachaIndex)];
}

// An index outside the list is brought to the nearest end. The branch for an empty list has to
// return first, as there would be no valid range to clamp to and no gacha to show.
void GachaPageScript::Show(int gachaIndex) {
    const bool tutorial = !TutorialFinished();
    if (tutorial) {
        // The list is replaced before the reference to the shown gacha is taken below; the other
        // way round it would dangle.
        TutorialInit();
    } else if (gachaList.empty()) {
        _noGachaHelding->SetActive(true);
        _heldingGachaUiParent->SetActive(false);
        SetActiveOf(_gachaSwitchPrevNextButton->prevArrowButton, false);
        SetActiveOf(_gachaSwitchPrevNextButton->nextArrowButton, false);
        return;
    }
    _noGachaHelding->SetActive(false);
    _heldingGachaUiParent->SetActive(true);
    gachaIndex = std::clamp(gachaIndex, 0, static_cast<int>(gachaList.size()) - 1);
    _showingGachaIndex = gachaIndex;
    const Api::Gacha& gacha = gachaList[static_cast<size_t>(gachaIndex)];
    const auto series = SeriesOf(gacha);

    InitPickupTowersScroll(GetPickupTowerIds(gacha));

    std::string key = "gacha_description";
    // A special_message of 3 gives gacha_description_special_3; a gacha with id 0, a missing
    // series or a value of 0 keeps the common text.
    if (gacha.id != 0 && series != nullptr && series->special_message > 0) {
        key = fmt::format("gacha_description_special_{}", series->special_message);
    }
    _gachaDescriptionText->SetText(LocalizeUtil::GetText(key));

    InitGachaButton(gacha);

    // A title_id of 1 or more stands in for the series id: series 12 with title_id 5 shows title
    // 5, with title_id 0 title 12. A series id of 0 is kept as it is.
    int titleId = gacha.gachaSeriesId;
    if (titleId > 0 && series != nullptr && series->title_id >= 1) {
        titleId = series->title_id;
    }
    _gachaTitleImage->sprite = UiResourceUtil::GetGachaTitleSprite(titleId);

    // Shown in whole seconds.
    const int64_t secondsLeft = (gacha.endTime - Clock::NowUnixMilliseconds()) / 1000;
    _gachaPeriod->SetTimeAmount(static_cast<float>(secondsLeft));

    const int count = static_cast<int>(gachaList.size());
    SetActiveOf(_gachaSwitchPrevNextButton->prevArrowButton, gachaIndex > 0);
    SetActiveOf(_gachaSwitchPrevNextButton->nextArrowButton, gachaIndex < count - 1);

    RefreshSingleGachaButtonVisible();
    RefreshMultiGachaButtonVisible();
    RefreshOtokuGachaButtonVisible();
    RefreshGachaPeriodVisible();
}

void GachaPageScript::ShowNextGacha() {
    const int count = static_cast<int>(gachaList.size());
    if (count == 0) {
        return;
    }
    Show(std::min(_showingGachaIndex + 1, count - 1));
}

void GachaPageScript::ShowPrevGacha() {
    if (gachaList.empty()) {
        return;
    }
    Show(std::max(_showingGachaIndex - 1, 0));
}

void GachaPageScript::InitGachaButton(const Api::Gacha& gacha) {
    const auto series = SeriesOf(gacha);
    if (series == nullptr) {
        // A gacha whose series the table lacks cannot be priced: it offers no pull.
        Log::Error(fmt::format("GachaPageScript: no gacha series {}", gacha.gachaSeriesId));
        specialCostImage->SetActive(false);
        return;
    }
    specialCostImage->SetActive(series->special_type > 0);
    for (auto* button : {&singleGachaButton, &multiGachaButton, &ticketGachaButton}) {
        (*button)->Init(*series);
    }
}

// Normal gachas take their pickups from the table: rows with a sort_order of 0 or less are left
// out and the rest follow that order, so towers 7, 8 and 9 with 2, 0 and 1 give 9, 7. A gacha with
// id 0 uses its own items above rarity 1.
std::vector<int> GachaPageScript::GetPickupTowerIds(const Api::Gacha& gacha) {
    std::vector<int> ids;
    if (gacha.id != 0) {
        auto rows = GachaTowerHolder::Instance().FindByGachaSeriesId(gacha.gachaSeriesId);
        std::erase_if(rows, [](const auto& row) { return row->sort_order <= 0; });
        StableSortBy(rows, [](const GachaTower& row) { return row.sort_order; });
        for (const auto& row : rows) {
            ids.push_back(row->tower_id);
        }
    } else {
        for (const Api::GachaItem& item : gacha.items) {
            if (item.rarity > 1) {
                ids.push_back(item.towerId);
            }
        }
    }
    // When that finds nothing, the gacha's items above rarity 2 take their place. The result can
    // still be empty, which the carousel and the detail button both have to accept.
    if (ids.empty()) {
        for (const Api::GachaItem& item : gacha.items) {
            if (item.rarity > 2) {
                ids.push_back(item.towerId);
            }
        }
    }
    return ids;
}

// Rebuilds the carousel from nothing. The old entries are destroyed and their references dropped
// before the page count, page size and arrows are set for the new towers.
void GachaPageScript::InitPickupTowersScroll(const std::vector<int>& ids) {
    SnapScroll::SnapScrollView& view = *_pickupTowerScrollView;
    Node& content = *view.content;
    SceneObjectExtensions::DestroyAllChildren(content);
    _pickupIconList.clear();
    _pageNum = static_cast<int>(ids.size());
    // Pages count from 0, so three towers give a last page of 2. A single tower gives 0, and the
    // line for horizontal below then turns sideways scrolling off.
    view.MaxPage(_pageNum - 1);
    view.PageSize(UiRectExtensions::GetSize(view.GetNode()).x);
    view.RefreshPage(false);
    view.horizontal = view.MaxPage() != 0;
    RefreshPickupArrows();
    _pickupTowerScrollIndicatorList->Init(_pageNum);
    // Each entry takes one page's width, side by side from the content's left edge.
    const float pageWidth = view.PageSize();
    // With a page width of 600 and three towers the content is 1800 wide and the entries are
    // centred at 300, 900 and 1500. An empty list still keeps one page's width.
    content.Rect().sizeDelta.x = pageWidth * static_cast<float>(std::max(_pageNum, 1));
    for (size_t i = 0; i < ids.size(); ++i) {
        auto& entry = Instantiate<PickupAnimControler>(TOWER_ICON_TEMPLATE, &content);
        UiRect& rect = entry.GetNode().Rect();
        rect.anchorMin = rect.anchorMax = {0.0F, 0.5F};
        rect.pivot = {0.5F, 0.5F};
        rect.anchoredPosition = {pageWidth * (static_cast<float>(i) + 0.5F), 0.0F};
        entry.Init(ids[i]);
        _pickupIconList.emplace_back(entry);
    }
    view.SetPage(0, false);
    StartRoutine(PlayAfterOneFrame());
}

// Init leaves the figures stopped; a frame later the list and page are read as they are then, so a
// second Show in the meantime is respected.
Routine<> GachaPageScript::PlayAfterOneFrame() {
    co_await NextFrame();
    PlayCurrentPickupOnly();
}

void GachaPageScript::PlayCurrentPickupOnly() {
    const int page = _pickupTowerScrollView->Page();
    for (size_t i = 0; i < _pickupIconList.size(); ++i) {
        if (auto* entry = _pickupIconList[i].Get()) {
            if (static_cast<int>(i) == page) {
                entry->AnimationPlay();
            } else {
                entry->AnimationStop();
            }
        }
    }
}

// With a last page of 2, page 0 greys the previous arrow and page 2 the next one; a single page
// greys both.
void GachaPageScript::RefreshPickupArrows() {
    const SnapScroll::SnapScrollView& view = *_pickupTowerScrollView;
    _nextPickupTowerArrowButtonGray->SetActive(view.Page() >= view.MaxPage());
    _prevPickupTowerArrowButtonGray->SetActive(view.Page() <= 0);
}

void GachaPageScript::OnIndicatorUpdate() {
    _pickupTowerScrollIndicatorList->SetSelectedIndex(_pickupTowerScrollView->Page());
    RefreshPickupArrows();
    PlayCurrentPickupOnly();
}

void GachaPageScript::RefreshGachaTicketCountText(int count) {
    _gachaTicketCountText->SetText(std::to_string(count));
}

void GachaPageScript::RefreshConstantGachaTicketCountText() {
    const auto user = User();
    _constantGachaTicketCountText->SetText(std::to_string(user ? UserDataLogic::GetConstantTicketCount(*user) : 0));
}

// The total only signals that something changed; free and paid jewels are read from the user and
// shown apart, with thousands grouped.
void GachaPageScript::UpdateJewelText(int /*total*/) {
    const auto user = User();
    if (!user) {
        return;
    }
    _freeJewelCountText->SetText(Format::String("{0:N0}", user->freeJewel.value()));
    _paidJewelCountText->SetText(Format::String("{0:N0}", user->paidJewel.value()));
}

// The ticket button takes the single button's place, so exactly one of them is switched on. Normal
// tickets count for all but one-time gachas, constant tickets for constant gachas alone: with 0
// normal and 2 constant tickets, a constant gacha offers the ticket and a limited one the jewel
// pull. Without a gacha or a user, both stay as they were.
void GachaPageScript::RefreshSingleGachaButtonVisible() {
    const Api::Gacha* gacha = ShownGacha();
    const auto user = User();
    if (gacha == nullptr || !user) {
        return;
    }
    bool ticket = false;
    if (!UserDataLogic::IsOneTimeGacha(*gacha)) {
        ticket = UserDataLogic::GetTicketCount(*user) > 0 ||
                 (UserDataLogic::IsConstantGacha(*gacha) && UserDataLogic::GetConstantTicketCount(*user) > 0);
    }
    ticketGachaButton->GetNode().SetActive(ticket);
    singleGachaButton->GetNode().SetActive(!ticket);
}

void GachaPageScript::RefreshMultiGachaButtonVisible() {
    const Api::Gacha* gacha = ShownGacha();
    multiGachaButton->GetNode().SetActive(gacha != nullptr && TutorialFinished() &&
                                          !UserDataLogic::IsOneTimeGacha(*gacha));
}

void GachaPageScript::RefreshOtokuGachaButtonVisible() {
    const Api::Gacha* gacha = ShownGacha();
    if (gacha == nullptr) {
        return;
    }
    const auto series = SeriesOf(*gacha);
    // The bargain needs a series that offers it; one-time gachas and series 0 are ruled out
    // whatever the series says.
    const bool enabled = !UserDataLogic::IsOneTimeGacha(*gacha) && gacha->gachaSeriesId != 0 && series != nullptr &&
                         series->otoku_enabled;
    otokuGachaResetLabel->SetActive(enabled);
    otokuGachaButton->Refresh(*gacha, enabled);
}

void GachaPageScript::RefreshGachaPeriodVisible() {
    const Api::Gacha* gacha = ShownGacha();
    if (Node* parent = _gachaPeriod->GetNode().Parent()) {
        parent->SetActive(gacha != nullptr && TutorialFinished() && !UserDataLogic::IsOneTimeGacha(*gacha));
    }
}

// Runs from OnStart on without an end of its own. The time left is worked out from the clock each
// frame rather than counted down, so it does not drift and follows a change of gacha by itself.
// Part seconds are dropped, 90,500 ms giving 90, and a passed end holds at 0.
Routine<> GachaPageScript::PeriodCountdown() {
    while (true) {
        if (const Api::Gacha* gacha = ShownGacha()) {
            const int64_t left = std::max<int64_t>(0, (gacha->endTime - Clock::NowUnixMilliseconds()) / 1000);
            _gachaPeriod->SetTimeAmount(static_cast<float>(left));
        }
        co_await NextFrame();
    }
}

// The hour in the setting is taken on today's UTC date and then turned to local time: an hour of
// 15 reads 00:00 at nine hours ahead of UTC. Only the time of day is shown, so it does not matter
// whether that moment has passed.
void GachaPageScript::SetOtokuResetText() {
    const DateParts today = Clock::UtcNow().UtcParts();
    const int hour = SettingUtil::Find("change_date_hour").int_value;
    const Timestamp reset = Timestamp::FromDate(today.year, today.month, today.day, hour, 0, 0, 0, 0).ToLocal();
    _otokuGachaResetText->SetText(LocalizeUtil::GetText("gacha_daily_reset", Format::Date(reset, "HH:mm")));
}

// --- Popups of the page ---

void GachaPageScript::OnGachaDetail() {
    Log::Debug("ガチャ詳細");
    if (_showingGachaIndex == -1 || ShownGacha() == nullptr) {
        return;
    }
    StartRoutine(OpenDetail());
}

// OnGachaDetail has checked that a gacha is shown, which the dereference here relies on. Init
// comes before ShowPopup so that the popup is filled when it appears.
Routine<> GachaPageScript::OpenDetail() {
    auto& popup = Instantiate<GachaDetailPopupScript>(DETAIL_TEMPLATE);
    popup.Init(*ShownGacha());
    if (auto* popups = Popups()) {
        co_await popups->ShowPopup(*popup.GetComponent<PopupScript>());
    }
}

void GachaPageScript::OnGachaHistory() {
    Log::Debug("ガチャ履歴");
    StartRoutine(OpenHistory());
}

// Fetches the history only when the user data has none yet, then opens the popup, which reads it
// from there. Without a user nothing opens.
Routine<> GachaPageScript::OpenHistory() {
    const auto user = User();
    if (!user) {
        co_return;
    }
    if (user->gachaHistory == nullptr) {
        auto* blockers = Blockers();
        if (blockers != nullptr) {
            blockers->ShowBlocker(this, true);
        }
        auto call = NetworkService::GachaApiService::GachaHistoryShow(*GameManager::Instance()->networkManager());
        const auto outcome = call.result;
        co_await std::move(call.routine);
        // The blocker comes down before the outcome is looked at, so a failed call does not leave
        // the screen blocked. It is lifted with the same key it was raised with.
        if (blockers != nullptr) {
            blockers->HideBlocker(this);
        }
        if (!outcome->IsSuccess() || user->gachaHistory == nullptr) {
            co_return;
        }
    }
    auto& popup = Instantiate<GachaHistoryPopupScript>(HISTORY_TEMPLATE);
    if (auto* popups = Popups()) {
        co_await popups->ShowPopup(*popup.GetComponent<PopupScript>());
    }
}

void GachaPageScript::OnPickUpDetailButtonClick() {
    // A detail of a gacha that has gone, or of no pickup at all, has nothing to show.
    const Api::Gacha* gacha = ShownGacha();
    if (gacha == nullptr) {
        return;
    }
    // The list comes from the method that also filled the carousel, so towers and order match. It
    // is moved into the routine, which can outlive this call.
    auto ids = GetPickupTowerIds(*gacha);
    if (ids.empty()) {
        return;
    }
    StartRoutine(OpenPickupDetail(std::move(ids)));
}

}  // namespace Vesk

#pragma once

// The gacha page: one gacha at a time out of those the player can pull now, its title, description, remaining time
// and a carousel of its pickup towers, the pull buttons (single, eleven, ticket and the once-a-day bargain), the
// rates and history popups, and the gacha steps of the tutorial.
//
// Guarantees and lifetimes:
// - The page's list of gachas is fixed when it is first shown, from copies of the user's gachas; afterwards only a
//   pulled one-time gacha leaves it. While the tutorial runs the list is the tutorial's own gacha, rebuilt on every
//   `Show`, and its pull sends nothing to the server.
// - A pull runs as one routine of the page (`GachaCoro`): checks, confirmation, the server's pull, the effect and the
//   result popups, then the missions. It ends with the page; a failed request leaves the player on the network-error
//   screen and the routine adds nothing of its own.
// - The user-state listeners and every routine and tween of the page end with it.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

#include "data/api/KeptRecords.h"
#include "data/master/GachaResult.h"
#include "data/master/ItemType.h"
#include "data/master/ShopTables.h"
#include "data/user/TutorialPhase.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "framework/LocalizeComponents.h"

namespace Vesk {

class Button;
class Image;
class Label;
class LocalizeImage;
class AnimationPlayer;
class PrevNextArrowButtonsScript;
class TutorialHandlerScript;
class UiTextTime;
class UiButtonScript;
class ScrollIndicatorList;
namespace SnapScroll {
class SnapScrollView;
}

/// One pull button: its cost and its picture, by pull type and by the series' special look.
class GachaButtonScript : public Component {
public:
    enum class GachaType : int32_t { Single = 0, Multi = 1, Ticket = 2 };

    GachaType _gachaType = GachaType::Single;
    Ref<Label> _costText;
    Ref<Image> _buttonImage;
    Ref<Label> _label;
    Ref<Node> _jewelIcon;
    Ref<Node> _ticketIcon;
    std::vector<LocalizeUtil::LangSprite> _singleSprites;
    std::vector<LocalizeUtil::LangSprite> _multiSprites;
    std::vector<LocalizeUtil::LangSprite> _ticketSprites;
    std::vector<LocalizeUtil::LangSprite> _singleSpecialSprites;
    std::vector<LocalizeUtil::LangSprite> _multiSpecialSprites;
    std::vector<LocalizeUtil::LangSprite> _ticketSpecialSprites;

    void Init(const GachaSeries& series);
    void InitGachaCostText(const GachaSeries& series);
    void InitButtonImage(const GachaSeries& series);
    /// Takes the type the page gives it, and shows the type's label and cost mark.
    void SetGachaType(GachaType type);
    /// The button itself, taken from the same node on first use (the page asks before this script is created).
    UiButtonScript* button();

    void Bind(Binder& bind) override;

protected:
    void OnCreate() override;

private:
    Ref<UiButtonScript> _button;
    Ref<LocalizeImage> _spriteLists[6];
};

/// The once-a-day bargain pull, locked once used until the gacha list is fetched again.
class OtokuGachaButtonScript : public Component {
public:
    Ref<Label> _jewelText;
    /// The lock laid over the button once the bargain is used: its label and the lock mark.
    Ref<Node> _lockText;
    Ref<UiButtonScript> _button;

    void Refresh(const Api::Gacha& gacha, bool enabled);
    /// `_button`, taken from the same node on first use when the template does not set it.
    UiButtonScript* button();

    void Bind(Binder& bind) override;

protected:
    void OnAfterFrame() override;
};

/// One carousel entry: a pickup tower's figure on a pedestal of its rarity.
class PickupAnimControler : public Component {
public:
    Ref<Node> _animParent;
    Ref<Image> _pedestalImage;
    std::vector<std::shared_ptr<const Sprite>> _pedestalSprites;

    void Init(int towerId);
    void SetRarity(int towerId);
    void AnimationPlay();
    void AnimationStop();
    void DisablePedestalImage();
    int towerId() const { return _towerId; }
    AnimationPlayer* towerAnim() const { return _towerAnim.Get(); }

    void Bind(Binder& bind) override;

protected:
    void OnStart() override;

private:
    Ref<Node> _towerAnimObject;
    Ref<AnimationPlayer> _towerAnim;
    int _towerId = 0;
};

class GachaPageScript : public Component {
public:
    static constexpr const char* TEMPLATE = "Pages/GachaPage";
    static constexpr const char* TOWER_ICON_TEMPLATE = "Gacha/PickupTower";
    static constexpr const char* DETAIL_TEMPLATE = "Gacha/GachaDetailPopup";
    static constexpr const char* HISTORY_TEMPLATE = "Gacha/GachaHistoryPopup";
    static constexpr const char* EFFECT_TEMPLATE = "Gacha/GachaEffect";
    static constexpr const char* RESULT_POPUP_TEMPLATE = "Gacha/GachaResultPopup";
    static constexpr const char* TOWER_DETAIL_POPUP_TEMPLATE = "Tower/TowerDetailPopup";
    static constexpr const char* TICKET_SELECT_POPUP_TEMPLATE = "Gacha/GachaTicketSelectPopup";

    /// The gachas of this page (copies of the user's records).
    std::vector<Api::Gacha> gachaList;

    Ref<Image> _gachaTitleImage;
    Ref<UiTextTime> _gachaPeriod;
    Ref<Label> _gachaDescriptionText;
    Ref<Label> _gachaTicketCountText;
    Ref<Label> _constantGachaTicketCountText;
    Ref<Label> _paidJewelCountText;
    Ref<Label> _freeJewelCountText;
    Ref<Label> _otokuGachaResetText;
    Ref<OtokuGachaButtonScript> otokuGachaButton;
    Ref<GachaButtonScript> singleGachaButton;
    Ref<GachaButtonScript> multiGachaButton;
    Ref<GachaButtonScript> ticketGachaButton;
    Ref<Node> otokuGachaResetLabel;
    Ref<Node> specialCostImage;
    Ref<SnapScroll::SnapScrollView> _pickupTowerScrollView;
    Ref<ScrollIndicatorList> _pickupTowerScrollIndicatorList;
    Ref<Button> _nextPickupTowerArrowButton;
    Ref<Button> _prevPickupTowerArrowButton;
    Ref<Node> _nextPickupTowerArrowButtonGray;
    Ref<Node> _prevPickupTowerArrowButtonGray;
    Ref<PrevNextArrowButtonsScript> _gachaSwitchPrevNextButton;
    Ref<Button> _pickupTowerDetailButton;
    Ref<Node> _noGachaHelding;
    Ref<Node> _heldingGachaUiParent;
    Ref<TutorialHandlerScript> _tutorialHandleScript;

    void Show(int gachaIndex);
    void ShowNextGacha();
    void ShowPrevGacha();
    void OnGatcha1();
    void OnGatcha11();
    void OnGatcha1Ticket();
    void OnOtokuGacha();
    void OnDiscountGatcha1();
    void OnGachaDetail();
    void OnGachaHistory();
    void OnPickUpDetailButtonClick();
    void RefreshGachaTicketCountText(int count);
    void RefreshConstantGachaTicketCountText();
    void UpdateJewelText(int total);
    void RefreshSingleGachaButtonVisible();
    void RefreshMultiGachaButtonVisible();
    void RefreshOtokuGachaButtonVisible();
    void RefreshGachaPeriodVisible();
    void OnIndicatorUpdate();
    void OnEnterTutorialPhase(TutorialPhase phase);

    /// The pull routine: checks, confirmation, the server's pull, effect, result and missions.
    [[nodiscard]] Routine<> GachaCoro(Api::Gacha gacha, int num, ItemType ticketType, bool isOtoku);
    /// The tutorial's pull of its one tower, made on this device alone.
    [[nodiscard]] Routine<> TutorialGachaCor();

    static std::vector<int> GetPickupTowerIds(const Api::Gacha& gacha);
    static std::string GetConfirmText(ItemType ticketType, int cost, int num, bool isOtoku);
    /// Held or one-time gachas, one-time first and constant last, otherwise in the user's order.
    static std::vector<Api::Gacha> BuildPageList(const std::vector<Api::Gacha>& userGachas, int64_t now);

    int showingGachaIndex() const { return _showingGachaIndex; }
    const std::vector<Ref<PickupAnimControler>>& pickupIconList() const { return _pickupIconList; }
    int pageNum() const { return _pageNum; }
    /// The series of a listed gacha: the tutorial's own while the tutorial runs; null when the table has none.
    std::shared_ptr<const GachaSeries> SeriesOf(const Api::Gacha& gacha) const;

    void Bind(Binder& bind) override;

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    void TutorialInit();
    void InitGachaButton(const Api::Gacha& gacha);
    void InitPickupTowersScroll(const std::vector<int>& ids);
    void RefreshPickupArrows();
    void PlayCurrentPickupOnly();
    void StartPull(Routine<> pull);
    const Api::Gacha* ShownGacha() const;
    /// The not-held message when the page holds no gacha; true when it was shown.
    bool RefuseWithoutGacha();
    [[nodiscard]] Routine<> PlayAfterOneFrame();
    [[nodiscard]] Routine<> PeriodCountdown();
    [[nodiscard]] Routine<> OpenDetail();
    [[nodiscard]] Routine<> OpenHistory();
    [[nodiscard]] Routine<> OpenPickupDetail(std::vector<int> ids);
    [[nodiscard]] Routine<> TicketChoice();
    [[nodiscard]] Routine<> ShowNotice(std::string key);
    void SetOtokuResetText();
    /// The tower tab of the bottom menu: its world centre and its size, when the page host has one.
    std::optional<std::pair<glm::vec2, glm::vec2>> TowerTabPlace() const;
    /// Removes a pulled one-time gacha from the page and the user's list.
    void RemoveOneTimeGacha(const Api::Gacha& gacha);
    [[nodiscard]] Routine<> ShowEffectAndResult(std::vector<GachaResult> results, bool oneTime, Api::Gacha gacha);

    int _showingGachaIndex = -1;
    std::vector<Ref<PickupAnimControler>> _pickupIconList;
    int _pageNum = 0;
    bool _pulling = false;
};

}  // namespace Vesk

#pragma once

// The campaigns on show: time-limited bonuses on battle rewards that the server sends with the user state.
//
// - `CampaignIconsScript` ("Widget/CampaignIcon"): four small bonus icons for one kind of battle, on the screens that
//   show a stage of that kind. It checks the running campaigns every frame, so icons come and go as campaigns start
//   and end.
// - `CampaignButtonScript` ("Widget/CampaignButton"): shown exactly while some campaign runs; it opens the popup.
// - `CampaignPopupScript` ("Widget/CampaignPopup") with one `CampaignListItemScript` row ("Widget/CampaignListItem")
//   per running campaign: its bonus, what it gives, the time left when the popup opened, and a button to where the
//   bonus applies. The way there runs on the persistent routine runner, after the popup has gone.
//
// Nothing shows before the tutorial is complete: the campaign rules find no campaign then. Times are Unix ms.

#include <cstdint>
#include <memory>
#include <vector>

#include "data/master/ShopTables.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace Vesk {

class Image;
class Label;
class Button;
class PopupScript;
class UiTextTime;

/// Which of the four bonus icons a campaign shows.
enum class CampaignIcon : int32_t {
    None = 0,
    CoinDrop = 1,
    MedalDrop = 2,
    MedalProbability = 3,
    XpDrop = 4,
};
CampaignIcon CampaignIconOf(const CampaignData& campaign);

class CampaignIconsScript final : public Component {
public:
    static constexpr const char* TEMPLATE = "Widget/CampaignIcon";

    void Bind(Binder& bind) override;
    void Init(CampaignData::CampaignType campaignType);
    bool IsIconShown(CampaignIcon icon) const;

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    Node* IconObject(CampaignIcon icon) const;

    CampaignData::CampaignType _campaignType = CampaignData::CampaignType::NormalBattle;
    bool _initialised = false;
    std::vector<int32_t> _campaignIds;
    Ref<Node> _coinDropIconObj;
    Ref<Node> _medalDropIconObj;
    Ref<Node> _medalProbabilyIconObj;
    Ref<Node> _xpDropIconObj;
};

class CampaignListItemScript final : public Component {
public:
    static constexpr const char* TEMPLATE = "Widget/CampaignListItem";

    void Bind(Binder& bind) override;
    void Init(const CampaignData& campaignData, int64_t now, Ref<PopupScript> popup);
    void OnClick();
    /// Goes to where a campaign of that kind applies, once no popup is open; on the main scene only.
    static Routine<> ShowPage(CampaignData::CampaignType campaignType);

    const Label* Description() const { return _descText.Get(); }
    const Button* GoButton() const { return _button.Get(); }

private:
    CampaignData::CampaignType _campaignType = CampaignData::CampaignType::NormalBattle;
    Ref<PopupScript> _popup;
    Ref<Label> _descText;
    Ref<UiTextTime> _remainingText;
    Ref<Image> _iconImage;
    Ref<Button> _button;
    Ref<Image> _coinDropSprite;
    Ref<Image> _medalDropSprite;
    Ref<Image> _medalProbabilitySprite;
    Ref<Image> _xpDropSprite;
};

class CampaignPopupScript final : public Component {
public:
    static constexpr const char* TEMPLATE = "Widget/CampaignPopup";

    void Bind(Binder& bind) override;
    void Init();
    void OnClose();
    std::vector<CampaignListItemScript*> Rows() const;

private:
    Ref<Node> _listParent;
};

class CampaignButtonScript final : public Component {
public:
    static constexpr const char* TEMPLATE = "Widget/CampaignButton";

    void Bind(Binder& bind) override;
    void ButtonUpdate();
    Routine<> OnClick();

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    Ref<Button> _button;
    bool _shown = false;
    bool _decided = false;
};

}  // namespace Vesk

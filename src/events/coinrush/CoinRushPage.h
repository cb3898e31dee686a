#pragma once

// The coin-rush page, "Pages/CoinRushPage", and its way in.
//
// `CoinRushButtonScript` stands on a main-scene page; it decides once, when it is created, whether coin rush is
// offered (the setting is on and the first coin-rush row is unlocked), and hides its first child otherwise, never its
// own node. A tap opens the page through the live page host.
//
// `CoinRushPageScript` lists the unlocked coin-rush stages once, when it is created, and shows the plays left today.
// The recovery button takes a tap only when no play is left. A row's tap opens the common stage popup in coin-rush
// mode; when that popup leads to a battle the page loads the battle scene. The page listens to the recovery popup's
// `OnCountHeal` from its creation to its destruction, so a recovery made anywhere rewrites its count.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace Vesk {

struct CoinRushData;
struct StageData;
class CampaignIconsScript;
class Image;
class Label;
class Selectable;

class CoinRushButtonScript : public Component {
public:
    static constexpr const char* TEMPLATE = "Events/CoinRushButton";

    Ref<Selectable> _eventButton;

    /// Whether coin rush is offered to the installed user now.
    static bool IsOffered();
    void OnClick();
    void Bind(Binder& bind) override;

protected:
    void OnCreate() override;
};

class CoinRushStageListItem : public Component {
public:
    static constexpr const char* TEMPLATE = "Events/CoinRushStageListItem";

    std::shared_ptr<const StageData> _stageData;
    std::function<void(int32_t)> _showStagePopupAction;
    Ref<Image> _stageThumbImage;
    Ref<Label> _stageNameText;
    Ref<Label> _maxCoinNum;
    Ref<Selectable> _showStagePopupButton;
    Ref<CampaignIconsScript> _campaignIcons;
    /// One thumbnail per coin-rush row: the row of id n shows the n-th.
    std::vector<Ref<Image>> _thumbSprites;

    void Init(const CoinRushData& coinRushData, std::function<void(int32_t)> showStagePopupAction);
    void OnClickShowStagePopupButton();
    void Bind(Binder& bind) override;
};

class CoinRushStageList : public Component {
public:
    Ref<Node> _listParent;

    void Init(std::function<void(int32_t)> showStagePopupAction);
    void Bind(Binder& bind) override;
};

class CoinRushPageScript : public Component {
public:
    static constexpr const char* TEMPLATE = "Pages/CoinRushPage";
    static constexpr const char* BATTLE_POPUP_TEMPLATE = "Stage/StageStartPopup";

    Ref<Label> _challengeCountText;
    Ref<Selectable> _helpButton;
    Ref<Selectable> _backButton;
    Ref<Selectable> _countPlusButton;
    Ref<CoinRushStageList> _stageList;

    void RefreshChallengeCount();
    void ShowStagePopup(int32_t stageId);
    void OnHelpButton();
    Routine<> OnCountPlusButton();
    void OnBack();
    void Bind(Binder& bind) override;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    Routine<> StagePopupRoutine(int32_t stageId);
};

}  // namespace Vesk

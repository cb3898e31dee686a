/*
 * Leads the player from the coin-rush button to a battle. The button asks the current page host to
 * show the page; the page, when created, gives its list a callback that the list copies into every
 * row. A row's tap sends its stage id back through that callback, and the page then runs the stage
 * popup as a routine and reads its outcome to decide whether to load the battle scene. The host
 * and the popup manager are looked up at the moment of use and may be absent, so they are tested
 * before anything is built.
 */
#include "events/coinrush/CoinRushPage.h"

#include <algorithm>
#include <string>

#include "core/Format.h"
#include "core/Log.h"
#include "core/Time.h"
#include "data/Constants.h"
#include "data/master/SettingUtil.h"
#include "data/master/ShopTables.h"
#include "data/master/StageTables.h"
#include "data/user/CoinRush.h"
#include "data/user/StageProgress.h"
#include "data/user/Stories.h"
#include "data/user/UserData.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "events/coinrush/CoinRushCountHealConfirmPopupScript.h"
#include "framework/FrameworkDebug.h"
#include "framework/IPopupManager.h"
#include "framework/LocalizeUtil.h"
#include "framework/popup/PopupScript.h"
#include "stage/BattleStagePopupScript.h"
#include "stage/StageServices.h"
#include "widgets/MissionAnnouncementScript.h"
#include "widgets/campaign/CampaignScripts.h"
#include "widgets/main/IMainScript.h"

namespace Vesk {

VESK_SCRIPT(CoinRushButtonScript);
VESK_SCRIPT(CoinRushStageListItem);
VESK_SCRIPT(CoinRushStageList);
VESK_SCRIPT(CoinRushPageScript);

namespace {

constexpr const char* NO_HOST = "現在有効なMainScriptが見つかりません";

int32_t Setting(std::string_view key) {
    return SettingUtil::Find(key).int_value;
}

}  // namespace

// --- The way in ----------------------------------------------------------------------------------------------------

bool CoinRushButtonScript::IsOffered() {
    // Only the value 1 turns the mode on; any other number counts as off.
    if (Setting("coin_rush_enabled") != 1) {
        return false;
    }
    const auto rows = CoinRushDataHolder::Instance().FindAll();
    const auto user = UserData::Instance();
    // The order of the tests matters: the list must be known to have a row before its front is
    // read, and the user must exist before the unlock check. The first row, in the order FindAll
    // returns, stands for the whole mode.
    return !rows.empty() && user != nullptr && rows.front()->IsUnlock(*user);
}

void CoinRushButtonScript::Bind(Binder& bind) {
    bind.Child("eventButton", _eventButton);
    bind.Handler("OnClick", &CoinRushButtonScript::OnClick);
}

void CoinRushButtonScript::OnCreate() {
    // The first child holds what the button shows; the node itself stays, so the button could come back.
    if (!GetNode().Children().empty()) {
        GetNode().Children().front()->SetActive(IsOffered());
    }
}

void CoinRushButtonScript::OnClick() {
    FrameworkDebug::Log("called CoinRushButtonScript#OnClick");
    IMainScript* host = IMainScript::GetCurrentMainScript();
    // Without a current host the tap does nothing but log an error.
    if (host == nullptr) {
        FrameworkDebug::LogError(NO_HOST);
        return;
    }
    host->ShowCoinRushPage();
}

// --- A row ---------------------------------------------------------------------------------------------------------

void CoinRushStageListItem::Bind(Binder& bind) {
    bind.Child("thumb", _stageThumbImage);
    bind.Child("stageName", _stageNameText);
    bind.Child("maxCoin", _maxCoinNum);
    bind.Child("play", _showStagePopupButton);
    bind.Child("campaignIcons", _campaignIcons);
    Ref<Node> thumbs;
    bind.Child("thumbSprites", thumbs);
    // The images are collected in child order, and children without an image are passed over. The
    // order is therefore data: Init picks a thumbnail by position, so moving a child changes which
    // row shows it.
    if (Node* holder = thumbs.Get()) {
        for (const auto& child : holder->Children()) {
            if (auto* image = child->GetComponent<Image>()) {
                _thumbSprites.emplace_back(*image);
            }
        }
    }
    bind.Handler("OnClickShowStagePopupButton", &CoinRushStageListItem::OnClickShowStagePopupButton);
}

void CoinRushStageListItem::Init(const CoinRushData& coinRushData, std::function<void(int32_t)> showStagePopupAction) {
    _showStagePopupAction = std::move(showStagePopupAction);
    _stageData = coinRushData.GetStageData();
    // Row ids start at 1 and the list at 0, so id 3 takes the image at index 2. An id of 0 gives
    // -1, which the cast turns into a huge number; it then fails the bounds test below and is
    // logged instead of reading outside the list.
    const auto index = static_cast<size_t>(coinRushData.id - 1);
    if (index < _thumbSprites.size() && _thumbSprites[index]) {
        _stageThumbImage->sprite = _thumbSprites[index]->sprite;
    } else {
        Log::Error("coin rush " + std::to_string(coinRushData.id) + " has no thumbnail");
    }
    _stageNameText->SetText(LocalizeUtil::GetText("stage_name_event", _stageData->stage_no));
    _maxCoinNum->SetText(std::to_string(coinRushData.max_coin));
    _campaignIcons->Init(CampaignData::CampaignType::CoinRush);
    // The search is limited to stages with challenge mode off, the same mode the stage popup is
    // opened with.
    const auto previous =
        StageDataHolder::Instance().FindPreviousStageOf(_stageData->id, Constants::ChallengeMode::OFF);
    const auto user = UserData::Instance();
    // A row can be listed and still not take taps. The stage with no predecessor is open to
    // everyone; any later one needs its predecessor cleared, and without a user it stays closed.
    _showStagePopupButton->interactable =
        previous == nullptr || (user != nullptr && UserDataLogic::HasClearedStage(*user, previous->id));
}

void CoinRushStageListItem::OnClickShowStagePopupButton() {
    // Both members are empty until Init has run, so an earlier tap is ignored.
    if (_showStagePopupAction && _stageData) {
        _showStagePopupAction(_stageData->id);
    }
}

// --- The list ------------------------------------------------------------------------------------------------------

void CoinRushStageList::Bind(Binder& bind) {
    bind.Child("listParent", _listParent);
}

// Adds rows without removing earlier ones, so a second call on the same list would show the stages
// twice. The page calls it once, from OnCreate.
void CoinRushStageList::Init(std::function<void(int32_t)> showStagePopupAction) {
    auto rows = CoinRushDataHolder::Instance().FindAll();
    // By stage, the last first; rows of one stage keep their id order.
    std::ranges::sort(rows, [](const auto& a, const auto& b) {
        // Rows given as stage 5 id 2, stage 7 id 3 and stage 5 id 1 come out as ids 3, 1, 2. The
        // id has to decide ties because this sort does not keep the order of equal elements.
        return a->stage_id != b->stage_id ? a->stage_id > b->stage_id : a->id < b->id;
    });
    const auto user = UserData::Instance();
    for (const auto& row : rows) {
        // Without a user no row counts as unlocked, and the list stays empty.
        if (user == nullptr || !row->IsUnlock(*user)) {
            continue;
        }
        auto& item = Instantiate<CoinRushStageListItem>(CoinRushStageListItem::TEMPLATE, _listParent.Get());
        // The callback is copied for each row. Moving it would leave the rows after the first with
        // an empty one, and their taps would be ignored.
        item.Init(*row, showStagePopupAction);
    }
}

// --- The page ------------------------------------------------------------------------------------------------------

void CoinRushPageScript::Bind(Binder& bind) {
    bind.Child("challengeCount", _challengeCountText);
    bind.Child("help", _helpButton);
    bind.Child("back", _backButton);
    bind.Child("countPlus", _countPlusButton);
    bind.Child("stageList", _stageList);
    bind.Handler("OnHelpButton", &CoinRushPageScript::OnHelpButton);
    bind.Handler("OnBack", &CoinRushPageScript::OnBack);
    bind.Routine("OnCountPlusButton", &CoinRushPageScript::OnCountPlusButton);
}

void CoinRushPageScript::OnCreate() {
    // Both callbacks hold a reference that is checked on use, not a bare pointer, so a call that
    // comes after the page is gone does nothing.
    const Ref<CoinRushPageScript> self(*this);
    // The page itself is the key of the subscription; OnDestroy must remove it with the same key.
    CoinRushCountHealConfirmPopupScript::OnCountHeal.Add(this, [self] {
        if (CoinRushPageScript* page = self.Get()) {
            page->RefreshChallengeCount();
        }
    });
    _stageList->Init([self](int32_t stageId) {
        if (CoinRushPageScript* page = self.Get()) {
            page->ShowStagePopup(stageId);
        }
    });
    RefreshChallengeCount();
}

void CoinRushPageScript::OnStart() {
    StageServices::PlayBgm(ISoundManager::Bgm::Main);
    if (const auto user = UserData::Instance()) {
        // Here the description depends on not having been completed yet. The help button calls
        // RunStory instead, which shows it again on request.
        UserDataLogic::RunStoryIfNotComplete(*user, StoryId::COIN_RUSH_DESCRIPTION, true);
    }
}

void CoinRushPageScript::OnDestroy() {
    CoinRushCountHealConfirmPopupScript::OnCountHeal.Remove(this);
}

// With a limit of 3 and one play used the label ends in 2/3 and the recovery button is off; with 3
// used it ends in 0/3 and the button is on. Without a user nothing counts as used, so the full
// limit is shown. In this file it runs at creation and after a recovery, so a change of day alone
// does not rewrite the label.
void CoinRushPageScript::RefreshChallengeCount() {
    const auto user = UserData::Instance();
    const int32_t used = user != nullptr ? UserDataLogic::GetCoinRushClearCount(*user, Clock::Now()) : 0;
    const int32_t limit = Setting("coin_rush_challenge_count_limit");
    _challengeCountText->SetText(LocalizeUtil::GetText("battle_stage_remaining_count") +
                                 Format::String(" {0}/{1}", limit - used, limit));
    // Plays are given back only once none is left.
    _countPlusButton->interactable = limit - used == 0;
}

void CoinRushPageScript::OnHelpButton() {
    if (const auto user = UserData::Instance()) {
        UserDataLogic::RunStory(*user, StoryId::COIN_RUSH_DESCRIPTION, false);
    }
}

Routine<> CoinRushPageScript::OnCountPlusButton() {
    IPopupManager* popups = StageServices::Popups();
    if (popups == nullptr) {
        co_return;
    }
    auto& heal = Instantiate<CoinRushCountHealConfirmPopupScript>(CoinRushCountHealConfirmPopupScript::TEMPLATE);
    heal.calledWhenStaminaShort = false;
    // Nothing is refreshed after the wait: a successful recovery reaches the label through
    // OnCountHeal, and a cancelled one changes no count.
    co_await popups->ShowPopup(heal.GetComponent<PopupScript>());
}

void CoinRushPageScript::OnBack() {
    IMainScript* host = IMainScript::GetCurrentMainScript();
    if (host == nullptr) {
        FrameworkDebug::LogError(NO_HOST);
        return;
    }
    host->OnBack();
}

// The rows' callback returns nothing and cannot wait, so the part that waits for the popup is
// started as a separate routine.
void CoinRushPageScript::ShowStagePopup(int32_t stageId) {
    StageServices::PlaySe(ISoundManager::Se::Ok);
    StartRoutine(StagePopupRoutine(stageId));
}

Routine<> CoinRushPageScript::StagePopupRoutine(int32_t stageId) {
    IMainScript* host = IMainScript::GetCurrentMainScript();
    IPopupManager* popups = StageServices::Popups();
    if (host == nullptr || popups == nullptr) {
        FrameworkDebug::LogError(NO_HOST);
        co_return;
    }
    auto& popup = Instantiate<BattleStagePopupScript>(BATTLE_POPUP_TEMPLATE);
    popup.Init(host, stageId, nullptr, nullptr, Constants::ChallengeMode::OFF, true);
    // This shared pointer keeps the popup object alive past its closing, because its outcome is
    // read after the wait. Holding only the plain reference would risk reading a destroyed object.
    const auto result = std::static_pointer_cast<BattleStagePopupScript>(popup.shared_from_this());
    co_await popups->ShowPopup(popup.GetComponent<PopupScript>());
    // Any other outcome leaves the player on this page. The pending mission display is cleared
    // before the scene load is requested.
    if (result->next == BattleStagePopupScript::Next::BattleScene) {
        MissionAnnouncementScript::ClearDisplayMission();
        Engine::Instance().LoadScene(std::string(Constants::Scenes::BattleScene));
    }
}

}  // namespace Vesk

/*
 * Turns a tap on one of five rows into a result that the opener reads after the popup closes. The
 * popup numbers its rows and hands each one a callback; a row works out its own lock and cleared
 * mark from the user's progress. A tap runs from the row's OnClick through that callback to
 * OnListItemClick, which stores the choice and closes the popup.
 */
#include "events/themeevent/SelectChallengeModePopup.h"

#include <utility>

#include <fmt/format.h>

#include "data/user/StageProgress.h"
#include "data/user/UserData.h"
#include "engine/Node.h"
#include "engine/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "framework/LocalizeUtil.h"
#include "framework/popup/PopupScript.h"
#include "framework/popup/StandardPopups.h"
#include "widgets/ChallengeIconScript.h"

namespace Vesk {

VESK_SCRIPT(SelectChallengeModePopupScript);
VESK_SCRIPT(SelectChallengeModeListItemScript);

void SelectChallengeModeListItemScript::Bind(Binder& bind) {
    bind.Child("clear", _clearImage);
    bind.Child("lock", _lockObj);
    bind.Child("button", _button);
    bind.Child("label", _label);
    bind.Child("icon", _icon);
    bind.Handler("OnClick", &SelectChallengeModeListItemScript::OnClick);
}

// The popup must set _challengeModeNum before this runs, since the icon, the label, the lock and
// the cleared mark all depend on it.
void SelectChallengeModeListItemScript::Init(int32_t stageId, std::function<void(int32_t)> clickAction) {
    // Row indexes start at 0 but mode values at 1: row 0 becomes mode 1 with the text
    // event_challenge_mode_1, and row 4 becomes mode 5.
    const auto mode = static_cast<Constants::ChallengeMode>(_challengeModeNum + 1);
    _icon->SetIcon(mode);
    _label->SetText(LocalizeUtil::GetText(fmt::format("event_challenge_mode_{}", _challengeModeNum + 1)));
    const auto user = UserData::Instance();
    const bool allCleared = user != nullptr && UserDataLogic::HasChallengeStageCleared(*user, stageId, 0);
    // The four leads' modes wait for the all-towers mode.
    _locked = _challengeModeNum != 0 && !allCleared;
    _lockObj->SetActive(_locked);
    _button->interactable = !_locked;
    if (_locked) {
        _clearImage->SetActive(false);
        return;
    }
    _clearImage->SetActive(user != nullptr &&
                           UserDataLogic::HasChallengeStageCleared(*user, stageId, _challengeModeNum));
    _clickAction = std::move(clickAction);
}

void SelectChallengeModeListItemScript::OnClick() {
    if (_clickAction) {
        _clickAction(_challengeModeNum);
    }
}

void SelectChallengeModePopupScript::Bind(Binder& bind) {
    for (size_t i = 0; i < _listItems.size(); ++i) {
        bind.Child(fmt::format("mode{}", i), _listItems[i]);
    }
    // Closing this way leaves IsSelect false, which the opener takes as no choice made.
    bind.Handler("Close", [this] { ClosePopupOf(*this); });
}

void SelectChallengeModePopupScript::Init(int32_t stageId) {
    const Ref<SelectChallengeModePopupScript> self(this);
    for (size_t i = 0; i < _listItems.size(); ++i) {
        SelectChallengeModeListItemScript& row = *_listItems[i];
        row._challengeModeNum = static_cast<int32_t>(i);
        row.Init(stageId, [self](int32_t mode) {
            if (SelectChallengeModePopupScript* popup = self.Get()) {
                popup->OnListItemClick(mode);
            }
        });
    }
}

void SelectChallengeModePopupScript::OnListItemClick(int32_t challengeMode) {
    // The result is written before the close, as the opener reads it once the popup has gone.
    IsSelect = true;
    SelectChallengeMode = static_cast<Constants::ChallengeMode>(challengeMode + 1);
    ClosePopupOf(*this);
}

}  // namespace Vesk

/*
 * Lets the player take one boon from a drawn list, shown on buttons that slide in, and applies the
 * tapped one to the battle model. The list is drawn at creation, so the start step can decide on
 * the fourth button before the opening routine fills and slides the buttons. A choice button only
 * passes its tap on; the popup uses the button's index as the index into the list, so both must
 * keep the same order. A reroll replaces the list and runs the same fill and slide again. Once
 * `_chosen` is set, taps and rerolls are ignored, and the closing routine fades out and closes the
 * popup.
 */
#include "battle/PomberlynPopupScript.h"

#include <algorithm>

#include <fmt/format.h>

#include "battle/BattleManager.h"
#include "battle/BattleServices.h"
#include "battle/SenninLogic.h"
#include "core/Log.h"
#include "data/master/TowerTables.h"
#include "data/user/TutorialManager.h"
#include "data/user/UserData.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "framework/LocalizeUtil.h"
#include "framework/popup/PopupScript.h"
#include "framework/popup/StandardPopups.h"

namespace Vesk {

namespace {

/// How far the choices start off to the right before they slide in.
constexpr float SLIDE_DISTANCE = 800.0F;
constexpr double SLIDE_SECONDS = 0.5;
constexpr double SLIDE_STAGGER_SECONDS = 0.1;
// Must outlast the slides: the fourth button starts at 3 * 0.1 = 0.3 s and arrives at 0.3 + 0.5 =
// 0.8 s, so at 1.0 s nothing tappable is still moving.
constexpr double TAPPABLE_AFTER_SECONDS = 1.0;
constexpr double FADE_HOLD_SECONDS = 0.75;
constexpr double TUTORIAL_WAIT_SECONDS = 0.8;
constexpr float BOB_HEIGHT = 20.0F;
constexpr Colour REROLL_GREY{128, 128, 128, 255};

// The tween is relative: a `by` of -800 moves the node 800 to the left of where it stands. Getter
// and setter go through a `Ref`, so a node that is gone by then is skipped rather than written to.
Tween MoveAnchoredX(Node& node, float by, double seconds) {
    const Ref<Node> target(&node);
    return Tween::To(
               node, [target] { return target.Get() != nullptr ? target->Rect().anchoredPosition.x : 0.0F; },
               [target](float x) {
                   if (Node* each = target.Get()) {
                       each->Rect().anchoredPosition.x = x;
                   }
               },
               by, seconds)
        .SetRelative();
}

// False once the tutorial is finished, whatever phase the user data still holds.
bool InPhase(TutorialPhase phase) {
    const auto user = UserData::Instance();
    return !TutorialManager::HasFinishedTutorial(*user) && user->tutorialPhase.value() == phase;
}

}  // namespace

// --- One choice ---

void EffectSelectButtonScript::Bind(Binder& bind) {
    bind.Child("icon", _icon);
    bind.Child("note", _text);
    bind.Child("current", _textCurrent);
    bind.Child("next", _textSelect);
    bind.Child("selected", _selectedButtonImage);
    bind.Child("button", _button);
    bind.Handler("OnTap", [this] {
        if (onTap) {
            onTap();
        }
    });
}

// Runs again on the same button after a reroll, so it also clears the selected mark.
void EffectSelectButtonScript::Init(std::shared_ptr<const SenninData> boon, const BattleModel& model) {
    senninData = std::move(boon);
    const int32_t type = senninData->type;
    // Types count from 1 and the icons from 0: type 9 reads index 8. The check keeps any other
    // type from reading outside the array.
    if (type >= 1 && type <= 9) {
        _icon->SetSprite(effectIcons[static_cast<size_t>(type - 1)]);
    }
    _text->SetText(LocalizeUtil::GetText(fmt::format("battle_sennin_note_{}", senninData->id), senninData->effect));
    const auto [current, next] = SenninLogic::GetCurrentNextValue(model, *senninData);
    // Types 1 and 6 are plain amounts; the types in the second branch are percentages, so a step
    // from 10 to 15 reads "10%" and "15%".
    if (type == 1 || type == 6) {
        _textCurrent->SetText(fmt::format("{}", current));
        _textSelect->SetText(fmt::format("{}", next));
    } else if (type == 2 || type == 3 || type == 5 || type == 8 || type == 9) {
        _textCurrent->SetText(fmt::format("{}%", current));
        _textSelect->SetText(fmt::format("{}%", next));
    }
    _selectedButtonImage->SetActive(false);
}

void EffectSelectButtonScript::Select() {
    _selectedButtonImage->SetActive(true);
}

// --- The popup ---

void PomberlynPopupScript::Bind(Binder& bind) {
    bind.Child("pomberlyn", _pomberlyn);
    bind.Child("content", _contentRoot);
    for (int i = 0; i < CHOICES; ++i) {
        bind.Child(fmt::format("choice{}", i), _selectItem[static_cast<size_t>(i)]);
    }
    bind.Child("reroll", _rerollButton);
    bind.Child("rerollCount", _rerollCountText);
    bind.Handler("RerollClick", &PomberlynPopupScript::RerollClick);
}

BattleModel& PomberlynPopupScript::Model() const {
    return _battleManager->model;
}

void PomberlynPopupScript::OnCreate() {
    _battleManager = BattleManager::Instance();
    for (int i = 0; i < CHOICES; ++i) {
        // The captured index is the button's place in `_selectItem`, which `OnSelect` then uses on
        // `_selectItemList`.
        _selectItem[static_cast<size_t>(i)]->onTap = [this, i] { OnSelect(i); };
    }
    // Keeps the content unseen until `InitCoro` has blacked out the screen.
    _contentRoot->alpha = 0.0F;
    _isTutorial = !TutorialManager::HasFinishedTutorial(*UserData::Instance());
    // A negative count removes the button altogether, while 0 leaves it visible but grey and dead
    // (see `RefreshRerollButton`).
    if (Model().RerollCount.value() < 0) {
        _rerollButton->GetNode().SetActive(false);
    }
    // `excludeIds` is still empty here, so the first draw has no repeats to avoid.
    _selectItemList =
        SenninLogic::GetSelectItem(_isTutorial, CHOICES, excludeIds, UserData::Instance()->paidUser.value());
}

void PomberlynPopupScript::OnStart() {
    // A paid player sees a fourth choice, as long as the draw has a fourth row to show (the tutorial draws three).
    const bool fourth = UserData::Instance()->paidUser.value() && _selectItemList.size() >= CHOICES;
    // Has to be settled before `InitCoro` starts, because `ResetSelectButtonPosition` fills only
    // the buttons that are active.
    _selectItem[CHOICES - 1]->GetNode().SetActive(fourth);
    Model().RerollCount.AddListener(*this, [this](const int32_t& num) { UpdateRerollCount(num); });
    StartRoutine(InitCoro());
    Node& chara = *_pomberlyn;
    _pomberlynSeq = Tween::Sequence().SetOwner(*this).SetLoops(-1);
    const Ref<Node> bob(&chara);
    const auto moveY = [bob](float by) {
        return Tween::To(
                   *bob, [bob] { return bob.Get() != nullptr ? bob->Rect().anchoredPosition.y : 0.0F; },
                   [bob](float y) {
                       if (Node* each = bob.Get()) {
                           each->Rect().anchoredPosition.y = y;
                       }
                   },
                   by, 1.0)
            .SetRelative()
            .SetEase(Ease::InOutSine);
    };
    // Down 20 and up 20 cancel out, so the endless loop of two seconds does not drift.
    _pomberlynSeq.Append(moveY(-BOB_HEIGHT));
    _pomberlynSeq.Append(moveY(BOB_HEIGHT));
}

void PomberlynPopupScript::OnDestroy() {
    // The bobbing sequence loops without end, so it has to be stopped by hand.
    _pomberlynSeq.Kill();
    for (auto& slide : _slides) {
        slide.Kill();
    }
}

void PomberlynPopupScript::UpdateRerollCount(int num) {
    _rerollCountText->SetText(fmt::format("{}", num));
}

// The buttons are filled and pushed aside while the content is still transparent, and the content
// appears under the black screen, so the player first sees the choices as they slide in.
Routine<> PomberlynPopupScript::InitCoro() {
    ResetSelectButtonPosition();
    auto* blocker = BattleServices::Blocker();
    co_await blocker->BlackOut(true);
    _contentRoot->alpha = 1.0F;
    co_await WaitRealSeconds{FADE_HOLD_SECONDS};
    co_await blocker->BlackOut(false);
    ShowSelectButton();
    RefreshRerollButton();
    if (auto* sound = BattleServices::Sound()) {
        sound->ResetBgmPosition(ISoundManager::Bgm::Talk);
        sound->PlayBgm(ISoundManager::Bgm::Talk);
    }
    // Each pass waits 0.8 s and then advances the tutorial; the loop ends as soon as the phase is
    // no longer this one.
    while (InPhase(TutorialPhase::_52_WAIT_CHOOSER)) {
        co_await WaitRealSeconds{TUTORIAL_WAIT_SECONDS};
        const auto next = TutorialManager::ProceedTutorialPhase(*UserData::Instance());
        Log::Debug(fmt::format("進捗進める:{}", static_cast<int32_t>(next)));
    }
}

// Gives the active buttons the rows in list order. Only the last button can be inactive, so row
// `k` lands on button `k`, as `OnSelect` expects.
void PomberlynPopupScript::ResetSelectButtonPosition() {
    size_t k = 0;
    for (auto& choice : _selectItem) {
        if (!choice->GetNode().ActiveSelf() || k >= _selectItemList.size()) {
            continue;
        }
        choice->Init(_selectItemList[k], Model());
        // Added to the current position, so it relies on the previous slide having ended: two
        // calls without a slide between them would leave a button 1600 to the right.
        choice->GetNode().Rect().anchoredPosition.x += SLIDE_DISTANCE;
        choice->_button->interactable = false;
        ++k;
    }
    _rerollButton->interactable = false;
    RefreshRerollButton();
}

void PomberlynPopupScript::ShowSelectButton() {
    for (auto& slide : _slides) {
        slide.Kill(true);
    }
    _slides.clear();
    for (size_t i = 0; i < _selectItem.size(); ++i) {
        _slides.push_back(MoveAnchoredX(_selectItem[i]->GetNode(), -SLIDE_DISTANCE, SLIDE_SECONDS)
                              .SetDelay(static_cast<double>(i) * SLIDE_STAGGER_SECONDS)
                              .SetOwner(*this));
    }
    const Ref<PomberlynPopupScript> self(this);
    // Taps are enabled by one shared delay instead of by each slide, so all choices open together.
    // The callback checks `_chosen`, as a choice already made must not get its buttons back.
    _slides.push_back(Tween::Delay(TAPPABLE_AFTER_SECONDS).SetOwner(*this).OnComplete([self] {
        auto* popup = self.Get();
        if (popup == nullptr || popup->_chosen) {
            return;
        }
        for (auto& choice : popup->_selectItem) {
            choice->_button->interactable = true;
        }
        popup->_rerollButton->interactable = true;
        // Comes after the line that enables the button, so that it is switched off again when no
        // reroll is left.
        popup->RefreshRerollButton();
    }));
}

// Only ever switches the button off; turning it on is left to the delay in `ShowSelectButton`.
void PomberlynPopupScript::RefreshRerollButton() {
    auto* image = _rerollButton->GetComponent<Image>();
    if (Model().RerollCount.value() <= 0) {
        _rerollButton->interactable = false;
        if (image != nullptr) {
            image->colour = REROLL_GREY;
        }
    }
}

void PomberlynPopupScript::RerollClick() {
    if (Model().RerollCount.value() <= 0 || _chosen) {
        return;
    }
    Log::Debug("リロール");
    // A free player has not seen the fourth row, so it is not excluded and may still turn up as
    // new in a later draw.
    const size_t shown = UserData::Instance()->paidUser.value() ? CHOICES : CHOICES - 1;
    for (size_t i = 0; i < shown && i < _selectItemList.size(); ++i) {
        const int32_t id = _selectItemList[i]->id;
        if (std::ranges::find(excludeIds, id) == excludeIds.end()) {
            excludeIds.push_back(id);
            Log::Debug(fmt::format("仙人除外ID:{}", id));
        }
    }
    _selectItemList =
        SenninLogic::GetSelectItem(_isTutorial, CHOICES, excludeIds, UserData::Instance()->paidUser.value());
    // The old slides have to end before the reset, which shifts the buttons from wherever they
    // stand.
    for (auto& slide : _slides) {
        slide.Kill(true);
    }
    ResetSelectButtonPosition();
    ShowSelectButton();
    // The listener added in `OnStart` updates the number shown. The refresh has to follow: going
    // from 1 to 0, only the new count turns the button grey.
    Model().RerollCount.SetValue(Model().RerollCount.value() - 1);
    RefreshRerollButton();
}

void PomberlynPopupScript::OnSelect(int index) {
    if (_chosen || index < 0 || static_cast<size_t>(index) >= _selectItemList.size()) {
        return;
    }
    // Set before anything else happens, so a second tap cannot apply another boon.
    _chosen = true;
    if (_isTutorial) {
        BattleServices::Blocker()->HideHighlight();
    }
    StartRoutine(CloseCoro());
    // Applied at once rather than after the fade, so the boon does not depend on the closing
    // routine getting to its end.
    SenninLogic::SelectSenninEffect(Model(), *_selectItemList[static_cast<size_t>(index)]);
    BattleServices::PlaySe(ISoundManager::Se::Battle_Buff);
    for (size_t i = 0; i < _selectItem.size(); ++i) {
        auto& choice = *_selectItem[i];
        choice._button->interactable = false;
        if (static_cast<int>(i) == index) {
            choice.Select();
        } else {
            choice.GetNode().SetActive(false);
        }
    }
    _rerollButton->interactable = false;
}

Routine<> PomberlynPopupScript::CloseCoro() {
    auto* blocker = BattleServices::Blocker();
    co_await blocker->BlackOut(true);
    // Hidden only once the screen is black, so the content is gone when the picture returns.
    _contentRoot->alpha = 0.0F;
    co_await WaitRealSeconds{FADE_HOLD_SECONDS};
    co_await blocker->BlackOut(false);
    // The tutorial moves on once the popup has left the stack (see BattleManager::ShowPomberlynPopup): a message it
    // opened at once would sit above this popup and keep it from closing.
    ClosePopupOf(*this);
}

VESK_SCRIPT(EffectSelectButtonScript);
VESK_SCRIPT(PomberlynPopupScript);

}  // namespace Vesk

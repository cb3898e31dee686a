/*
 * Plays a talk scene as a chain of coroutines: PageLoop runs the start effect, then the picture
 * change, typing and tap wait of one page after another, and last the end effect and the close.
 * The tap handler only sets `_tapped`, which the typewriter reads and clears through a callback.
 * Skip runs beside the page loop, and both end in Finish, where `_finishing` lets just the first
 * one through. The popup can be destroyed during a wait, so the routines are static, hold a Ref
 * and test it before touching the popup again. TalkPopupScript is independent of all this.
 */
#include "framework/talk/CharaTalkPopupScript.h"

#include "core/Fault.h"
#include "data/master/MasterText.h"
#include "data/master/TalkAndHelpTables.h"
#include "engine/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiContext.h"
#include "framework/FrameworkDebug.h"
#include "framework/IPopupManager.h"
#include "framework/popup/StandardPopups.h"
#include "framework/popup/UiManagers.h"
#include "framework/talk/Typewriter.h"
#include "framework/ui/Fades.h"

namespace Vesk {

VESK_SCRIPT(CharaTalkPopupScript);
VESK_SCRIPT(TalkPopupScript);

namespace {

ISoundManager* Sound() {
    return UiManagers::Current().sound;
}

}  // namespace

// Returns a reference to a function-local static, so assigning to the result replaces the lookup
// for all scenes. The default turns picture 7 into "TalkImageAtlas/talk_7".
std::function<std::shared_ptr<const Sprite>(int)>& CharaTalkPopupScript::TalkSprite() {
    static std::function<std::shared_ptr<const Sprite>(int)> lookup = [](int bgImage) {
        return UiContext::FindSprite("TalkImageAtlas/talk_" + std::to_string(bgImage));
    };
    return lookup;
}

// Only stores the scene; OnStart plays it and needs the pages found here. Page -1 means that no
// page has begun, and an empty `resumeBgm` means that no music is started at the end.
void CharaTalkPopupScript::Init(int talkGroupNumber, std::optional<ISoundManager::Bgm> resumeBgm,
                                bool enableStartSlideEffect) {
    _talkDatas = TalkDataHolder::Instance().FindGroupNo(talkGroupNumber);
    _currentPage = -1;
    _resumeBgm = resumeBgm;
    _enableStartSlideEffect = enableStartSlideEffect;
}

void CharaTalkPopupScript::Bind(Binder& bind) {
    bind.Child("background", _backgroundImage);
    bind.Child("contents", _contentsParent);
    bind.Child("talkContents", _talkContents);
    bind.Child("picture", _talkImage);
    bind.Child("tapToNext", _tapToNextImage);
    bind.Child("nameFrame", _charaNameFrame);
    bind.Child("message", _message);
    bind.Child("name", _charaName);
    bind.Handler("OnTapped", &CharaTalkPopupScript::OnTapped);
    bind.Handler("OnSkipButtonClicked", &CharaTalkPopupScript::OnSkipButtonClicked);
}

// Leaves the tap pending instead of acting on it. A tap made during a fade between pages stays
// set, so the next message appears whole at its first step.
void CharaTalkPopupScript::OnTapped() {
    UiManagers::PlaySe(static_cast<int>(ISoundManager::Se::Ok));
    _tapped = true;
}

// The button already works during the start effect, because page -1 is below the page count.
// `_skipping` keeps a second confirm popup from opening over the first.
void CharaTalkPopupScript::OnSkipButtonClicked() {
    if (_currentPage < PageCount() && !_skipping && !_finishing) {
        StartRoutine(Skip(this));
    }
}

void CharaTalkPopupScript::OnStart() {
    if (_talkDatas.empty()) {
        // The master data has rows for every group the game starts; a scene without any cannot be played.
        ReportFault("a talk scene without pages was started");
        // PageLoop takes the first page without a check, so an empty scene has to end here.
        ClosePopupOf(*this);
        return;
    }
    // Hidden until StartTalkEffect has waited a frame, so the backdrop is not seen in its final
    // place before it slides in.
    if (_enableStartSlideEffect) {
        if (CanvasGroup* contents = _contentsParent.Get()) {
            contents->GetNode().SetActive(false);
        }
        if (Image* backdrop = _backgroundImage.Get()) {
            backdrop->GetNode().SetActive(false);
        }
    }
    StartRoutine(PageLoop(this));
}

// With three pages the index runs 0, 1, 2 and the loop stops at 3. A skip confirmed while a page
// is showing sets `_currentPage` to 3; if a tap then ends that page, the index becomes 4, the loop
// breaks, and Finish returns at once because the skip is already in it.
Routine<> CharaTalkPopupScript::PageLoop(Ref<CharaTalkPopupScript> self) {
    co_await StartTalkEffect(self, self->_talkDatas.front());
    int index = 0;
    while (self) {
        self->_currentPage = index;
        if (index >= self->PageCount()) {
            break;
        }
        // The page is passed as a shared pointer held by the routine, so the row outlives the
        // popup's own list if the popup goes away during a wait.
        co_await PrintTalkRoutine(self, self->_talkDatas[static_cast<size_t>(index)]);
        if (!self) {
            co_return;
        }
        index = self->_currentPage + 1;  // read again: a confirmed skip moves it past the end
    }
    if (self) {
        co_await Finish(self);
    }
}

void CharaTalkPopupScript::ShowPicture(const TalkData& page) {
    if (Image* picture = _talkImage.Get()) {
        picture->GetNode().SetActive(true);
        // An empty lookup function is allowed and leaves the picture without a sprite.
        picture->sprite = TalkSprite() ? TalkSprite()(page.bg_image) : nullptr;
    }
    if (CanvasGroup* frame = _charaNameFrame.Get()) {
        frame->GetNode().SetActive(ShouldShowCharaNameFrame(page.talk_chara));
    }
    if (Label* name = _charaName.Get()) {
        name->SetText(page.GetTalkCharaName());
    }
    // PrintTalkRoutine compares the next page with this number to decide whether the scene has to
    // be switched.
    _showingTalkImageId = page.bg_image;
}

// Brings the scene in and starts the talk music. With the slide, the backdrop takes 0.75 s, then
// the music starts, then the contents fade in for 0.75 s, so the first page begins about 1.5 s
// later. Without it, the music starts at once.
Routine<> CharaTalkPopupScript::StartTalkEffect(Ref<CharaTalkPopupScript> self, Page first) {
    co_await NextFrame{};
    if (!self) {
        co_return;
    }
    if (CanvasGroup* contents = self->_contentsParent.Get()) {
        contents->GetNode().SetActive(true);
    }
    Image* backdrop = self->_backgroundImage.Get();
    if (backdrop != nullptr) {
        backdrop->GetNode().SetActive(true);
    }
    if (Label* message = self->_message.Get()) {
        message->SetText("");
    }
    // The first picture is set here, so the page loop finds it already showing on page 0 and does
    // not switch the scene again.
    self->ShowPicture(*first);

    if (self->_enableStartSlideEffect) {
        if (CanvasGroup* contents = self->_contentsParent.Get()) {
            // Made transparent in the same step that activated it, with no wait between, so the
            // contents do not flash up before their fade.
            contents->alpha = 0.0F;
        }
        if (backdrop != nullptr) {
            // The backdrop starts one full width to the right: at a width of 1080 it moves from x
            // 1080 to 0.
            const float width = UiLayout::RectSize(backdrop->GetNode()).x;
            backdrop->GetNode().Rect().anchoredPosition = {width, 0.0F};
            Tween slide = MoveAnchored(backdrop->GetNode(), {0.0F, 0.0F}, 0.75);
            slide.SetEase(Ease::OutCubic);
            co_await slide;
        }
        if (!self) {
            co_return;
        }
        if (ISoundManager* sound = Sound()) {
            sound->ResetBgmPosition(ISoundManager::Bgm::Talk);
            sound->PlayBgm(ISoundManager::Bgm::Talk);
        }
        if (CanvasGroup* contents = self->_contentsParent.Get()) {
            co_await FadeGroup(*contents, 1.0F, 0.75);
        }
        co_return;
    }
    if (ISoundManager* sound = Sound()) {
        sound->ResetBgmPosition(ISoundManager::Bgm::Talk);
        sound->PlayBgm(ISoundManager::Bgm::Talk);
    }
}

// Reverses the entrance: the contents fade out, the backdrop slides off to the right, and only
// then is the earlier music started again.
Routine<> CharaTalkPopupScript::EndTalkEffect(Ref<CharaTalkPopupScript> self) {
    Image* backdrop = self->_backgroundImage.Get();
    // A skip can come while the start effect is still running, so contents and backdrop are first
    // put in their resting state.
    if (CanvasGroup* contents = self->_contentsParent.Get()) {
        contents->alpha = 1.0F;
    }
    if (backdrop != nullptr) {
        backdrop->GetNode().Rect().anchoredPosition = {0.0F, 0.0F};
    }
    if (CanvasGroup* contents = self->_contentsParent.Get()) {
        co_await FadeGroup(*contents, 0.0F, 0.75);
    }
    if (!self) {
        co_return;
    }
    // Fetched again, because the image may have been destroyed during the fade.
    if (Image* image = self->_backgroundImage.Get()) {
        const float width = UiLayout::RectSize(image->GetNode()).x;
        Tween slide = MoveAnchored(image->GetNode(), {width, 0.0F}, 0.75);
        slide.SetEase(Ease::OutCubic);
        co_await slide;
    }
    if (self && self->_resumeBgm) {
        if (ISoundManager* sound = Sound()) {
            sound->PlayBgm(*self->_resumeBgm);
        }
    }
}

Routine<> CharaTalkPopupScript::Finish(Ref<CharaTalkPopupScript> self) {
    if (self->_finishing) {
        co_return;
    }
    // Set before the first wait; otherwise the page loop and the skip could both run the end
    // effect and close the popup twice.
    self->_finishing = true;
    co_await EndTalkEffect(self);
    if (self) {
        ClosePopupOf(*self);
    }
}

// Pages with pictures 3, 3, 5 fade out just the old message before the second page, but fade the
// whole talk contents out and in before the third.
Routine<> CharaTalkPopupScript::PrintTalkRoutine(Ref<CharaTalkPopupScript> self, Page page) {
    if (self->_showingTalkImageId == page->bg_image) {
        co_await FadeMessage(self);
    } else {
        co_await SwitchTalkScene(self, page);
    }
    if (self) {
        co_await ShowTalkMessage(self, page);
    }
}

Routine<> CharaTalkPopupScript::FadeMessage(Ref<CharaTalkPopupScript> self) {
    co_await Typewriter::FadeOutAndClear(self->_message, 0.2);
}

Routine<> CharaTalkPopupScript::SwitchTalkScene(Ref<CharaTalkPopupScript> self, Page page) {
    if (CanvasGroup* contents = self->_talkContents.Get()) {
        co_await FadeGroup(*contents, 0.0F, 0.25);
    }
    if (!self) {
        co_return;
    }
    if (Label* message = self->_message.Get()) {
        message->SetText("");
    }
    // Swapped while the contents are transparent, so the old picture is not seen jumping to the
    // new one.
    self->ShowPicture(*page);
    if (CanvasGroup* contents = self->_talkContents.Get()) {
        co_await FadeGroup(*contents, 1.0F, 0.25);
    }
}

// Also updates the speaker, because pages that keep the picture do not pass through ShowPicture.
Routine<> CharaTalkPopupScript::ShowTalkMessage(Ref<CharaTalkPopupScript> self, Page page) {
    const bool showFrame = ShouldShowCharaNameFrame(page->talk_chara);
    CanvasGroup* frame = self->_charaNameFrame.Get();
    // A frame that is already hidden needs no fade; this half second is spent only when a page
    // with a speaker is followed by one without on the same picture.
    if (frame != nullptr && frame->GetNode().ActiveSelf() && !showFrame) {
        co_await FadeGroup(*frame, 0.0F, 0.5);
        if (!self) {
            co_return;
        }
    }
    if (CanvasGroup* each = self->_charaNameFrame.Get()) {
        each->GetNode().SetActive(showFrame);
        if (showFrame) {
            // The fade above leaves the frame at alpha 0, so it must be made opaque again for the
            // next speaker.
            each->alpha = 1.0F;
        }
    }
    if (Label* name = self->_charaName.Get()) {
        name->SetText(page->GetTalkCharaName());
    }
    // Reading the flag also clears it, so one tap does one thing: it completes the typing or goes
    // to the next page, not both.
    auto takeTap = [self]() {
        if (!self || !self->_tapped) {
            return false;
        }
        self->_tapped = false;
        return true;
    };
    co_await Typewriter::Type(self->_message, page->GetMessage(), CHARACTER_SHOW_SPEED, takeTap);
    if (self) {
        co_await Typewriter::WaitForTap(self->_tapToNextImage, takeTap);
    }
}

// Asks for confirmation while the page loop keeps running, so the scene may have ended by the time
// the player answers. Finish handles that case.
Routine<> CharaTalkPopupScript::Skip(Ref<CharaTalkPopupScript> self) {
    IPopupManager* popups = UiManagers::Current().popups;
    if (popups == nullptr) {
        ReportFault("the talk's skip has no popup manager to ask with");
        co_return;
    }
    self->_skipping = true;
    auto [routine, confirm] =
        popups->ShowConfirmPopup(MasterText::Get("talk_confirm_skip"), MasterText::Get("talk_confirm_skip_btn_ok"),
                                 MasterText::Get("talk_confirm_skip_btn_cancel"), false);
    // Holds the confirm script through the wait, so its result can still be read after that popup
    // has closed.
    std::shared_ptr<ConfirmPopupScript> kept = confirm.Keep();
    co_await std::move(routine);
    if (!self) {
        co_return;
    }
    // Cleared before the answer is looked at, so the skip button works again after a cancel.
    self->_skipping = false;
    if (!kept || !kept->result) {
        co_return;
    }
    // Puts the page past the end, which stops the page loop when it next reads it and makes the
    // skip button do nothing.
    self->_currentPage = self->PageCount();
    co_await Finish(self);
}

// The number is only logged; it selects no content here.
void TalkPopupScript::Init(int talkGroupNo) {
    FrameworkDebug::Log("会話No:{0}", talkGroupNo);
}

void TalkPopupScript::Bind(Binder& bind) {
    bind.Child("next", _nextImage);
    bind.Handler("OnScreenClick", &TalkPopupScript::OnScreenClick);
    bind.Handler("OnSkip", &TalkPopupScript::OnSkip);
}

void TalkPopupScript::OnStart() {
    StartRoutine(Blink(this));
}

// Hides the marker for 0.5 s and shows it for 0.5 s until the popup is gone. Both the Ref and the
// image are looked up again after each wait.
Routine<> TalkPopupScript::Blink(Ref<TalkPopupScript> self) {
    while (self) {
        if (Image* next = self->_nextImage.Get()) {
            next->GetNode().SetActive(false);
        }
        co_await WaitSeconds{0.5};
        if (Image* next = self ? self->_nextImage.Get() : nullptr) {
            next->GetNode().SetActive(true);
        }
        co_await WaitSeconds{0.5};
    }
}

void TalkPopupScript::OnScreenClick() {
    ClosePopupOf(*this);
}

void TalkPopupScript::OnSkip() {
    StartRoutine(AskSkip(this));
}

// Cancelling leaves the popup open, and without a popup manager nothing happens.
Routine<> TalkPopupScript::AskSkip(Ref<TalkPopupScript> self) {
    IPopupManager* popups = UiManagers::Current().popups;
    if (popups == nullptr) {
        co_return;
    }
    auto [routine, confirm] =
        popups->ShowConfirmPopup("スキップしてもよろしいですか？", "スキップする", "キャンセル", false);
    std::shared_ptr<ConfirmPopupScript> kept = confirm.Keep();
    co_await std::move(routine);
    if (self && kept && kept->result) {
        ClosePopupOf(*self);
    }
}

}  // namespace Vesk

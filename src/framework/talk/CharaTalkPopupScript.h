#pragma once

// The character talk player: one talk scene of the talk table, page by page, each a picture, an optional speaker name
// and a message that types itself out on real time. A tap completes a typing page, the next tap goes on; the skip
// button asks first and then ends the scene. It is a popup: the popup manager makes it, calls `Init` and shows it,
// and the caller's wait ends once the scene has ended and the popup closed. Its routines end with it.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Tween.h"
#include "framework/ISoundManager.h"

namespace Vesk {

class Image;
class Label;
class CanvasGroup;
struct Sprite;
struct TalkData;

class CharaTalkPopupScript : public Component {
public:
    static constexpr float CHARACTER_SHOW_SPEED = 0.05F;

    Ref<Image> _backgroundImage;
    Ref<CanvasGroup> _contentsParent;
    Ref<CanvasGroup> _talkContents;
    Ref<Image> _talkImage;
    Ref<Image> _tapToNextImage;
    Ref<CanvasGroup> _charaNameFrame;
    Ref<Label> _message;
    Ref<Label> _charaName;

    /// The picture of a page by its number (the talk atlas's "talk_<n>"); replaceable for tests.
    static std::function<std::shared_ptr<const Sprite>(int bgImage)>& TalkSprite();

    void Init(int talkGroupNumber, std::optional<ISoundManager::Bgm> resumeBgm, bool enableStartSlideEffect);
    void OnTapped();
    void OnSkipButtonClicked();
    static bool ShouldShowCharaNameFrame(int talkChara) { return talkChara > 0; }

    int CurrentPage() const { return _currentPage; }
    int PageCount() const { return static_cast<int>(_talkDatas.size()); }

    void Bind(Binder& bind) override;

protected:
    void OnStart() override;

private:
    using Page = std::shared_ptr<const TalkData>;
    static Routine<> PageLoop(Ref<CharaTalkPopupScript> self);
    static Routine<> StartTalkEffect(Ref<CharaTalkPopupScript> self, Page first);
    static Routine<> EndTalkEffect(Ref<CharaTalkPopupScript> self);
    static Routine<> PrintTalkRoutine(Ref<CharaTalkPopupScript> self, Page page);
    static Routine<> SwitchTalkScene(Ref<CharaTalkPopupScript> self, Page page);
    static Routine<> ShowTalkMessage(Ref<CharaTalkPopupScript> self, Page page);
    static Routine<> FadeMessage(Ref<CharaTalkPopupScript> self);
    static Routine<> Skip(Ref<CharaTalkPopupScript> self);
    /// The end effect and the close, once, whichever of the page loop and the skip gets there first.
    static Routine<> Finish(Ref<CharaTalkPopupScript> self);
    void ShowPicture(const TalkData& page);

    std::vector<Page> _talkDatas;
    int _currentPage = -1;
    int _showingTalkImageId = -1;
    bool _tapped = false;
    std::optional<ISoundManager::Bgm> _resumeBgm;
    bool _enableStartSlideEffect = false;
    bool _finishing = false;
    bool _skipping = false;
};

/// A simpler talk popup with a blinking next marker, closed by a tap or a confirmed skip.
class TalkPopupScript : public Component {
public:
    Ref<Image> _nextImage;

    void Init(int talkGroupNo);
    void OnScreenClick();
    void OnSkip();

    void Bind(Binder& bind) override;

protected:
    void OnStart() override;

private:
    static Routine<> Blink(Ref<TalkPopupScript> self);
    static Routine<> AskSkip(Ref<TalkPopupScript> self);
};

}  // namespace Vesk

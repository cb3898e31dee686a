/*
 * Builds and runs four overlays that lie over a screen's own content. The balloon and loading
 * managers assemble their node trees in a static Create, keep Refs to the parts they change later,
 * and test those Refs before writing to a widget, so a part that has gone is skipped. The
 * balloon's blocker node doubles as its shown flag, which Show raises and HideBallonTip lowers.
 * The tips component draws a fresh group of messages whenever it is enabled and steps through it
 * on taps, while the touch blocker switches its own node off after a short wait or a later click.
 */
#include "framework/blocker/Overlays.h"

#include <algorithm>

#include "core/Random.h"
#include "data/master/MasterText.h"
#include "data/master/TalkAndHelpTables.h"
#include "engine/Engine.h"
#include "engine/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "framework/FrameworkDebug.h"
#include "framework/popup/CanvasOrders.h"
#include "framework/ui/KitElements.h"
#include "framework/ui/StretchOverParent.h"
#include "framework/ui/Widgets.h"

namespace Vesk {

VESK_SCRIPT(LoadingTipsScript);
VESK_SCRIPT(TouchBlocker);
VESK_SCRIPT(BalloonTipContent);

// --- The balloon tip ---------------------------------------------------------------------------------------------

void BalloonTipContent::SetPosition(glm::vec3 touchWorldPosition) {
    FrameworkDebug::Log("BalloonTipContent#SetPosition touchPos:({0}, {1}, {2})", touchWorldPosition.x,
                        touchWorldPosition.y, touchWorldPosition.z);
    UiRect& rect = GetNode().Rect();
    // The pivot is the edge of the balloon that sits on the anchor: 1 makes the body extend to the
    // left, 0 to the right. World x = 0 is taken as the middle, so a touch at 250 opens leftward,
    // one at -250 rightward, and exactly 0 counts as the right half.
    rect.pivot = touchWorldPosition.x >= 0.0F ? glm::vec2(1.0F, 0.5F) : glm::vec2(0.0F, 0.5F);
    // No offset: the touch chooses the side only, while the place comes from the template's
    // anchor.
    rect.anchoredPosition = {0.0F, 0.0F};
}

void BalloonTipManager::OnStart() {
    // Create leaves the blocker active, so it is lowered here. If Show has already run before this
    // start, the balloon is set and its blocker has to stay up.
    if (Image* blocker = _blocker.Get(); blocker != nullptr && !_balloon) {
        blocker->GetNode().SetActive(false);
    }
}

void BalloonTipManager::Show(Ref<BalloonTipContent> showObject, glm::vec3 touchWorldPosition) {
    BalloonTipContent* content = showObject.Get();
    // A balloon that has already gone changes nothing, so no blocker goes up without something to
    // show.
    if (content == nullptr) {
        return;
    }
    content->GetNode().SetParent(_safeArea.Get());
    _balloon = showObject;
    content->SetPosition(touchWorldPosition);
    if (Image* blocker = _blocker.Get()) {
        blocker->GetNode().SetActive(true);
    }
}

void BalloonTipManager::HideBallonTip() {
    if (BalloonTipContent* content = _balloon.Get()) {
        Destroy(content->GetNode());
    }
    // Destroy removes the node only at the end of the frame; clearing the Ref makes BalloonRect
    // answer null straight away.
    _balloon.Reset();
    if (Image* blocker = _blocker.Get()) {
        blocker->GetNode().SetActive(false);
    }
}

bool BalloonTipManager::IsShow() const {
    // The blocker's own active flag is the answer, whatever the state of its parents; without a
    // blocker it is false.
    const Image* blocker = _blocker.Get();
    return blocker != nullptr && blocker->GetNode().ActiveSelf();
}

Node* BalloonTipManager::BalloonRect() const {
    return _balloon ? &_balloon->GetNode() : nullptr;
}

BalloonTipManager& BalloonTipManager::Create(Node& parent) {
    Node& root = Node::Create("BalloonTip", &parent);
    root.AddComponent<Canvas>().sortingOrder = CanvasOrders::BALLOON;
    auto& manager = root.AddComponent<BalloonTipManager>();
    Node& blocker = Node::Create("Blocker", &root);
    StretchOverParent(blocker);
    auto& image = blocker.AddComponent<Image>();
    image.colour = Colour::Clear();
    manager._blocker = image;
    Node& safeArea = Node::Create("SafeArea", &root);
    StretchOverParent(safeArea);
    manager._safeArea = safeArea;
    return manager;
}

// --- The loading overlay -----------------------------------------------------------------------------------------

namespace {
Label& KitLabel(Node& node, std::string_view style, HorizontalAlign horizontal) {
    auto& label = node.AddComponent<Label>();
    label.raycastTarget = false;
    // The style goes on first because it may carry its own alignment, which the two lines below
    // must override.
    ApplyKitTextStyle(style, label.style);
    label.style.horizontal = horizontal;
    label.style.vertical = VerticalAlign::Middle;
    return label;
}
}  // namespace

void LoadingProgressBlockerManager::SetActive(bool active) {
    GetNode().SetActive(active);
}

bool LoadingProgressBlockerManager::IsActive() const {
    return GetNode().ActiveSelf();
}

void LoadingProgressBlockerManager::SetProgressPercent(int percent) {
    FrameworkDebug::Log("<color=yellow>Load Progress:{0}%</color>", percent);
    // The gauge decides for both widgets: without it the percentage text is left alone as well.
    ImageFilled* fill = gauge.Get();
    if (fill == nullptr) {
        return;
    }
    if (Label* text = percentText.Get()) {
        text->SetText(std::to_string(percent) + "%");
    }
    // The cast has to come before the division: 45 gives 0.45, whereas whole-number division would
    // give 0 for everything below 100. The value is not clamped here, so callers pass 0 to 100.
    fill->FillAmount(static_cast<float>(percent) / 100.0F);
}

void LoadingProgressBlockerManager::SetTextFromKey(const std::string& key) {
    if (Label* text = loadingText.Get()) {
        text->SetText(MasterText::Get(key));
    }
}

// Switches off the nodes themselves, and nothing in this class switches them on again, so the
// number and the bar stay hidden through later SetActive calls.
void LoadingProgressBlockerManager::HideProgress() {
    if (Label* text = percentText.Get()) {
        text->GetNode().SetActive(false);
    }
    if (ImageFilled* fill = gauge.Get()) {
        fill->GetNode().SetActive(false);
    }
}

bool LoadingProgressBlockerManager::IsGaugeShown() const {
    const ImageFilled* fill = gauge.Get();
    // Looks at the parents too, so the answer is false after HideProgress and also while the whole
    // overlay is inactive.
    return fill != nullptr && fill->GetNode().ActiveInHierarchy();
}

LoadingProgressBlockerManager& LoadingProgressBlockerManager::Create(Node& parent) {
    Node& root = Node::Create("LoadingProgress", &parent);
    root.AddComponent<Canvas>().sortingOrder = CanvasOrders::LOADING;
    auto& manager = root.AddComponent<LoadingProgressBlockerManager>();
    Node& blocker = Node::Create("Blocker", &root);
    StretchOverParent(blocker);
    // Alpha 153 of 255 is 60 %, so the screen beneath still shows through.
    blocker.AddComponent<Image>().colour = Colour{0x4A, 0x2C, 0x2A, 153};

    Node& text = Node::Create("LoadingText", &root);
    text.Rect().anchoredPosition = {0.0F, -200.0F};
    text.Rect().sizeDelta = {800.0F, 40.0F};
    manager.loadingText = KitLabel(text, "caption", HorizontalAlign::Centre);

    Node& track = Node::Create("GaugeTrack", &root);
    track.Rect().anchoredPosition = {0.0F, -250.0F};
    track.Rect().sizeDelta = {640.0F, 22.0F};
    track.AddComponent<Image>().colour = Colour{0x4A, 0x2C, 0x2A, 255};
    Node& fill = Node::Create("Gauge", &track);
    StretchOverParent(fill);
    // On a stretched rect this is added to the parent's size: 640 x 22 becomes 634 x 16, leaving a
    // rim of 3 units of track around the fill.
    fill.Rect().sizeDelta = {-6.0F, -6.0F};
    fill.AddComponent<Image>().colour = Colour{0x6C, 0xC2, 0x4A, 255};
    manager.gauge = fill.AddComponent<ImageFilled>();

    // Beside the track's right end, a gap of 16 away: white with the ink outline, so it reads on any title picture.
    Node& percent = Node::Create("Percent", &root);
    // Half the track's 640, the gap, and half of this label's 96: the centre lies at x = 384 and
    // the left edge at 336.
    percent.Rect().anchoredPosition = {320.0F + 16.0F + 48.0F, -250.0F};
    percent.Rect().sizeDelta = {96.0F, 40.0F};
    manager.percentText = KitLabel(percent, "caption", HorizontalAlign::Left);
    root.SetActive(false);
    return manager;
}

// --- Loading tips ------------------------------------------------------------------------------------------------

void LoadingTipsScript::Bind(Binder& bind) {
    bind.Child("message", _messageText);
    bind.Child("screenTouch", _screenTouch);
}

void LoadingTipsScript::OnCreate() {
    if (Button* touch = _screenTouch.Get()) {
        touch->onClick.AddListener(*this, [this] { ShowNext(); });
    }
}

// Draws a group first and a message second, so each group has the same chance however many rows it
// holds. Rows of groups 3, 3 and 5 give the list {3, 5}; drawing index 1 leaves only the message
// of group 5.
void LoadingTipsScript::OnEnable() {
    const std::vector<std::shared_ptr<const TipsData>> rows = TipsDataHolder::Instance().FindAll();
    _messageList.clear();
    // The list is already cleared, so without rows the label keeps its text and ShowNext does
    // nothing.
    if (rows.empty()) {
        return;
    }
    std::vector<int32_t> groups;
    for (const auto& row : rows) {
        if (std::ranges::find(groups, row->group) == groups.end()) {
            groups.push_back(row->group);
        }
    }
    const int groupIndex = Random::Range(0, static_cast<int32_t>(groups.size()));
    for (const auto& row : rows) {
        if (row->group == groups[static_cast<size_t>(groupIndex)]) {
            _messageList.push_back(MasterText::Get("tips_" + std::to_string(row->id)));
        }
    }
    // The group was taken from the rows themselves, so the list holds at least one message and the
    // range is not empty.
    _messageNum = Random::Range(0, static_cast<int32_t>(_messageList.size()));
    if (Label* text = _messageText.Get()) {
        text->SetText(_messageList[static_cast<size_t>(_messageNum)]);
    }
    FrameworkDebug::Log("groupNum:{0}, _messageNum:{1}", groupIndex, _messageNum);
}

void LoadingTipsScript::ShowNext() {
    if (_messageList.empty()) {
        return;
    }
    // Wraps round: of three messages, index 2 is followed by (2 + 1) % 3 = 0. The test above also
    // keeps the divisor from being zero.
    _messageNum = (_messageNum + 1) % static_cast<int>(_messageList.size());
    if (Label* text = _messageText.Get()) {
        text->SetText(_messageList[static_cast<size_t>(_messageNum)]);
    }
}

// --- The touch blocker -------------------------------------------------------------------------------------------

void TouchBlocker::OnStart() {
    StartRoutine(Expire(this));
}

// Static, with a Ref instead of `this`, because the component may be destroyed during the wait;
// the Ref is tested before it is touched.
Routine<> TouchBlocker::Expire(Ref<TouchBlocker> self) {
    co_await WaitSeconds{0.1};
    if (self) {
        FrameworkDebug::Log("TouchBlockerを無効化");
        self->GetNode().SetActive(false);
    }
}

void TouchBlocker::OnPointerClick(PointerEvent& event) {
    // A negative time means no click yet. The first click only records its press time, and a
    // repeat with the same time belongs to the same press: after 2.0, another 2.0 is ignored and
    // 2.4 switches the node off.
    if (_firstClickTime < 0.0) {
        _firstClickTime = event.pressTime;
    } else if (event.pressTime != _firstClickTime) {
        GetNode().SetActive(false);
    }
}

}  // namespace Vesk

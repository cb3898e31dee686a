#include "framework/blocker/BlockerManager.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/render/Mesh.h"
#include "engine/ui/Canvas.h"
#include "framework/FrameworkDebug.h"
#include "framework/popup/CanvasOrders.h"
#include "framework/ui/Fades.h"
#include "framework/ui/StretchOverParent.h"

namespace Vesk {

namespace {

constexpr Colour MASK_COLOUR{0x4A, 0x2C, 0x2A, 178};  // ink at 70 %
/// Points on a round hole's edge; a multiple of four, a quarter of them to each quarter of the hole.
constexpr int CIRCLE_SEGMENTS = 64;
/// How round a rectangular hole's corners are, in screen pixels.
constexpr float RECTANGLE_HOLE_RADIUS = 16.0F;

void AppendBox(Mesh& mesh, float left, float bottom, float right, float top, Colour colour) {
    if (right <= left || top <= bottom) {
        return;
    }
    mesh.AppendQuad(Rect{left, bottom, right - left, top - bottom}, {0.0F, 0.0F}, {1.0F, 1.0F}, colour);
}

/// A box as two triangles listed from its bottom left: not the order the renderer copies as a whole rectangle, so its
/// edges are rasterised as the triangles' beside it are.
void AppendTriangleBox(Mesh& mesh, float left, float bottom, float right, float top, Colour colour) {
    if (right <= left || top <= bottom) {
        return;
    }
    const int base = static_cast<int>(mesh.vertices.size());
    mesh.vertices.push_back({left, bottom, colour, 0.0F, 1.0F});
    mesh.vertices.push_back({right, bottom, colour, 1.0F, 1.0F});
    mesh.vertices.push_back({right, top, colour, 1.0F, 0.0F});
    mesh.vertices.push_back({left, top, colour, 0.0F, 0.0F});
    for (const int corner : {0, 1, 2, 0, 2, 3}) {
        mesh.indices.push_back(base + corner);
    }
}

/// The screen's rectangle in `colour` but for a hole of half-size `half` at `centre`, which may reach past the
/// rectangle, with its corners rounded to `radius` (the half-size itself gives an ellipse). A grid of boxes is cut
/// along the hole's edges and where its corners' arcs end; the boxes outside the hole are filled, and in each corner
/// cell a fan runs from the cell's outer corner to the arc. Every piece is drawn as triangles that meet vertex to
/// vertex, so no hairline opens where they touch.
void AppendRoundedHole(Mesh& mesh, const Rect& rect, glm::vec2 holeCentre, glm::vec2 half, glm::vec2 radius,
                       Colour colour) {
    const float left = holeCentre.x - half.x;
    const float right = holeCentre.x + half.x;
    const float bottom = holeCentre.y - half.y;
    const float top = holeCentre.y + half.y;
    const float xs[] = {rect.x, left, left + radius.x, right - radius.x, right, rect.Right()};
    const float ys[] = {rect.y, bottom, bottom + radius.y, top - radius.y, top, rect.Top()};
    for (int column = 0; column < 5; ++column) {
        for (int row = 0; row < 5; ++row) {
            const bool inBox = column >= 1 && column <= 3 && row >= 1 && row <= 3;
            if (!inBox) {
                AppendTriangleBox(mesh, xs[column], ys[row], xs[column + 1], ys[row + 1], colour);
            }
        }
    }
    if (radius.x <= 0.0F || radius.y <= 0.0F) {
        return;
    }
    // Each corner's arc runs anticlockwise from one axis to the next about the centre of its rounding; its ends are
    // set exactly, on the grid's lines.
    constexpr glm::vec2 AXES[] = {{1.0F, 0.0F}, {0.0F, 1.0F}, {-1.0F, 0.0F}, {0.0F, -1.0F}};
    constexpr int STEPS = CIRCLE_SEGMENTS / 4;
    for (int quarter = 0; quarter < 4; ++quarter) {
        const glm::vec2 from = AXES[quarter];
        const glm::vec2 to = AXES[(quarter + 1) % 4];
        const glm::vec2 outward = from + to;
        const glm::vec2 arcCentre = holeCentre + outward * (half - radius);
        const glm::vec2 corner = holeCentre + outward * half;
        const int base = static_cast<int>(mesh.vertices.size());
        mesh.vertices.push_back({corner.x, corner.y, colour, 0.0F, 0.0F});
        for (int step = 0; step <= STEPS; ++step) {
            const float angle =
                std::numbers::pi_v<float> * 0.5F * (static_cast<float>(quarter) + static_cast<float>(step) / STEPS);
            const glm::vec2 direction =
                step == 0 ? from : (step == STEPS ? to : glm::vec2{std::cos(angle), std::sin(angle)});
            const glm::vec2 point = arcCentre + direction * radius;
            mesh.vertices.push_back({point.x, point.y, colour, 1.0F, 1.0F});
        }
        for (int step = 0; step < STEPS; ++step) {
            for (const int index : {base, base + 1 + step, base + 2 + step}) {
                mesh.indices.push_back(index);
            }
        }
    }
}

/// The rounding of a rectangular hole's corners: near the kit's buttons' own, so a button shown through the hole
/// shows no light corners of the mask's gap around it; never more than half the hole's shorter side.
glm::vec2 RectangleHoleRadius(glm::vec2 half) {
    const float radius = std::min({RECTANGLE_HOLE_RADIUS, half.x, half.y});
    return {std::max(radius, 0.0F), std::max(radius, 0.0F)};
}

}  // namespace

// --- The highlight -----------------------------------------------------------------------------------------------

bool HighlightMask::InHole(glm::vec2 local) const {
    const glm::vec2 half = holeSize * 0.5F;
    const glm::vec2 d = local - holeCentre;
    if (half.x <= 0.0F || half.y <= 0.0F) {
        return false;
    }
    if (shape == HighlightType::CIRCLE) {
        const float nx = d.x / half.x;
        const float ny = d.y / half.y;
        return nx * nx + ny * ny <= 1.0F;
    }
    if (std::abs(d.x) > half.x || std::abs(d.y) > half.y) {
        return false;
    }
    // Past a rounded corner's arc the mask is drawn, so it takes the touch there too.
    const glm::vec2 radius = RectangleHoleRadius(half);
    const glm::vec2 beyond{std::abs(d.x) - (half.x - radius.x), std::abs(d.y) - (half.y - radius.y)};
    if (beyond.x <= 0.0F || beyond.y <= 0.0F) {
        return true;
    }
    const float nx = beyond.x / radius.x;
    const float ny = beyond.y / radius.y;
    return nx * nx + ny * ny <= 1.0F;
}

bool HighlightMask::IsRaycastLocationValid(glm::vec2 screenPoint) const {
    // The mask takes a touch everywhere but in its hole, which lets it through to what lies below.
    return !InHole(UiLayout::ScreenToLocal(GetNode(), screenPoint));
}

void HighlightMask::Populate(Mesh& mesh, const Rect& rect, float /*rasterScale*/) {
    const glm::vec2 half = holeSize * 0.5F;
    const glm::vec2 radius = shape == HighlightType::RECTANGLE ? RectangleHoleRadius(half) : half;
    AppendRoundedHole(mesh, rect, holeCentre, half, radius, colour);
}

void HighlightManager::Show(Type type, glm::vec2 pos, glm::vec2 size, bool useWorldPos, bool showInFrontOfPopups) {
    _showInFrontOfPopups = showInFrontOfPopups;
    HighlightMask* mask = _mask.Get();
    if (mask == nullptr) {
        return;
    }
    mask->GetNode().SetActive(true);
    Node* shown = (type == Type::CIRCLE ? _circleTarget : _rectTarget).Get();
    Node* hidden = (type == Type::CIRCLE ? _rectTarget : _circleTarget).Get();
    glm::vec2 place = pos;
    glm::vec2 holeSize = size;
    if (useWorldPos) {
        // The world and the screen share their units; the canvas always has the 1280 x 720 screen, so the factor
        // that maps world sizes onto it is 1 unless the canvas is set to another width.
        const Node* space = shown != nullptr && shown->Parent() != nullptr ? shown->Parent() : &mask->GetNode();
        place = UiLayout::ScreenToLocal(*space, pos);
        const float factor = UiLayout::RectSize(GetNode()).x / 1280.0F;
        FrameworkDebug::Log("highlight-scale:{0}", factor);
        holeSize *= factor;
    }
    if (Canvas* canvas = GetCanvas()) {
        canvas->sortingOrder =
            showInFrontOfPopups ? CanvasOrders::HIGHLIGHT_IN_FRONT : CanvasOrders::HIGHLIGHT_BEHIND_POPUPS;
    }
    if (shown != nullptr) {
        shown->Rect().anchoredPosition = place;
        shown->Rect().sizeDelta = holeSize;
        shown->SetActive(true);
    }
    if (hidden != nullptr) {
        hidden->SetActive(false);
    }
    mask->shape = type;
    mask->holeCentre = place;
    mask->holeSize = holeSize;
}

void HighlightManager::Hide() {
    if (HighlightMask* mask = _mask.Get()) {
        mask->GetNode().SetActive(false);
    }
}

bool HighlightManager::IsShow() const {
    const HighlightMask* mask = _mask.Get();
    return mask != nullptr && mask->GetNode().ActiveSelf();
}

Canvas* HighlightManager::GetCanvas() const {
    return GetComponent<Canvas>();
}

HighlightManager& HighlightManager::Create(Node& parent) {
    Node& root = Node::Create("Highlight", &parent);
    root.AddComponent<Canvas>().sortingOrder = CanvasOrders::HIGHLIGHT_BEHIND_POPUPS;
    auto& manager = root.AddComponent<HighlightManager>();
    Node& maskNode = Node::Create("Mask", &root);
    StretchOverParent(maskNode);
    auto& mask = maskNode.AddComponent<HighlightMask>();
    mask.colour = MASK_COLOUR;
    manager._mask = mask;
    // The targets stand in the mask's space: they mark the hole for whoever wants to point at it.
    Node& rectTarget = Node::Create("RectTarget", &maskNode);
    rectTarget.Rect();
    Node& circleTarget = Node::Create("CircleTarget", &maskNode);
    circleTarget.Rect();
    manager._rectTarget = rectTarget;
    manager._circleTarget = circleTarget;
    maskNode.SetActive(false);
    return manager;
}

// --- The blocker -------------------------------------------------------------------------------------------------

void BlockerManager::OnStart() {
    // The wait dots: each fades in in turn, then each out in turn, 0.5 s a step, for ever. The group's alpha decides
    // whether they are seen.
    _seq = Tween::Sequence();
    for (Ref<Image>& dot : _blockerWaitImage) {
        if (Image* image = dot.Get()) {
            image->colour = WithOpacity(Colour::White(), 0.0F);
        }
    }
    for (float to : {1.0F, 0.0F}) {
        for (Ref<Image>& dot : _blockerWaitImage) {
            if (Image* image = dot.Get()) {
                _seq.Append(FadeGraphic(*image, to, 0.5).SetEase(Ease::Linear));
            }
        }
    }
    _seq.SetLoops(-1).SetOwner(*this);
    Refresh();
}

void BlockerManager::Refresh() {
    bool anyWait = false;
    for (const auto& [key, wait] : _keys) {
        anyWait = anyWait || wait;
    }
    if (Image* image = _blockerImage.Get()) {
        image->SetEnabled(!_keys.empty());
        image->colour = anyWait ? Colour{0, 0, 0, 128} : Colour::Clear();
    }
    if (CanvasGroup* group = _waitGroup.Get()) {
        group->alpha = anyWait ? 1.0F : 0.0F;
    }
}

bool BlockerManager::IsWaitShown() const {
    const CanvasGroup* group = _waitGroup.Get();
    return group != nullptr && group->alpha > 0.0F;
}

void BlockerManager::ShowBlocker(const BlockKey& blockKey, bool useWait) {
    _keys.try_emplace(blockKey, useWait);  // a held key keeps the wait flag it was first shown with
    Refresh();
}

bool BlockerManager::HideBlocker(const BlockKey& blockKey) {
    const bool held = _keys.erase(blockKey) > 0;
    Refresh();
    return held;
}

void BlockerManager::ForceClear() {
    _keys.clear();
    Refresh();
}

bool BlockerManager::CheckBlackOutState(bool isBlackOut) const {
    if (isBlackOut == _enabledBlackout) {
        FrameworkDebug::Log("ブラックアウトの処理が不正：すでにブラックアウト={0}",
                            _enabledBlackout ? "True" : "False");
        return false;
    }
    return true;
}

Routine<> BlockerManager::BlackOut(bool isBlackOut) {
    return RunBlackOut(Ref<BlockerManager>(this), isBlackOut);
}

Routine<> BlockerManager::RunBlackOut(Ref<BlockerManager> self, bool isBlackOut) {
    if (!self || !self->CheckBlackOutState(isBlackOut)) {
        co_return;
    }
    Node* image = self->_blackoutImage.Get();
    if (isBlackOut) {
        self->ShowBlocker(self->OwnKey(), false);
        self->_enabledBlackout = true;
        if (Node* canvas = self->_blackoutCanvas.Get()) {
            canvas->SetActive(true);
        }
        if (image != nullptr) {
            Tween close = Tween::Scale(*image, {MIN_SCALE.x, MIN_SCALE.y}, 0.75).SetEase(Ease::Linear);
            co_await close;
        }
        co_return;
    }
    self->_enabledBlackout = false;
    if (image != nullptr) {
        Tween open = Tween::Scale(*image, {MAX_SCALE.x, MAX_SCALE.y}, 0.75).SetEase(Ease::Linear);
        co_await open;
    }
    if (!self) {
        co_return;
    }
    self->HideBlocker(self->OwnKey());
    if (Node* canvas = self->_blackoutCanvas.Get()) {
        canvas->SetActive(false);
    }
}

void BlockerManager::BlackOutImmediate(bool isBlackOut) {
    if (!CheckBlackOutState(isBlackOut)) {
        return;
    }
    Node* image = _blackoutImage.Get();
    if (isBlackOut) {
        if (image != nullptr) {
            image->transform.scale = {MIN_SCALE.x, MIN_SCALE.y};
        }
        ShowBlocker(OwnKey(), false);
        _enabledBlackout = true;
        if (Node* canvas = _blackoutCanvas.Get()) {
            canvas->SetActive(true);
        }
        return;
    }
    if (image != nullptr) {
        image->transform.scale = {MAX_SCALE.x, MAX_SCALE.y};
    }
    _enabledBlackout = false;
    HideBlocker(OwnKey());
    if (Node* canvas = _blackoutCanvas.Get()) {
        canvas->SetActive(false);
    }
}

bool BlockerManager::IsShowBlackOut() const {
    const Node* canvas = _blackoutCanvas.Get();
    return canvas != nullptr && canvas->ActiveSelf();
}

void BlockerManager::ShowHighlight(HighlightType type, glm::vec2 pos, glm::vec2 size, bool useWorldPos,
                                   bool showInFrontOfPopups) {
    if (HighlightManager* highlight = _highlightManager.Get()) {
        highlight->Show(type, pos, size, useWorldPos, showInFrontOfPopups);
    }
}

void BlockerManager::HideHighlight() {
    if (HighlightManager* highlight = _highlightManager.Get()) {
        highlight->Hide();
    }
}

bool BlockerManager::IsHighlightShow() const {
    const HighlightManager* highlight = _highlightManager.Get();
    return highlight != nullptr && highlight->IsShow();
}

bool BlockerManager::IsHighlightShowInFrontOfPopups() const {
    const HighlightManager* highlight = _highlightManager.Get();
    return highlight != nullptr && highlight->IsFront();
}

/// The iris: the screen in black but for a round window whose size follows the scale of the black-out image (a node
/// without a look of its own), 1280 units across at scale 1. At the open scale the window is far larger than the
/// screen; at scale 0 the screen is wholly black.
class IrisGraphic : public Graphic {
public:
    Ref<Node> window;

    void Populate(Mesh& mesh, const Rect& rect, float /*rasterScale*/) override {
        const glm::vec2 scale = window ? window->transform.scale : glm::vec2(1.0F);
        const glm::vec2 half = scale * 640.0F;
        const glm::vec2 centre{rect.x + rect.width * 0.5F, rect.y + rect.height * 0.5F};
        if (half.x <= 0.0F || half.y <= 0.0F) {
            AppendBox(mesh, rect.x, rect.y, rect.Right(), rect.Top(), colour);
            return;
        }
        AppendRoundedHole(mesh, rect, centre, half, half, colour);
    }
};

BlockerManager& BlockerManager::Create(Node& parent) {
    Node& root = Node::Create("Blocker", &parent);
    root.AddComponent<Canvas>().sortingOrder = CanvasOrders::BLOCKER;
    auto& manager = root.AddComponent<BlockerManager>();

    Node& blocker = Node::Create("BlockerImage", &root);
    StretchOverParent(blocker);
    auto& image = blocker.AddComponent<Image>();
    image.colour = Colour::Clear();
    image.SetEnabled(false);
    manager._blockerImage = image;

    Node& dots = Node::Create("WaitDots", &root);
    dots.Rect().sizeDelta = {4 * 24.0F + 3 * 12.0F, 24.0F};
    auto& group = dots.AddComponent<CanvasGroup>();
    group.alpha = 0.0F;
    group.blocksRaycasts = false;
    manager._waitGroup = group;
    for (size_t i = 0; i < manager._blockerWaitImage.size(); ++i) {
        Node& dot = Node::Create("Dot" + std::to_string(i), &dots);
        dot.Rect().sizeDelta = {24.0F, 24.0F};
        dot.Rect().anchoredPosition = {(static_cast<float>(i) - 1.5F) * 36.0F, 0.0F};
        auto& dotImage = dot.AddComponent<Image>();
        dotImage.raycastTarget = false;
        manager._blockerWaitImage[i] = dotImage;
    }

    Node& blackout = Node::Create("BlackOut", &parent);
    blackout.AddComponent<Canvas>().sortingOrder = CanvasOrders::BLACKOUT;
    Node& iris = Node::Create("Iris", &blackout);
    StretchOverParent(iris);
    Node& window = Node::Create("Window", &blackout);
    window.Rect().sizeDelta = {1280.0F, 1280.0F};
    window.transform.scale = {MAX_SCALE.x, MAX_SCALE.y};
    auto& irisGraphic = iris.AddComponent<IrisGraphic>();
    irisGraphic.colour = Colour::Black();
    irisGraphic.window = window;
    blackout.SetActive(false);
    manager._blackoutCanvas = blackout;
    manager._blackoutImage = window;

    manager._highlightManager = HighlightManager::Create(parent);
    return manager;
}

}  // namespace Vesk

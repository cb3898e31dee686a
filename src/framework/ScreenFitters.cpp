/*
 * Registers four template elements and fits their nodes to the screen. OnStart only starts a
 * component's Fit routine, which waits for RootReady, takes what it needs from the GameManager and
 * the reference size, and writes its result once. The canvas judges narrowness by the whole
 * screen, the camera and the safe-area panel by the safe area, so they can decide differently on a
 * screen with notches.
 */
#include "framework/ScreenFitters.h"

#include <algorithm>

#include <fmt/format.h>

#include "data/Constants.h"
#include "engine/Node.h"
#include "engine/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/world/WorldSprites.h"
#include "framework/FrameworkDebug.h"
#include "framework/GameManager.h"

namespace Vesk {

namespace {

/// The reference ratio as a float, as the root's fitting compares it.
constexpr float BASE_RATIO = static_cast<float>(Constants::BASE_WIDTH) / static_cast<float>(Constants::BASE_HEIGHT);

// Both conditions are needed: the Fit routines dereference the instance right after this wait
// without checking it.
WaitUntil RootReady() {
    return WaitUntil{[] { return GameManager::IsInitDone() && GameManager::Instance() != nullptr; }};
}

// A height of zero counts as the reference ratio, which avoids the division and makes callers
// treat the screen as not narrow.
float RatioOf(float width, float height) {
    return height > 0.0F ? width / height : BASE_RATIO;
}

// The initializer runs for its side effect, registering the elements during static initialization;
// the bool only gives it something to initialize.
const bool REGISTERED = [] {
    RegisterElement("fitted-canvas", [](Node& node, const ElementContext& context) {
        auto& canvas = node.AddComponent<Canvas>();
        node.Rect();
        context.Read("order", canvas.sortingOrder);
        context.Read("sorting-layer", canvas.sortingLayer);
        context.Read("override", canvas.overrideSorting);
        node.AddComponent<CanvasScaleInitializer>();
    });
    RegisterElement("content-area", [](Node& node, const ElementContext&) {
        node.Rect();
        node.AddComponent<ContentAreaScaler>();
    });
    RegisterElement("safe-area", [](Node& node, const ElementContext&) {
        node.Rect();
        node.AddComponent<SafeAreaFitter>();
    });
    RegisterElement("main-camera", [](Node& node, const ElementContext&) {
        node.AddComponent<Camera>();
        node.AddComponent<MainCameraScript>();
    });
    return true;
}();

}  // namespace

void CanvasScaleInitializer::OnStart() {
    StartRoutine(Fit());
}

Routine<> CanvasScaleInitializer::Fit() {
    co_await RootReady();
    const ScreenSize screen = GameManager::Instance()->currentScreenSize();
    referenceResolution = {Constants::BASE_WIDTH, Constants::BASE_HEIGHT};
    matchWidthOrHeight = 1.0F;
    // 1024 x 768 has a ratio of about 1.33, below 1.78, and matches the width. 2400 x 1080, at
    // about 2.22, keeps the height, as does exactly 16:9, since the comparison is strict.
    if (RatioOf(static_cast<float>(screen.width), static_cast<float>(screen.height)) < BASE_RATIO) {
        FrameworkDebug::Log("CanvasScaleInitializer#横幅に合わせます");
        matchWidthOrHeight = 0.0F;
    }
}

void ContentAreaScaler::OnStart() {
    StartRoutine(Fit());
}

Routine<> ContentAreaScaler::Fit() {
    co_await RootReady();
    GetNode().Rect().sizeDelta = {Constants::BASE_WIDTH, Constants::BASE_HEIGHT};
}

void MainCameraScript::OnStart() {
    // Looked up now but used only after the wait, by which time the camera may be gone; hence the
    // null check in Fit.
    mainCamera = Camera::Main();
    StartRoutine(Fit());
}

Routine<> MainCameraScript::Fit() {
    co_await RootReady();
    const GameManager& root = *GameManager::Instance();
    const glm::vec4 safeArea = root.deviceSafeArea();
    Camera* camera = mainCamera.Get();
    if (camera == nullptr) {
        co_return;
    }
    // The size is half the height shown: 720 / 2 = 360 on a wide safe area, and 768 / 2 = 384 on a
    // 1024 x 768 screen that is safe throughout.
    if (RatioOf(safeArea.z, safeArea.w) >= BASE_RATIO) {
        camera->size = static_cast<float>(Constants::BASE_HEIGHT) / 2.0F;
    } else {
        // Half the height in whole pixels: an odd height rounds down.
        const int halfHeight = root.currentScreenSize().height / 2;
        camera->size = static_cast<float>(halfHeight);
    }
}

void SafeAreaFitter::OnStart() {
    StartRoutine(Fit());
}

Routine<> SafeAreaFitter::Fit() {
    co_await RootReady();
    const GameManager& root = *GameManager::Instance();
    const ScreenSize screen = root.currentScreenSize();
    const glm::vec4 safeArea = root.deviceSafeArea();
    const auto width = static_cast<float>(screen.width);
    const auto height = static_cast<float>(screen.height);
    // A narrow safe area keeps screen pixels as they are; otherwise the screen's height is mapped
    // to 720, so 1080 gives a scale of about 0.667.
    const float scale =
        RatioOf(safeArea.z, safeArea.w) < BASE_RATIO ? 1.0F : static_cast<float>(Constants::BASE_HEIGHT) / height;
    // Half the bottom inset less 10, never negative: an inset of 68 gives 24, and one of 20 or
    // less gives 0.
    const float bottom = std::clamp(safeArea.y * 0.5F - static_cast<float>(SafeOffsetY), 0.0F, 999.0F);
    const auto side = static_cast<float>(root.sideSpace());
    UiRect& rect = GetNode().Rect();
    // For a 2400 x 1080 screen with a side space of 60 and a bottom of 24, the panel is 1600 - 120
    // = 1480 wide and 720 - 24 = 696 high. With pivot and anchors at zero, the position below is
    // the offset from the parent's lower left corner.
    rect.sizeDelta = {scale * width - 2.0F * side, scale * height - bottom};
    rect.pivot = {0.0F, 0.0F};
    rect.anchorMin = {0.0F, 0.0F};
    rect.anchorMax = {0.0F, 0.0F};
    rect.anchoredPosition = {side, bottom};
    FrameworkDebug::Log(fmt::format("★SafeAreaFitter#({}, {})/{}", rect.sizeDelta.x, rect.sizeDelta.y, width));
}

}  // namespace Vesk

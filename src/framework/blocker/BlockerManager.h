#pragma once

// The input blockers of the root object. While any block key is held, a full-screen blocker swallows every touch (and
// the back key is ignored, see BackKeyHandler); a key held with the wait flag also shows the wait dots and dims the
// screen. Keys are counted once however often they are shown. The same manager runs the iris black-out of scene
// changes, which holds the manager itself as a key while it is closed, and forwards the tutorial highlight: a dark
// mask with one rectangular or round hole through which, and only through which, touches pass.
//
// The key set lives as long as the root object; scene changes do not clear it, `ForceClear` does.

#include <array>
#include <map>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Tween.h"
#include "engine/ui/Graphic.h"
#include "framework/IBlockerManager.h"

namespace Vesk {

class Canvas;
class CanvasGroup;

/// The highlight's dark mask: it covers the screen but for its hole, and catches touches only outside it.
class HighlightMask : public Graphic, public RaycastFilter {
public:
    HighlightType shape = HighlightType::RECTANGLE;
    /// The hole, in the mask's own space: its centre and size.
    glm::vec2 holeCentre{0.0F};
    glm::vec2 holeSize{0.0F};

    bool InHole(glm::vec2 local) const;
    bool IsRaycastLocationValid(glm::vec2 screenPoint) const override;
    void Populate(Mesh& mesh, const Rect& rect, float rasterScale) override;
};

class HighlightManager : public Component {
public:
    using Type = HighlightType;

    Ref<HighlightMask> _mask;
    Ref<Node> _rectTarget;
    Ref<Node> _circleTarget;

    void Show(Type type, glm::vec2 pos, glm::vec2 size, bool useWorldPos, bool showInFrontOfPopups);
    void Hide();
    bool IsShow() const;
    bool IsFront() const { return IsShow() && _showInFrontOfPopups; }
    Canvas* GetCanvas() const;

    /// Its own canvas, the mask and both targets under `parent`.
    static HighlightManager& Create(Node& parent);

private:
    bool _showInFrontOfPopups = false;
};

class BlockerManager : public Component, public IBlockerManager {
public:
    static constexpr glm::vec3 MAX_SCALE{3.0F, 3.0F, 1.0F};
    static constexpr glm::vec3 MIN_SCALE{0.0F, 0.0F, 1.0F};

    Ref<Image> _blockerImage;
    std::array<Ref<Image>, 4> _blockerWaitImage;
    Ref<CanvasGroup> _waitGroup;
    Ref<Node> _blackoutCanvas;
    Ref<Node> _blackoutImage;
    Ref<HighlightManager> _highlightManager;

    bool IsShow(const BlockKey& blockKey) const override { return _keys.contains(blockKey); }
    int GetKeyCount() const override { return static_cast<int>(_keys.size()); }
    void ShowBlocker(const BlockKey& blockKey, bool useWait) override;
    bool HideBlocker(const BlockKey& blockKey) override;
    Routine<> BlackOut(bool isBlackOut) override;
    void BlackOutImmediate(bool isBlackOut) override;
    bool IsShowBlackOut() const override;
    void ShowHighlight(HighlightType type, glm::vec2 pos, glm::vec2 size, bool useWorldPos,
                       bool showInFrontOfPopups) override;
    void HideHighlight() override;
    bool IsHighlightShow() const override;
    bool IsHighlightShowInFrontOfPopups() const override;
    void ForceClear() override;

    /// Whether the wait dots and the dimming show (a held key asked for them).
    bool IsWaitShown() const;

    /// The blocker, wait dots, black-out and highlight, each on its canvas, under `parent`; the black-out is open.
    static BlockerManager& Create(Node& parent);

protected:
    void OnStart() override;

private:
    static Routine<> RunBlackOut(Ref<BlockerManager> self, bool isBlackOut);
    bool CheckBlackOutState(bool isBlackOut) const;
    void Refresh();
    BlockKey OwnKey() const { return static_cast<const void*>(this); }

    std::map<BlockKey, bool> _keys;
    bool _enabledBlackout = false;
    Tween _seq;
};

}  // namespace Vesk

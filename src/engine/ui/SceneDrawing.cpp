#include "engine/ui/SceneDrawing.h"

#include <algorithm>
#include <cmath>

#include "core/Fault.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/input/Pointer.h"
#include "engine/render/IRenderer.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EachComponent.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/UiContext.h"
#include "engine/world/WorldSprites.h"

namespace Vesk {
namespace {

/// What a node hands down to its children during the walk.
struct Frame {
    Affine toWorld;  // the node's own space to screen units (in a canvas) or world units
    bool inCanvas = false;
    int layer = 0;
    int order = 0;
    float z = 0.0F;  // world z, for world sprites
    float alpha = 1.0F;
    Colour tint = Colour::White();  // a control's state, over its subtree
    bool blocks = true;
    // The sorting group the node stands in: the place where all its sprites draw, as one unit.
    bool inGroup = false;
    DrawKey group;
};

/// The mesh a walk builds a graphic's mesh in when the graphic keeps none, kept from frame to frame so that a steady
/// screen allocates nothing for it. Walks run one at a time, on the engine's thread.
Mesh& ScratchMesh() {
    static Mesh scratch;
    return scratch;
}

/// One walk, either drawing or testing a point.
struct Walk {
    DrawList* list = nullptr;  // drawing
    float rasterScale = 1.0F;
    Affine camera;  // world to screen
    // Testing a point.
    bool testing = false;
    glm::vec2 point{0.0F};
    glm::vec2 worldPoint{0.0F};
    std::vector<Rect> clips;
    std::vector<const RaycastFilter*> filters;
    struct Candidate {
        DrawKey key;
        Ref<Node> node;
        bool world;
    };
    std::vector<Candidate> hits;

    std::uint32_t hierarchy = 0;
    Mesh& scratch = ScratchMesh();
};

Affine CameraAffine() {
    const Camera* camera = Camera::Main();
    if (camera == nullptr) {
        return {};
    }
    const glm::vec3 place = camera->GetNode().WorldPosition();
    return Affine::Scaling(glm::vec2(camera->Zoom())) * Affine::Rotation(-camera->GetNode().WorldRotation()) *
           Affine::Translation(-glm::vec2(place));
}

float ScaleOf(const Affine& m) {
    return std::sqrt(std::abs(m.a * m.d - m.b * m.c));
}

bool InsideClips(const Walk& walk) {
    return std::ranges::all_of(walk.clips, [&](const Rect& clip) { return clip.Contains(walk.point); });
}

bool FiltersPass(const Walk& walk) {
    return std::ranges::all_of(walk.filters,
                               [&](const RaycastFilter* filter) { return filter->IsRaycastLocationValid(walk.point); });
}

void EmitMesh(Walk& walk, const Mesh& mesh, TextureId texture, const DrawKey& key, const Affine& toScreen,
              const Frame& frame) {
    Colour tint = frame.tint;
    tint.a = static_cast<std::uint8_t>(std::lround(std::clamp(frame.alpha, 0.0F, 1.0F) * static_cast<float>(tint.a)));
    if (mesh.IsEmpty() || tint.a == 0 ||
        std::ranges::none_of(mesh.vertices, [](const Vertex& v) { return v.colour.a != 0; })) {
        return;  // nothing would show; it still takes pointers
    }
    walk.list->Add(texture, key, mesh, toScreen, tint);
}

void Visit(Walk& walk, Node& node, const Frame& parent, const glm::vec2 parentSize, const glm::vec2 parentPivot) {
    if (!node.ActiveInHierarchy()) {
        return;
    }
    Frame frame = parent;
    auto* canvas = node.GetComponent<Canvas>();
    if (canvas != nullptr && !canvas->IsEnabled()) {
        canvas = nullptr;
    }
    // Where the node stands.
    if (canvas != nullptr && !parent.inCanvas) {
        frame.toWorld = {};
        frame.inCanvas = true;
        frame.layer = canvas->sortingLayer;
        frame.order = canvas->sortingOrder;
    } else {
        glm::vec2 place{node.transform.position.x, node.transform.position.y};
        if (node.rect && parent.inCanvas) {
            const UiRect& rect = *node.rect;
            const glm::vec2 reference = rect.anchorMin + (rect.anchorMax - rect.anchorMin) * rect.pivot;
            place = (reference - parentPivot) * parentSize + rect.anchoredPosition;
        }
        frame.toWorld = parent.toWorld * UiLayout::LocalAffine(node, place);
        if (canvas != nullptr && canvas->overrideSorting) {
            frame.layer = canvas->sortingLayer;
            frame.order = canvas->sortingOrder;
        }
    }
    frame.z = parent.z + node.transform.position.z;
    if (const auto* group = node.GetComponent<SortingGroup>();
        group != nullptr && group->IsEnabled() && !frame.inGroup) {
        frame.inGroup = true;
        frame.group = {group->sortingLayer, group->sortingOrder, frame.z, walk.hierarchy++};
    }
    if (const Selectable* control = node.GetComponent<Selectable>(); control != nullptr && !walk.testing) {
        frame.tint = frame.tint * control->DrawTint();
        if (const float scale = control->DrawScale(); scale != 1.0F) {
            frame.toWorld = frame.toWorld * Affine::Scaling(glm::vec2(scale));
        }
    }
    const glm::vec2 size =
        frame.inCanvas && node.rect
            ? (canvas != nullptr && !parent.inCanvas
                   ? glm::vec2(Canvas::SCREEN.width, Canvas::SCREEN.height)
                   : parentSize * (node.rect->anchorMax - node.rect->anchorMin) + node.rect->sizeDelta)
            : glm::vec2(0.0F);
    const glm::vec2 pivot = node.rect ? node.rect->pivot : glm::vec2(0.5F);
    const Rect local{-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};

    EachComponent<CanvasGroup>(node, [&](const CanvasGroup& group) {
        if (group.IsEnabled()) {
            if (group.ignoreParentGroups) {
                frame.alpha = 1.0F;
                frame.blocks = true;
            }
            frame.alpha *= group.alpha;
            frame.blocks = frame.blocks && group.blocksRaycasts;
        }
    });
    const size_t filterCount = walk.filters.size();
    if (walk.testing) {
        for (const auto& component : node.Components()) {
            if (const auto* filter = dynamic_cast<const RaycastFilter*>(component.get());
                filter != nullptr && component->IsEnabled()) {
                walk.filters.push_back(filter);
            }
        }
    }

    const Mask* mask = node.GetComponent<Mask>();
    if (mask != nullptr && !mask->IsEnabled()) {
        mask = nullptr;
    }

    // What the node itself shows.
    if (frame.inCanvas) {
        EachComponent<Graphic>(node, [&](Graphic& graphic) {
            if (!graphic.IsEnabled()) {
                return;
            }
            const DrawKey key{frame.layer, frame.order, 0.0F, walk.hierarchy++};
            if (walk.testing) {
                if (graphic.raycastTarget && frame.blocks && InsideClips(walk) &&
                    local.Contains(UiLayout::InverseApply(frame.toWorld, walk.point)) && FiltersPass(walk)) {
                    walk.hits.push_back({key, &node, false});
                }
                return;
            }
            if (mask != nullptr && !mask->showGraphic) {
                return;
            }
            const Mesh* mesh = &graphic.CurrentMesh(walk.scratch, local, walk.rasterScale * ScaleOf(frame.toWorld));
            if (graphic.meshModifier) {
                // The modifier rewrites a copy, so that a mesh the graphic keeps stays as it was built.
                if (mesh != &walk.scratch) {
                    walk.scratch = *mesh;
                }
                graphic.meshModifier(walk.scratch);
                mesh = &walk.scratch;
            }
            EmitMesh(walk, *mesh, graphic.TextureOf(), key, frame.toWorld, frame);
        });
    }
    // World sprites, standing in the world (seen through the camera) or on a canvas's screen.
    EachComponent<SpriteRenderer>(node, [&](const SpriteRenderer& sprite) {
        if (!sprite.IsEnabled() || !sprite.sprite || walk.testing) {
            return;
        }
        DrawKey key{sprite.sortingLayer, sprite.sortingOrder, frame.z, walk.hierarchy++};
        if (frame.inGroup) {
            key = {frame.group.layer, frame.group.order, frame.group.z, frame.group.hierarchy,
                   key.layer,         key.order,         key.z,         key.hierarchy};
        }
        walk.scratch.Clear();
        AppendSimple(walk.scratch, *sprite.sprite, PivotRect(*sprite.sprite),
                     {sprite.colour, sprite.flipX, sprite.flipY});
        EmitMesh(walk, walk.scratch, sprite.sprite->TextureIdOrNone(), key,
                 frame.inCanvas ? frame.toWorld : walk.camera * frame.toWorld, frame);
    });
    if (walk.testing && !frame.inCanvas) {
        EachComponent<Collider2D>(node, [&](const Collider2D& collider) {
            if (collider.IsEnabled() && collider.OverlapPoint(walk.worldPoint)) {
                walk.hits.push_back({{0, 0, frame.z, walk.hierarchy++}, &node, true});
            }
        });
    }

    // Its children, cut to its mask.
    bool clipped = false;
    if (mask != nullptr && frame.inCanvas) {
        const Rect bounds = UiLayout::WorldRect(node);
        if (walk.testing) {
            walk.clips.push_back(bounds);
        } else {
            walk.list->PushClip(bounds);
        }
        clipped = true;
    }
    for (const auto& child : node.Children()) {
        Visit(walk, *child, frame, size, pivot);
    }
    if (clipped) {
        if (walk.testing) {
            walk.clips.pop_back();
        } else {
            walk.list->PopClip();
        }
    }
    walk.filters.resize(filterCount);
}

void WalkScenes(Walk& walk) {
    walk.camera = CameraAffine();
    Engine& engine = Engine::Instance();
    for (Scene* scene : {&engine.PersistentScene(), &engine.ActiveScene()}) {
        // Copied: a root may be added while the walk runs a graphic's callbacks.
        const std::vector<std::shared_ptr<Node>> roots(scene->Roots().begin(), scene->Roots().end());
        for (const auto& root : roots) {
            Visit(walk, *root, Frame{}, glm::vec2(0.0F), glm::vec2(0.5F));
        }
    }
}

DrawList& List() {
    static DrawList list;
    return list;
}

/// Nearer first: later in the drawing order is nearer.
bool Nearer(const Walk::Candidate& a, const Walk::Candidate& b) {
    if (a.world != b.world) {
        return !a.world;
    }
    if (a.key.layer != b.key.layer) {
        return a.key.layer > b.key.layer;
    }
    if (a.key.order != b.key.order) {
        return a.key.order > b.key.order;
    }
    if (a.key.z != b.key.z) {
        return a.key.z < b.key.z;
    }
    return a.key.hierarchy > b.key.hierarchy;
}

}  // namespace

void SceneDrawing::UpdateLayouts() {
    Engine& engine = Engine::Instance();
    for (Scene* scene : {&engine.PersistentScene(), &engine.ActiveScene()}) {
        const std::vector<std::shared_ptr<Node>> roots(scene->Roots().begin(), scene->Roots().end());
        for (const auto& root : roots) {
            UiLayout::LayoutNow(*root);
        }
    }
}

FrameOutcome SceneDrawing::Draw(IRenderer& renderer) {
    UiContext::SetRenderer(&renderer);
    UpdateLayouts();
    DrawList& list = List();
    GlyphAtlas* glyphs = UiContext::Glyphs();
    // A glyph atlas that grows mid-walk makes the glyph corners taken before it stale; another walk takes them anew.
    // One that fills up (with the sizes of every output size it was drawn at) starts afresh once, and the walk is
    // made again with the glyphs of this frame alone.
    bool afresh = false;
    for (int attempt = 0; attempt < 3; ++attempt) {
        const std::uint64_t revision = glyphs != nullptr ? glyphs->Revision() : 0;
        Walk walk;
        walk.list = &list;
        walk.rasterScale = renderer.CurrentViewport().scale;
        list.Begin();
        WalkScenes(walk);
        if (glyphs != nullptr && glyphs->Overflowed()) {
            if (afresh) {
                ReportFault("the text of one frame does not fit in the largest glyph atlas: some of it is left out");
                break;
            }
            glyphs->StartAfresh();
            afresh = true;
            continue;
        }
        if (glyphs == nullptr || glyphs->Revision() == revision) {
            break;
        }
    }
    return list.Present(renderer);
}

void SceneDrawing::Wire(Engine::Options& options) {
    options.input = &Input::HandleEvent;
    options.draw = [](IRenderer& renderer) { Draw(renderer); };
}

const DrawList& SceneDrawing::LastList() {
    return List();
}

std::vector<SceneDrawing::Hit> SceneDrawing::RaycastAll(glm::vec2 screenPoint) {
    UpdateLayouts();
    Walk walk;
    walk.testing = true;
    walk.point = screenPoint;
    walk.worldPoint = Camera::MainScreenToWorld(screenPoint);
    WalkScenes(walk);
    std::ranges::sort(walk.hits, Nearer);  // keys are unique: hierarchy never repeats
    std::vector<Hit> hits;
    hits.reserve(walk.hits.size());
    for (const auto& each : walk.hits) {
        hits.push_back({each.node, each.world});
    }
    return hits;
}

Node* SceneDrawing::Raycast(glm::vec2 screenPoint) {
    const auto hits = RaycastAll(screenPoint);
    return hits.empty() ? nullptr : hits.front().node.Get();
}

}  // namespace Vesk

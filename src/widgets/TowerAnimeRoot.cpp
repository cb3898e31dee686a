#include "widgets/TowerAnimeRoot.h"

#include "core/Log.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Template.h"
#include "engine/animation/Animation.h"
#include "engine/world/WorldSprites.h"
#include "framework/UiResourceUtil.h"

namespace Vesk {

VESK_SCRIPT(TowerAnimeRoot);

namespace {

// One source of real frame time serves every figure, so all of them move together through a pause.
const std::function<double()>& UnscaledFrameTime() {
    static const std::function<double()> source = [] { return Time::UnscaledDeltaTime(); };
    return source;
}

void CollectRenderers(Node& node, std::vector<TowerAnimeRoot::Renderer>& out) {
    if (auto* player = node.GetComponent<AnimationPlayer>()) {
        out.emplace_back(*player);
        return;  // its part sprites are its own to lay out
    }
    if (auto* sprite = node.GetComponent<SpriteRenderer>()) {
        out.emplace_back(*sprite);
    }
    for (const auto& child : node.Children()) {
        CollectRenderers(*child, out);
    }
}

}  // namespace

void TowerAnimeRoot::OnCreate() {
    // A template lists no parts by name: the figure is whatever draws below the root.
    if (_renderer.empty()) {
        for (const auto& child : GetNode().Children()) {
            CollectRenderers(*child, _renderer);
        }
    }
}

void TowerAnimeRoot::Init(int sortingLayerId) {
    for (const Renderer& renderer : _renderer) {
        Component* part = renderer.Get();
        if (part == nullptr) {
            continue;
        }
        if (auto* player = dynamic_cast<AnimationPlayer*>(part)) {
            player->sortingLayer = sortingLayerId;
            player->timeSource = UnscaledFrameTime();
        } else if (auto* sprite = dynamic_cast<SpriteRenderer*>(part)) {
            sprite->sortingLayer = sortingLayerId;
            if (auto* carried = sprite->GetNode().GetComponent<AnimationPlayer>()) {
                carried->timeSource = UnscaledFrameTime();
            }
        }
    }
}

void TowerAnimeRoot::SetRenderer(std::vector<Renderer> renderers) {
    Log::Debug("TowerAnimeRoot#SetRenderer");
    _renderer = std::move(renderers);
}

std::string TowerAnimeRoot::TemplateAddress(int towerId) {
    return UiResourceUtil::GetTowerAnimeRootTemplate(towerId);
}

TowerAnimeRoot* TowerAnimeRoot::Create(int towerId, Node& parent) {
    return &Instantiate<TowerAnimeRoot>(TemplateAddress(towerId), &parent);
}

}  // namespace Vesk

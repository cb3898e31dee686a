#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "engine/Engine.h"
#include "engine/Ref.h"
#include "engine/render/DrawList.h"

namespace Vesk {

class IRenderer;
class Node;
class Graphic;
class Collider2D;

/// The frame's drawing and the pointer's hit test, both from one walk of the loaded scenes (the kept-across-scenes
/// one first, then the active one), so what a player sees in front is what a touch reaches.
///
/// Drawing order: sorting layer, then order, then z (smaller is nearer), then hierarchy. Canvas contents take their
/// canvas's layer and order; world sprites their own, so they can fall between canvases, or their sorting group's,
/// which keeps them together in one place. Layouts are brought up to date before each walk.
namespace SceneDrawing {

/// The engine's draw step: lays out, collects everything visible into the draw list and presents it.
FrameOutcome Draw(IRenderer& renderer);
/// The draw list of the last frame (its statistics, for tests and the benchmark).
const DrawList& LastList();

/// What a screen point hits, front-most first: every graphic that takes pointers there, then every world collider.
struct Hit {
    Ref<Node> node;
    bool world = false;  ///< a collider, below all UI
};
std::vector<Hit> RaycastAll(glm::vec2 screenPoint);
/// The front-most hit's node, or null.
Node* Raycast(glm::vec2 screenPoint);

/// Gives the engine the scene's input pass (`Input::HandleEvent`) and draw step (`Draw`).
void Wire(Engine::Options& options);

/// Runs every layout group and fitter of the loaded scenes.
void UpdateLayouts();

}  // namespace SceneDrawing

}  // namespace Vesk

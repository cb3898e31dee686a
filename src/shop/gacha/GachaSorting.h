#pragma once

// Where the gacha screens' figures and effect layers draw. An animation's parts are world sprites that sort by their
// own layer and order, not by the canvas they stand in, so each is put on its canvas's layer, `above` orders over the
// canvas's own pictures (each further part one order higher still).

#include "engine/Node.h"
#include "engine/animation/Animation.h"
#include "engine/ui/Canvas.h"

namespace Vesk::GachaSorting {

inline void PlaceAboveCanvas(AnimationPlayer& player, const Node& within, int above) {
    if (const Canvas* canvas = Canvas::SortingCanvasOf(within)) {
        player.sortingLayer = canvas->sortingLayer;
        player.sortingOrder = canvas->sortingOrder + above;
    }
}

}  // namespace Vesk::GachaSorting

#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "engine/Node.h"
#include "engine/Template.h"
#include "engine/render/Colour.h"
#include "engine/text/TextLayout.h"

namespace Vesk {

// Readers for the attributes that many elements share, for any layer that registers elements of its own. Each marks
// what it reads, as every attribute read through the element's context is.

/// A colour attribute: "#RRGGBB", "#RRGGBBAA" or a name; a fault for anything else.
void ReadColour(const ElementContext& context, std::string_view name, Colour& into);

/// What a layout group reads of the node, when the template says: `preferred`, `min`, `flexible` ("w h"; a
/// negative value leaves that axis to the contents) and `ignore-layout`.
void ReadLayoutElement(Node& node, const ElementContext& context);

/// A word among `choices`; a fault for any other.
template <class T, size_t N>
void ReadChoice(const ElementContext& context, std::string_view name, const std::pair<const char*, T> (&choices)[N],
                T& into) {
    std::string text;
    if (!context.Read(name, text)) {
        return;
    }
    for (const auto& [word, value] : choices) {
        if (text == word) {
            into = value;
            return;
        }
    }
    context.Fault("unknown " + std::string(name) + ": " + text);
}

/// The text attributes of a label: `font-size`, `ink`, `align`, `valign`, `wrap`, `shrink`, `min-size`,
/// `line-spacing`, `outline` and `outline-colour`.
void ReadTextStyle(const ElementContext& context, TextStyle& style);

inline constexpr std::pair<const char*, HorizontalAlign> H_ALIGN[] = {
    {"left", HorizontalAlign::Left}, {"center", HorizontalAlign::Centre}, {"right", HorizontalAlign::Right}};
inline constexpr std::pair<const char*, VerticalAlign> V_ALIGN[] = {
    {"top", VerticalAlign::Top}, {"middle", VerticalAlign::Middle}, {"bottom", VerticalAlign::Bottom}};

}  // namespace Vesk

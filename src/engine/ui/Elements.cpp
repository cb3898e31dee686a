// The template elements of the UI, the world and the animation player. Each reads its own attributes; the common
// ones (name, place, rectangle) are the template's. docs/content.md lists them all.

#include <string>

#include "engine/Node.h"
#include "engine/Template.h"
#include "engine/animation/Animation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ElementReaders.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TextInput.h"
#include "engine/world/WorldSprites.h"

namespace Vesk {

// A missing attribute leaves `into` alone, and so does an unreadable colour, though that one also
// reports a fault. Callers therefore put the default into the variable first.
void ReadColour(const ElementContext& context, std::string_view name, Colour& into) {
    std::string text;
    if (context.Read(name, text)) {
        if (const auto colour = Colour::FromName(text)) {
            into = *colour;
        } else {
            context.Fault("not a colour: " + text);
        }
    }
}

// Adds a `LayoutElement` only when the template names at least one of the four attributes, so
// other nodes get none here. An axis that isn't given stays at -1: `min` of "80 -1" alone yields
// `minWidth` 80 and leaves the five other sizes negative, for the contents to decide.
void ReadLayoutElement(Node& node, const ElementContext& context) {
    glm::vec2 preferred(-1.0F);
    glm::vec2 min(-1.0F);
    glm::vec2 flexible(-1.0F);
    bool ignore = false;
    // Each read marks its attribute, so all four are read whatever the first ones found.
    int found = 0;
    found += context.Read("preferred", preferred) ? 1 : 0;
    found += context.Read("min", min) ? 1 : 0;
    found += context.Read("flexible", flexible) ? 1 : 0;
    found += context.Read("ignore-layout", ignore) ? 1 : 0;
    if (found == 0) {
        return;
    }
    auto& element = node.AddComponent<LayoutElement>();
    element.preferredWidth = preferred.x;
    element.preferredHeight = preferred.y;
    element.minWidth = min.x;
    element.minHeight = min.y;
    element.flexibleWidth = flexible.x;
    element.flexibleHeight = flexible.y;
    element.ignoreLayout = ignore;
}

// Writes straight into `style` without asking whether each attribute was there, so whatever the
// caller set before the call serves as the default. `align` takes one horizontal word here, while
// a layout group's `align` can hold a vertical one too.
void ReadTextStyle(const ElementContext& context, TextStyle& style) {
    context.Read("font-size", style.size);
    ReadColour(context, "ink", style.colour);
    ReadChoice(context, "align", H_ALIGN, style.horizontal);
    ReadChoice(context, "valign", V_ALIGN, style.vertical);
    context.Read("wrap", style.wrap);
    context.Read("shrink", style.shrinkToFit);
    context.Read("min-size", style.minimumSize);
    context.Read("line-spacing", style.lineSpacing);
    context.Read("outline", style.outlineWidth);
    ReadColour(context, "outline-colour", style.outlineColour);
}

namespace {

// The fields are read over their present values, so an element that wants another default sets it
// before calling, as `text` does with `raycastTarget` and `scroll` with `colour`. May also add a
// `LayoutElement` to the node.
void ReadGraphic(Node& node, const ElementContext& context, Graphic& graphic) {
    ReadColour(context, "colour", graphic.colour);
    context.Read("raycast", graphic.raycastTarget);
    ReadLayoutElement(node, context);
}

void ReadImage(Node& node, const ElementContext& context, Image& image) {
    node.Rect();
    ReadGraphic(node, context, image);
    std::string sprite;
    if (context.Read("sprite", sprite)) {
        image.SetSprite(sprite);
    }
    static constexpr std::pair<const char*, ImageType> TYPES[] = {{"simple", ImageType::Simple},
                                                                  {"sliced", ImageType::Sliced},
                                                                  {"tiled", ImageType::Tiled},
                                                                  {"filled", ImageType::Filled}};
    ReadChoice(context, "type", TYPES, image.type);
    static constexpr std::pair<const char*, FillMethod> FILLS[] = {
        {"horizontal", FillMethod::Horizontal}, {"vertical", FillMethod::Vertical}, {"radial", FillMethod::Radial360}};
    ReadChoice(context, "fill-method", FILLS, image.fill.method);
    context.Read("fill", image.fill.amount);
    context.Read("fill-reverse", image.fill.reverse);
    context.Read("preserve-aspect", image.preserveAspect);
    // Comes after `sprite` because `SetNativeSize` takes the size from the sprite and does nothing
    // without one. A value of false is the same as leaving the attribute out.
    bool native = false;
    if (context.Read("native-size", native) && native) {
        image.SetNativeSize();
    }
}

void ReadLayoutGroup(Node& node, const ElementContext& context, LayoutGroup& group) {
    node.Rect();
    context.Read("gap", group.gap);
    std::string padding;
    if (context.Read("padding", padding)) {
        float values[4] = {0, 0, 0, 0};
        // `sscanf` returns how many numbers it could convert, which picks the form: "8" pads all
        // four sides by 8, "10 4" gives 10 left and right and 4 top and bottom, and four numbers
        // go in as written. Three numbers, or none, are a fault and leave the group's padding
        // unchanged.
        const int count = std::sscanf(padding.c_str(), "%f %f %f %f", &values[0], &values[1], &values[2], &values[3]);
        if (count == 1) {
            group.padding = {values[0], values[0], values[0], values[0]};
        } else if (count == 2) {
            group.padding = {values[0], values[1], values[0], values[1]};
        } else if (count == 4) {
            group.padding = {values[0], values[1], values[2], values[3]};
        } else {
            context.Fault(R"(padding is "all", "x y" or "left top right bottom": )" + padding);
        }
    }
    std::string align;
    if (context.Read("align", align)) {
        // "center", or a horizontal word and a vertical one: "left top", "center middle", ...
        const auto space = align.find(' ');
        const std::string first = align.substr(0, space);
        // Without a space `find` gives `npos`, and `npos + 1` wraps to 0, so `substr` would return
        // the whole word a second time instead of an empty string. The tests below recognise a
        // single word by `second` being empty.
        const std::string second = space == std::string::npos ? "" : align.substr(space + 1);
        bool known = false;
        for (const auto& [word, value] : H_ALIGN) {
            if (first == word) {
                group.alignX = value;
                known = true;
            }
        }
        for (const auto& [word, value] : V_ALIGN) {
            // A lone word may be vertical: "top" matches nothing in `H_ALIGN`, leaves `alignX`
            // alone and sets `alignY` here. With two words only the second is tried, so "left
            // bottom" sets Left and then Bottom.
            if (second == word || (second.empty() && first == word)) {
                group.alignY = value;
                known = true;
            }
        }
        // `V_ALIGN` calls its centre "middle", so a lone "center" has set just `alignX` so far;
        // this centres the other axis as well.
        if (first == "center" && second.empty()) {
            group.alignY = VerticalAlign::Middle;
        }
        if (!known) {
            context.Fault("unknown align: " + align);
        }
    }
    context.Read("control-width", group.controlWidth);
    context.Read("control-height", group.controlHeight);
    context.Read("expand-width", group.expandWidth);
    context.Read("expand-height", group.expandHeight);
    std::string fit;
    if (context.Read("fit", fit)) {
        auto& fitter = node.AddComponent<ContentSizeFitter>();
        if (fit == "width" || fit == "both") {
            fitter.horizontal = FitMode::PreferredSize;
        }
        if (fit == "height" || fit == "both") {
            fitter.vertical = FitMode::PreferredSize;
        }
        if (fit != "width" && fit != "height" && fit != "both") {
            context.Fault("fit is width, height or both: " + fit);
        }
    }
}

void ReadSelectable(const ElementContext& context, Selectable& selectable) {
    context.Read("interactable", selectable.interactable);
}

// The registrations run as this constant's initialiser, during static initialisation, so no
// start-up code has to call them. `RegisterElement` therefore can't count on global objects of
// other source files having been constructed yet. Each function given to it captures nothing and
// works from the node and context it is handed.
const bool REGISTERED = [] {
    RegisterElement("canvas", [](Node& node, const ElementContext& context) {
        auto& canvas = node.AddComponent<Canvas>();
        node.Rect();
        context.Read("order", canvas.sortingOrder);
        context.Read("sorting-layer", canvas.sortingLayer);
        context.Read("override", canvas.overrideSorting);
    });
    RegisterElement("group", [](Node& node, const ElementContext& context) {
        auto& group = node.AddComponent<CanvasGroup>();
        node.Rect();
        context.Read("alpha", group.alpha);
        context.Read("interactable", group.interactable);
        context.Read("blocks", group.blocksRaycasts);
    });
    RegisterElement("image", [](Node& node, const ElementContext& context) {
        ReadImage(node, context, node.AddComponent<Image>());
    });
    RegisterElement("mask", [](Node& node, const ElementContext& context) {
        auto& image = node.AddComponent<Image>();
        ReadImage(node, context, image);
        // `AddComponent` stands in the argument, so the mask is added whether or not `show` is
        // present.
        context.Read("show", node.AddComponent<Mask>().showGraphic);
    });
    RegisterElement("text", [](Node& node, const ElementContext& context) {
        node.Rect();
        auto& label = node.AddComponent<Label>();
        // Graphics catch pointers by default, and a caption over a button could take the button's
        // taps. Set before `ReadGraphic`, so `raycast` in the template can still turn it on.
        label.raycastTarget = false;
        ReadGraphic(node, context, label);
        std::string text;
        if (context.Read("text", text)) {
            label.SetText(text);
        }
        ReadTextStyle(context, label.style);
        context.Read("plain", label.style.plain);
    });
    RegisterElement("button", [](Node& node, const ElementContext& context) {
        auto& image = node.AddComponent<Image>();
        ReadImage(node, context, image);
        auto& button = node.AddComponent<Button>();
        ReadSelectable(context, button);
        // The callback given to `OnHandler` holds a `Ref` instead of a plain pointer and looks the
        // button up when it runs: if the button is gone by then, the handler is dropped. The
        // toggle and the input field do the same.
        const Ref<Button> ref(button);
        context.OnHandler("tap", [ref](std::function<void()> handler) {
            if (Button* each = ref.Get()) {
                each->onClick.AddListener(*each, std::move(handler));
            }
        });
    });
    RegisterElement("toggle", [](Node& node, const ElementContext& context) {
        auto& image = node.AddComponent<Image>();
        ReadImage(node, context, image);
        auto& toggle = node.AddComponent<Toggle>();
        ReadSelectable(context, toggle);
        toggle.joinParentGroup = true;
        bool on = false;
        if (context.Read("on", on)) {
            // The starting state is set before `changed` is connected below, so this call can't
            // reach the template's handler.
            toggle.SetIsOn(on, false);
        }
        const Ref<Toggle> ref(toggle);
        context.OnHandler("changed", [ref](std::function<void()> handler) {
            if (Toggle* each = ref.Get()) {
                // The event passes the new state, but template handlers take no arguments, so the
                // wrapper drops it; a handler that needs the state has to ask the toggle.
                each->onValueChanged.AddListener(*each, [handler](bool) { handler(); });
            }
        });
    });
    RegisterElement("toggle-group", [](Node& node, const ElementContext& context) {
        node.Rect();
        context.Read("allow-off", node.AddComponent<ToggleGroup>().allowSwitchOff);
    });
    RegisterElement("row", [](Node& node, const ElementContext& context) {
        ReadLayoutGroup(node, context, node.AddComponent<RowLayout>());
    });
    RegisterElement("column", [](Node& node, const ElementContext& context) {
        ReadLayoutGroup(node, context, node.AddComponent<ColumnLayout>());
    });
    RegisterElement("grid", [](Node& node, const ElementContext& context) {
        auto& grid = node.AddComponent<GridLayout>();
        ReadLayoutGroup(node, context, grid);
        context.Read("cell", grid.cellSize);
        context.Read("spacing", grid.spacing);
        context.Read("columns", grid.columns);
    });
    RegisterElement("scroll", [](Node& node, const ElementContext& context) {
        auto& image = node.AddComponent<Image>();
        // Set before `ReadImage` so that a `colour` in the template still wins. Without it a view
        // with no sprite would draw as a solid white rectangle, white being a graphic's default
        // colour.
        image.colour = Colour::Clear();  // catches drags over the whole view
        ReadImage(node, context, image);
        node.AddComponent<Mask>();
        auto& scroll = node.AddComponent<ScrollView>();
        context.Read("horizontal", scroll.horizontal);
        context.Read("vertical", scroll.vertical);
        context.Read("inertia", scroll.inertia);
        context.Read("elasticity", scroll.elasticity);
        static constexpr std::pair<const char*, ScrollMovement> MOVES[] = {{"elastic", ScrollMovement::Elastic},
                                                                           {"clamped", ScrollMovement::Clamped},
                                                                           {"free", ScrollMovement::Unrestricted}};
        ReadChoice(context, "movement", MOVES, scroll.movement);
    });
    RegisterElement("input", [](Node& node, const ElementContext& context) {
        auto& image = node.AddComponent<Image>();
        ReadImage(node, context, image);
        auto& input = node.AddComponent<TextInput>();
        int limit = 0;
        if (context.Read("limit", limit)) {
            // Clamped before the cast: -5 turned straight into `std::size_t` would be an enormous
            // limit, whereas here it gives 0.
            input.characterLimit = static_cast<std::size_t>(std::max(0, limit));
        }
        // The field's text and placeholder, inset from its edges.
        auto label = [&](const char* name) -> Label& {
            Node& child = Node::Create(name, &node);
            UiRect& rect = child.Rect();
            rect.anchorMin = {0, 0};
            rect.anchorMax = {1, 1};
            // With the anchors at the parent's corners, the size is the parent's plus this: a
            // field of 200 x 40 gives labels of 176 x 32, which follow when the field is resized.
            rect.sizeDelta = {-24, -8};
            auto& made = child.AddComponent<Label>();
            made.raycastTarget = false;
            made.style.vertical = VerticalAlign::Middle;
            made.style.wrap = false;
            return made;
        };
        Label& hint = label("Placeholder");
        Label& text = label("Text");
        text.style.plain = true;
        context.Read("font-size", text.style.size);
        // The hint copies size and colour only after `font-size` and `ink` have been read into the
        // text; copied earlier, it would miss what the template says.
        hint.style.size = text.style.size;
        ReadColour(context, "ink", text.style.colour);
        hint.style.colour = text.style.colour.WithAlpha(0.5F);
        std::string placeholder;
        if (context.Read("placeholder", placeholder)) {
            hint.SetText(placeholder);
        }
        input.textLabel = &text;
        input.placeholder = &hint.GetNode();
        const Ref<TextInput> ref(input);
        context.OnHandler("submit", [ref](std::function<void()> handler) {
            if (TextInput* each = ref.Get()) {
                each->onSubmit.AddListener(*each, [handler](const std::string&) { handler(); });
            }
        });
    });
    RegisterElement("sprite", [](Node& node, const ElementContext& context) {
        auto& sprite = node.AddComponent<SpriteRenderer>();
        std::string address;
        if (context.Read("sprite", address)) {
            sprite.SetSprite(address);
        }
        ReadColour(context, "colour", sprite.colour);
        context.Read("flip-x", sprite.flipX);
        context.Read("flip-y", sprite.flipY);
        context.Read("sorting-layer", sprite.sortingLayer);
        context.Read("order", sprite.sortingOrder);
    });
    RegisterElement("animation", [](Node& node, const ElementContext& context) {
        auto& player = node.AddComponent<AnimationPlayer>();
        std::string address;
        if (context.Read("src", address)) {
            // Loading comes before the clip is looked at, since `Play` is called only when the
            // player has data; otherwise `clip` is read but not played.
            player.Load(address);
        }
        context.Read("sorting-layer", player.sortingLayer);
        context.Read("order", player.sortingOrder);
        context.Read("rate", player.rate);
        bool real = false;
        if (context.Read("real-time", real) && real) {
            player.time = AnimationTime::Real;
        }
        // A clip loops unless the template says otherwise. `loop` is read even when there is no
        // clip, so that it still counts as a read attribute.
        bool loop = true;
        context.Read("loop", loop);
        std::string clip;
        if (context.Read("clip", clip) && player.Data() != nullptr) {
            player.Play(clip, loop);
        }
    });
    RegisterElement("collider", [](Node& node, const ElementContext& context) {
        auto& collider = node.AddComponent<Collider2D>();
        static constexpr std::pair<const char*, ColliderShape> SHAPES[] = {{"box", ColliderShape::Box},
                                                                           {"circle", ColliderShape::Circle}};
        ReadChoice(context, "shape", SHAPES, collider.shape);
        // `box` and `radius` are both read whatever the shape, so neither is left unmarked.
        context.Read("box", collider.size);
        context.Read("radius", collider.radius);
        context.Read("centre", collider.offset);
    });
    return true;
}();

}  // namespace
}  // namespace Vesk

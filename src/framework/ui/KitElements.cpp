/*
 * Builds the kit's interface elements, from single texts to whole popups, out of nodes and
 * components. A static initialiser registers a builder for each element name; a builder receives a
 * node and a context, reads attributes over its defaults and reports bad values through the
 * context's Fault. Buttons also get a KitButtonLook, which checks the control's state after each
 * frame and changes the face to match. Builder and look form sprite names from the same style
 * string, so the two must agree on the naming.
 */
#include "framework/ui/KitElements.h"

#include "data/master/MasterText.h"
#include "engine/Template.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Slider.h"
#include "framework/popup/PopupScript.h"
#include "framework/ui/ButtonSePlayScript.h"
#include "framework/ui/StretchOverParent.h"
#include "framework/ui/UiButtonScript.h"
#include "framework/ui/Widgets.h"

namespace Vesk {

namespace {

constexpr Colour WHITE = Colour::White();
constexpr Colour BROWN{0x8A, 0x56, 0x32, 0xFF};
// The floor for shrink-to-fit. The "small" style already has this size, so it has no room to
// shrink.
constexpr float SMALLEST_TEXT = 18.0F;

struct KitTextStyle {
    // A view, not a copy: it must point at text that outlives the table, as the literals below do.
    std::string_view name;
    float size;
    Colour colour;
    float outline;
    bool wrap;
    float lineSpacing;
};

// Values go by position: name, size, colour, outline width, wrap, line spacing. Only "body" and
// "caption" wrap.
constexpr KitTextStyle TEXT_STYLES[] = {
    {"title", 32, WHITE, 4.0F, false, 1.0F},   {"heading", 32, INK, 0.0F, false, 1.0F},
    {"button", 28, WHITE, 3.5F, false, 1.0F},  {"tab", 26, INK, 0.0F, false, 1.0F},
    {"body", 22, INK, 0.0F, true, 1.4F},       {"row-name", 22, BROWN, 0.0F, false, 1.0F},
    {"row-value", 24, INK, 0.0F, false, 1.0F}, {"header", 24, WHITE, 0.0F, false, 1.0F},
    {"caption", 20, WHITE, 2.5F, true, 1.0F},  {"small", 18, WHITE, 2.5F, false, 1.0F},
    {"wave", 25, INK, 0.0F, false, 1.0F},      {"level", 28, WHITE, 3.5F, false, 1.0F},
    {"count", 28, INK, 0.0F, false, 1.0F},
};

Image& AddImage(Node& node, std::string_view sprite, ImageType type) {
    auto& image = node.AddComponent<Image>();
    image.SetSprite(sprite);
    image.type = type;
    // Returned so that callers can set further fields, mostly to turn off `raycastTarget` on
    // decoration.
    return image;
}

Node& Child(Node& parent, const char* name, glm::vec2 at, glm::vec2 size) {
    Node& node = Node::Create(name, &parent);
    node.Rect().anchoredPosition = at;
    node.Rect().sizeDelta = size;
    return node;
}

/// The text of an element: `key` through the texts, or `text` as it stands.
std::string ReadText(const ElementContext& context) {
    std::string key;
    std::string text;
    const bool hasKey = context.Read("key", key);
    const bool hasText = context.Read("text", text);
    // The key wins over the text when both are given; with neither, the result is empty.
    if (hasKey && hasText) {
        context.Fault("give key or text, not both");
    }
    return hasKey ? MasterText::Get(key) : text;
}

Label& AddKitLabel(Node& node, std::string_view style, const ElementContext& context) {
    auto& label = node.AddComponent<Label>();
    // Labels lie over buttons and must not take the touches meant for them.
    label.raycastTarget = false;
    label.style.horizontal = HorizontalAlign::Centre;
    label.style.vertical = VerticalAlign::Middle;
    // An unknown name leaves the label's default style, with only the alignment set above.
    if (!ApplyKitTextStyle(style, label.style)) {
        context.Fault("unknown text style: " + std::string(style));
    }
    return label;
}

void BuildText(Node& node, const ElementContext& context) {
    node.Rect();
    ReadLayoutElement(node, context);
    std::string style = "body";
    context.Read("style", style);
    Label& label = AddKitLabel(node, style, context);
    label.SetText(ReadText(context));
    std::string align;
    // "center" is accepted but needs no assignment, since AddKitLabel has already centred the
    // text.
    if (context.Read("align", align)) {
        if (align == "left") {
            label.style.horizontal = HorizontalAlign::Left;
        } else if (align == "right") {
            label.style.horizontal = HorizontalAlign::Right;
        } else if (align != "center") {
            context.Fault("align is left, center or right: " + align);
        }
    }
    std::string valign;
    if (context.Read("valign", valign)) {
        if (valign == "top") {
            label.style.vertical = VerticalAlign::Top;
        } else if (valign == "bottom") {
            label.style.vertical = VerticalAlign::Bottom;
        } else if (valign != "middle") {
            context.Fault("valign is top, middle or bottom: " + valign);
        }
    }
    // Must come after the style is applied, because that sets `wrap` too and would overwrite the
    // attribute. The same holds for the ink below.
    context.Read("wrap", label.style.wrap);
    std::string ink;
    if (context.Read("ink", ink)) {
        if (const auto colour = Colour::FromName(ink)) {
            // Replaces the fill colour only; the outline keeps the colour the style gave it.
            label.style.colour = *colour;
        } else {
            context.Fault("not a colour: " + ink);
        }
    }
}

void BuildButton(Node& node, const ElementContext& context) {
    node.Rect();
    ReadLayoutElement(node, context);
    std::string style = "confirm";
    context.Read("style", style);
    // The style is not checked against a list. A new one needs a sprite of this name and a second
    // one ending in "_pressed", which KitButtonLook asks for.
    AddImage(node, "Kit/button_" + style, ImageType::Sliced);
    bool repeat = false;
    context.Read("repeat", repeat);
    // The casts give both branches one type, as a conditional expression needs. Only the chosen
    // branch runs, so the node gets one control.
    Button& button = repeat ? static_cast<Button&>(node.AddComponent<LongTapButton>())
                            : static_cast<Button&>(node.AddComponent<UiButtonScript>());
    context.Read("interactable", button.interactable);
    node.AddComponent<KitButtonLook>().style = style;
    std::string se;
    if (context.Read("se", se)) {
        if (const auto sound = ButtonSePlayScript::FindSe(se)) {
            // Set after the component exists, which works because its listener reads `_sound` at
            // the click.
            node.AddComponent<ButtonSePlayScript>()._sound = *sound;
        } else {
            context.Fault("not a sound effect: " + se);
        }
    }

    std::string glyph;
    const bool hasGlyph = context.Read("glyph", glyph);
    const std::string text = ReadText(context);
    if (hasGlyph) {
        Node& symbol = Child(node, "Glyph", {0.0F, KitButtonLook::LABEL_LIFT}, {40.0F, 40.0F});
        AddImage(symbol, "Kit/glyph_" + glyph, ImageType::Simple).raycastTarget = false;
        // Beside a text the glyph moves from the centre to 44 units in from the left edge; alone
        // it stays centred.
        if (!text.empty()) {
            symbol.Rect().anchorMin = symbol.Rect().anchorMax = {0.0F, 0.5F};
            symbol.Rect().anchoredPosition = {44.0F, KitButtonLook::LABEL_LIFT};
        }
    }
    // A button with neither glyph nor text still gets an empty label, so ButtonLabel can find it
    // and code can fill it later. Only a button with a glyph and no text goes without.
    if (!text.empty() || !hasGlyph) {
        Node& labelNode = Node::Create("Label", &node);
        // Inside the face: clear of the outline at the sides and of the lip below.
        StretchOverParent(labelNode, {hasGlyph ? 88.0F : 32.0F, 24.0F});
        labelNode.Rect().anchoredPosition = {hasGlyph ? 22.0F : 0.0F, KitButtonLook::LABEL_LIFT};
        Label& label = AddKitLabel(labelNode, "button", context);
        label.SetText(text);
        // Relies on the KitButtonLook added above; the result is used without a null test, so that
        // order must stay.
        node.GetComponent<KitButtonLook>()->label = label;
    }
    // Held by Ref, so a handler that arrives after the button is gone is dropped.
    const Ref<Button> ref(button);
    context.OnHandler("tap", [ref](std::function<void()> handler) {
        if (Button* each = ref.Get()) {
            each->onClick.AddListener(*each, std::move(handler));
        }
    });
}

void BuildGauge(Node& node, const ElementContext& context) {
    node.Rect();
    ReadLayoutElement(node, context);
    AddImage(node, "Kit/gauge_track", ImageType::Sliced).raycastTarget = false;
    std::string colour = "green";
    context.Read("colour", colour);
    // After the fault the default colour stands in, so the sprite name below is built from one of
    // the three known colours.
    if (colour != "green" && colour != "blue" && colour != "gold") {
        context.Fault("a gauge is green, blue or gold: " + colour);
        colour = "green";
    }
    Node& fillNode = Node::Create("Fill", &node);
    StretchOverParent(fillNode, {6.0F, 6.0F});
    AddImage(fillNode, "Kit/gauge_fill_" + colour, ImageType::Sliced).raycastTarget = false;
    auto& fill = fillNode.AddComponent<ImageFilled>();
    // Without the attribute the gauge is full. The amount is passed on as read, with no clamp
    // here.
    float amount = 1.0F;
    context.Read("fill", amount);
    fill.FillAmount(amount);
}

/// A gauge the player drags: the gauge's track and fill, and a knob at the value.
void BuildSlider(Node& node, const ElementContext& context) {
    node.Rect();
    ReadLayoutElement(node, context);
    // Unlike the gauge's track, this one keeps its raycast target: fill and knob give theirs up,
    // so the track is what catches the drag.
    AddImage(node, "Kit/gauge_track", ImageType::Sliced);
    std::string colour = "blue";
    context.Read("colour", colour);
    if (colour != "green" && colour != "blue" && colour != "gold") {
        context.Fault("a slider is green, blue or gold: " + colour);
        colour = "blue";
    }
    Node& fillNode = Node::Create("fill", &node);
    StretchOverParent(fillNode, {6.0F, 6.0F});
    Image& fill = AddImage(fillNode, "Kit/gauge_fill_" + colour, ImageType::Filled);
    fill.fill.method = FillMethod::Horizontal;
    fill.raycastTarget = false;
    const float knob = 44.0F;
    Node& handle = Child(node, "handle", {0.0F, 0.0F}, {knob, knob});
    AddImage(handle, "Kit/page_dot_on", ImageType::Simple).raycastTarget = false;
    auto& slider = node.AddComponent<Slider>();
    context.Read("interactable", slider.interactable);
    float value = 0.0F;
    // SetValue is called only when the attribute is present; otherwise the slider keeps its own
    // starting value.
    if (context.Read("value", value)) {
        slider.SetValue(value);
    }
}

/// The stitched straight runs along each edge, between the corners the frame draws itself.
void AddStitches(Node& frame, glm::vec2 size) {
    // `run` is the length left free at each corner and `in` the distance from the edge, with
    // positions counted from the frame's centre. On a 640 by 400 panel the top run is 560 wide at
    // y 184, and the left run 320 high at x -304. Both sides must exceed 80, or a run's length is
    // no longer positive.
    const float run = 40.0F;
    const float in = 16.0F;
    Node& top = Child(frame, "StitchTop", {0.0F, size.y / 2 - in}, {size.x - 2 * run, 4.0F});
    Node& bottom = Child(frame, "StitchBottom", {0.0F, -size.y / 2 + in}, {size.x - 2 * run, 4.0F});
    Node& left = Child(frame, "StitchLeft", {-size.x / 2 + in, 0.0F}, {4.0F, size.y - 2 * run});
    Node& right = Child(frame, "StitchRight", {size.x / 2 - in, 0.0F}, {4.0F, size.y - 2 * run});
    for (Node* each : {&top, &bottom}) {
        AddImage(*each, "Kit/popup_stitch_h", ImageType::Tiled).raycastTarget = false;
    }
    for (Node* each : {&left, &right}) {
        AddImage(*each, "Kit/popup_stitch_v", ImageType::Tiled).raycastTarget = false;
    }
}

/// The panel of a popup: its shadow, the stitched frame (which catches touches on the panel), and on request the
/// title plate and the close button. Gives the frame.
Node& BuildPanel(Node& node, const ElementContext& context, PopupScript* popup) {
    node.Rect();
    glm::vec2 size{640.0F, 400.0F};
    context.Read("panel", size);
    // As large as the frame but 12 units lower, so it shows below the bottom edge.
    Node& shadow = Child(node, "PanelShadow", {0.0F, -12.0F}, size);
    AddImage(shadow, "Kit/popup_shadow", ImageType::Sliced).raycastTarget = false;
    Node& frame = Child(node, "PanelFrame", {0.0F, 0.0F}, size);
    AddImage(frame, "Kit/popup_frame", ImageType::Sliced);
    AddStitches(frame, size);

    std::string title;
    // A title given as empty still builds the plate with a blank label, which a popup can fill
    // later through `titleLabel`. Without the attribute there is no plate and `titleLabel` is not
    // set.
    if (context.Read("title", title)) {
        // Centred on the frame's top edge, so half of its 72 units stand above the panel.
        Node& plate = Child(frame, "PanelTitle", {0.0F, size.y / 2}, {380.0F, 72.0F});
        AddImage(plate, "Kit/popup_title", ImageType::Sliced).raycastTarget = false;
        Node& labelNode = Node::Create("Label", &plate);
        StretchOverParent(labelNode, {40.0F, 24.0F});
        labelNode.Rect().anchoredPosition = {0.0F, KitButtonLook::LABEL_LIFT};
        Label& label = AddKitLabel(labelNode, "title", context);
        label.SetText(title.empty() ? std::string() : MasterText::Get(title));
        if (popup != nullptr) {
            popup->titleLabel = label;
        }
    }
    bool close = false;
    // Read tells whether the attribute is there and `close` holds its value, so an explicit false
    // builds no button.
    if (context.Read("close", close) && close) {
        // Its top 20 units above the frame's top edge, its right 14 units out from the right edge.
        Node& button =
            Child(frame, "PanelClose", {size.x / 2 + 14.0F - 32.0F, size.y / 2 + 20.0F - 32.0F}, {64.0F, 64.0F});
        // The 32 is half the button's size: on a 640 by 400 panel its centre lies at (302, 188).
        AddImage(button, "Kit/popup_close", ImageType::Simple);
        if (popup != nullptr) {
            popup->onBackKeyImage = button;
        } else {
            context.Fault("a close button belongs to a popup");
        }
    }
    return frame;
}

void BuildPopup(Node& node, const ElementContext& context) {
    node.Rect();
    auto& popup = node.AddComponent<PopupScript>();
    bool frame = true;
    context.Read("frame", frame);
    if (frame) {
        // Set only for a framed popup, and to the popup's own node, so shadow and frame both lie
        // under the content root.
        popup.contentRoot = node;
        BuildPanel(node, context, &popup);
    }
    // Read straight into the popup's field, so its own default stands when the attribute is
    // absent.
    context.Read("dim", popup.isBgBlockerEnabled);
    const Ref<PopupScript> ref(popup);
    context.OnHandler("back", [ref](std::function<void()> handler) {
        if (PopupScript* each = ref.Get()) {
            each->onBackKey.AddListener(*each, std::move(handler));
        }
    });
}

// The value is unimportant; the initialiser runs for its registrations. It does so during static
// initialisation, whose order between source files is not fixed, so RegisterElement must not rely
// on another file's globals being ready.
const bool REGISTERED = [] {
    RegisterElement("kit-text", BuildText);
    RegisterElement("kit-button", BuildButton);
    RegisterElement("kit-gauge", BuildGauge);
    RegisterElement("kit-slider", BuildSlider);
    // A press area over an icon: it catches touches invisibly and tells a hold from a tap.
    RegisterElement("kit-press", [](Node& node, const ElementContext& context) {
        node.Rect();
        ReadLayoutElement(node, context);
        node.AddComponent<Image>().colour = Colour::Clear();
        node.AddComponent<LongTapButton>();
    });
    RegisterElement("popup", BuildPopup);
    // Shares the popup's panel code but passes no popup, so a title works here while a close
    // button is reported as a fault.
    RegisterElement("kit-panel", [](Node& node, const ElementContext& context) { BuildPanel(node, context, nullptr); });
    return true;
}();

}  // namespace

// Gives null for a null component, for one without a KitButtonLook beside it, and for a button
// with only a glyph.
Label* ButtonLabel(const Component* button) {
    const KitButtonLook* look = button != nullptr ? button->GetComponent<KitButtonLook>() : nullptr;
    return look != nullptr ? look->label.Get() : nullptr;
}

// Alignment is left to the caller. An unknown name returns false with `style` untouched.
bool ApplyKitTextStyle(std::string_view name, TextStyle& style) {
    for (const KitTextStyle& each : TEXT_STYLES) {
        if (each.name == name) {
            style.size = each.size;
            style.colour = each.colour;
            style.outlineWidth = each.outline;
            style.outlineColour = INK;
            style.wrap = each.wrap;
            style.lineSpacing = each.lineSpacing;
            style.shrinkToFit = true;
            style.minimumSize = SMALLEST_TEXT;
            return true;
        }
    }
    return false;
}

void KitButtonLook::OnStart() {
    // Looked up once and kept as Refs; if either is missing or later goes away, OnAfterFrame does
    // nothing.
    _button = GetComponent<Selectable>();
    _image = GetComponent<Image>();
    if (Selectable* button = _button.Get()) {
        // The kit draws its own pressed and washed-out faces; the control must not darken or shrink them again.
        button->drawStates = false;
    }
}

void KitButtonLook::OnAfterFrame() {
    const Selectable* button = _button.Get();
    Image* image = _image.Get();
    if (button == nullptr || image == nullptr) {
        return;
    }
    Look look = Look::Normal;
    // Disabled is tested before pressed, so a button switched off while held turns grey at once
    // and its children rise again.
    if (!button->IsInteractable()) {
        look = Look::Disabled;
    } else if (button->IsPressed()) {
        look = Look::Pressed;
    }
    // The shift below is relative, so it must run once per change; without this return the
    // children would sink further on each frame of a press.
    if (look == _look) {
        return;
    }
    const bool wasPressed = _look == Look::Pressed;
    _look = look;
    switch (look) {
        case Look::Normal:
            image->SetSprite("Kit/button_" + style);
            break;
        case Look::Pressed:
            image->SetSprite("Kit/button_" + style + "_pressed");
            break;
        case Look::Disabled:
        case Look::Unset:
            image->SetSprite("Kit/button_disabled");
            break;
    }
    // The face sinks onto where the lip was, and what it carries goes with it.
    const float shift = (look == Look::Pressed ? -PRESS_DEPTH : 0.0F) + (wasPressed ? PRESS_DEPTH : 0.0F);
    // Going from Normal to Pressed gives -PRESS_DEPTH, leaving Pressed gives +PRESS_DEPTH, and
    // Normal to Disabled gives 0. The two moves cancel out, so each child returns to its own
    // offset without it being stored.
    if (shift != 0.0F) {
        for (const auto& child : GetNode().Children()) {
            if (child->rect) {
                child->rect->anchoredPosition.y += shift;
            }
        }
    }
}

}  // namespace Vesk

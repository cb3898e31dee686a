#pragma once

// The themed kit as template elements, so a screen's template says what it is and never how it is drawn:
//
//   <kit-text style="body" key="gift_note"/>            a label in one of the kit's text styles, its text by key
//   <kit-button style="confirm" key="ui_common_ok" tap="OnOk"/>   a coloured button that sinks when pressed and
//                                                        washes out when it cannot be pressed; repeat="true" makes it
//                                                        a press-and-hold button, glyph="plus" puts a symbol on it
//   <kit-gauge colour="green" fill="0.5"/>              a track with a fill cropped at its amount
//   <kit-press/>                                         an invisible press-and-hold area over an icon
//   <popup title="gift_title" size="640 400" back="Close" close="true">   the stitched cream frame with its shadow,
//                                                        title plate and close button; its children lie on top
//
// Texts are looked up when the template is built. Every kit label shrinks (never below 18) or wraps to fit, and is
// never cut.

#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/ElementReaders.h"

namespace Vesk {

class Image;
class Label;
class Node;
struct ElementContext;
class Selectable;
struct TextStyle;

/// Applies a kit text style by name ("title", "heading", "button", "tab", "body", "row-name", "row-value", "header",
/// "caption", "small", "wave", "level"); false for an unknown name.
bool ApplyKitTextStyle(std::string_view name, TextStyle& style);

// `ReadLayoutElement`, the layout attributes that rows, columns and grids read of an element, comes from
// engine/ui/ElementReaders.h.

/// The label of a kit button, or null.
Label* ButtonLabel(const Component* button);

/// The look of a kit button: its sprite follows the button's state, and what it carries sinks with its face.
class KitButtonLook : public Component {
public:
    std::string style = "confirm";
    /// The label it carries, if any.
    Ref<Label> label;
    /// How far the label sits above the button's middle, over the lip.
    static constexpr float LABEL_LIFT = 4.0F;
    static constexpr float PRESS_DEPTH = 8.0F;

protected:
    void OnStart() override;
    void OnAfterFrame() override;

private:
    enum class Look { Normal, Pressed, Disabled, Unset };
    Look _look = Look::Unset;
    Ref<Selectable> _button;
    Ref<Image> _image;
};

}  // namespace Vesk

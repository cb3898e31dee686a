#pragma once

#include <cstddef>
#include <string>

#include "core/Signal.h"
#include "engine/Component.h"
#include "engine/input/Pointer.h"

namespace Vesk {

class Label;
class Image;

/// A field the player types into. A press on it takes the keyboard; typed text goes in at the caret, replacing the
/// selection; the input method's composition shows at the caret until it is committed or dropped. Arrows, Home and
/// End move the caret (with Shift, the selection); Backspace and Delete erase; Ctrl+A, C, X and V select all, copy,
/// cut and paste; Return submits. What the player typed is shown as plain text, never read as tags.
///
/// `characterLimit` counts characters (0: no limit) and holds for pasted and composed text too. `placeholder` is
/// shown while the text is empty and nothing is being composed.
class TextInput : public Component, public IPointerDownHandler, public ITextReceiver {
public:
    Ref<Label> textLabel;
    Ref<Node> placeholder;
    std::size_t characterLimit = 0;
    bool interactable = true;
    Signal<const std::string&> onValueChanged;
    Signal<const std::string&> onSubmit;

    std::string Text() const;
    void SetText(std::string_view text);
    /// The caret and the selection's other end, in characters.
    std::size_t Caret() const { return _caret; }
    std::size_t SelectionAnchor() const { return _anchor; }
    std::string SelectedText() const;
    const std::string& Composition() const { return _composition; }
    bool IsFocused() const;
    void Focus();
    /// What the label shows: the text with the composition at the caret.
    std::string Shown() const;

    void OnPointerDown(PointerEvent& event) override;
    void OnTextInput(const std::string& text) override;
    void OnComposition(const std::string& text, int cursor, int length) override;
    void OnKey(std::int32_t key, std::uint32_t modifiers) override;
    void OnFocusLost() override;

protected:
    void OnCreate() override;
    void OnFrame() override;
    void OnDisable() override;

private:
    void Insert(std::u32string_view text);
    void EraseSelection();
    void MoveCaret(std::size_t to, bool extend);
    void Changed();
    void Refresh();
    void PlaceCaret();

    std::u32string _text;
    std::size_t _caret = 0;
    std::size_t _anchor = 0;
    std::string _composition;
    Ref<Node> _caretNode;
    Ref<Node> _selectionNode;
    double _blinkStart = 0.0;
};

}  // namespace Vesk

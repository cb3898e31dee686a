/*
 * Keeps an edited line as UTF-32 characters with a caret and an anchor, the selection being what
 * lies between them. Keys, typed text, pastes and compositions change that state through Insert,
 * EraseSelection and MoveCaret, and Refresh then rewrites the label and places the caret and
 * selection images. The composition stays apart from the text: it is shown, but Text doesn't
 * return it. Both indexes count characters and must stay within the text's length, since they are
 * used to cut it.
 */
#include "engine/ui/TextInput.h"

#include <algorithm>
#include <cmath>

#include "core/Utf8.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/platform/InputEvent.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"

namespace Vesk {
namespace {

std::u32string Decode(std::string_view text) {
    std::u32string result;
    for (size_t at = 0; at < text.size();) {
        const Utf8::Step step = Utf8::Decode(text, at);
        // Steps at least one byte, so the loop ends even if a decoding step reports a length of
        // zero.
        at += std::max<size_t>(step.length, 1);
        result.push_back(step.character);
    }
    return result;
}

std::string Encode(std::u32string_view text) {
    std::string result;
    for (const char32_t character : text) {
        Utf8::Append(result, character);
    }
    return result;
}

/// Characters a field never takes: controls, but for none (a field is one paragraph).
bool Typable(char32_t character) {
    // Line breaks and tabs fall below 0x20, so a pasted "a", line break, "b" becomes "ab".
    return character >= 0x20 && character != 0x7F;
}

constexpr double BLINK = 0.5;

}  // namespace

std::string TextInput::Text() const {
    return Encode(_text);
}

void TextInput::SetText(std::string_view text) {
    std::u32string decoded = Decode(text);
    std::erase_if(decoded, [](char32_t c) { return !Typable(c); });
    if (characterLimit > 0 && decoded.size() > characterLimit) {
        decoded.resize(characterLimit);
    }
    _text = std::move(decoded);
    // The old indexes may lie beyond the new text, so both go to its end. The change signal is not
    // raised here; Changed does that for the player's edits.
    _caret = _anchor = _text.size();
    Refresh();
}

std::string TextInput::SelectedText() const {
    const auto [from, to] = std::minmax(_caret, _anchor);
    return Encode(std::u32string_view(_text).substr(from, to - from));
}

bool TextInput::IsFocused() const {
    return Input::Focused() == this;
}

void TextInput::Focus() {
    if (interactable && IsActiveAndEnabled()) {
        Input::SetFocus(this);
        _blinkStart = Time::RealTime();
        Refresh();
    }
}

std::string TextInput::Shown() const {
    const std::u32string_view text(_text);
    // With "abcd", the caret at 2 and "xy" being composed, this gives "abxycd".
    return Encode(text.substr(0, _caret)) + _composition + Encode(text.substr(_caret));
}

void TextInput::OnCreate() {
    if (Label* label = textLabel.Get()) {
        label->style.plain = true;
    }
    Refresh();
}

void TextInput::OnDisable() {
    if (IsFocused()) {
        // Gives the keyboard up, so a disabled field doesn't go on holding the focus.
        Input::SetFocus(nullptr);
    }
}

void TextInput::OnPointerDown(PointerEvent& event) {
    Focus();
    // Focus does nothing when the field is not interactable or not active, so the outcome is
    // checked before the caret moves.
    if (!IsFocused()) {
        return;
    }
    // The caret goes to the glyph boundary nearest the press on its line.
    Label* label = textLabel.Get();
    // While something is composed, the label holds characters that the text lacks, so glyph
    // indexes would not match caret indexes.
    if (label == nullptr || !_composition.empty()) {
        return;
    }
    const glm::vec2 local = UiLayout::ScreenToLocal(label->GetNode(), event.position);
    const Rect box = UiLayout::LocalRect(label->GetNode());
    const TextLayout& layout = label->Layout();
    std::size_t best = _text.size();
    float bestDistance = std::numeric_limits<float>::max();
    // Runs one past the last glyph so that the end of the text can be chosen too. With boundaries
    // at 0, 10 and 20, a press at 14 gives index 1; on a tie the earlier boundary stays.
    for (std::size_t i = 0; i <= layout.glyphs.size() && i <= _text.size(); ++i) {
        const float x = i < layout.glyphs.size() ? layout.glyphs[i].pen.x + box.x
                                                 : (layout.glyphs.empty() ? box.x : box.x + layout.extent.x);
        if (const float distance = std::abs(x - local.x); distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    MoveCaret(best, false);
}

void TextInput::OnTextInput(const std::string& text) {
    if (!interactable) {
        return;
    }
    // Committed text takes the composition's place, so that is dropped first; otherwise both would
    // show.
    _composition.clear();
    std::u32string decoded = Decode(text);
    std::erase_if(decoded, [](char32_t c) { return !Typable(c); });
    Insert(decoded);
}

void TextInput::OnComposition(const std::string& text, int /*cursor*/, int /*length*/) {
    if (!interactable) {
        return;
    }
    // The composition replaces the selection as soon as it starts, as typing would.
    if (!text.empty() && _caret != _anchor) {
        EraseSelection();
        Changed();
    }
    _composition = text;
    if (characterLimit > 0) {
        // Cuts the composition to the room left, so the label never shows more than the limit
        // because of it: with a limit of 5 and 3 characters of text, 2 composed ones remain.
        const std::size_t room = characterLimit > _text.size() ? characterLimit - _text.size() : 0;
        std::u32string composing = Decode(_composition);
        if (composing.size() > room) {
            composing.resize(room);
            _composition = Encode(composing);
        }
    }
    Refresh();
}

void TextInput::OnKey(std::int32_t key, std::uint32_t modifiers) {
    if (!interactable || !_composition.empty()) {
        return;  // the input method has the keys while it composes
    }
    const bool shift = (modifiers & KeyModifiers::SHIFT) != 0;
    const bool command = (modifiers & (KeyModifiers::CONTROL | KeyModifiers::COMMAND)) != 0;
    switch (key) {
        case KeyCode::LEFT:
            // Without Shift, a selection collapses to its near end instead of the caret stepping:
            // with the caret at 5 and the anchor at 2, Left goes to 2 and Right to 5.
            MoveCaret(_caret != _anchor && !shift ? std::min(_caret, _anchor) : (_caret > 0 ? _caret - 1 : 0), shift);
            break;
        case KeyCode::RIGHT:
            MoveCaret(_caret != _anchor && !shift ? std::max(_caret, _anchor) : std::min(_caret + 1, _text.size()),
                      shift);
            break;
        case KeyCode::HOME:
        case KeyCode::UP:
            MoveCaret(0, shift);
            break;
        case KeyCode::END:
        case KeyCode::DOWN:
            MoveCaret(_text.size(), shift);
            break;
        case KeyCode::BACKSPACE:
            // With nothing selected, the character before the caret is selected first, so both
            // cases share one erase. At the start of the text nothing is selected and no change is
            // raised.
            if (_caret == _anchor && _caret > 0) {
                _anchor = _caret - 1;
            }
            if (_caret != _anchor) {
                EraseSelection();
                Changed();
            }
            break;
        case KeyCode::DELETE:
            if (_caret == _anchor && _caret < _text.size()) {
                _anchor = _caret + 1;
            }
            if (_caret != _anchor) {
                EraseSelection();
                Changed();
            }
            break;
        case KeyCode::RETURN:
        case KeyCode::KEYPAD_ENTER:
            onSubmit.Invoke(Text());
            break;
        case 'a':
            // Without Ctrl or Command the letter keys do nothing here; the letters themselves
            // arrive through OnTextInput.
            if (command) {
                _anchor = 0;
                _caret = _text.size();
                Refresh();
            }
            break;
        case 'c':
        case 'x':
            if (command && _caret != _anchor) {
                // Copied before a cut erases it, as SelectedText reads the live selection.
                Input::SetClipboardText(SelectedText());
                if (key == 'x') {
                    EraseSelection();
                    Changed();
                }
            }
            break;
        case 'v':
            if (command) {
                std::u32string pasted = Decode(Input::ClipboardText());
                std::erase_if(pasted, [](char32_t c) { return !Typable(c); });
                Insert(pasted);
            }
            break;
        default:
            break;
    }
}

void TextInput::OnFocusLost() {
    _composition.clear();
    // The selection collapses at the caret, and a composition that was not committed is lost.
    _anchor = _caret;
    Refresh();
}

void TextInput::Insert(std::u32string_view text) {
    const bool hadSelection = _caret != _anchor;
    // Erased before the room is counted, so the replaced characters free their places: a full
    // field of 10 with 3 selected takes 3 new ones.
    EraseSelection();
    std::u32string_view taken = text;
    if (characterLimit > 0) {
        const std::size_t room = characterLimit > _text.size() ? characterLimit - _text.size() : 0;
        taken = taken.substr(0, room);
    }
    // When a selection was erased the text has changed even if nothing goes in, so only the case
    // without one returns early.
    if (taken.empty() && !hadSelection) {
        Refresh();
        return;
    }
    _text.insert(_caret, taken);
    _caret += taken.size();
    _anchor = _caret;
    Changed();
}

void TextInput::EraseSelection() {
    // Leaves both indexes at the start of the gap and redraws nothing; callers follow it with
    // Changed or Refresh. Without a selection it erases nothing.
    const auto [from, to] = std::minmax(_caret, _anchor);
    _text.erase(from, to - from);
    _caret = _anchor = from;
}

void TextInput::MoveCaret(std::size_t to, bool extend) {
    _caret = std::min(to, _text.size());
    if (!extend) {
        _anchor = _caret;
    }
    // Restarting the blink keeps the caret visible while it is being moved.
    _blinkStart = Time::RealTime();
    Refresh();
}

void TextInput::Changed() {
    _blinkStart = Time::RealTime();
    // Redrawn before the signal, so listeners find the label already up to date.
    Refresh();
    onValueChanged.Invoke(Text());
}

void TextInput::Refresh() {
    if (Label* label = textLabel.Get()) {
        // Set on each refresh, as a label may be assigned after OnCreate, and before the text, so
        // that typed tags are not read.
        label->style.plain = true;
        label->SetText(Shown());
    }
    if (Node* shown = placeholder.Get()) {
        shown->SetActive(_text.empty() && _composition.empty());
    }
    // Comes last because it reads the layout of the text just given to the label.
    PlaceCaret();
}

void TextInput::OnFrame() {
    if (Node* caret = _caretNode.Get()) {
        // On for the first half of each one-second cycle: 1.2 s after the start it shows, 0.7 s
        // after it doesn't. A selection hides it altogether.
        const bool on =
            IsFocused() && _caret == _anchor && std::fmod(Time::RealTime() - _blinkStart, 2.0 * BLINK) < BLINK;
        if (caret->ActiveSelf() != on) {
            caret->SetActive(on);
        }
    }
}

void TextInput::PlaceCaret() {
    Label* label = textLabel.Get();
    if (label == nullptr || !GetNode().ActiveInHierarchy()) {
        return;
    }
    Node& labelNode = label->GetNode();
    // The caret and the selection are thin images over the label, made on first need.
    auto make = [&](Ref<Node>& slot, const char* name, Colour colour) -> Node& {
        if (!slot) {
            Node& node = Node::Create(name, &labelNode);
            node.Rect();
            auto& image = node.AddComponent<Image>();
            image.colour = colour;
            // These images lie over the label, so they must not take the presses meant for the
            // field.
            image.raycastTarget = false;
            slot = &node;
        }
        return *slot;
    };
    const TextLayout& layout = label->Layout();
    const Rect box = UiLayout::LocalRect(labelNode);
    const float lineHeight = label->style.size * 1.2F;
    auto xAt = [&](std::size_t index) {
        // Glyph i is character i when nothing is composed; at the end, the line's far edge.
        if (index < layout.glyphs.size()) {
            return layout.glyphs[index].pen.x;  // pens stand in the label's own space
        }
        // Without any line there is no glyph to measure from, so the caret stands at the left
        // edge, or in the middle of a centred label.
        if (layout.lines.empty()) {
            return box.x + (label->style.horizontal == HorizontalAlign::Centre ? box.width * 0.5F : 0.0F);
        }
        const TextLine& line = layout.lines.back();
        const float start = line.glyphCount > 0 ? layout.glyphs[line.firstGlyph].pen.x : 0.0F;
        return start + line.width;
    };
    auto baselineAt = [&](std::size_t index) {
        if (!layout.glyphs.empty()) {
            // The position after the last character has no glyph, so it borrows the last one's
            // baseline.
            return layout.glyphs[std::min(index, layout.glyphs.size() - 1)].pen.y;
        }
        return box.y + box.height * 0.5F - lineHeight * 0.35F;
    };
    // The caret stands after the composed characters: at 2 with "xy" composed, it is drawn at 4.
    const std::size_t shownCaret = _caret + Decode(_composition).size();
    Node& caret = make(_caretNode, "Caret", label->style.colour);
    UiRect& caretRect = caret.Rect();
    // Anchoring at the label's pivot, the origin of its local space, lets the layout's coordinates
    // serve directly as the anchored position.
    caretRect.anchorMin = caretRect.anchorMax = labelNode.Rect().pivot;
    // The pivot sits on the baseline with a quarter of the height below it: at a font size of 20
    // the caret is 24 high, 6 of it under the baseline.
    caretRect.pivot = {0.5F, 0.25F};
    caretRect.sizeDelta = {2.0F, lineHeight};
    caretRect.anchoredPosition = {xAt(shownCaret), baselineAt(shownCaret)};
    caret.SetActive(IsFocused() && _caret == _anchor);

    Node& selection = make(_selectionNode, "Selection", Colour{0x4F, 0xB4, 0xEE, 0x80});
    const auto [from, to] = std::minmax(_caret, _anchor);
    // A composition erases the selection when it starts, so while this shows, glyph and character
    // indexes agree.
    selection.SetActive(IsFocused() && from != to);
    if (from != to) {
        const float left = xAt(from);
        const float right = xAt(to);
        UiRect& rect = selection.Rect();
        rect.anchorMin = rect.anchorMax = labelNode.Rect().pivot;
        // A pivot at the left lets the width run from the first selected character to the edge
        // after the last.
        rect.pivot = {0.0F, 0.25F};
        rect.sizeDelta = {right - left, lineHeight};
        rect.anchoredPosition = {left, baselineAt(from)};
    }
}

}  // namespace Vesk

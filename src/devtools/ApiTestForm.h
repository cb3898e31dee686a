#pragma once

// The shared layout of the developer test scenes, and the log they write to.
//
// Every test scene is one form (template "Devtools/ApiTestForm"): labelled inputs, buttons and a log view. The scene's
// scripts add their fields and buttons when they are created; a button runs its action at once on the press. The log
// is the core debug log, switched on by this program: each line goes to standard output and to the open form's view.
// Keys, uuids and session ids are never written to it; they go to their input fields.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace Vesk {

class Label;
class Node;
class TextInput;

namespace DevtoolsLog {
/// Switches the debug log on and sends its lines to standard output and to the open form.
void Install();
/// Every line written since Install (or the last Clear), oldest first.
const std::vector<std::string>& Lines();
void Clear();
}  // namespace DevtoolsLog

class ApiTestFormScript final : public Component {
public:
    /// Builds a form at the root of the active scene.
    static ApiTestFormScript& Create(std::string_view title);

    void SetTitle(std::string_view title);
    /// Adds a labelled input; its node is named `name`, so tests and players find it by that.
    TextInput& AddField(std::string_view name, std::string_view label, std::string_view text = {});
    /// Adds a button that runs `action` on each press.
    void AddButton(std::string_view label, std::function<void()> action);

    void Bind(Binder& bind) override;

protected:
    void OnFrame() override;

private:
    void OnBack();

    Ref<Label> _title;
    Ref<Node> _fields;
    Ref<Node> _buttons;
    Ref<Label> _log;
    std::size_t _shownLines = static_cast<std::size_t>(-1);
};

class ApiTestFormFieldScript final : public Component {
public:
    Ref<Label> label;
    Ref<TextInput> input;
    void Bind(Binder& bind) override;
};

class ApiTestFormButtonScript final : public Component {
public:
    std::function<void()> action;
    Ref<Node> button;
    void Bind(Binder& bind) override;

private:
    void OnPress();
};

}  // namespace Vesk

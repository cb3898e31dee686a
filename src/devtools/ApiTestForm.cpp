#include "devtools/ApiTestForm.h"

#include <cstdio>
#include <string>
#include <string_view>

#include "core/Log.h"
#include "data/Constants.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Template.h"
#include "engine/ui/Label.h"
#include "engine/ui/TextInput.h"

namespace Vesk {

VESK_SCRIPT(ApiTestFormScript);
VESK_SCRIPT(ApiTestFormFieldScript);
VESK_SCRIPT(ApiTestFormButtonScript);

namespace {
/// The view shows the latest lines only; standard output keeps them all.
constexpr std::size_t SHOWN_LINES = 40;

/// How wide a line of the view may be, in half-width characters; a full-width one counts two.
constexpr int VIEW_WIDTH = 56;

/// The line without the bold markup of the frame-number prefix ("<b>[12]</b>text" reads "[12] text"): the view shows
/// lines as plain text, since they carry what the server sent, so the markup would show as it stands.
std::string WithoutFrameMarkup(const std::string& line) {
    constexpr std::string_view OPEN = "<b>[";
    constexpr std::string_view CLOSE = "]</b>";
    if (!line.starts_with(OPEN)) {
        return line;
    }
    const std::size_t close = line.find(CLOSE, OPEN.size());
    if (close == std::string::npos || close == OPEN.size() ||
        line.find_first_not_of("0123456789", OPEN.size()) != close) {
        return line;
    }
    return "[" + line.substr(OPEN.size(), close - OPEN.size()) + "] " + line.substr(close + CLOSE.size());
}

/// The line cut into pieces the view can show, at character boundaries: hex and JSON have no place to wrap.
std::string Folded(const std::string& line) {
    std::string folded;
    int width = 0;
    for (std::size_t i = 0; i < line.size();) {
        const auto lead = static_cast<unsigned char>(line[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        const int wide = lead < 0x80 ? 1 : 2;
        if (line[i] == '\n') {
            width = 0;
        } else if (width + wide > VIEW_WIDTH) {
            folded += '\n';
            width = 0;
        }
        if (line[i] != '\n') {
            width += wide;
        }
        folded.append(line, i, length);
        i += length;
    }
    return folded;
}

std::vector<std::string>& AllLines() {
    static std::vector<std::string> lines;
    return lines;
}
}  // namespace

namespace DevtoolsLog {
void Install() {
    Log::SetEnabled(true);
    Log::SetSink([](std::string_view line) {
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
        AllLines().emplace_back(line);
    });
}
const std::vector<std::string>& Lines() {
    return AllLines();
}
void Clear() {
    AllLines().clear();
}
}  // namespace DevtoolsLog

ApiTestFormScript& ApiTestFormScript::Create(std::string_view title) {
    auto& form = Instantiate<ApiTestFormScript>("Devtools/ApiTestForm");
    form.SetTitle(title);
    return form;
}

void ApiTestFormScript::Bind(Binder& bind) {
    bind.Child("title", _title);
    bind.Child("fields", _fields);
    bind.Child("buttons", _buttons);
    bind.Child("log", _log);
    bind.Handler("OnBack", &ApiTestFormScript::OnBack);
}

void ApiTestFormScript::SetTitle(std::string_view title) {
    if (_title) {
        _title->SetText(title);
    }
}

TextInput& ApiTestFormScript::AddField(std::string_view name, std::string_view label, std::string_view text) {
    auto& field = Instantiate<ApiTestFormFieldScript>("Devtools/FormField", _fields.Get());
    field.GetNode().SetName(std::string(name));
    field.label->SetText(label);
    field.input->SetText(text);
    return *field.input;
}

void ApiTestFormScript::AddButton(std::string_view label, std::function<void()> action) {
    auto& button = Instantiate<ApiTestFormButtonScript>("Devtools/FormButton", _buttons.Get());
    button.GetNode().SetName(std::string(label));
    button.action = std::move(action);
    if (auto* text = button.button->GetComponentInChildren<Label>()) {
        text->SetText(label);
    }
}

void ApiTestFormScript::OnFrame() {
    const auto& lines = DevtoolsLog::Lines();
    if (!_log || lines.size() == _shownLines) {
        return;
    }
    _shownLines = lines.size();
    std::string shown;
    for (std::size_t i = lines.size() > SHOWN_LINES ? lines.size() - SHOWN_LINES : 0; i < lines.size(); ++i) {
        shown += Folded(WithoutFrameMarkup(lines[i]));
        shown += '\n';
    }
    _log->SetText(shown);
}

void ApiTestFormScript::OnBack() {
    Engine::Instance().LoadScene(std::string(Constants::Scenes::TitleScene));
}

void ApiTestFormFieldScript::Bind(Binder& bind) {
    bind.Child("label", label);
    bind.Child("input", input);
}

void ApiTestFormButtonScript::Bind(Binder& bind) {
    bind.Child("button", button);
    bind.Handler("OnPress", &ApiTestFormButtonScript::OnPress);
}

void ApiTestFormButtonScript::OnPress() {
    if (action) {
        action();
    }
}

}  // namespace Vesk

// vesk-gallery [--out DIR] [--list] [SCREEN...]: pictures every registered screen (or the named ones) in each
// language as DIR/<language>/<screen>.png, and reports what is wrong with them. Exits non-zero when anything is.

#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <SDL.h>
#include <fmt/format.h>

#include "core/Fault.h"
#include "core/TextTable.h"
#include "core/Utf8.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/assets/Assets.h"
#include "engine/driver/Driver.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/SceneDrawing.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/UiContext.h"
#include "gallery/GalleryScreen.h"
#include "harness/GameSession.h"

namespace Vesk {
namespace {

/// A screen made in a driver of the gallery's own, or in a whole game session.
using AnyBuilder = std::variant<GalleryScreenBuilder, GalleryGameScreenBuilder>;

// What the whole program shares: registration fills `screens`, `Picture` sets `language` and calls
// `change`, and `Finish` empties `atScreenEnd`. The map keeps the screens in name order, and its
// `std::less<>` lets them be looked up by a string view.
struct Registry {
    std::map<std::string, AnyBuilder, std::less<>> screens;
    // The default switch, used until `SetGalleryLanguageSwitch` puts another in its place.
    std::function<void(std::string_view)> change = [](std::string_view language) {
        UiContext::SetLanguage(std::string(language));
    };
    std::string language;
    std::vector<std::function<void()>> atScreenEnd;
};

// The registry is made on the first call. Screens register while the globals of other files are
// being initialised, in an order that is not fixed, so a plain global might not exist yet.
Registry& Get() {
    static Registry registry;
    return registry;
}

// Writes characters so that one without a glyph can still be identified: 0x41 and 0x42 give
// "U+0041 'A', U+0042 'B'". The comma is left out while the text is still empty.
std::string Codepoints(const std::vector<char32_t>& characters) {
    std::string text;
    for (const char32_t each : characters) {
        text += fmt::format("{}U+{:04X} '", text.empty() ? "" : ", ", static_cast<std::uint32_t>(each));
        Utf8::Append(text, each);
        text += "'";
    }
    return text;
}

// Only enabled components count, so a node whose button is switched off is not checked as a
// control.
bool IsControl(const Node& node) {
    for (const auto& component : node.Components()) {
        if (component->IsEnabled() && (dynamic_cast<const Selectable*>(component.get()) != nullptr ||
                                       dynamic_cast<const TextInput*>(component.get()) != nullptr)) {
            return true;
        }
    }
    return false;
}

// Visits a node before its children and goes into inactive branches too; leaving those out is up
// to `visit`.
template <class Visit>
void ForEachNode(Node& node, const Visit& visit) {
    visit(node);
    for (const auto& child : node.Children()) {
        ForEachNode(*child, visit);
    }
}

/// The part of a node's rectangle that its masks (a scroll view's viewport) let show; empty when they hide all of it.
Rect ShownPart(const Node& node) {
    Rect shown = UiLayout::WorldRect(node);
    // Starts at the parent, so a mask on the node itself does not count. Nested masks each cut
    // further: a row from 100 to 200 under a viewport from 150 to 600 keeps 150 to 200.
    for (const Node* above = node.Parent(); above != nullptr; above = above->Parent()) {
        if (const auto* mask = above->GetComponent<Mask>(); mask != nullptr && mask->IsEnabled()) {
            shown = shown.Intersect(UiLayout::WorldRect(*above));
        }
    }
    return shown;
}

/// Every active control whose shown part does not lie wholly on the screen. A control scrolled out of its list's
/// view is not shown, and is no problem.
std::vector<std::string> ControlsOffScreen() {
    std::vector<std::string> problems;
    // The rectangles read below come from the layout, so it is brought up to date first.
    SceneDrawing::UpdateLayouts();
    constexpr float SLACK = 0.5F;  // rounding in the rectangle arithmetic
    Engine& engine = Engine::Instance();
    // Both scenes are searched, because controls may also stand in the persistent one.
    for (Scene* scene : {&engine.PersistentScene(), &engine.ActiveScene()}) {
        for (const auto& root : scene->Roots()) {
            ForEachNode(*root, [&](Node& node) {
                if (!node.ActiveInHierarchy() || !node.rect || !IsControl(node)) {
                    return;
                }
                const Rect rect = ShownPart(node);
                if (rect.IsEmpty()) {
                    return;
                }
                const Rect& screen = Canvas::SCREEN;
                // Each edge may pass the screen's by the slack: 0.4 beyond the right edge is
                // accepted, 0.6 is reported. One edge outside is enough.
                if (rect.x < screen.x - SLACK || rect.y < screen.y - SLACK || rect.Right() > screen.Right() + SLACK ||
                    rect.Top() > screen.Top() + SLACK) {
                    problems.push_back(
                        fmt::format("control '{}' lies outside the screen: {:.0f}, {:.0f} to {:.0f}, {:.0f}",
                                    NodePath(node), rect.x, rect.y, rect.Right(), rect.Top()));
                }
            });
        }
    }
    return problems;
}

/// Steps the screen on, saves its picture and adds what is wrong with it to `problems`.
void Finish(Driver& driver, const std::string& name, std::string_view language, const std::filesystem::path& out,
            std::vector<std::string>& problems) {
    // This second comes on top of the builder's own waits, for each screen alike.
    driver.StepSeconds(1.0);
    std::string error;
    // The screen "home" in "ja" goes to `out`/ja/home.png. A picture that cannot be saved is one
    // more problem, and the remaining checks still run.
    if (!driver.SavePicture(out / std::string(language) / (name + ".png"), error)) {
        problems.push_back("no picture: " + error);
    }
    // One text can give two lines, one for not fitting its box and one for characters no font has.
    for (const UiContext::TextProblem& text : driver.TakeTextProblems()) {
        if (text.overflow) {
            problems.push_back(fmt::format("text is cut or runs over its box in '{}': \"{}\"", text.node, text.text));
        }
        if (!text.missing.empty()) {
            problems.push_back(fmt::format("no font has {} in '{}'", Codepoints(text.missing), text.node));
        }
    }
    for (std::string& control : ControlsOffScreen()) {
        problems.push_back(std::move(control));
    }
    // The list is emptied before the cleanups run, so none is carried over to the next screen and
    // one that registers another does not disturb this loop. The driver is still alive at this
    // point.
    for (auto& cleanup : std::exchange(Get().atScreenEnd, {})) {
        cleanup();
    }
}

/// Pictures one screen in one language; the problems found, each a line.
std::vector<std::string> Picture(const std::string& name, const AnyBuilder& build, std::string_view language,
                                 const std::filesystem::path& content, const std::filesystem::path& out) {
    std::vector<std::string> problems;
    // Set before the screen is built, since a builder may ask for `GalleryLanguage` while it
    // works.
    Get().language = std::string(language);
    Get().change(language);
    if (const auto* inGame = std::get_if<GalleryGameScreenBuilder>(&build)) {
        // The game picks its language from the device's on a first start, as a new player's does.
        Testing::GameSession session({.deviceLanguage = language == "zh_hant" ? "zh_Hant" : std::string(language)});
        {
            // The capture lives only in this inner block, which covers building and picturing. The
            // session is made before it and outlives it.
            const FaultCapture capture(
                [&problems](const std::string& fault) { problems.push_back("fault: " + fault); });
            (*inGame)(session);
            Finish(session.driver(), name, language, out, problems);
        }
        // The session keeps a fault list of its own, such as a builder's note that a popup did not
        // show. It joins the same problems after the capture has ended.
        for (const std::string& fault : std::exchange(session.faults, {})) {
            problems.push_back("fault: " + fault);
        }
        return problems;
    }
    // Made before the driver, so that faults raised while the driver starts are caught as well.
    const FaultCapture capture([&problems](const std::string& fault) { problems.push_back("fault: " + fault); });
    DriverOptions options;
    options.contentRoot = content.string();
    Driver driver(std::move(options));
    std::get<GalleryScreenBuilder>(build)(driver);
    Finish(driver, name, language, out, problems);
    return problems;
}

// Exit code 2 stands for a wrong command line, as with an unknown screen name; 1 is for missing
// content or pictures with problems.
int Usage() {
    std::fprintf(stderr, "usage: vesk-gallery [--out DIR] [--list] [SCREEN...]\n");
    return 2;
}

}  // namespace

// A name already taken keeps its first builder; the new one is dropped with a message and false is
// returned.
bool RegisterGalleryScreen(std::string name, GalleryScreenBuilder builder) {
    const bool added = Get().screens.emplace(std::move(name), AnyBuilder(std::move(builder))).second;
    if (!added) {
        std::fprintf(stderr, "vesk-gallery: a screen is registered twice\n");
    }
    return added;
}

// Shares one set of names with `RegisterGalleryScreen`, so a game screen cannot take the name of a
// plain one either.
bool RegisterGalleryGameScreen(std::string name, GalleryGameScreenBuilder builder) {
    const bool added = Get().screens.emplace(std::move(name), AnyBuilder(std::move(builder))).second;
    if (!added) {
        std::fprintf(stderr, "vesk-gallery: a screen is registered twice\n");
    }
    return added;
}

// For a builder that has something to undo. The cleanup runs once, after that screen's picture and
// checks, in the order of registration.
void AtGalleryScreenEnd(std::function<void()> cleanup) {
    Get().atScreenEnd.push_back(std::move(cleanup));
}

void SetGalleryLanguageSwitch(std::function<void(std::string_view language)> change) {
    Get().change = std::move(change);
}

// A view into the registry's own string: it is empty before the first picture and changes with the
// next one, so a caller that keeps it longer needs a copy.
std::string_view GalleryLanguage() {
    return Get().language;
}

// Any language other than "ja" and "zh_hant" counts as English, the empty one included.
TextLanguage GalleryTextLanguage() {
    const std::string_view language = GalleryLanguage();
    return language == "ja" ? TextLanguage::Ja : language == "zh_hant" ? TextLanguage::Zh_hant : TextLanguage::En;
}

namespace {

// Hands the result on unchanged, but turns a tap that was not taken into a fault. `Picture`
// captures it as a problem line, so a button that has gone missing makes the run exit non-zero.
GestureResult Reported(GestureResult result, std::string_view target) {
    if (!result.received) {
        ReportFault(fmt::format("the gallery's tap on {} was not taken: {}", target, result.problem));
    }
    return result;
}

}  // namespace

GestureResult GalleryTap(Driver& driver, Node& node) {
    // The tap may take the node away (a button that closes its popup), so its name is read before it.
    const std::string name = node.Name();
    return Reported(driver.Tap(node), name);
}

GestureResult GalleryTap(Driver& driver, std::string_view nameOrText) {
    return Reported(driver.Tap(nameOrText), nameOrText);
}

}  // namespace Vesk

int main(int argc, char** argv) {
    using namespace Vesk;
    const std::filesystem::path program = std::filesystem::canonical("/proc/self/exe");
    // Three folders up from the program file: /w/build/bin/vesk-gallery writes to /w/gallery
    // unless `--out` says otherwise.
    std::filesystem::path out = program.parent_path().parent_path().parent_path() / "gallery";
    std::set<std::string, std::less<>> wanted;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        // As the last argument, `--out` has no folder after it, fails this test and ends in the
        // usage message below.
        if (argument == "--out" && i + 1 < argc) {
            out = argv[++i];
        } else if (argument == "--list") {
            for (const auto& [name, build] : Get().screens) {
                std::printf("%s\n", name.c_str());
            }
            return 0;
        } else if (argument.starts_with("-")) {
            return Usage();
        } else if (!Get().screens.contains(argument)) {
            // A wrong name ends the run before any picture is made, even when other names are
            // right.
            std::fprintf(stderr, "vesk-gallery: no screen named '%s' (--list shows them)\n", argv[i]);
            return 2;
        } else {
            wanted.emplace(argument);
        }
    }
    const std::filesystem::path content = Assets::ContentFolderOfProgram();
    // Checked after the arguments, so `--list` works without built content.
    if (!std::filesystem::is_regular_file(content / "Fonts" / "fonts.json")) {
        std::fprintf(stderr, "vesk-gallery: no built content with fonts at %s\n", content.c_str());
        return 1;
    }

    int troubled = 0;
    int pictures = 0;
    // One language is finished for all screens before the next begins. An empty `wanted` means
    // every screen.
    for (const std::string_view language : GALLERY_LANGUAGES) {
        for (const auto& [name, build] : Get().screens) {
            if (!wanted.empty() && !wanted.contains(name)) {
                continue;
            }
            const auto problems = Picture(name, build, language, content, out);
            ++pictures;
            const std::string verdict = problems.empty() ? "ok" : fmt::format("{} problem(s)", problems.size());
            std::printf("%s/%s: %s\n", std::string(language).c_str(), name.c_str(), verdict.c_str());
            for (const std::string& problem : problems) {
                std::printf("  %s\n", problem.c_str());
            }
            // Counts pictures, not problems: one picture with three problems adds 1.
            troubled += problems.empty() ? 0 : 1;
        }
    }
    std::printf("%d picture(s) in %s, %d with problems\n", pictures, out.c_str(), troubled);
    // The shared drawing state is reset while SDL is still up, and only then is SDL shut down.
    UiContext::Reset();
    SDL_Quit();
    return troubled == 0 ? 0 : 1;
}

/*
 * Holds the one state that all UI drawing shares: the renderer, the glyph atlas and sprites made
 * on it, the font chains by language and the sink for text problems. A sprite request goes to the
 * cache, then to the set resolver or, without one, to a default that reads from the content root.
 * What hangs on the renderer is dropped when another is set, or when a lookup finds that its life
 * has ended, so those lookups check the renderer before they use a cache.
 */
#include "engine/ui/UiContext.h"

#include <filesystem>
#include <fstream>
#include <map>

#include <nlohmann/json.hpp>

#include "core/Fault.h"
#include "engine/Node.h"
#include "engine/Template.h"
#include "engine/render/Atlas.h"
#include "engine/render/IRenderer.h"
#include "engine/text/GlyphAtlas.h"

namespace Vesk {
namespace {

struct State {
    IRenderer* renderer = nullptr;
    Lifetime::Token rendererLife;
    std::unique_ptr<GlyphAtlas> glyphs;
    std::map<std::string, std::shared_ptr<const FontChain>, std::less<>> fonts;
    bool fontsRead = false;
    std::string language = "en";
    UiContext::SpriteResolver resolver;
    // A null entry marks an atlas whose load failed, so that its file is not read again for each
    // sprite asked of it.
    std::map<std::string, std::shared_ptr<Atlas>, std::less<>> atlases;
    std::map<std::string, std::shared_ptr<const Sprite>, std::less<>> sprites;
    std::function<void(const UiContext::TextProblem&)> sink;
};

State& Get() {
    static State state;
    return state;
}

/// Drops what lives on a renderer that has gone.
void CheckRenderer() {
    State& state = Get();
    if (state.renderer != nullptr && state.rendererLife.expired()) {
        state.renderer = nullptr;
        state.glyphs.reset();
        state.atlases.clear();
        state.sprites.clear();
    }
}

/// The content's font record: families of faces, and the family each language starts with.
void ReadFontRecord() {
    State& state = Get();
    // Set before anything can fail, so a missing or broken record is tried once and not on each
    // call to Fonts.
    state.fontsRead = true;
    const std::filesystem::path folder = std::filesystem::path(ContentRoot()) / "Fonts";
    std::ifstream file(folder / "fonts.json");
    if (!file) {
        return;
    }
    const nlohmann::json record = nlohmann::json::parse(file, nullptr, false);
    if (record.is_discarded() || !record.contains("families") || !record.contains("languages")) {
        ReportFault("Fonts/fonts.json: not a font record");
        return;
    }
    std::map<std::string, FontFamily> families;
    for (const auto& [name, family] : record["families"].items()) {
        auto face = [&](const char* weight) -> std::shared_ptr<FontFace> {
            // A weight the family does not list is left null quietly; a listed face that fails to
            // load also reports a fault.
            if (!family.contains(weight)) {
                return nullptr;
            }
            std::string error;
            auto loaded =
                FontFace::Load(folder / family[weight].value("file", ""), family[weight].value("index", 0), error);
            if (!loaded) {
                ReportFault(error);
            }
            return loaded;
        };
        families[name] = FontFamily{face("regular"), face("bold")};
    }
    for (const auto& [language, first] : record["languages"].items()) {
        auto chain = std::make_shared<FontChain>();
        // Only the chain's own tag becomes "zh"; the map key stays "zh_hant", because Fonts looks
        // it up by the language as set.
        chain->language = language == "zh_hant" ? "zh" : language;
        const std::string lead = first.get<std::string>();
        // The lead family comes first and the others follow in name order. With families "A", "B"
        // and "C", where "C" has no regular face, a language led by "B" gets B, then A.
        if (families.contains(lead) && families[lead].regular) {
            chain->families.push_back(families[lead]);
        }
        for (const auto& [name, family] : families) {
            if (name != lead && family.regular) {
                chain->families.push_back(family);
            }
        }
        // An existing entry is left alone by emplace, so a chain given through SetFonts wins over
        // the record.
        state.fonts.emplace(language, std::move(chain));
    }
}

std::shared_ptr<const Sprite> DefaultResolve(std::string_view address) {
    State& state = Get();
    CheckRenderer();
    if (state.renderer == nullptr) {
        return nullptr;
    }
    const std::filesystem::path root(ContentRoot());
    std::string error;
    if (address.ends_with(".png")) {
        auto atlas = Atlas::LoadPicture(*state.renderer, root / std::string(address), error);
        if (!atlas) {
            return nullptr;
        }
        const Sprite* sprite = atlas->Find("");
        return sprite != nullptr ? std::make_shared<const Sprite>(*sprite) : nullptr;
    }
    // The first slash splits the address: "Kit/star" asks atlas "Kit" for "star", and
    // "Kit/icons/star" asks it for "icons/star".
    const auto slash = address.find('/');
    if (slash == std::string_view::npos) {
        return nullptr;
    }
    const std::string atlasName(address.substr(0, slash));
    auto found = state.atlases.find(atlasName);
    if (found == state.atlases.end()) {
        auto atlas = Atlas::Load(*state.renderer, root / "Local/SpriteAtlas" / (atlasName + ".atlas"), error);
        found = state.atlases.emplace(atlasName, std::move(atlas)).first;
    }
    if (!found->second) {
        return nullptr;
    }
    const Sprite* sprite = found->second->Find(address.substr(slash + 1));
    return sprite != nullptr ? std::make_shared<const Sprite>(*sprite) : nullptr;
}

}  // namespace

void UiContext::SetRenderer(IRenderer* renderer) {
    State& state = Get();
    // The life test matters when a new renderer sits at the address of a dead one: the pointers
    // match, yet the old glyphs and sprites must go.
    if (state.renderer == renderer && !state.rendererLife.expired()) {
        return;
    }
    state.glyphs.reset();
    state.atlases.clear();
    state.sprites.clear();
    state.renderer = renderer;
    state.rendererLife = renderer != nullptr ? renderer->LifeToken() : Lifetime::Token{};
}

IRenderer* UiContext::Renderer() {
    CheckRenderer();
    return Get().renderer;
}

GlyphAtlas* UiContext::Glyphs() {
    CheckRenderer();
    State& state = Get();
    if (state.renderer == nullptr) {
        return nullptr;
    }
    if (!state.glyphs) {
        state.glyphs = std::make_unique<GlyphAtlas>(*state.renderer);
    }
    return state.glyphs.get();
}

const std::string& UiContext::ContentFolder() {
    return ContentRoot();
}

void UiContext::SetFonts(std::string language, std::shared_ptr<const FontChain> fonts) {
    Get().fonts[std::move(language)] = std::move(fonts);
}

void UiContext::SetLanguage(std::string language) {
    Get().language = std::move(language);
}

const std::string& UiContext::Language() {
    return Get().language;
}

std::shared_ptr<const FontChain> UiContext::Fonts() {
    State& state = Get();
    auto found = state.fonts.find(state.language);
    if (found == state.fonts.end() && !state.fontsRead) {
        ReadFontRecord();
        found = state.fonts.find(state.language);
    }
    return found != state.fonts.end() ? found->second : nullptr;
}

void UiContext::SetSpriteResolver(SpriteResolver resolver) {
    State& state = Get();
    state.resolver = std::move(resolver);
    // The cached sprites came from the former resolver and could differ from what the new one
    // gives.
    state.sprites.clear();
}

std::shared_ptr<const Sprite> UiContext::FindSprite(std::string_view address) {
    State& state = Get();
    CheckRenderer();
    if (const auto cached = state.sprites.find(address); cached != state.sprites.end()) {
        return cached->second;
    }
    auto sprite = state.resolver ? state.resolver(address) : DefaultResolve(address);
    // A miss is not cached, so each later request for the address asks the resolver again and
    // reports again.
    if (!sprite) {
        ReportFault("missing sprite: " + std::string(address));
        return nullptr;
    }
    state.sprites.emplace(std::string(address), sprite);
    return sprite;
}

void UiContext::SetTextProblemSink(std::function<void(const TextProblem&)> sink) {
    Get().sink = std::move(sink);
}

void UiContext::ReportTextProblem(const TextProblem& problem) {
    if (Get().sink) {
        Get().sink(problem);
    }
}

void UiContext::Reset() {
    // Assigning a fresh state also clears fontsRead, so the font record is read again on the next
    // need.
    Get() = State{};
}

std::string NodePath(const Node& node) {
    // Built from the node upwards: "Label" becomes "Title/Label", then "Popup/Title/Label".
    std::string path = node.Name();
    for (const Node* parent = node.Parent(); parent != nullptr; parent = parent->Parent()) {
        path.insert(0, 1, '/');
        path.insert(0, parent->Name());
    }
    return path;
}

}  // namespace Vesk

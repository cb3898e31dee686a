/*
 * Registers three template elements and gives their components the means to fill themselves in the
 * current language. Building a template adds the visible component first and its localising
 * partner next, then hands over the key or the per-language sprites. Refresh later finds the
 * visible component on the same node and writes the text or picture into it. The text goes through
 * LocalizeUtil's table, while pictures are matched against the current language by
 * SpriteOfCurrentLang, so the language has to be set before the first frame of these nodes.
 */
#include "framework/LocalizeComponents.h"

#include <string>
#include <utility>

#include "core/Fault.h"
#include "engine/Node.h"
#include "engine/Template.h"
#include "engine/ui/ElementReaders.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "engine/ui/Layout.h"
#include "engine/ui/UiContext.h"
#include "engine/world/WorldSprites.h"
#include "framework/FrameworkDebug.h"
#include "framework/ui/KitElements.h"

namespace Vesk {

namespace {

// Reports to the log and as a fault but does not stop anything: the Refresh methods return by
// themselves right after calling it.
void UnknownComponent(const Component& component, const char* wanted) {
    FrameworkDebug::LogError("未知のコンポーネント");
    ReportFault(NodePath(component.GetNode()) + ": nothing to localise here, the node has no " + wanted);
}

// --- Template elements ------------------------------------------------------------------------------------------

/// The sprites of the `ja`, `en` and `zh-hant` attributes, in that order.
std::vector<LocalizeUtil::LangSprite> ReadLangSprites(const ElementContext& context) {
    std::vector<LocalizeUtil::LangSprite> sprites;
    static constexpr std::pair<const char*, LocalizeUtil::Lang> LANGS[] = {
        {"ja", LocalizeUtil::Lang::Ja}, {"en", LocalizeUtil::Lang::En}, {"zh-hant", LocalizeUtil::Lang::Zh_hant}};
    // An attribute the template leaves out adds no entry, so a list may hold fewer than three
    // languages; a missing language later counts as "no picture" instead of an entry with a null
    // sprite.
    for (const auto& [attribute, lang] : LANGS) {
        std::string address;
        if (context.Read(attribute, address)) {
            sprites.push_back({lang, UiContext::FindSprite(address)});
        }
    }
    // Only a list with no language at all is a fault here. The empty list is still returned and
    // the element is still built.
    if (sprites.empty()) {
        context.Fault("a localised picture names one sprite a language: ja, en, zh-hant");
    }
    return sprites;
}

// The initialiser runs during static initialisation, which puts the elements in the registry
// without an explicit call; the bool exists just to give the lambda a place to run.
const bool REGISTERED = [] {
    RegisterElement("localize-text", [](Node& node, const ElementContext& context) {
        node.Rect();
        auto& label = node.AddComponent<Label>();
        // Set before the attributes are read, so a localised text ignores raycasts unless its
        // template sets "raycast".
        label.raycastTarget = false;
        ReadColour(context, "colour", label.colour);
        context.Read("raycast", label.raycastTarget);
        ReadLayoutElement(node, context);
        ReadTextStyle(context, label.style);
        auto& localize = node.AddComponent<LocalizeLabel>();
        std::string key;
        if (!context.Read("key", key)) {
            context.Fault("a localised text needs its key");
        }
        // Setting the key looks nothing up; the text arrives with the component's OnStart.
        localize.SetKey(std::move(key));
        std::string keySub;
        if (context.Read("key-sub", keySub)) {
            localize.SetKeySub(std::move(keySub));
        }
    });
    RegisterElement("localize-image", [](Node& node, const ElementContext& context) {
        node.Rect();
        auto& image = node.AddComponent<Image>();
        ReadColour(context, "colour", image.colour);
        context.Read("raycast", image.raycastTarget);
        ReadLayoutElement(node, context);
        static constexpr std::pair<const char*, ImageType> TYPES[] = {{"simple", ImageType::Simple},
                                                                      {"sliced", ImageType::Sliced}};
        ReadChoice(context, "type", TYPES, image.type);
        context.Read("preserve-aspect", image.preserveAspect);
        auto& localize = node.AddComponent<LocalizeImage>();
        localize.langSprites = ReadLangSprites(context);
        // The rectangle takes the picture's size now, so layout right after building sees it.
        bool native = false;
        if (context.Read("native-size", native) && native) {
            // The same choice is made again by Refresh at OnStart, which finds the sprite already
            // in place if the language has not changed.
            image.sprite = LocalizeUtil::SpriteOfCurrentLang(localize.langSprites);
            image.SetNativeSize();
        }
    });
    RegisterElement("localize-sprite", [](Node& node, const ElementContext& context) {
        auto& sprite = node.AddComponent<SpriteRenderer>();
        ReadColour(context, "colour", sprite.colour);
        context.Read("flip-x", sprite.flipX);
        context.Read("flip-y", sprite.flipY);
        context.Read("sorting-layer", sprite.sortingLayer);
        context.Read("order", sprite.sortingOrder);
        node.AddComponent<LocalizeSprite>().langSprites = ReadLangSprites(context);
    });
    return true;
}();

}  // namespace

// Takes the first entry for the language, so a duplicate further on is ignored. While no language
// is set, lang() answers Ja and the Japanese picture is chosen.
std::shared_ptr<const Sprite> LocalizeUtil::SpriteOfCurrentLang(const std::vector<LangSprite>& sprites) {
    const Lang current = lang();
    for (const LangSprite& each : sprites) {
        if (each.lang == current) {
            return each.sprite;
        }
    }
    return nullptr;
}

void LocalizeLabel::OnStart() {
    Refresh();
}

// Both parts are compared separately with what was last shown, so setting the same key again costs
// no lookup. Changing the key and its suffix in one frame gives one refresh with both new values.
void LocalizeLabel::OnAfterFrame() {
    if (_key != _keyOld || _keySub != _keySubOld) {
        Refresh();
    }
}

void LocalizeLabel::Refresh() {
    // Remembered before the label is looked for: on a node without one the fault comes once per
    // key change, not after each frame.
    _keyOld = _key;
    _keySubOld = _keySub;
    auto* label = GetComponent<Label>();
    if (label == nullptr) {
        UnknownComponent(*this, "label");
        return;
    }
    // The two parts are joined without a separator: "item_" and "3" look up "item_3".
    label->SetText(LocalizeUtil::GetText(_key + _keySub));
}

void LocalizeImage::Refresh() {
    auto* image = GetComponent<Image>();
    if (image == nullptr) {
        UnknownComponent(*this, "image");
        return;
    }
    // No picture for the language leaves the one shown.
    if (auto sprite = LocalizeUtil::SpriteOfCurrentLang(langSprites)) {
        image->sprite = std::move(sprite);
    }
}

void LocalizeSprite::Refresh() {
    auto* renderer = GetComponent<SpriteRenderer>();
    if (renderer == nullptr) {
        UnknownComponent(*this, "sprite");
        return;
    }
    // As with images, a language without a picture keeps the sprite already on the renderer.
    if (auto sprite = LocalizeUtil::SpriteOfCurrentLang(langSprites)) {
        renderer->sprite = std::move(sprite);
    }
}

}  // namespace Vesk

#pragma once

// Components that localise what a template places: a label that shows the text of a key, and an image or a world
// sprite that shows the picture of the current language. The label follows its key: code that changes the key needs
// no further call, the label shows the new text after that frame. Images and sprites choose once, at their first
// frame; a change of language rebuilds the screens, so none of them follows one by itself. A component without the
// label, image or sprite it works on says so as a fault and shows nothing.
//
// Template elements: `<localize-text key="..." key-sub="...">` takes the text element's style attributes;
// `<localize-image ja="..." en="..." zh-hant="...">` and `<localize-sprite ...>` take a sprite address per language.

#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/render/Sprite.h"
#include "framework/LocalizeUtil.h"

namespace Vesk {

namespace LocalizeUtil {
/// One language's picture, for widgets that hold one per language.
struct LangSprite {
    Lang lang = Lang::Ja;
    std::shared_ptr<const Sprite> sprite;
};
/// The picture of the current language among `sprites`; null when none is for it.
std::shared_ptr<const Sprite> SpriteOfCurrentLang(const std::vector<LangSprite>& sprites);
}  // namespace LocalizeUtil

/// Shows the text of `key` + `keySub` on the label of its node.
class LocalizeLabel final : public Component {
public:
    const std::string& key() const { return _key; }
    const std::string& keySub() const { return _keySub; }
    void SetKey(std::string key) { _key = std::move(key); }
    void SetKeySub(std::string keySub) { _keySub = std::move(keySub); }
    /// Shows the text now.
    void Refresh();

protected:
    void OnStart() override;
    void OnAfterFrame() override;

private:
    std::string _key;
    std::string _keySub;
    std::string _keyOld;
    std::string _keySubOld;
};

/// Puts the current language's picture on the image of its node.
class LocalizeImage final : public Component {
public:
    std::vector<LocalizeUtil::LangSprite> langSprites;
    void Refresh();

protected:
    void OnStart() override { Refresh(); }
};

/// Puts the current language's picture on the world sprite of its node.
class LocalizeSprite final : public Component {
public:
    std::vector<LocalizeUtil::LangSprite> langSprites;
    void Refresh();

protected:
    void OnStart() override { Refresh(); }
};

}  // namespace Vesk

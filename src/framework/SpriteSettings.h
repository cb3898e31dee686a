#pragma once

// The two tables of icons that the root object carries: one icon (and an optional alternative, the thumb) for each
// kind of item, and one icon for each minigame of the collaboration missions. Their rows are read from the content
// (Settings/commonSprites.json and Settings/velmorMissionSprites.json, each {"rows": [...]}) when the root is made;
// the sprites are found on first use. Reached through the root; main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Record.h"
#include "data/master/ItemType.h"
#include "engine/Component.h"
#include "engine/render/Sprite.h"

namespace Vesk {

struct CommonSpriteSetting {
    ItemType spriteType = ItemType::None;
    std::string sprite;  // a sprite address, "Icons/coin"
    std::string thumb;   // the alternative, or empty
    VESK_FIELDS(spriteType, sprite, thumb)
};

struct VelmorMissionSpriteSetting {
    int32_t minigameType = 0;
    std::string sprite;
    VESK_FIELDS(minigameType, sprite)
};

class CommonSpriteSettingsScript final : public Component {
public:
    static constexpr std::string_view ADDRESS = "Settings/commonSprites.json";

    /// The name of the main scene's current page, or none when there is no main scene. The main scene installs it;
    /// until then there is none.
    using CurrentPageName = std::function<std::optional<std::string>()>;
    static void SetCurrentPageNameProvider(CurrentPageName provider);
    /// What the installed provider answers; none when none is installed.
    static std::optional<std::string> GetCurrentPageName();

    std::vector<CommonSpriteSetting> settingList;
    const std::vector<CommonSpriteSetting>& SetteingList() const { return settingList; }

    /// The icon of the first row of the type: its thumb when asked for and it has one. For event points the main
    /// scene decides instead: the thumb on the collaboration's pages, the normal icon everywhere else. None when no
    /// row has the type.
    std::shared_ptr<const Sprite> GetSprite(ItemType type, bool thumbSprite) const;

protected:
    void OnCreate() override;
};

class VelmorMissionSpriteSettingsScript final : public Component {
public:
    static constexpr std::string_view ADDRESS = "Settings/velmorMissionSprites.json";

    std::vector<VelmorMissionSpriteSetting> settingList;
    const std::vector<VelmorMissionSpriteSetting>& SetteingList() const { return settingList; }

    /// The icon of the first row of the minigame type; none when no row has it.
    std::shared_ptr<const Sprite> GetSprite(int minigameType) const;

protected:
    void OnCreate() override;
};

}  // namespace Vesk

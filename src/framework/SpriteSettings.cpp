/*
 * Loads two icon tables from JSON files of the content and answers sprite lookups from them. Each
 * component fills its settingList in OnCreate through the shared ReadRows template; GetSprite then
 * scans the rows in file order and resolves the matching address through UiContext. A process-wide
 * page provider, kept outside the components, decides which event point icon is shown.
 */
#include "framework/SpriteSettings.h"

#include <string>
#include <utility>

#include "core/Fault.h"
#include "core/Json.h"
#include "data/Constants.h"
#include "engine/assets/Assets.h"
#include "engine/ui/UiContext.h"
#include "framework/FrameworkServices.h"

namespace Vesk {

namespace {

// A function-local static is built on first use, and an installed provider outlives any one
// settings component.
CommonSpriteSettingsScript::CurrentPageName& PageProvider() {
    static CommonSpriteSettingsScript::CurrentPageName provider;
    return provider;
}

template <class Row>
struct Rows {
    std::vector<Row> rows;
    VESK_FIELDS(rows)
};

/// The rows of a settings file of the content; none, with a fault, when it is there but cannot be read.
template <class Row>
std::vector<Row> ReadRows(std::string_view address) {
    Assets* assets = FrameworkServices::Current().assets;
    if (assets == nullptr) {
        return {};
    }
    const std::string path = assets->ResolveLoadPath(std::string(address));
    std::error_code missing;
    // The error_code overload does not throw, and a failed check counts as absent, so a missing
    // file gives an empty table without a fault.
    if (!std::filesystem::exists(path, missing)) {
        return {};
    }
    AssetHandle<std::string> text = assets->LoadNow<std::string>(std::string(address));
    if (!text) {
        return {};
    }
    std::string error;
    std::optional<Rows<Row>> rows = Json::TryRead<Rows<Row>>(*text, &error);
    if (!rows) {
        ReportFault(std::string(address) + ": " + error);
        return {};
    }
    // The result is a member of a local, so without the move the whole vector would be copied.
    return std::move(rows->rows);
}

std::shared_ptr<const Sprite> SpriteAt(const std::string& address) {
    return address.empty() ? nullptr : UiContext::FindSprite(address);
}

}  // namespace

void CommonSpriteSettingsScript::SetCurrentPageNameProvider(CurrentPageName provider) {
    PageProvider() = std::move(provider);
}

std::optional<std::string> CommonSpriteSettingsScript::GetCurrentPageName() {
    return PageProvider() ? PageProvider()() : std::nullopt;
}

void CommonSpriteSettingsScript::OnCreate() {
    // Rows already in the list win over the file.
    if (settingList.empty()) {
        settingList = ReadRows<CommonSpriteSetting>(ADDRESS);
    }
}

std::shared_ptr<const Sprite> CommonSpriteSettingsScript::GetSprite(ItemType type, bool thumbSprite) const {
    if (type == ItemType::EventPoint) {
        const std::optional<std::string> page = PageProvider() ? PageProvider()() : std::nullopt;
        thumbSprite = page && (*page == Constants::Page::VelmorPage || *page == Constants::Page::VelmorShopPage);
    }
    // The first row of the type ends the search, even when its address is empty and the result is
    // null; a later duplicate is not reached.
    for (const CommonSpriteSetting& row : settingList) {
        if (row.spriteType == type) {
            return thumbSprite && !row.thumb.empty() ? SpriteAt(row.thumb) : SpriteAt(row.sprite);
        }
    }
    return nullptr;
}

void VelmorMissionSpriteSettingsScript::OnCreate() {
    if (settingList.empty()) {
        settingList = ReadRows<VelmorMissionSpriteSetting>(ADDRESS);
    }
}

std::shared_ptr<const Sprite> VelmorMissionSpriteSettingsScript::GetSprite(int minigameType) const {
    for (const VelmorMissionSpriteSetting& row : settingList) {
        if (row.minigameType == minigameType) {
            return SpriteAt(row.sprite);
        }
    }
    return nullptr;
}

}  // namespace Vesk

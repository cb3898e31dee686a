#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/render/Sprite.h"

namespace Vesk {

/// A set of named sprites on one or more texture pages, read from an atlas record and its page PNGs.
///
/// The record is JSON: `{"pages": [{"image": "Kit_0.png", "width": 1024, "height": 512}], "sprites": {"star": {"page":
/// 0, "rect": [x, y, width, height], "size": [width, height], "pivot": [0.5, 0.5], "slice": [l, t, r, b]}}}`. `rect` is
/// in page pixels from the top left; `size` and `slice` are in units; `pivot` runs from 0 to 1 from the bottom left.
/// Pages are named relative to the record's folder. A single picture is an atlas beside it, named `<picture>.atlas`,
/// with one sprite named "".
class Atlas {
public:
    /// Reads the record and every page. Nothing, with `error` set to one line naming the file, when any is missing
    /// or malformed. While an atlas read from the same record on the same renderer lives, that one is given again
    /// and nothing is read: every user of a record shares one copy of its pages. Main thread only; the pages of a
    /// record are decoded side by side on threads of their own, and put on the renderer here.
    static std::shared_ptr<Atlas> Load(IRenderer& renderer, const std::filesystem::path& record, std::string& error);
    /// Reads a picture through the atlas record beside it (`<picture>.atlas`).
    static std::shared_ptr<Atlas> LoadPicture(IRenderer& renderer, const std::filesystem::path& picture,
                                              std::string& error);

    /// The sprite of that name, or nothing.
    const Sprite* Find(std::string_view name) const;
    std::vector<std::string> Names() const;
    std::size_t PageCount() const { return _pages.size(); }

private:
    void ReadSprites(const nlohmann::json& sprites, const std::filesystem::path& record, std::string& error);

    std::vector<std::shared_ptr<Texture>> _pages;
    std::unordered_map<std::string, Sprite> _sprites;
};

}  // namespace Vesk

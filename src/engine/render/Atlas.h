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

    /// Starts decoding the pages of a record ahead of need, on a thread apart (one record after another, the record
    /// itself read there too), so that a later `Load` of it only puts them on its renderer, waiting for a decode
    /// under way. Nothing is made and no renderer is touched, and `Load` gives the same atlas whether or not the
    /// record was asked ahead. Skipped when the record is asked ahead already or its pages are on a renderer (its
    /// atlas lives, or a sprite taken from it keeps them); left to `Load` (which
    /// reports any fault) when it cannot be read or its pages would take the pages decoded ahead beyond
    /// `PREFETCH_BUDGET_BYTES`. Main thread only.
    static void Prefetch(const std::filesystem::path& record);
    /// Frees the pages decoded ahead that no `Load` has taken, and forgets the records still waiting; a decode under
    /// way frees its pages when it ends. Does not wait.
    static void DropPrefetched();
    /// The bytes of the pages decoded ahead, or being decoded, that no `Load` has taken.
    static std::size_t PrefetchedBytes();
    /// How much pixel memory the pages decoded ahead may hold at once.
    static constexpr std::size_t PREFETCH_BUDGET_BYTES = std::size_t{64} << 20U;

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

#include "engine/render/Atlas.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

#include <SDL_image.h>
#include <SDL_thread.h>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace Vesk {
namespace {

glm::vec2 ReadPair(const nlohmann::json& value, glm::vec2 fallback) {
    if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number()) {
        return fallback;
    }
    return {value[0].get<float>(), value[1].get<float>()};
}

/// The atlases living on a renderer, by record: a record asked for again while one of its atlases lives is not
/// decoded again, whoever asks. Main thread only, as are renderers.
struct LoadedAtlas {
    const IRenderer* renderer = nullptr;
    Lifetime::Token rendererLife;
    std::weak_ptr<Atlas> atlas;
};

std::map<std::string, LoadedAtlas>& LoadedAtlases() {
    static std::map<std::string, LoadedAtlas> loaded;
    return loaded;
}

std::string RecordKey(const std::filesystem::path& record) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(record, error);
    return (error ? record : absolute).lexically_normal().string();
}

std::shared_ptr<Atlas> FindLoaded(const IRenderer& renderer, const std::string& key) {
    auto& loaded = LoadedAtlases();
    std::erase_if(loaded,
                  [](const auto& each) { return each.second.atlas.expired() || each.second.rendererLife.expired(); });
    const auto found = loaded.find(key);
    return found != loaded.end() && found->second.renderer == &renderer ? found->second.atlas.lock() : nullptr;
}

/// One page being decoded, and what came of it.
struct PageDecode {
    std::filesystem::path image;
    DecodedPicture picture;
    std::string error;

    void Run() { picture = DecodedPicture::Decode(image, error); }
};

/// Decodes every page, the later ones on threads of their own, so that a record of several pages costs about as
/// long as its largest. The threads are SDL's, which free what the decoder keeps for each thread (its error text)
/// when they end.
std::vector<PageDecode> DecodePages(std::vector<std::filesystem::path> images) {
    // The decoder sets itself up on first use; that must not happen on two threads at once.
    static std::once_flag started;
    std::call_once(started, [] { IMG_Init(IMG_INIT_PNG); });

    std::vector<PageDecode> pages(images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        pages[i].image = std::move(images[i]);
    }
    std::vector<SDL_Thread*> threads;
    for (std::size_t i = 1; i < pages.size(); ++i) {
        const auto run = [](void* page) {
            static_cast<PageDecode*>(page)->Run();
            return 0;
        };
        SDL_Thread* thread = SDL_CreateThread(run, "atlas page", &pages[i]);
        if (thread != nullptr) {
            threads.push_back(thread);
        } else {
            pages[i].Run();
        }
    }
    if (!pages.empty()) {
        pages.front().Run();
    }
    for (SDL_Thread* thread : threads) {
        SDL_WaitThread(thread, nullptr);
    }
    return pages;
}

}  // namespace

std::shared_ptr<Atlas> Atlas::Load(IRenderer& renderer, const std::filesystem::path& record, std::string& error) {
    const std::string key = RecordKey(record);
    if (auto loaded = FindLoaded(renderer, key)) {
        return loaded;
    }
    std::ifstream file(record, std::ios::binary);
    if (!file) {
        error = fmt::format("cannot read the atlas {}", record.string());
        return nullptr;
    }
    const nlohmann::json json = nlohmann::json::parse(file, nullptr, false);
    if (json.is_discarded() || !json.is_object() || !json.contains("pages") || !json["pages"].is_array() ||
        !json.contains("sprites") || !json["sprites"].is_object()) {
        error = fmt::format("the atlas {} is not an atlas record", record.string());
        return nullptr;
    }

    auto atlas = std::make_shared<Atlas>();
    const std::filesystem::path folder = record.parent_path();
    std::vector<std::filesystem::path> images;
    for (const auto& page : json["pages"]) {
        if (!page.is_object() || !page.contains("image") || !page["image"].is_string()) {
            error = fmt::format("the atlas {} has a page without an image", record.string());
            return nullptr;
        }
        images.push_back(folder / page["image"].get<std::string>());
    }
    for (PageDecode& page : DecodePages(std::move(images))) {
        auto texture =
            page.picture.IsEmpty() ? nullptr : Texture::Upload(renderer, page.picture, page.image, page.error);
        if (!texture) {
            error = fmt::format("the atlas {}: {}", record.string(), page.error);
            return nullptr;
        }
        atlas->_pages.push_back(std::move(texture));
    }

    std::string spriteError;
    try {
        atlas->ReadSprites(json["sprites"], record, spriteError);
    } catch (const nlohmann::json::exception&) {
        spriteError = fmt::format("the atlas {} has a sprite with a value of the wrong kind", record.string());
    }
    if (!spriteError.empty()) {
        error = spriteError;
        return nullptr;
    }
    LoadedAtlases()[key] = LoadedAtlas{&renderer, renderer.LifeToken(), atlas};
    return atlas;
}

void Atlas::ReadSprites(const nlohmann::json& sprites, const std::filesystem::path& record, std::string& error) {
    for (const auto& [name, entry] : sprites.items()) {
        const auto pageIndex = entry.value("page", 0);
        const auto& rect = entry.contains("rect") ? entry["rect"] : nlohmann::json();
        if (pageIndex < 0 || static_cast<std::size_t>(pageIndex) >= _pages.size() || !rect.is_array() ||
            rect.size() != 4) {
            error = fmt::format("the atlas {} has a bad sprite \"{}\"", record.string(), name);
            return;
        }
        const auto& page = _pages[static_cast<std::size_t>(pageIndex)];
        const float x = rect[0].get<float>();
        const float y = rect[1].get<float>();
        const float width = rect[2].get<float>();
        const float height = rect[3].get<float>();
        Sprite sprite;
        sprite.page = page;
        sprite.uvMin = {x / static_cast<float>(page->Width()), y / static_cast<float>(page->Height())};
        sprite.uvMax = {(x + width) / static_cast<float>(page->Width()),
                        (y + height) / static_cast<float>(page->Height())};
        sprite.size = entry.contains("size") ? ReadPair(entry["size"], {width, height}) : glm::vec2{width, height};
        sprite.pivot = entry.contains("pivot") ? ReadPair(entry["pivot"], {0.5f, 0.5f}) : glm::vec2{0.5f, 0.5f};
        if (entry.contains("slice") && entry["slice"].is_array() && entry["slice"].size() == 4) {
            const auto& slice = entry["slice"];
            sprite.slice = {slice[0].get<float>(), slice[1].get<float>(), slice[2].get<float>(), slice[3].get<float>()};
        }
        _sprites.emplace(name, std::move(sprite));
    }
}

std::shared_ptr<Atlas> Atlas::LoadPicture(IRenderer& renderer, const std::filesystem::path& picture,
                                          std::string& error) {
    std::filesystem::path record = picture;
    record += ".atlas";
    return Load(renderer, record, error);
}

const Sprite* Atlas::Find(std::string_view name) const {
    const auto found = _sprites.find(std::string(name));
    return found == _sprites.end() ? nullptr : &found->second;
}

std::vector<std::string> Atlas::Names() const {
    std::vector<std::string> names;
    names.reserve(_sprites.size());
    for (const auto& [name, sprite] : _sprites) {
        names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace Vesk

#include "engine/render/Atlas.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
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
    /// Sprites copied out keep their pages after the atlas itself is gone: its pixels are still on the renderer.
    std::weak_ptr<Texture> firstPage;

    bool PagesLive() const { return !rendererLife.expired() && (!atlas.expired() || !firstPage.expired()); }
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
    std::erase_if(loaded, [](const auto& each) { return !each.second.PagesLive(); });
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

/// The decoder sets itself up on first use; that must not happen on two threads at once.
void StartDecoder() {
    static std::once_flag started;
    std::call_once(started, [] { IMG_Init(IMG_INIT_PNG); });
}

/// Decodes every page, the later ones on threads of their own, so that a record of several pages costs about as
/// long as its largest. The threads are SDL's, which free what the decoder keeps for each thread (its error text)
/// when they end.
std::vector<PageDecode> DecodePages(std::vector<std::filesystem::path> images) {
    StartDecoder();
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

/// The page images of a record and their pixel bytes; nothing when it cannot be read or does not say its sizes.
std::optional<std::pair<std::vector<std::filesystem::path>, std::size_t>> PagesOf(const std::filesystem::path& record) {
    std::ifstream file(record, std::ios::binary);
    if (!file) {
        return std::nullopt;
    }
    const nlohmann::json json = nlohmann::json::parse(file, nullptr, false);
    if (json.is_discarded() || !json.is_object() || !json.contains("pages") || !json["pages"].is_array()) {
        return std::nullopt;
    }
    std::vector<std::filesystem::path> images;
    std::size_t bytes = 0;
    for (const auto& page : json["pages"]) {
        if (!page.is_object() || !page.contains("image") || !page["image"].is_string() ||
            !page.value("width", nlohmann::json()).is_number_unsigned() ||
            !page.value("height", nlohmann::json()).is_number_unsigned()) {
            return std::nullopt;
        }
        images.push_back(record.parent_path() / page["image"].get<std::string>());
        bytes += page["width"].get<std::size_t>() * page["height"].get<std::size_t>() * 4;
    }
    return std::pair(std::move(images), bytes);
}

/// A record whose pages are decoded ahead of need.
struct PrefetchJob {
    enum class Stage { Queued, Decoding, Done };
    std::filesystem::path record;
    std::vector<PageDecode> pages;
    std::size_t bytes = 0;
    Stage stage = Stage::Queued;
    bool dropped = false;  // no longer wanted: its pixels go as soon as it is decoded
};

/// The records asked ahead, by record, decoded one after another by a worker that runs while any is queued. The
/// worker is detached, so this is never freed: it may still be decoding while the program ends.
struct Prefetcher {
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::shared_ptr<PrefetchJob>> queue;
    std::map<std::string, std::shared_ptr<PrefetchJob>> jobs;  // queued, decoding or decoded
    std::size_t bytes = 0;                                     // of the pages decoding or decoded
    bool working = false;
};

Prefetcher& ThePrefetcher() {
    static auto* prefetcher = new Prefetcher;
    return *prefetcher;
}

void Forget(Prefetcher& prefetcher, const std::shared_ptr<PrefetchJob>& job) {
    const auto found = std::ranges::find_if(prefetcher.jobs, [&](const auto& each) { return each.second == job; });
    if (found != prefetcher.jobs.end()) {
        prefetcher.jobs.erase(found);
    }
}

/// Takes the queued records one by one: reads each record (the main thread only named it), keeps within the budget,
/// and decodes its pages.
int RunPrefetches(void* /*unused*/) {
    Prefetcher& prefetcher = ThePrefetcher();
    std::unique_lock lock(prefetcher.mutex);
    while (!prefetcher.queue.empty()) {
        const std::shared_ptr<PrefetchJob> job = prefetcher.queue.front();
        prefetcher.queue.pop_front();
        job->stage = PrefetchJob::Stage::Decoding;
        const std::filesystem::path record = job->record;
        lock.unlock();
        auto pages = PagesOf(record);
        lock.lock();
        if (!pages || job->dropped || prefetcher.bytes + pages->second > Atlas::PREFETCH_BUDGET_BYTES) {
            // Left to its load, which reads it as if it had not been asked ahead (and reports what is wrong).
            job->stage = PrefetchJob::Stage::Done;
            job->dropped = true;
            Forget(prefetcher, job);
            prefetcher.changed.notify_all();
            continue;
        }
        job->bytes = pages->second;
        prefetcher.bytes += job->bytes;
        for (std::filesystem::path& image : pages->first) {
            job->pages.push_back(PageDecode{.image = std::move(image), .picture = {}, .error = {}});
        }
        lock.unlock();
        for (PageDecode& page : job->pages) {
            page.Run();
        }
        lock.lock();
        job->stage = PrefetchJob::Stage::Done;
        if (job->dropped) {
            prefetcher.bytes -= job->bytes;
            job->pages.clear();
        }
        prefetcher.changed.notify_all();
    }
    prefetcher.working = false;
    prefetcher.changed.notify_all();
    return 0;
}

/// The pages of a record decoded ahead, once decoded, when they are the pages named: nothing when the record was
/// not asked ahead, was left, or its worker has not begun on it (it is then left to the caller, which decodes its
/// pages side by side).
std::optional<std::vector<PageDecode>> TakePrefetched(const std::string& key,
                                                      const std::vector<std::filesystem::path>& images) {
    Prefetcher& prefetcher = ThePrefetcher();
    std::unique_lock lock(prefetcher.mutex);
    const auto found = prefetcher.jobs.find(key);
    if (found == prefetcher.jobs.end()) {
        return std::nullopt;
    }
    const std::shared_ptr<PrefetchJob> job = found->second;
    prefetcher.jobs.erase(found);
    if (job->stage == PrefetchJob::Stage::Queued) {
        std::erase(prefetcher.queue, job);
        return std::nullopt;
    }
    prefetcher.changed.wait(lock, [&] { return job->stage == PrefetchJob::Stage::Done; });
    if (job->dropped) {
        return std::nullopt;
    }
    prefetcher.bytes -= job->bytes;
    const bool same = std::equal(job->pages.begin(), job->pages.end(), images.begin(), images.end(),
                                 [](const PageDecode& page, const auto& image) { return page.image == image; });
    return same ? std::optional(std::move(job->pages)) : std::nullopt;
}

}  // namespace

void Atlas::Prefetch(const std::filesystem::path& record) {
    std::string key = RecordKey(record);
    const auto& loaded = LoadedAtlases();
    if (const auto found = loaded.find(key); found != loaded.end() && found->second.PagesLive()) {
        return;
    }
    StartDecoder();
    Prefetcher& prefetcher = ThePrefetcher();
    const std::scoped_lock lock(prefetcher.mutex);
    if (prefetcher.jobs.contains(key)) {
        return;
    }
    auto job = std::make_shared<PrefetchJob>();
    job->record = record;
    prefetcher.jobs.emplace(std::move(key), job);
    prefetcher.queue.push_back(std::move(job));
    if (!prefetcher.working) {
        // Without a worker the record stays queued, and its load decodes it as if it had not been asked ahead.
        if (SDL_Thread* worker = SDL_CreateThread(RunPrefetches, "atlas prefetch", nullptr)) {
            SDL_DetachThread(worker);
            prefetcher.working = true;
        }
    }
}

void Atlas::DropPrefetched() {
    Prefetcher& prefetcher = ThePrefetcher();
    const std::scoped_lock lock(prefetcher.mutex);
    prefetcher.queue.clear();
    for (auto& [key, job] : prefetcher.jobs) {
        if (job->stage == PrefetchJob::Stage::Done) {
            prefetcher.bytes -= job->bytes;
            job->pages.clear();
        }
        job->dropped = true;
    }
    prefetcher.jobs.clear();
}

std::size_t Atlas::PrefetchedBytes() {
    Prefetcher& prefetcher = ThePrefetcher();
    const std::scoped_lock lock(prefetcher.mutex);
    return prefetcher.bytes;
}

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
    std::optional<std::vector<PageDecode>> decoded = TakePrefetched(key, images);
    if (!decoded) {
        decoded = DecodePages(std::move(images));
    }
    for (PageDecode& page : *decoded) {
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
    LoadedAtlases()[key] =
        LoadedAtlas{&renderer, renderer.LifeToken(), atlas, atlas->_pages.empty() ? nullptr : atlas->_pages.front()};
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
    std::ranges::sort(names);
    return names;
}

}  // namespace Vesk

/*
 * Loads assets by address and hands out shared entries that go from Loading to Ready or Failed.
 * Start makes the entry and its fetch, and the bytes then come from the worker thread, from the
 * HTTP client, or from a read on the spot when the caller waits. Nothing turns into an object
 * until Poll takes the arrived fetches and gives their bytes to the loader registered for the
 * type, on the thread that called it. The worker touches only its own queues, under its lock, so
 * entries, fetches and loaders stay out of its reach. Entries are remembered weakly: once the last
 * handle goes, a load still on its way is dropped.
 */
#include "engine/assets/Assets.h"

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>
#include <thread>

#include <cxxabi.h>
#include <nlohmann/json.hpp>

#include "core/Fault.h"
#include "engine/net/HttpClient.h"

namespace Vesk {
namespace {

/// Remote files may be large and slow; a fetch that stops sending is given up after this long without data.
constexpr double REMOTE_STALL_SECONDS = 15;

bool IsWebAddress(std::string_view path) {
    return path.starts_with("http://") || path.starts_with("https://");
}

/// Addresses are paths below the content folder, never out of it.
bool IsInsideContent(const std::string& address) {
    const std::filesystem::path path(address);
    if (address.empty() || path.is_absolute()) {
        return false;
    }
    // Compares whole path components, so "a..b" passes, while "a/../b" is refused even though it
    // would end up inside.
    return std::ranges::none_of(path, [](const std::filesystem::path& part) { return part == ".."; });
}

std::string TypeName(std::type_index type) {
    int status = 0;
    // The demangler allocates its result with malloc, hence the free below; on failure the raw
    // type name is used instead.
    char* readable = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && readable != nullptr ? readable : type.name();
    std::free(readable);
    return name;
}

// `read` is what tells an empty file from one that could not be opened, as `bytes` is empty in
// both cases.
struct FileResult {
    bool read = false;
    std::string bytes;
    std::string error;
};

FileResult ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return {false, {}, std::strerror(errno)};
    }
    std::ostringstream bytes;
    // An empty file sets the fail bit on `bytes` here and not on `in`, so it still counts as read.
    bytes << in.rdbuf();
    if (in.bad()) {
        return {false, {}, "read error"};
    }
    return {true, std::move(bytes).str(), {}};
}

}  // namespace

/// A load on its way: a file being read by the worker, or a fetch by the HTTP client.
struct Assets::Fetch {
    // Weak, so that a load under way does not keep alive an asset that nobody holds any more.
    std::weak_ptr<Detail::AssetEntry> entry;
    std::string path;
    // The worker's number for this read; 0 when the worker has none to deliver, as its numbers
    // start at 1.
    uint64_t job = 0;
    std::optional<FileResult> file;
    std::shared_ptr<HttpTransfer> transfer;

    // Arrived means finished, not succeeded: a failed read or transfer counts too, and Poll sorts
    // them out.
    bool Arrived() const { return file.has_value() || (transfer != nullptr && transfer->IsDone()); }
};

/// Reads files in the background, one after another, in the order asked.
struct Assets::Worker {
    std::mutex lock;
    std::condition_variable wake;
    std::deque<std::pair<uint64_t, std::string>> jobs;
    std::vector<std::pair<uint64_t, FileResult>> done;
    bool stopping = false;
    uint64_t nextJob = 1;
    // Declared last because the thread starts running in the constructor and uses the members
    // above, which must exist by then.
    std::thread thread;

    Worker() : thread([this] { Run(); }) {}
    ~Worker() {
        {
            // The lock is let go before the join; Run needs it to wake and see `stopping`, so
            // holding it would hang here.
            const std::lock_guard guard(lock);
            stopping = true;
        }
        wake.notify_all();
        thread.join();
    }

    uint64_t Add(std::string path) {
        const std::lock_guard guard(lock);
        jobs.emplace_back(nextJob, std::move(path));
        wake.notify_all();
        return nextJob++;
    }

    std::vector<std::pair<uint64_t, FileResult>> TakeDone() {
        const std::lock_guard guard(lock);
        return std::exchange(done, {});
    }

    void Run() {
        std::unique_lock guard(lock);
        while (true) {
            wake.wait(guard, [this] { return stopping || !jobs.empty(); });
            // Tested before the queue, so jobs still waiting at shutdown are left unread; only a
            // read already begun is finished.
            if (stopping) {
                return;
            }
            auto [job, path] = std::move(jobs.front());
            jobs.pop_front();
            // The file is read without the lock, so a slow disk holds up neither Add nor TakeDone.
            guard.unlock();
            FileResult result = ReadFile(path);
            guard.lock();
            done.emplace_back(job, std::move(result));
        }
    }
};

Assets::Assets(std::filesystem::path contentRoot, HttpClient* http)
    : _root(std::move(contentRoot)), _http(http), _worker(std::make_unique<Worker>()) {
    RegisterLoader<std::string>(
        [](std::string bytes, const std::string&) { return std::make_shared<std::string>(std::move(bytes)); });
}

Assets::~Assets() {
    // Joins the thread first, which may take as long as the read in hand.
    _worker.reset();
    // Handles may outlive the assets; they must not wait for ever.
    for (const auto& fetch : _fetches) {
        if (const auto entry = fetch->entry.lock()) {
            entry->state = AssetState::Failed;
        }
        if (fetch->transfer != nullptr) {
            fetch->transfer->Cancel();
        }
    }
}

// Goes two levels up from the executable: /opt/game/bin/game gives /opt/game/content. If the link
// cannot be read, the result is the relative path "content".
std::filesystem::path Assets::ContentFolderOfProgram() {
    std::error_code error;
    const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
    return (program.parent_path().parent_path() / "content").lexically_normal();
}

void Assets::AddLocation(std::string address, std::string path) {
    _locations[std::move(address)] = std::move(path);
}

bool Assets::AddLocations(std::string_view catalogJson) {
    // Parsing without exceptions gives a discarded value for malformed text, which is not an
    // object. All values are checked before the first is added, so a refused catalog changes
    // nothing.
    const nlohmann::json json = nlohmann::json::parse(catalogJson, nullptr, false);
    if (!json.is_object() ||
        !std::ranges::all_of(json, [](const nlohmann::json& value) { return value.is_string(); })) {
        return false;
    }
    for (const auto& [address, path] : json.items()) {
        AddLocation(address, path.get<std::string>());
    }
    return true;
}

void Assets::SetRemoteRoot(std::string root) {
    if (root.ends_with('/')) {
        root.pop_back();
    }
    _remoteRoot = std::move(root);
}

// An address without a location is a path below the root. Otherwise the location decides: a remote
// placeholder is filled in, a web address or absolute path stands as it is, and anything else is
// taken below the root.
std::string Assets::ResolveLoadPath(const std::string& address) const {
    const auto location = _locations.find(address);
    if (location == _locations.end()) {
        return (_root / address).string();
    }
    std::string path = location->second;
    const size_t placeholder = path.find(REMOTE_PATH_PLACEHOLDER);
    if (placeholder != std::string::npos) {
        path.replace(placeholder, REMOTE_PATH_PLACEHOLDER.size(), _remoteRoot);
        // Runs over the whole path, the remote root included, after the replacement.
        std::ranges::replace(path, '\\', '/');
        return path;
    }
    if (IsWebAddress(path) || std::filesystem::path(path).is_absolute()) {
        return path;
    }
    return (_root / path).string();
}

// Sums over every type the address was loaded as; the expired entries count 0.
size_t Assets::HandleCount(const std::string& address) const {
    size_t count = 0;
    for (const auto& [key, entry] : _entries) {
        if (key.first == address) {
            count += static_cast<size_t>(entry.use_count());
        }
    }
    return count;
}

// Also counts fetches that have arrived, or whose handles are gone, until the next Poll clears
// them.
size_t Assets::Pending() const {
    return _fetches.size();
}

std::shared_ptr<Detail::AssetEntry> Assets::Start(const std::string& address, std::type_index type, bool wait) {
    const Key key{address, type};
    // The key includes the type, so one address loaded as two types has two entries. A failed
    // entry is handed back as well: while anyone holds it, the load is not tried again.
    if (auto existing = _entries[key].lock()) {
        if (wait) {
            Wait(existing);
        }
        return existing;
    }

    auto entry = std::make_shared<Detail::AssetEntry>(Detail::AssetEntry{address, type});
    _entries[key] = entry;
    // The new entry survives this sweep because `entry` holds it.
    std::erase_if(_entries, [](const auto& each) { return each.second.expired(); });

    if (!IsInsideContent(address)) {
        Fail(*entry, "the address is not a path inside the content");
        return entry;
    }
    if (!_loaders.contains(type)) {
        Fail(*entry, "no loader is registered for the type " + TypeName(type));
        return entry;
    }
    auto fetch = std::make_unique<Fetch>();
    fetch->entry = entry;
    fetch->path = ResolveLoadPath(address);
    if (IsWebAddress(fetch->path)) {
        if (_http == nullptr) {
            Fail(*entry, "it is remote (" + fetch->path + ") and there is no HTTP client");
            return entry;
        }
        fetch->transfer = _http->Send({.url = fetch->path, .stallSeconds = REMOTE_STALL_SECONDS});
    } else if (wait) {
        fetch->file = ReadFile(fetch->path);
    } else {
        fetch->job = _worker->Add(fetch->path);
    }
    // Must come before Wait, which looks the entry up among the fetches.
    _fetches.push_back(std::move(fetch));
    if (wait) {
        Wait(entry);
    }
    return entry;
}

void Assets::Wait(const std::shared_ptr<Detail::AssetEntry>& entry) {
    const auto fetch =
        std::ranges::find_if(_fetches, [&entry](const auto& each) { return each->entry.lock() == entry; });
    // No fetch means the entry is already settled, or Poll has taken it out and its loader is
    // running now.
    if (fetch == _fetches.end()) {
        return;
    }
    Fetch& waited = **fetch;
    if (waited.transfer == nullptr && !waited.file.has_value()) {
        // Read here and now; the worker's copy of this read is dropped when it comes.
        waited.file = ReadFile(waited.path);
        // No job has the number 0, so TakeRead finds no fetch for the late copy.
        waited.job = 0;
    }
    while (!waited.Arrived() && _http != nullptr) {
        _http->Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Completes everything that has arrived, not just this entry, so other loaders may run inside
    // a wait. `waited` is destroyed here.
    Poll();
}

void Assets::TakeRead() {
    for (auto& read : _worker->TakeDone()) {
        const auto fetch = std::ranges::find_if(
            _fetches, [&read](const auto& each) { return each->job == read.first && !each->file.has_value(); });
        if (fetch != _fetches.end()) {
            (*fetch)->file = std::move(read.second);
        }
    }
}

// Unlike Poll, runs no loader: it only collects finished reads and tells whether a load that is
// still wanted, file or remote, has yet to arrive.
bool Assets::Reading() {
    TakeRead();
    return std::ranges::any_of(_fetches,
                               [](const auto& fetch) { return !fetch->Arrived() && !fetch->entry.expired(); });
}

void Assets::Poll() {
    TakeRead();

    // Loaders may start loads of their own, so the arrived ones are taken out first.
    std::vector<std::unique_ptr<Fetch>> arrived;
    for (auto& fetch : _fetches) {
        if (fetch->Arrived() || fetch->entry.expired()) {
            arrived.push_back(std::move(fetch));
        }
    }
    // The fetches moved out above left null pointers behind.
    std::erase(_fetches, nullptr);

    for (auto& fetch : arrived) {
        const auto entry = fetch->entry.lock();
        if (entry == nullptr) {
            // Every handle was released before the bytes came: nothing is made.
            if (fetch->transfer != nullptr) {
                fetch->transfer->Cancel();
            }
            continue;
        }
        if (fetch->file.has_value()) {
            if (fetch->file->read) {
                Complete(entry, std::move(fetch->file->bytes));
            } else {
                Fail(*entry, fetch->path + ": " + fetch->file->error);
            }
            continue;
        }
        const HttpTransfer& transfer = *fetch->transfer;
        // Only 200 delivers a body; another status, even a successful one such as 204, fails the
        // asset.
        if (transfer.Outcome() == HttpOutcome::Response && transfer.Status() == 200) {
            Complete(entry, transfer.Body());
        } else if (transfer.Outcome() == HttpOutcome::Response) {
            Fail(*entry, fetch->path + " answered with the status " + std::to_string(transfer.Status()));
        } else {
            Fail(*entry,
                 fetch->path + ": " + std::string(OutcomeName(transfer.Outcome())) + " (" + transfer.ErrorText() + ")");
        }
    }
}

void Assets::Complete(const std::shared_ptr<Detail::AssetEntry>& entry, std::string bytes) {
    if (entry->state != AssetState::Loading) {
        return;
    }
    try {
        // Whatever standard exception a loader throws ends as a failed asset, so one bad file does
        // not stop Poll from handling the rest.
        std::shared_ptr<void> object = _loaders.at(entry->type)(std::move(bytes), entry->address);
        if (object == nullptr) {
            Fail(*entry, "its loader made nothing of it");
            return;
        }
        entry->object = std::move(object);
        entry->state = AssetState::Ready;
    } catch (const std::exception& error) {
        Fail(*entry, error.what());
    }
}

void Assets::Fail(Detail::AssetEntry& entry, const std::string& why) {
    entry.state = AssetState::Failed;
    entry.object.reset();
    ReportFault("asset \"" + entry.address + "\" could not be loaded: " + why);
}

}  // namespace Vesk

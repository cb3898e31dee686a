#pragma once

// Assets by address: "Music/Main.ogg", "Local/StaticData/tower.json", "Local/SpriteAtlas/Kit.atlas".
//
// Guarantees: an address names a file below the content folder, unless a location says otherwise (a location whose
// path holds "@REMOTE_PATH@" is read from the remote root, a local folder or an http(s) address). Loading the same
// address as the same type while a handle to it lives gives the same object; when the last handle is released the
// object is freed. A load may finish on a later frame: files are read on a worker thread and remote ones fetched by
// the HTTP client, and every object is made on the main thread inside `Poll`, so a handle changes only there (or in
// `LoadNow`). A load that cannot finish ends its handle in failure and reports a fault that names the address. Each
// type is made by the loader registered for it, so the engine's parts and the game plug in their own types; text
// (`std::string`, the file's bytes as they stand) is built in. Everything here is for the main thread.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

namespace Vesk {

class HttpClient;
class Assets;

enum class AssetState { Loading, Ready, Failed };

namespace Detail {

/// One loaded (or loading) object, shared by all its handles; the handles are its only owners.
struct AssetEntry {
    std::string address;
    std::type_index type;
    AssetState state = AssetState::Loading;
    std::shared_ptr<void> object;
};

}  // namespace Detail

template <class T>
class AssetHandle {
public:
    /// An empty handle: done and failed.
    AssetHandle() = default;

    /// True while the load is running: what a routine waits on.
    bool KeepWaiting() const { return _entry != nullptr && _entry->state == AssetState::Loading; }
    bool IsDone() const { return !KeepWaiting(); }
    bool IsReady() const { return _entry != nullptr && _entry->state == AssetState::Ready; }
    bool Failed() const { return _entry == nullptr || _entry->state == AssetState::Failed; }
    explicit operator bool() const { return IsReady(); }

    /// The object once ready; null before and after a failure.
    T* Get() const { return IsReady() ? static_cast<T*>(_entry->object.get()) : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    /// A share of the object that outlives the handles (a track that goes on playing, say).
    std::shared_ptr<T> Share() const { return IsReady() ? std::static_pointer_cast<T>(_entry->object) : nullptr; }

    const std::string& Address() const {
        static const std::string none;
        return _entry != nullptr ? _entry->address : none;
    }
    /// Gives up this handle's share; the object goes with the last one.
    void Release() { _entry.reset(); }

private:
    friend class Assets;
    explicit AssetHandle(std::shared_ptr<Detail::AssetEntry> entry) : _entry(std::move(entry)) {}
    std::shared_ptr<Detail::AssetEntry> _entry;
};

class Assets {
public:
    /// Makes an object of a type from a file's bytes, on the main thread. It may throw to refuse them (the message
    /// goes into the fault) or load further assets.
    template <class T>
    using Loader = std::function<std::shared_ptr<T>(std::string bytes, const std::string& address)>;

    static constexpr std::string_view REMOTE_PATH_PLACEHOLDER = "@REMOTE_PATH@";

    /// `contentRoot` is the folder addresses are read from; remote http(s) locations are fetched through `http`,
    /// which the frame loop polls (without one they fail).
    explicit Assets(std::filesystem::path contentRoot, HttpClient* http = nullptr);
    Assets(const Assets&) = delete;
    Assets& operator=(const Assets&) = delete;
    ~Assets();

    /// The content folder of the running program: "content" beside the folder that holds it.
    static std::filesystem::path ContentFolderOfProgram();

    template <class T>
    void RegisterLoader(Loader<T> loader) {
        _loaders[std::type_index(typeid(T))] = [loader = std::move(loader)](std::string bytes,
                                                                            const std::string& address) {
            return std::shared_ptr<void>(loader(std::move(bytes), address));
        };
    }

    /// Starts loading, or shares what is loaded or loading already.
    template <class T>
    AssetHandle<T> Load(const std::string& address) {
        return AssetHandle<T>(Start(address, std::type_index(typeid(T)), false));
    }
    /// Loads and waits for it: the handle is done on return.
    template <class T>
    AssetHandle<T> LoadNow(const std::string& address) {
        return AssetHandle<T>(Start(address, std::type_index(typeid(T)), true));
    }

    /// Finishes the loads whose bytes have arrived; call once a frame.
    void Poll();
    /// Loads not yet finished.
    size_t Pending() const;
    /// True while the bytes of a load under way have not all arrived. Makes nothing: the loads still finish in
    /// `Poll`, so a caller can wait for every read to end and then finish them all in one poll.
    bool Reading();

    /// Reads the address from `path` in place of the content folder. A path that holds the remote placeholder is
    /// resolved at each load, so the remote root may change later.
    void AddLocation(std::string address, std::string path);
    /// Adds every member of a JSON object {"address": "path", ...} as a location; false when the text is no such
    /// object.
    bool AddLocations(std::string_view catalogJson);
    /// The root that replaces the placeholder; one trailing "/" is dropped.
    void SetRemoteRoot(std::string root);
    const std::string& RemoteRoot() const { return _remoteRoot; }
    /// Where an address is read from: a file path or an http(s) address.
    std::string ResolveLoadPath(const std::string& address) const;

    /// The handles living for an address, of every type: what tests use to see objects freed.
    size_t HandleCount(const std::string& address) const;

private:
    struct Worker;
    struct Fetch;
    /// Hands the files the worker has read to their loads.
    void TakeRead();
    using Key = std::pair<std::string, std::type_index>;
    using AnyLoader = std::function<std::shared_ptr<void>(std::string, const std::string&)>;

    std::shared_ptr<Detail::AssetEntry> Start(const std::string& address, std::type_index type, bool wait);
    /// Finishes a load at once, blocking until its bytes are there.
    void Wait(const std::shared_ptr<Detail::AssetEntry>& entry);
    void Complete(const std::shared_ptr<Detail::AssetEntry>& entry, std::string bytes);
    void Fail(Detail::AssetEntry& entry, const std::string& why);

    std::filesystem::path _root;
    HttpClient* _http = nullptr;
    std::string _remoteRoot;
    std::map<std::string, std::string, std::less<>> _locations;
    std::map<std::type_index, AnyLoader> _loaders;
    std::map<Key, std::weak_ptr<Detail::AssetEntry>> _entries;
    std::vector<std::unique_ptr<Fetch>> _fetches;
    std::unique_ptr<Worker> _worker;
};

}  // namespace Vesk

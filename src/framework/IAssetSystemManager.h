#pragma once

// Assets by address, loaded through the engine's assets and remembered, so that they can be released together.
// Addresses whose location holds "@REMOTE_PATH@" are read below a remote root that can be set at run time; nothing in
// the game sets it yet, so the remote root stays empty. A remembered handle keeps its object loaded until it is
// released here. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

#include "engine/assets/Assets.h"

namespace Vesk {

class UpdateCatalogYield;

class IAssetSystemManager {
public:
    virtual ~IAssetSystemManager() = default;

    /// Releases every remembered handle, sets the remote root (one trailing "/" dropped) and checks for catalog
    /// updates; the wait object's result tells whether any catalog was updated.
    virtual std::shared_ptr<UpdateCatalogYield> SetRemoteCatalogUrl(std::string path) = 0;
    /// Bytes the asset at the address still needs to download: 0 when it is read from the content or already here.
    virtual int64_t GetDownloadSize(std::string_view assetName) = 0;
    /// Starts fetching the remote marker asset, remembers its handle and returns it.
    virtual AssetHandle<std::string> DownloadAsset() = 0;
    /// Releases every remembered handle.
    virtual void ClearCache() = 0;
    virtual void ReleaseAll() = 0;
    /// How many handles are remembered.
    virtual size_t LoadedCount() const = 0;

    /// Starts loading T at the address, remembers the handle and returns it.
    template <class T>
    AssetHandle<T> GetAsset(const std::string& assetName) {
        AssetHandle<T> handle = EngineAssets().template Load<T>(assetName);
        Remember({handle.Address(), std::type_index(typeid(T)), std::make_shared<AssetHandle<T>>(handle)});
        return handle;
    }
    /// The same, waiting for the load: the handle is done on return (the caller's frame blocks).
    template <class T>
    AssetHandle<T> GetAssetNow(const std::string& assetName) {
        AssetHandle<T> handle = EngineAssets().template LoadNow<T>(assetName);
        Remember({handle.Address(), std::type_index(typeid(T)), std::make_shared<AssetHandle<T>>(handle)});
        return handle;
    }
    /// Releases the handle and forgets one remembered handle of the same address and type.
    template <class T>
    void ReleaseAll(AssetHandle<T>& handle) {
        Forget(handle.Address(), std::type_index(typeid(T)));
        handle.Release();
    }

protected:
    struct Remembered {
        std::string address;
        std::type_index type;
        std::shared_ptr<void> handle;  // a copy of the handle, which keeps the object loaded
    };
    virtual Assets& EngineAssets() = 0;
    virtual void Remember(Remembered remembered) = 0;
    virtual void Forget(const std::string& address, std::type_index type) = 0;
};

}  // namespace Vesk

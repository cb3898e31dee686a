#pragma once

// The asset system manager: a component of the root object over the engine's assets. See IAssetSystemManager.

#include <string>
#include <vector>

#include "engine/Component.h"
#include "framework/BaseYield.h"
#include "framework/IAssetSystemManager.h"

namespace Vesk {

/// Checks the remote catalog ("Remote/catalog.json" below the remote root: a JSON object of addresses and their
/// locations) and adds its locations. Succeeds with true when it added any, false when there were none or no remote
/// root is set; fails when the catalog cannot be fetched or read.
class UpdateCatalogYield final : public BaseYield<bool> {
public:
    static constexpr std::string_view CATALOG_ADDRESS = "Remote/catalog.json";
    explicit UpdateCatalogYield(Assets& assets) : _assets(&assets) {}

protected:
    Routine<> RunRoutine() override;

private:
    Assets* _assets;
};

class AssetSystemManager final : public Component, public IAssetSystemManager {
public:
    static constexpr std::string_view REMOTE_PATH_REPLACE = "@REMOTE_PATH@";
    static constexpr std::string_view DOWNLOAD_MARKER = "Remote/README.txt";

    /// The remote root; empty at start.
    static const std::string& REMOTE_PATH();

    std::shared_ptr<UpdateCatalogYield> SetRemoteCatalogUrl(std::string path) override;
    int64_t GetDownloadSize(std::string_view assetName) override;
    AssetHandle<std::string> DownloadAsset() override;
    void ClearCache() override;
    void ReleaseAll() override;
    size_t LoadedCount() const override { return loadedAsset.size(); }
    using IAssetSystemManager::ReleaseAll;

protected:
    Assets& EngineAssets() override;
    void Remember(Remembered remembered) override;
    void Forget(const std::string& address, std::type_index type) override;

private:
    std::vector<Remembered> loadedAsset;
};

}  // namespace Vesk

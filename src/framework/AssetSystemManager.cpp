/*
 * Keeps the records of loaded assets and switches the app to a remote asset root. Setting a root
 * drops what was loaded, stores the path, passes it to the engine's assets and starts an
 * UpdateCatalogYield, which fetches the catalog there and adds its locations. The remote path is
 * one value shared by the whole process, while the loaded records belong to the manager.
 */
#include "framework/AssetSystemManager.h"

#include <filesystem>
#include <stdexcept>

#include "core/Fault.h"
#include "framework/FrameworkDebug.h"
#include "framework/FrameworkServices.h"

namespace Vesk {

namespace {
std::string& RemotePath() {
    static std::string path;
    return path;
}
}  // namespace

const std::string& AssetSystemManager::REMOTE_PATH() {
    return RemotePath();
}

// Missing assets are a setup error: the fault is reported and the call throws, so callers never
// get a null to check.
Assets& AssetSystemManager::EngineAssets() {
    Assets* assets = FrameworkServices::Current().assets;
    if (assets == nullptr) {
        ReportFault("the asset system has no assets");
        throw std::logic_error("no assets installed");
    }
    return *assets;
}

void AssetSystemManager::Remember(Remembered remembered) {
    FrameworkDebug::Log("AssetSystemManager#GetAsset()");
    loadedAsset.push_back(std::move(remembered));
}

// Removes one record only. Remember does not look for duplicates, so an asset remembered twice
// needs two calls.
void AssetSystemManager::Forget(const std::string& address, std::type_index type) {
    for (auto each = loadedAsset.begin(); each != loadedAsset.end(); ++each) {
        if (each->address == address && each->type == type) {
            loadedAsset.erase(each);
            return;
        }
    }
}

void AssetSystemManager::ReleaseAll() {
    loadedAsset.clear();
}

std::shared_ptr<UpdateCatalogYield> AssetSystemManager::SetRemoteCatalogUrl(std::string path) {
    FrameworkDebug::Log("AssetSystemManager#SetRemoteCatalogUrl()");
    ReleaseAll();
    // One trailing slash is cut, because the catalog location adds its own "/catalog.json" after
    // the root.
    if (!path.empty() && path.back() == '/') {
        path.pop_back();
    }
    FrameworkDebug::Log("アセット/カタログルートパス:" + path);
    RemotePath() = path;
    Assets& assets = EngineAssets();
    assets.SetRemoteRoot(path);
    // MakeYield runs the routine's first step before it returns, and that step reads the remote
    // root, so the root has to be set above.
    return MakeYield<UpdateCatalogYield>(*this, assets);
}

// Returns 0 when nothing needs fetching and -1 when the size is unknown or the local file is not
// found.
int64_t AssetSystemManager::GetDownloadSize(std::string_view assetName) {
    FrameworkDebug::Log("AssetSystemManager#GetDownloadSize()");
    const std::string path = EngineAssets().ResolveLoadPath(std::string(assetName));
    if (path.starts_with("http://") || path.starts_with("https://")) {
        // A remote asset is fetched whole when loaded; its size is not known before.
        return EngineAssets().HandleCount(std::string(assetName)) > 0 ? 0 : -1;
    }
    // With an error code the check does not throw; a path that cannot be examined gives -1.
    std::error_code error;
    return std::filesystem::exists(path, error) ? 0 : -1;
}

AssetHandle<std::string> AssetSystemManager::DownloadAsset() {
    FrameworkDebug::Log("AssetSystemManager#DownloadAsset()");
    return GetAsset<std::string>(std::string(DOWNLOAD_MARKER));
}

void AssetSystemManager::ClearCache() {
    FrameworkDebug::Log("AssetSystemManager#ClearCache()");
    ReleaseAll();
    FrameworkDebug::Log("Clear result=True");
}

// Each way out settles the object first; otherwise it would stay Running and its waiter would
// never go on.
Routine<> UpdateCatalogYield::RunRoutine() {
    if (_assets->RemoteRoot().empty()) {
        FrameworkDebug::Log("更新はありません");
        SetSuccess(false);
        co_return;
    }
    _assets->AddLocation(std::string(CATALOG_ADDRESS),
                         std::string(AssetSystemManager::REMOTE_PATH_REPLACE) + "/catalog.json");
    AssetHandle<std::string> catalog = _assets->Load<std::string>(std::string(CATALOG_ADDRESS));
    co_await catalog;
    if (!catalog) {
        FrameworkDebug::Log("通信失敗:" + catalog.Address());
        SetFailure({});
        co_return;
    }
    // The text is copied out because the handle is released before the text is used.
    const std::string text = *catalog;
    catalog.Release();
    // A catalog of nothing but blanks and braces, such as "{ }", counts as no update, not as a
    // failure.
    if (text.find_first_not_of(" \t\r\n{}") == std::string::npos) {
        FrameworkDebug::Log("更新はありません");
        SetSuccess(false);
        co_return;
    }
    FrameworkDebug::Log("UpdateCatalog");
    if (!_assets->AddLocations(text)) {
        FrameworkDebug::Log("カタログファイル の読み込みに失敗しました");
        SetFailure({});
        co_return;
    }
    SetSuccess(true);
}

}  // namespace Vesk

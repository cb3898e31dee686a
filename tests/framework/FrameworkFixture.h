/*
 * Gives each test its own folder, store, assets and framework, so nothing a test writes reaches
 * the next one. SetUp builds them from the folder upwards and TearDown takes them down the other
 * way. Faults raised in between gather in a list: a test takes the ones it expects, and TearDown
 * reports the rest as failures. A derived fixture calls this SetUp before its own steps and this
 * TearDown after them.
 */
#pragma once

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "core/Fault.h"
#include "core/Keys.h"
#include "data/user/SessionData.h"
#include "engine/Engine.h"
#include "engine/assets/Assets.h"
#include "engine/audio/Audio.h"
#include "engine/net/HttpClient.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/support/RealTimeFrames.h"
#include "framework/FrameworkServices.h"
#include "framework/GameManager.h"
#include "framework/LocalizeUtil.h"
#include "framework/NetworkManager.h"
#include "harness/FreshFramework.h"

namespace Vesk::Testing {

/// A fresh engine with the framework's services on a temporary folder. Any fault the test does not take fails it.
class FrameworkTest : public ::testing::Test {
public:
    void SetUp() override {
        Keys::Install({.iv = "0123456789abcdef",
                       .salt = "sALt",
                       .local_key = "LocalKey12345678",
                       .download_key = "DownloadKey54321"});
        _folder =
            std::filesystem::temp_directory_path() / ("vesk-framework-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that died may have left a folder under the same process id and test name.
        std::filesystem::remove_all(_folder);
        std::filesystem::create_directories(_folder / "content");
        store = std::make_unique<KeyValueStore>(_folder / "store");
        assets = std::make_unique<Assets>(_folder / "content", &http);
        // The framework gets plain pointers to http, assets and store, so all three must outlive
        // it.
        StartFrameworkAfresh({.http = &http, .assets = assets.get(), .store = store.get(), .audio = &SharedAudio()},
                             scenesBuilt);
        // The time-out is static, so a value one test shortened would otherwise stay for the next.
        NetworkManager::timeoutSeconds = NetworkManager::TIMEOUT_SEC;
    }

    void TearDown() override {
        // Ends first, while the assets and store it points to still exist.
        EndFramework();
        assets.reset();
        store.reset();
        std::filesystem::remove_all(_folder);
        for (const std::string& fault : _faults) {
            ADD_FAILURE() << "unexpected fault: " << fault;
        }
    }

    // Leaves the list empty, so faults taken here are not reported by TearDown, while later ones
    // still are.
    std::vector<std::string> TakeFaults() { return std::exchange(_faults, {}); }

    /// Writes a file of the content.
    void WriteContent(const std::string& address, const std::string& text) {
        const auto path = _folder / "content" / address;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

    static void Frames(int count, double seconds = Time::FIXED_STEP) { StepFrames(count, seconds); }

    /// Steps frames, letting real time pass for the background transfers, until `done` or the limit.
    static bool RunUntil(const std::function<bool()>& done, double limitSeconds = 10) {
        return StepUntilInRealTime(done, limitSeconds, std::chrono::milliseconds(2));
    }

    HttpClient http;
    std::unique_ptr<KeyValueStore> store;
    std::unique_ptr<Assets> assets;
    std::vector<std::string> scenesBuilt;

private:
    std::filesystem::path _folder;
    std::vector<std::string> _faults;
    // Declared after _faults, and so destroyed before the list its callback writes to.
    FaultCapture _capture{[this](const std::string& message) { _faults.push_back(message); }};
};

}  // namespace Vesk::Testing

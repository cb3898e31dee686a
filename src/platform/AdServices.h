#pragma once

// The ad-mediation service's rewarded videos and the ad-quality service that watches them. Events come on the main
// thread, after the call that caused them has returned.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/Signal.h"

namespace Vesk {

/// What the mediation tells of the ad behind an event; only logged.
struct AdInfo {
    std::string adNetwork;
    std::string placementName;
    std::string ToString() const;
};

struct AdError {
    int32_t code = 0;
    std::string description;
};

class IAdMediationService {
public:
    virtual ~IAdMediationService() = default;
    virtual bool IsRewardedVideoAvailable() = 0;
    virtual void ShowRewardedVideo(const std::string& placementName) = 0;

    /// The service's start, in this order: its adapters' debug mode, the player's id, the app key, then its own check
    /// of how it was integrated. A service that needs no start (the desktop's) ignores them.
    virtual void SetAdaptersDebug(bool /*debug*/) {}
    virtual void SetUserId(const std::string& /*userId*/) {}
    virtual void Init(const std::string& /*appKey*/) {}
    virtual void ValidateIntegration() {}

    Signal<const AdInfo&> onAdOpened;
    Signal<const AdInfo&> onAdClosed;
    Signal<const AdError&, const AdInfo&> onAdShowFailed;
    Signal<const AdInfo&> onAdRewarded;
};

enum class AdQualityLogLevel : int32_t { None = 0, Info = 1, Debug = 2 };

enum class AdQualityInitError : int32_t {
    Unknown = 0,
    IllegalAppKey = 1,
    ConnectionFailed = 2,
};

/// Told how the ad-quality service's start went.
class IAdQualitySdkInit {
public:
    virtual ~IAdQualitySdkInit() = default;
    virtual void adQualitySdkInitSuccess() = 0;
    virtual void adQualitySdkInitFailed(AdQualityInitError error, const std::string& message) = 0;
};

struct AdQualityConfig {
    std::string userId;
    bool testMode = false;
    AdQualityLogLevel logLevel = AdQualityLogLevel::None;
    std::shared_ptr<IAdQualitySdkInit> adQualitySdkInit;
};

class IAdQualityService {
public:
    virtual ~IAdQualityService() = default;
    virtual void Initialize(const std::string& appKey, const AdQualityConfig& config) = 0;
    virtual void ChangeUserId(const std::string& userId) = 0;
};

}  // namespace Vesk

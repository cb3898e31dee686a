#pragma once

// Starts the ad-quality monitoring service once per process; a later start only changes its user id.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/AdServices.h"

namespace Vesk {

class AdQualityManager final {
public:
    static AdQualityManager& Instance();
    static void ResetInstance();

    void Init(int32_t userId, const std::string& appKey);
    bool initialized() const { return _initialized; }
    const AdQualityConfig& adQualityConfig() const { return _adQualityConfig; }

private:
    AdQualityConfig _adQualityConfig;
    bool _initialized = false;
};

}  // namespace Vesk

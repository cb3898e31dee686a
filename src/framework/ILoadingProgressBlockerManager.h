#pragma once

// The loading overlay with its 0 to 100 % gauge, behind the root object. The title scene's loading chain drives it.

#include <string>

namespace Vesk {

class ILoadingProgressBlockerManager {
public:
    virtual ~ILoadingProgressBlockerManager() = default;

    virtual void SetActive(bool active) = 0;
    virtual bool IsActive() const = 0;
    /// The text shows the number and "%"; the gauge is filled to percent / 100, held to 0..1.
    virtual void SetProgressPercent(int percent) = 0;
    virtual void SetTextFromKey(const std::string& key) = 0;
    virtual void HideProgress() = 0;
    virtual bool IsGaugeShown() const = 0;
};

}  // namespace Vesk

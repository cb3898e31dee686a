#pragma once

// A button that opens the inquiry form or the guidelines page in the browser. The inquiry link carries the user id,
// the platform, the device, the app version, the language and a digest of the uuid (never the uuid itself).

#include <cstdint>
#include <string>

#include "engine/Component.h"

namespace Vesk {

class ButtonOpenUrlScript final : public Component {
public:
    enum class OPEN_URL_NAME : int32_t {
        INQUIRY_URL = 0,
        GUIDELINES_URL = 1,
    };

    OPEN_URL_NAME openUrlName = OPEN_URL_NAME::INQUIRY_URL;

    std::string GetUrl() const;
    void OnClick();

    /// The device facts the inquiry link carries; the app may replace them.
    struct DeviceFacts {
        std::string osVersion;
        std::string deviceModel;
    };
    static DeviceFacts& Device();

protected:
    void OnCreate() override;
};

}  // namespace Vesk

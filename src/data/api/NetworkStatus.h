#pragma once

// The session's judgement of the server's answers: whether the master data and the app are still the versions
// the server wants, and the last maintenance reply.
//
// A NetworkStatus lives in the session state and is replaced with it. Once an answer has found a version error,
// the status keeps it for the rest of that session state, whatever later answers say.

#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/Record.h"

namespace Vesk {

// The plain JSON body of a maintenance reply.
struct MaintenanceResponse {
    std::string maintenanceUrl;  // the page that explains the maintenance
    bool firstRelease = false;   // the service has not opened yet
    VESK_FIELDS(maintenanceUrl, firstRelease)
};

// A dotted version of two to four non-negative components, compared component by component. A component that
// is not written counts below 0, so 1.2 is below 1.2.0.
struct DottedVersion {
    std::array<int32_t, 4> parts{-1, -1, -1, -1};

    static std::optional<DottedVersion> Parse(std::string_view text);
    auto operator<=>(const DottedVersion&) const = default;
};

class NetworkStatus {
public:
    enum class VersionStatus : int32_t {
        VALID = 0,
        INVALID_RESOURCE_VERSION = 1,
        INVALID_CLIENT_VERSION = 2,
    };

    VersionStatus Status = VersionStatus::VALID;
    // The master-data version the app holds; 0 until the master-data list sets it.
    int32_t MasterJsonVersion = 0;
    MaintenanceResponse Maintenance;
    // The version-error screen is up.
    bool VersionErrorDisplay = false;

    // The app's own version. Parsed anew at each call; a text that does not parse is logged and the last good
    // value kept (none before the first).
    std::optional<DottedVersion> ClientVersion();

    // Judges one answer by its master-data version header and its required-client-version header.
    VersionStatus Validate(int32_t replyMasterJsonVersion, std::string_view requireClientVersion);

    // The same for a request's wait object, which offers both headers.
    template <class Reply>
    VersionStatus Validate(const Reply& res) {
        return Validate(res.GetMasterJsonVersion(), res.GetRequireClientVersion());
    }

    // Back to VALID with no master-data version.
    void Reset();

    static std::string_view ToString(VersionStatus status);

private:
    std::optional<DottedVersion> _clientVersion;
};

}  // namespace Vesk

/*
 * Decides whether the app's master data and its own version still satisfy the server, and keeps
 * the verdict. Validate checks the data version first and turns to the app version only if that
 * passes, parsing both version texts with DottedVersion::Parse. A failure stays in Status, and
 * later calls return it unexamined until Reset.
 */
#include "data/api/NetworkStatus.h"

#include <charconv>
#include <limits>

#include <fmt/format.h>

#include "core/Log.h"
#include "data/api/PackageUtil.h"

namespace Vesk {

std::optional<DottedVersion> DottedVersion::Parse(std::string_view text) {
    DottedVersion version;
    size_t count = 0;
    size_t start = 0;
    while (true) {
        const size_t dot = text.find('.', start);
        const std::string_view part = text.substr(start, dot == std::string_view::npos ? text.npos : dot - start);
        // The count is tested before the write below, so a fifth component is refused instead of
        // running past the array. The empty test rejects "", "1..2" and "1.2.", and makes
        // part.front() valid further down.
        if (count == version.parts.size() || part.empty()) {
            return std::nullopt;
        }
        // Digits only: no sign, no blank, and within an int32.
        int32_t value = 0;
        const auto [stop, error] = std::from_chars(part.data(), part.data() + part.size(), value);
        // The stop test refuses trailing characters, as in "3b". from_chars accepts a minus sign,
        // so "-0" would pass without the sign test.
        if (error != std::errc() || stop != part.data() + part.size() || part.front() == '-' || part.front() == '+') {
            return std::nullopt;
        }
        version.parts[count++] = value;
        if (dot == std::string_view::npos) {
            break;
        }
        start = dot + 1;
    }
    if (count < 2) {
        return std::nullopt;
    }
    return version;
}

std::optional<DottedVersion> NetworkStatus::ClientVersion() {
    const std::string& text = PackageUtil::GetAppVersion();
    if (const auto parsed = DottedVersion::Parse(text)) {
        _clientVersion = parsed;
    } else {
        Log::Debug("Version format is invalid. version: " + text);
    }
    return _clientVersion;
}

NetworkStatus::VersionStatus NetworkStatus::Validate(int32_t replyMasterJsonVersion,
                                                     std::string_view requireClientVersion) {
    // An earlier error is returned before the new headers are looked at.
    if (Status != VersionStatus::VALID) {
        Log::Debug(fmt::format("VersionStatus: {}", ToString(Status)));
        return Status;
    }

    // Holding 12, a reply of 13 is an error and a reply of 11 is not. While the held version is 0
    // nothing is compared. A required version that does not parse skips the app check.
    if (MasterJsonVersion > 0 && MasterJsonVersion < replyMasterJsonVersion) {
        Status = VersionStatus::INVALID_RESOURCE_VERSION;
    } else if (const auto required = DottedVersion::Parse(requireClientVersion)) {
        // An app version that never parsed is below every requirement.
        const auto client = ClientVersion();
        // Unwritten components are -1, so a client at 1.2 fails a requirement of 1.2.0.
        if (!client.has_value() || *client < *required) {
            Status = VersionStatus::INVALID_CLIENT_VERSION;
        }
    }

    if (Status == VersionStatus::VALID) {
        Log::Debug(fmt::format("VersionStatus: {}, MasterJsonVersion: {}, res.GetRequireClientVersion():{}",
                               ToString(Status), MasterJsonVersion, requireClientVersion));
    } else {
        Log::Debug(fmt::format("VersionStatus: {}", ToString(Status)));
    }
    return Status;
}

// Maintenance, VersionErrorDisplay and the parsed client version are left as they are.
void NetworkStatus::Reset() {
    Status = VersionStatus::VALID;
    MasterJsonVersion = 0;
}

std::string_view NetworkStatus::ToString(VersionStatus status) {
    switch (status) {
        case VersionStatus::VALID:
            return "VALID";
        case VersionStatus::INVALID_RESOURCE_VERSION:
            return "INVALID_RESOURCE_VERSION";
        case VersionStatus::INVALID_CLIENT_VERSION:
            return "INVALID_CLIENT_VERSION";
    }
    return "UNKNOWN";
}

}  // namespace Vesk

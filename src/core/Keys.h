#pragma once

// The build's fixed secrets, read from the content's Settings/keys.json: the shared AES IV, the digest salt, the
// device-storage key and the master-download key. They must stay the same across builds, because the server and the
// player's stored files depend on them. They are never logged; errors name a member, never its value.
// Start-up loads them once; tests may install their own values. Main thread only.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace Vesk {

struct Keys {
    static constexpr size_t KEY_LENGTH = 16;
    static constexpr size_t SALT_LENGTH = 4;
    /// Where the file stands below the content folder.
    static constexpr std::string_view FILE = "Settings/keys.json";

    std::string iv;
    std::string salt;
    std::string local_key;
    std::string download_key;

    /// Reads and checks the members from JSON text: "iv", "local_key" and "download_key" of 16 ASCII letters or digits
    /// each, "salt" of 4 ASCII letters. Gives nothing, and the reason in `error`, when any is missing or wrong.
    static std::optional<Keys> Parse(std::string_view json, std::string* error = nullptr);
    /// Reads FILE below `contentFolder`.
    static std::optional<Keys> LoadFromContent(const std::filesystem::path& contentFolder,
                                               std::string* error = nullptr);

    /// The text of FILE below `contentFolder`, which holds the services' keys too; nothing, and the reason in
    /// `error`, when it cannot be read.
    static std::optional<std::string> ReadText(const std::filesystem::path& contentFolder, std::string* error);
    /// Reads the file's text into `root`; false, and the reason in `error`, unless it is a JSON object.
    static bool ReadObject(std::string_view json, nlohmann::json& root, std::string* error);

    /// The process-wide keys.
    static void Install(Keys keys);
    static bool IsInstalled();
    /// Forgets the installed keys.
    static void Clear();
    /// Reports a fault and throws std::logic_error when none were installed: nothing may run on made-up keys.
    static const Keys& Current();
};

}  // namespace Vesk

#include "core/Keys.h"

#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "core/Fault.h"
#include "core/Json.h"

namespace Vesk {
namespace {

std::optional<Keys>& Installed() {
    static std::optional<Keys> keys;
    return keys;
}

bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

bool Check(const nlohmann::json& root, const char* name, size_t length, bool lettersOnly, std::string& value,
           std::string* error) {
    const auto found = root.find(name);
    const auto fail = [&](const std::string& why) {
        if (error != nullptr) {
            *error = std::string(Keys::FILE) + ": \"" + name + "\" " + why;
        }
        return false;
    };
    if (found == root.end() || !found->is_string()) {
        return fail("is missing or not a text");
    }
    const auto& text = found->get_ref<const std::string&>();
    if (text.size() != length) {
        return fail("must be " + std::to_string(length) + " characters long");
    }
    for (const char c : text) {
        if (!IsAsciiLetter(c) && (lettersOnly || !IsAsciiDigit(c))) {
            return fail(lettersOnly ? "must hold ASCII letters only" : "must hold ASCII letters and digits only");
        }
    }
    value = text;
    return true;
}

}  // namespace

std::optional<Keys> Keys::Parse(std::string_view json, std::string* error) {
    nlohmann::json root;
    if (!ReadObject(json, root, error)) {
        return std::nullopt;
    }
    Keys keys;
    if (!Check(root, "iv", KEY_LENGTH, false, keys.iv, error) ||
        !Check(root, "salt", SALT_LENGTH, true, keys.salt, error) ||
        !Check(root, "local_key", KEY_LENGTH, false, keys.local_key, error) ||
        !Check(root, "download_key", KEY_LENGTH, false, keys.download_key, error)) {
        return std::nullopt;
    }
    return keys;
}

std::optional<Keys> Keys::LoadFromContent(const std::filesystem::path& contentFolder, std::string* error) {
    const std::optional<std::string> text = ReadText(contentFolder, error);
    return text ? Parse(*text, error) : std::nullopt;
}

std::optional<std::string> Keys::ReadText(const std::filesystem::path& contentFolder, std::string* error) {
    const auto path = contentFolder / FILE;
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        if (error != nullptr) {
            *error = "cannot read " + path.string();
        }
        return std::nullopt;
    }
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

bool Keys::ReadObject(std::string_view json, nlohmann::json& root, std::string* error) {
    try {
        root = Json::Parse(json);
    } catch (const Json::ReadError&) {
        if (error != nullptr) {
            *error = std::string(FILE) + ": not JSON";
        }
        return false;
    }
    if (!root.is_object()) {
        if (error != nullptr) {
            *error = std::string(FILE) + ": expected an object";
        }
        return false;
    }
    return true;
}

void Keys::Install(Keys keys) {
    Installed() = std::move(keys);
}

void Keys::Clear() {
    Installed().reset();
}

bool Keys::IsInstalled() {
    return Installed().has_value();
}

const Keys& Keys::Current() {
    if (!Installed()) {
        ReportFault("the keys were used before they were loaded");
        throw std::logic_error("the keys were used before they were loaded");
    }
    return *Installed();
}

}  // namespace Vesk

/*
 * Routes every read of packaged text through one installed reader, which SetReader or SetRoot
 * replaces. Install it before the first table lookup, because until then reads find nothing.
 */
#include "data/master/MasterContent.h"

#include <fstream>
#include <iterator>
#include <utility>

namespace Vesk::MasterContent {
namespace {

Reader& InstalledReader() {
    static Reader reader;
    return reader;
}

// An address is a relative path inside the content folder; anything that could leave the folder finds nothing.
bool IsContainedAddress(const std::filesystem::path& address) {
    // An empty address would name the folder itself. A root name needs its own test: on Windows
    // "C:x" is not absolute, yet joining it to the root can discard the root.
    if (address.empty() || address.is_absolute() || address.has_root_name()) {
        return false;
    }
    // Compares whole path parts, so "a/../b" is refused while a name such as "a..b" passes.
    for (const auto& part : address) {
        if (part == "..") {
            return false;
        }
    }
    return true;
}

}  // namespace

void SetReader(Reader reader) {
    InstalledReader() = std::move(reader);
}

void SetRoot(std::filesystem::path root) {
    SetReader([root = std::move(root)](std::string_view address) -> std::optional<std::string> {
        const std::filesystem::path relative(address);
        if (!IsContainedAddress(relative)) {
            return std::nullopt;
        }
        std::ifstream file(root / relative, std::ios::binary);
        if (!file) {
            return std::nullopt;
        }
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    });
}

std::optional<std::string> ReadText(std::string_view address) {
    const Reader& reader = InstalledReader();
    if (!reader) {
        // Calling an empty std::function would throw, so this turns it into a plain miss.
        return std::nullopt;
    }
    return reader(address);
}

std::string StaticDataAddress(std::string_view fileName) {
    return "Local/StaticData/" + std::string(fileName);
}

}  // namespace Vesk::MasterContent

#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Vesk::MasterContent {

/// Where the packaged master files come from. The application points it at its built content folder; the server and
/// tests at a folder of their own or at texts in memory. Until one is installed every read finds nothing.
using Reader = std::function<std::optional<std::string>(std::string_view address)>;

/// Installs a reader of content addresses ("Local/StaticData/stage.json").
void SetReader(Reader reader);

/// Installs a reader of the files below `root`; an address is a path relative to it. Addresses that climb out of the
/// folder ("..") or are absolute find nothing.
void SetRoot(std::filesystem::path root);

/// The text at `address`, or none when the reader has nothing there (or no reader is installed).
std::optional<std::string> ReadText(std::string_view address);

/// The address of a table's packaged copy: "Local/StaticData/" + file name.
std::string StaticDataAddress(std::string_view fileName);

}  // namespace Vesk::MasterContent

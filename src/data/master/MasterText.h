#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Vesk::MasterText {

/// Rows name their texts by key ("tower_12", "stage_name_normal"); the localisation runtime, which lives above this
/// layer, turns a key into the text of the current language. The application installs it. Without one every lookup
/// is reported as a fault and gives the key itself.
using Provider = std::function<std::string(std::string_view key)>;

void SetProvider(Provider provider);

/// The text of `key` in the current language.
std::string Get(std::string_view key);

/// The text of `key` with its placeholders {0}, {1}, ... filled from `args`.
std::string Format(std::string_view key, const std::vector<std::string>& args);

/// `pattern` with its placeholders {0}, {1}, ... filled from `args`. An item naming a missing argument is reported
/// as a fault and left in the text as written.
std::string FormatPattern(std::string_view pattern, const std::vector<std::string>& args);

}  // namespace Vesk::MasterText

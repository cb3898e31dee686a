#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace Vesk::MasterText {

/// Rows name their texts by key ("tower_12", "stage_name_normal"); the localisation runtime, which lives above this
/// layer, turns a key into the text of the current language. The application installs it. Without one every lookup
/// is reported as a fault and gives the key itself.
using Provider = std::function<std::string(std::string_view key)>;

void SetProvider(Provider provider);

/// The text of `key` in the current language.
std::string Get(std::string_view key);

}  // namespace Vesk::MasterText

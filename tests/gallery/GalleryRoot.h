#pragma once

// What a gallery screen that stands without a game session is built on: the game's root with its UI managers over
// the built content, the shipped tables it reads, and a plain backdrop. The engine services under the root are made
// once for each named set of screens and live for the whole run, each set with a key-value store of its own, so a
// screen of one set never reads what a screen of another stored.

#include <string>
#include <string_view>

namespace Vesk {
class Node;
}

namespace Vesk::Testing {

/// Installs the engine services of the set `storeName`, then makes a fresh root with its UI managers in the driver's
/// engine, the texts and fonts in the language the gallery is picturing.
void StandGalleryRoot(std::string_view storeName);

/// The text of a shipped table (or of the settings) from the built content.
std::string ShippedTableText(const std::string& table);

/// Loads a shipped table into its holder.
template <class Holder>
void LoadShippedTable(const std::string& table) {
    Holder::Instance().Load(ShippedTableText(table));
}

/// Loads the shipped settings.
void LoadShippedSettings();

/// A screen canvas covered by a plain warm backdrop that catches no touch; the canvas.
Node& Backdrop();

}  // namespace Vesk::Testing

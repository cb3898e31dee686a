/*
 * Starts FreeType once, on first use, and shares it through a counted handle whose deleter shuts
 * it down.
 */
#include "engine/text/FreeTypeLibrary.h"

#include <ft2build.h>
#include FT_FREETYPE_H

namespace Vesk {

std::shared_ptr<FT_LibraryRec_> FreeTypeLibraryHandle() {
    static const std::shared_ptr<FT_LibraryRec_> library = [] {
        FT_Library made = nullptr;
        if (FT_Init_FreeType(&made) != 0) {
            // A failed start is kept as well: later calls get this empty handle without retrying.
            return std::shared_ptr<FT_LibraryRec_>();
        }
        return std::shared_ptr<FT_LibraryRec_>(made, [](FT_Library each) { FT_Done_FreeType(each); });
    }();
    return library;
}

FT_LibraryRec_* FreeTypeLibrary() {
    return FreeTypeLibraryHandle().get();
}

}  // namespace Vesk

#pragma once

#include <memory>

struct FT_LibraryRec_;

namespace Vesk {

/// The process' one FreeType library, made at first use. Every face holds the handle, so the library ends after the
/// last face however late that is.
FT_LibraryRec_* FreeTypeLibrary();
std::shared_ptr<FT_LibraryRec_> FreeTypeLibraryHandle();

}  // namespace Vesk

#pragma once

#include "core/Keys.h"

namespace Vesk::Testing {

/// Fixed keys for tests; the salt can be chosen so that salt + input spells a published digest test message.
inline void InstallTestKeys(std::string salt = "salt", std::string iv = "0123456789abcdef") {
    Keys::Install({std::move(iv), std::move(salt), "LocalKey01234567", "DownloadKey01234"});
}

}  // namespace Vesk::Testing

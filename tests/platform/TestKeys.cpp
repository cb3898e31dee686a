/*
 * Installs one fixed set of keys, so each run works with the same values.
 */
#include "core/Keys.h"

namespace Vesk::Testing {

void InstallTestKeys() {
    Keys::Install({.iv = "0123456789abcdef",
                   .salt = "sALt",
                   .local_key = "LocalKey12345678",
                   .download_key = "DownloadKey54321"});
}

}  // namespace Vesk::Testing

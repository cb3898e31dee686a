/*
 * Turns a fetched body into JSON text by undoing its layers in order: decryption first, then
 * inflation, because the deflate stream lies inside the ciphertext. The result is text only;
 * checking that it is a table is left to the holder's Load.
 */
#include "data/master/MasterDownload.h"

#include <exception>

#include "core/Bytes.h"
#include "core/CompressExtension.h"
#include "core/CryptUtil.h"
#include "core/StringExtension.h"
#include "data/Constants.h"

namespace Vesk::MasterDownload {

std::optional<std::string> DecodeFile(std::span<const uint8_t> body, bool useDecrypt, bool useDecompress,
                                      std::string* error) {
    try {
        Bytes data(body.begin(), body.end());
        if (useDecrypt) {
            // Decryption leaves the zero padding of the last block on; the deflate stream ends before it.
            data = CryptUtil::Decrypt(data, AsBytes(Constants::JsonDownloadParam::KEY()),
                                      AsBytes(Constants::JsonDownloadParam::IV()));
        }
        if (useDecompress) {
            // Inflation reports failure by an empty result and is handed `error` directly; steps
            // that throw are turned into the same outcome by the catch below.
            std::optional<Bytes> inflated = CompressExtension::Decompress(data, error);
            if (!inflated) {
                return std::nullopt;
            }
            data = std::move(*inflated);
        }
        return StringExtension::FromUtf8(data);
    } catch (const std::exception& exception) {
        if (error != nullptr) {
            *error = exception.what();
        }
        return std::nullopt;
    }
}

}  // namespace Vesk::MasterDownload

/*
 * Turns framed bodies into JSON text and back, each step switched by the endpoint's flags.
 * Decoding decrypts, then inflates; encoding runs the same steps in reverse order, so a change to
 * one direction needs its mirror in the other. The functions keep no state, and the caller
 * supplies the key.
 */
#include "server/Framing.h"

#include <algorithm>
#include <exception>

#include "core/CompressExtension.h"
#include "core/CryptUtil.h"
#include "core/StringExtension.h"

namespace Vesk::Server::Framing {

std::optional<Bytes> SessionKey(std::string_view sessionId) {
    if (sessionId.size() < SESSION_ID_LENGTH) {
        return std::nullopt;
    }
    return StringExtension::FromHexString(sessionId.substr(0, SESSION_ID_LENGTH));
}

std::optional<std::string> DecodeBody(std::string_view body, const RequestParam& param, ByteView key,
                                      std::string* error) {
    // A throw from any step becomes a reason in `error`, so HandleApi can answer it as a bad
    // request instead of a server failure.
    try {
        Bytes data(AsBytes(body).begin(), AsBytes(body).end());
        if (param.crypt) {
            data = CryptUtil::Decrypt(data, key, CryptUtil::AES_DEFAULT_IV());
        }
        if (param.compress) {
            std::string reason;
            auto inflated = CompressExtension::Decompress(data, &reason);
            if (!inflated) {
                *error = "the body does not inflate: " + reason;
                return std::nullopt;
            }
            data = std::move(*inflated);
        } else if (param.crypt) {
            // Without a deflate stream to end it, the zero padding of the last block is dropped here.
            while (!data.empty() && data.back() == 0) {
                // JSON text cannot end in a raw zero byte, so this takes away padding and no
                // content.
                data.pop_back();
            }
        }
        if (data.size() > MAX_INFLATED_BODY) {
            *error = "the body is too large";
            return std::nullopt;
        }
        return StringExtension::FromUtf8(data);
    } catch (const std::exception& failure) {
        *error = std::string("the body cannot be read: ") + failure.what();
        return std::nullopt;
    }
}

std::string EncodeBody(std::string_view json, const RequestParam& param, ByteView key) {
    Bytes data = StringExtension::ToUtf8(json);
    // Compression has to come first, since encrypted bytes hardly shrink and DecodeBody inflates
    // only after decrypting.
    if (param.compress) {
        data = CompressExtension::Compress(data);
    }
    if (param.crypt) {
        data = CryptUtil::Encrypt(data, key, CryptUtil::AES_DEFAULT_IV());
    }
    return std::string(AsText(data));
}

}  // namespace Vesk::Server::Framing

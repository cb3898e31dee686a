#include "core/HashUtil.h"

#include <stdexcept>

#include <openssl/evp.h>

#include "core/Keys.h"
#include "core/StringExtension.h"

namespace Vesk::HashUtil {
namespace {

template <size_t N>
std::array<uint8_t, N> Digest(const EVP_MD* kind, std::initializer_list<ByteView> parts) {
    std::array<uint8_t, N> out{};
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    bool ok = context != nullptr && EVP_DigestInit_ex(context, kind, nullptr) == 1;
    for (const auto part : parts) {
        ok = ok && EVP_DigestUpdate(context, part.data(), part.size()) == 1;
    }
    unsigned int length = 0;
    ok = ok && EVP_DigestFinal_ex(context, out.data(), &length) == 1 && length == N;
    EVP_MD_CTX_free(context);
    if (!ok) {
        throw std::runtime_error("the digest failed");
    }
    return out;
}

}  // namespace

const std::string& SALT() {
    return Keys::Current().salt;
}

std::array<uint8_t, 32> Sha256(ByteView data) {
    return Digest<32>(EVP_sha256(), {data});
}

std::array<uint8_t, 16> CreateMd5(ByteView inputData) {
    return Digest<16>(EVP_md5(), {AsBytes(SALT()), inputData});
}

std::string CreateSHA256(std::string_view inputData) {
    const auto digest = Sha256(AsBytes(inputData));
    return LowerHex(digest);
}

std::string LowerHex(ByteView data) {
    return StringExtension::ToHexString(data, true);
}

}  // namespace Vesk::HashUtil

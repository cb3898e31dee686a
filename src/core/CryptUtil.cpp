#include "core/CryptUtil.h"

#include <stdexcept>

#include <openssl/evp.h>

#include "core/Keys.h"

namespace Vesk::CryptUtil {

struct Cipher::State {
    EVP_CIPHER_CTX* context = nullptr;
    ~State() { EVP_CIPHER_CTX_free(context); }
};

Cipher::Cipher(std::unique_ptr<State> state) : _state(std::move(state)) {}
Cipher::Cipher(Cipher&&) noexcept = default;
Cipher& Cipher::operator=(Cipher&&) noexcept = default;
Cipher::~Cipher() = default;

const std::string& IV() {
    return Keys::Current().iv;
}

Bytes AES_DEFAULT_IV() {
    const auto& iv = IV();
    return {iv.begin(), iv.end()};
}

Bytes CreateWorkBuffer(ByteView data, int32_t blockSize) {
    Bytes buffer(data.begin(), data.end());
    const size_t remainder = data.size() % BLOCK_SIZE;
    if (remainder != 0) {
        buffer.resize(data.size() + static_cast<size_t>(blockSize) - remainder, 0);
    }
    return buffer;
}

Cipher CreateCipher(ByteView key, ByteView iv, Direction direction) {
    if (key.size() != 16 || iv.size() != 16) {
        throw std::invalid_argument("AES needs a 16-byte key and a 16-byte IV");
    }
    auto state = std::make_unique<Cipher::State>();
    state->context = EVP_CIPHER_CTX_new();
    if (state->context == nullptr || EVP_CipherInit_ex(state->context, EVP_aes_128_cfb128(), nullptr, key.data(),
                                                       iv.data(), direction == Direction::Encrypt ? 1 : 0) != 1) {
        throw std::runtime_error("the AES cipher could not be set up");
    }
    // The data is padded by hand, with zeros; the cipher must add nothing of its own.
    EVP_CIPHER_CTX_set_padding(state->context, 0);
    return Cipher(std::move(state));
}

Bytes Cipher::Run(ByteView blocks) {
    Bytes out(blocks.size() + BLOCK_SIZE);
    int written = 0;
    int finished = 0;
    if (EVP_CipherUpdate(_state->context, out.data(), &written, blocks.data(), static_cast<int>(blocks.size())) != 1 ||
        EVP_CipherFinal_ex(_state->context, out.data() + written, &finished) != 1) {
        throw std::runtime_error("the AES cipher failed");
    }
    out.resize(static_cast<size_t>(written) + static_cast<size_t>(finished));
    return out;
}

Bytes Encrypt(ByteView plainData, ByteView key, ByteView iv) {
    return CreateCipher(key, iv, Direction::Encrypt).Run(CreateWorkBuffer(plainData));
}

Bytes Decrypt(ByteView encryptData, ByteView key, ByteView iv) {
    return CreateCipher(key, iv, Direction::Decrypt).Run(CreateWorkBuffer(encryptData));
}

}  // namespace Vesk::CryptUtil

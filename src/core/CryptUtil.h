#pragma once

// AES-128 in CFB mode with 128-bit feedback, over data padded with zero bytes to whole blocks. Decryption pads its
// input the same way and never removes padding: the caller drops what follows the real content. Every call builds
// its own cipher; nothing is shared but the build's IV.

#include <memory>
#include <string>

#include "core/Bytes.h"

namespace Vesk::CryptUtil {

inline constexpr int32_t BLOCK_SIZE = 16;

/// The build's shared IV text (16 ASCII letters and digits), read from the keys.
const std::string& IV();
/// Its bytes.
Bytes AES_DEFAULT_IV();

/// `data` lengthened with zero bytes to a multiple of 16; a copy as it stands when it already is one.
Bytes CreateWorkBuffer(ByteView data, int32_t blockSize = BLOCK_SIZE);

/// Both throw std::invalid_argument unless the key and the IV are 16 bytes each.
Bytes Encrypt(ByteView plainData, ByteView key, ByteView iv);
Bytes Decrypt(ByteView encryptData, ByteView key, ByteView iv);

enum class Direction { Encrypt, Decrypt };

/// One cipher, set up with a key and an IV, for one pass over whole blocks.
class Cipher {
public:
    Cipher(Cipher&&) noexcept;
    Cipher& operator=(Cipher&&) noexcept;
    ~Cipher();

    /// `blocks` must be a multiple of 16 bytes long.
    Bytes Run(ByteView blocks);

private:
    friend Cipher CreateCipher(ByteView key, ByteView iv, Direction direction);
    struct State;
    explicit Cipher(std::unique_ptr<State> state);
    std::unique_ptr<State> _state;
};

Cipher CreateCipher(ByteView key, ByteView iv, Direction direction);

}  // namespace Vesk::CryptUtil

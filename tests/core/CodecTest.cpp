/*
 * Checks AES encryption, raw deflate, hashing and key loading against published vectors, round
 * trips and deliberately broken input. The parts meet in one path: a deflated stream is encrypted
 * with zero padding, decrypted with its padding still attached, and inflated by a decompressor
 * that stops at the stream's own end. The installed keys are state shared by the whole process:
 * the salted MD5 and the default IV read them, so a test that depends on them installs its own
 * first. Helpers turn hex and text into bytes and back, so expected values can stand as readable
 * literals.
 */
#include <fstream>

#include <gtest/gtest.h>
#include <unistd.h>

#include "core/CompressExtension.h"
#include "core/CryptUtil.h"
#include "core/Fault.h"
#include "core/HashUtil.h"
#include "core/StringExtension.h"
#include "core/TestKeys.h"

namespace Vesk {
namespace {

// The result of the parse is dereferenced unchecked, so pass well-formed hex only.
Bytes Hex(std::string_view text) {
    return *StringExtension::FromHexString(text);
}

Bytes ToBytes(std::string_view text) {
    const auto bytes = AsBytes(text);
    return {bytes.begin(), bytes.end()};
}

std::string LowerHex(ByteView data) {
    return HashUtil::LowerHex(data);
}

// NIST SP 800-38A, F.3.13: CFB128-AES128.Encrypt.
constexpr std::string_view NIST_KEY = "2b7e151628aed2a6abf7158809cf4f3c";
constexpr std::string_view NIST_IV = "000102030405060708090a0b0c0d0e0f";
// 128 hex digits are 64 bytes, four whole blocks, so no padding is added and decrypting gives
// exactly this text back.
constexpr std::string_view NIST_PLAIN =
    "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
    "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710";
constexpr std::string_view NIST_CIPHER =
    "3b3fd92eb72dad20333449f8e83cfb4ac8a64537a0b3a93fcde3cdad9f1ce58b"
    "26751f67a3cbb140b1808cf187a4f4dfc04b05357c5d1c0eeac4c66f9ff7f2e6";

TEST(CryptUtil, MatchesThePublishedCfb128Vectors) {
    const Bytes key = Hex(NIST_KEY);
    const Bytes iv = Hex(NIST_IV);
    EXPECT_EQ(LowerHex(CryptUtil::Encrypt(Hex(NIST_PLAIN), key, iv)), NIST_CIPHER);
    EXPECT_EQ(LowerHex(CryptUtil::Decrypt(Hex(NIST_CIPHER), key, iv)), NIST_PLAIN);
    // A partial last block is padded with zeros before encryption: the first 17 bytes agree with the vector.
    const Bytes plain = Hex(NIST_PLAIN.substr(0, 34));
    // 34 hex digits are 17 bytes: one whole block and one byte of the second, padded to 32.
    const Bytes cipher = CryptUtil::Encrypt(plain, key, iv);
    ASSERT_EQ(cipher.size(), 32u);
    // Only 17 bytes can be compared: the other 15 of the second block were encrypted from padding
    // zeros, not from the vector's plaintext.
    EXPECT_EQ(LowerHex(cipher).substr(0, 34), NIST_CIPHER.substr(0, 34));
}

TEST(CryptUtil, PadsWithZerosAndNeverUnpads) {
    const Bytes key(16, 7);
    const Bytes iv(16, 9);
    const struct {
        size_t plain;
        size_t cipher;
    } lengths[] = {{0, 0}, {1, 16}, {15, 16}, {16, 16}, {17, 32}, {32, 32}};
    // Lengths round up to a multiple of 16, and an exact multiple gains no extra block: 16 stays
    // 16, 17 becomes 32, and empty input stays empty.
    for (const auto& each : lengths) {
        EXPECT_EQ(CryptUtil::Encrypt(Bytes(each.plain, 1), key, iv).size(), each.cipher) << each.plain;
    }
    // The five letters come back followed by eleven zeros. The original length is not recorded in
    // the ciphertext, so a caller has to know it or use a format that marks its own end.
    const Bytes decrypted = CryptUtil::Decrypt(CryptUtil::Encrypt(AsBytes("hello"), key, iv), key, iv);
    Bytes expected = {'h', 'e', 'l', 'l', 'o'};
    expected.resize(16, 0);
    EXPECT_EQ(decrypted, expected);
    EXPECT_EQ(CryptUtil::CreateWorkBuffer(Bytes(17, 1)).size(), 32u);
    EXPECT_EQ(CryptUtil::CreateWorkBuffer(Bytes(16, 1)).size(), 16u);
    // The four-byte data is acceptable here, since partial blocks are padded; the throw comes from
    // the 15-byte key, and below from the 17-byte IV.
    EXPECT_THROW(CryptUtil::Encrypt(Bytes(4), Bytes(15), iv), std::invalid_argument);
    EXPECT_THROW(CryptUtil::Decrypt(Bytes(4), key, Bytes(17)), std::invalid_argument);
}

TEST(CryptUtil, AnUnpaddedCiphertextStillCarriesADeflateStream) {
    // A peer that sends only the real length of the ciphertext: its padded tail decrypts to bytes of no meaning,
    // which the inflater never reaches.
    const Bytes key(16, 3);
    const Bytes iv = ToBytes("q7Lm2Xv9Rk4Tz8Wb");
    std::string text(300, 'x');
    text += "the end";
    const Bytes deflated = CompressExtension::Compress(AsBytes(text));
    // Were the stream a whole number of blocks, the cut below would remove nothing and the test
    // would prove nothing.
    ASSERT_NE(deflated.size() % 16, 0u);
    Bytes cipher = CryptUtil::Encrypt(deflated, key, iv);
    cipher.resize(deflated.size());
    const Bytes plain = CryptUtil::Decrypt(cipher, key, iv);
    ASSERT_EQ(plain.size() % 16, 0u);
    // CFB makes the keystream for a block from the ciphertext block before it, so losing the end
    // of the last block leaves the bytes that were kept decrypting correctly.
    EXPECT_TRUE(std::equal(deflated.begin(), deflated.end(), plain.begin()));
    const auto inflated = CompressExtension::Decompress(plain);
    ASSERT_TRUE(inflated.has_value());
    EXPECT_EQ(AsText(*inflated), text);
}

TEST(CryptUtil, TheSharedIvComesFromTheKeys) {
    Testing::InstallTestKeys("salt", "A1b2C3d4E5f6G7h8");
    // The same 16 characters are offered as text and as bytes, and both forms must follow the
    // installed keys.
    EXPECT_EQ(CryptUtil::IV(), "A1b2C3d4E5f6G7h8");
    EXPECT_EQ(CryptUtil::AES_DEFAULT_IV(), ToBytes("A1b2C3d4E5f6G7h8"));
}

TEST(CompressExtension, RawDeflateRoundTripsAndIgnoresTrailingBytes) {
    // Empty text still has to give a stream that inflates to an empty value, unlike an empty
    // stream, which is refused. The others cover a single byte, a long run and multi-byte UTF-8.
    const std::string inputs[] = {"", "a", std::string(100000, 'z'), "日本語のテキスト"};
    for (const auto& input : inputs) {
        const Bytes deflated = CompressExtension::Compress(AsBytes(input));
        const auto back = CompressExtension::Decompress(deflated);
        ASSERT_TRUE(back.has_value()) << input.size();
        EXPECT_EQ(AsText(*back), input);
        Bytes trailed = deflated;
        // Decryption leaves zero padding behind the stream, so extra bytes after its end must be
        // ignored, whatever they hold.
        trailed.insert(trailed.end(), {0xDE, 0xAD, 0xBE, 0xEF, 0, 0});
        EXPECT_EQ(AsText(*CompressExtension::Decompress(trailed)), input);
    }
    // Raw: no zlib header (0x78) and no gzip header (0x1F 0x8B). "abc" stored as a fixed-Huffman block.
    EXPECT_EQ(LowerHex(CompressExtension::Compress(AsBytes("abc"))), "4b4c4a0600");
    // Inflating a fixed literal checks the decoder on its own; a round trip alone would pass if
    // both directions shared a mistake.
    EXPECT_EQ(AsText(*CompressExtension::Decompress(Hex("4b4c4a0600"))), "abc");
}

TEST(CompressExtension, DamagedOrCutStreamsGiveNothing) {
    const Bytes deflated = CompressExtension::Compress(AsBytes(std::string(5000, 'q') + "tail"));
    std::string error;
    // Half a stream has no final end marker, so the output inflated so far must be withheld and
    // the failure reported.
    EXPECT_FALSE(CompressExtension::Decompress(ByteView(deflated).first(deflated.size() / 2), &error));
    EXPECT_NE(error.find("cut short"), std::string::npos) << error;
    EXPECT_FALSE(CompressExtension::Decompress(Bytes{}, &error));
    // The low three bits of 0xFF announce a final block of type 3, which deflate reserves, so the
    // first byte is already invalid.
    EXPECT_FALSE(CompressExtension::Decompress(Bytes{0xFF, 0xFF, 0xFF, 0xFF}, &error));
    EXPECT_NE(error.find("damaged"), std::string::npos) << error;
    // A zlib-wrapped stream is not raw deflate.
    EXPECT_FALSE(CompressExtension::Decompress(Hex("789c4b4c4a0600024d0127")));
}

TEST(CompressExtension, InflatingStopsPast64MiB) {
    // The limit is inclusive: exactly MAX_OUTPUT bytes must inflate. Zeros keep the compressed
    // stream small.
    const Bytes atLimit = CompressExtension::Compress(Bytes(CompressExtension::MAX_OUTPUT, 0));
    const auto inflated = CompressExtension::Decompress(atLimit);
    ASSERT_TRUE(inflated.has_value());
    EXPECT_EQ(inflated->size(), CompressExtension::MAX_OUTPUT);

    const Bytes beyond = CompressExtension::Compress(Bytes(CompressExtension::MAX_OUTPUT + 1, 0));
    std::string error;
    // One byte over the limit gives no value at all, not a result trimmed to the limit.
    EXPECT_FALSE(CompressExtension::Decompress(beyond, &error));
    EXPECT_NE(error.find("64 MiB"), std::string::npos) << error;
}

TEST(HashUtil, DigestsMatchThePublishedVectors) {
    // RFC 1321, A.5: the salt is the first four letters of each test message.
    const struct {
        const char* salt;
        const char* rest;
        const char* md5;
    } md5Cases[] = {
        {"mess", "age digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcd", "efghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"1234", "5678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& each : md5Cases) {
        // CreateMd5 hashes the installed salt followed by the data, so "mess" and "age digest"
        // give the digest of "message digest". The keys must be installed anew for each case.
        Testing::InstallTestKeys(each.salt);
        EXPECT_EQ(LowerHex(HashUtil::CreateMd5(AsBytes(each.rest))), each.md5) << each.salt;
    }

    // FIPS 180-2, appendix B, and the empty message.
    const struct {
        const char* input;
        const char* sha256;
    } shaCases[] = {
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
    };
    for (const auto& each : shaCases) {
        // No salt enters here: the published digests match although the last MD5 case left its
        // salt installed. The result is already lower-case hex.
        EXPECT_EQ(HashUtil::CreateSHA256(each.input), each.sha256) << each.input;
    }
}

TEST(Keys, TheSettingIsCheckedMemberByMember) {
    const struct {
        const char* json;
        const char* error;  // empty: accepted
    } cases[] = {
        {R"({"iv":"q7Lm2Xv9Rk4Tz8Wb","salt":"plum","local_key":"N5dH8sKe3Yc6Ua1F","download_key":"g2Pw7Jr4Bn9Ex5Mo"})",
         ""},
        {R"({"salt":"plum","local_key":"N5dH8sKe3Yc6Ua1F","download_key":"g2Pw7Jr4Bn9Ex5Mo"})", "\"iv\" is missing"},
        {R"({"iv":"short","salt":"plum","local_key":"N5dH8sKe3Yc6Ua1F","download_key":"g2Pw7Jr4Bn9Ex5Mo"})",
         "\"iv\" must be 16 characters long"},
        {R"({"iv":"q7Lm2Xv9Rk4Tz8Wb","salt":"plu1","local_key":"N5dH8sKe3Yc6Ua1F","download_key":"g2Pw7Jr4Bn9Ex5Mo"})",
         "\"salt\" must hold ASCII letters only"},
        {R"({"iv":"q7Lm2Xv9Rk4Tz8Wb","salt":"plum","local_key":"N5dH8sKe3Yc6Ua1F","download_key":"g2Pw7Jr4Bn9Ex5M\u00e9"})",
         "\"download_key\" must be 16 characters long"},
        {R"({"iv":"q7Lm2Xv9Rk4Tz8Wb","salt":"plum","local_key":"N5dH8sKe3Yc6Ua1 ","download_key":"g2Pw7Jr4Bn9Ex5Mo"})",
         "\"local_key\" must hold ASCII letters and digits only"},
        {"[1]", "expected an object"},
        {"{", "not JSON"},
    };
    for (const auto& each : cases) {
        std::string error;
        const auto keys = Keys::Parse(each.json, &error);
        EXPECT_EQ(keys.has_value(), std::string_view(each.error).empty()) << each.json;
        // For the accepted case this search is for an empty string, which is found in any text, so
        // the line above carries that check.
        EXPECT_NE(error.find(each.error), std::string::npos) << error;
        // An error never shows a value.
        EXPECT_EQ(error.find("N5dH8sKe3Yc6Ua1"), std::string::npos) << error;
    }
}

TEST(Keys, LoadedFromTheContentFolderAndRequiredBeforeUse) {
    // The process id keeps test processes running side by side out of each other's folder.
    const auto folder = std::filesystem::temp_directory_path() / ("vesk-keys-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "Settings");
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before it is loaded.
    std::ofstream(folder / "Settings" / "keys.json")
        << R"({"iv":"q7Lm2Xv9Rk4Tz8Wb","salt":"plum","local_key":"N5dH8sKe3Yc6Ua1F","download_key":"g2Pw7Jr4Bn9Ex5Mo"})";
    const auto keys = Keys::LoadFromContent(folder);
    // Removed before the first assertion, so a failure leaves nothing behind; the second load then
    // meets a missing file.
    std::filesystem::remove_all(folder);
    ASSERT_TRUE(keys.has_value());
    EXPECT_EQ(keys->download_key, "g2Pw7Jr4Bn9Ex5Mo");
    std::string error;
    EXPECT_FALSE(Keys::LoadFromContent(folder, &error));
    EXPECT_NE(error.find("cannot read"), std::string::npos);

    std::vector<std::string> faults;
    // The callback refers to the list, which is declared first and so outlives the capture.
    const FaultCapture capture([&faults](const std::string& fault) { faults.push_back(fault); });
    Keys::Clear();
    EXPECT_FALSE(Keys::IsInstalled());
    // Without keys there is no salt, so hashing throws and reports exactly one fault instead of
    // giving an unsalted digest.
    EXPECT_THROW(HashUtil::CreateMd5(AsBytes("x")), std::logic_error);
    EXPECT_EQ(faults.size(), 1u);
    // Installing the loaded keys ends the cleared state, and the salt read back is the one from
    // the file.
    Keys::Install(*keys);
    EXPECT_EQ(HashUtil::SALT(), "plum");
}

}  // namespace
}  // namespace Vesk

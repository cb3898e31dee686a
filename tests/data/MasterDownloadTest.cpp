/*
 * Checks that a downloaded table file, compressed and then encrypted, decodes back to its exact
 * text and can be loaded by a table holder. SetUp installs the keys before each test body runs, so
 * they are in place when a body is framed or decoded. The other tests cover a body handed through
 * unchanged when both flags are off, and damaged bodies that must give no text but an error
 * message.
 */
#include <gtest/gtest.h>

#include "MasterFixture.h"
#include "core/Bytes.h"
#include "core/CompressExtension.h"
#include "core/CryptUtil.h"
#include "core/Keys.h"
#include "data/Constants.h"
#include "data/master/MasterDownload.h"
#include "data/master/TowerTables.h"

namespace Vesk {
namespace {

class MasterDownloadTest : public MasterTesting::MasterFixture {
protected:
    void SetUp() override {
        MasterFixture::SetUp();
        Keys::Install({.iv = "0123456789abcdef",
                       .salt = "sALt",
                       .local_key = "LocalKey12345678",
                       .download_key = "DownloadKey54321"});
    }

    // A file framed as the server sends it: deflated, then encrypted under the download key and IV.
    static Bytes Framed(std::string_view text) {
        return CryptUtil::Encrypt(CompressExtension::Compress(AsBytes(text)),
                                  AsBytes(Constants::JsonDownloadParam::KEY()),
                                  AsBytes(Constants::JsonDownloadParam::IV()));
    }
};

TEST_F(MasterDownloadTest, FramedFileDecodesToItsTextAndLoads) {
    const std::string text = MasterTesting::TableText(R"({"id":3,"enabled":true,"lvup_coin":120})");
    const Bytes body = Framed(text);
    // A body that is not made of whole 16-byte blocks stops the test here, before it could look
    // like a decoding failure.
    ASSERT_EQ(body.size() % 16, 0u);
    std::string error;
    const std::optional<std::string> decoded = MasterDownload::DecodeFile(body, true, true, &error);
    ASSERT_TRUE(decoded) << error;
    EXPECT_EQ(*decoded, text);
    ASSERT_TRUE(RarityDataHolder::Instance().Load(*decoded));
    EXPECT_EQ(RarityDataHolder::Instance().Find(3)->lvup_coin, 120);
}

TEST_F(MasterDownloadTest, PlainFetchKeepsTheBodyAsItStands) {
    const std::string text = "plain text, no framing";
    EXPECT_EQ(MasterDownload::DecodeFile(AsBytes(text), false, false), text);
}

TEST_F(MasterDownloadTest, BodyThatDoesNotDecodeIsAFailedFetch) {
    const std::string text = MasterTesting::TableText(R"({"id":1,"enabled":true})");
    // Compression and IV match a good body, so the key is the one difference.
    Bytes wrongKey = CryptUtil::Encrypt(CompressExtension::Compress(AsBytes(text)), AsBytes("SomeOtherKey0000"),
                                        AsBytes(Constants::JsonDownloadParam::IV()));
    Bytes truncated = Framed(text);
    // Four bytes are less than one 16-byte block.
    truncated.resize(4);
    for (const Bytes& body : {wrongKey, truncated, Bytes{}}) {
        // Declared inside the loop, so a message left by one body cannot satisfy the check for the
        // next.
        std::string error;
        EXPECT_EQ(MasterDownload::DecodeFile(body, true, true, &error), std::nullopt);
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
}  // namespace Vesk

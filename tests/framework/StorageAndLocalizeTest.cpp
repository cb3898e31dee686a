/*
 * Checks saved settings and language handling against a real key-value store and a text table.
 * Settings are saved through a StorageManager and read back from the store underneath, or the
 * other way round, to pin key names, encryption and the number of disk writes. The language tests
 * select a language and then compare texts, dates and fonts. The language and the table are shared
 * static state, so what a call returns depends on the latest SetLang and Load.
 */
#include <array>
#include <string>

#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include "core/Time.h"
#include "engine/Node.h"
#include "framework/FrameworkFixture.h"
#include "framework/LocalizeUtil.h"
#include "framework/StorageManager.h"

namespace Vesk {
namespace {

class StorageAndLocalizeTest : public Testing::FrameworkTest {
public:
    void SetUp() override {
        FrameworkTest::SetUp();
        // The node owns the component; the fixture only borrows the pointer.
        storage = &Node::Create("Storage").AddComponent<StorageManager>();
    }
    StorageManager* storage = nullptr;
};

TEST_F(StorageAndLocalizeTest, KeysDefaultsAndTheEncryptedUserId) {
    using Key = IStorageManager::WriteKey;
    // The names are spelled out because they are the keys on disk: a value saved under one name is
    // not found under another.
    EXPECT_EQ(StorageManager::KeyName(Key::SOUND_ENABLED_INT), "VESK_SOUND_ENABLED_INT");
    EXPECT_EQ(StorageManager::KeyName(Key::CONSENT_DEVICE_ID_STRING), "VESK_CONSENT_DEVICE_ID_STRING");
    // Nothing has been saved under these keys yet, so the caller's default comes back.
    EXPECT_EQ(storage->LoadInt(Key::SOUND_ENABLED_INT, IStorageManager::DEFAULT_SOUND_ENABLED), 1);
    EXPECT_EQ(storage->LoadString(Key::SPECIFIC_SERVER_PORT_OPTION_STRING, "8020"), "8020");
    storage->SaveInt(Key::LANG_SETTING, 3);
    storage->SaveString(Key::SPECIFIC_SERVER_NAME_OPTION_STRING, "example.test");
    EXPECT_EQ(store->GetInt("VESK_LANG_SETTING", 0), 3);
    EXPECT_EQ(storage->LoadString(Key::SPECIFIC_SERVER_NAME_OPTION_STRING, "localhost"), "example.test");

    // Base64 of AES over the padded UTF-8: 1 to 16 bytes take 24 characters, 17 to 32 take 44.
    storage->SaveUserData("123", "0123456789abcdef0");
    // "123" is padded to one 16-byte block, and Base64 writes 16 bytes as 24 characters. The
    // 17-character uuid needs two blocks, 32 bytes, hence 44.
    EXPECT_EQ(store->GetString("VESK_USER_ID_STRING", "").size(), 24U);
    EXPECT_EQ(store->GetString("VESK_UUID_STRING", "").size(), 44U);
    EXPECT_NE(store->GetString("VESK_USER_ID_STRING", ""), "123");
    const auto [userId, uuid] = storage->LoadUserData();
    // Padding is not removed on loading: three characters come back as sixteen, with 13 zero bytes
    // at the end. Comparing a loaded id with the plain text needs a prefix, as in the next check.
    EXPECT_EQ(userId, std::string("123") + std::string(13, '\0'));
    EXPECT_EQ(uuid.substr(0, 17), "0123456789abcdef0");
    storage->SaveUserData("", "");
    // Empty values stay empty and do not come back as a block of padding.
    EXPECT_EQ(storage->LoadUserData(), (std::pair<std::string, std::string>{"", ""}));
}

/// How many times the store's file was replaced while `action` ran: each write renames a new file over it. Both
/// halves of a rename are watched, since the kernel folds an event into an identical one just before it.
template <class Action>
int FileReplacements(const KeyValueStore& store, Action action) {
    // Non-blocking, so that the read loop below ends when the queue is drained instead of waiting
    // for another event.
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    EXPECT_GE(watch, 0);
    // The directory is watched, not the file, because a watch on a file follows the old inode and
    // would miss the new file renamed into its place.
    EXPECT_GE(::inotify_add_watch(watch, store.FilePath().parent_path().c_str(), IN_MOVED_FROM | IN_MOVED_TO), 0);
    action();
    int replaced = 0;
    // Events are read in place through a cast pointer, so the bytes need the alignment of
    // inotify_event.
    alignas(inotify_event) std::array<char, 4096> buffer{};
    for (ssize_t got = ::read(watch, buffer.data(), buffer.size()); got > 0;
         got = ::read(watch, buffer.data(), buffer.size())) {
        // One read can return several events of varying size, so each step skips the header plus
        // the name length that the event itself gives.
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer.data() + at);
            // A rename reports both a departure and an arrival. Counting only arrivals under the
            // store's own file name makes one write count as one.
            if ((event->mask & IN_MOVED_TO) != 0 && event->len > 0 && store.FilePath().filename() == event->name) {
                ++replaced;
            }
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    ::close(watch);
    return replaced;
}

TEST_F(StorageAndLocalizeTest, TheUserIdAndUuidReachTheDiskTogetherInOneWrite) {
    // Puts an older pair in place first, so that the measured save replaces an existing identity.
    storage->SaveUserData("1", "old");
    // A kill between two writes would leave the new id beside the old uuid: an identity no server knows.
    EXPECT_EQ(FileReplacements(*store, [this] { storage->SaveUserData("2", "new"); }), 1);
    // A second store opened on the same directory shows what reached the disk, not what the first
    // one holds in memory.
    KeyValueStore reopened(store->FilePath().parent_path());
    EXPECT_EQ(reopened.GetString("VESK_USER_ID_STRING", ""), store->GetString("VESK_USER_ID_STRING", ""));
    EXPECT_EQ(reopened.GetString("VESK_UUID_STRING", ""), store->GetString("VESK_UUID_STRING", ""));
    EXPECT_EQ(storage->LoadUserData().first.substr(0, 1), "2");
    EXPECT_EQ(storage->LoadUserData().second.substr(0, 3), "new");
}

TEST_F(StorageAndLocalizeTest, TextsInThreeLanguagesAndAMissingKeyGivesTheKey) {
    // The key "greet" appears twice and the later row wins: English gives "Hi 5", not "Hello 5".
    WriteContent("Local/StaticData/localize.json",
                 R"({"rows":[{"key":"greet","ja":"こんにちは{0}","en":"Hello {0}","zh_hant":"你好{0}"},
                            {"key":"greet","ja":"やあ{0}","en":"Hi {0}","zh_hant":"嗨{0}"},
                            {"key":"x","ja":"x{0}","en":"x{0}","zh_hant":"x{0}"}]})");
    const std::vector<std::pair<LocalizeUtil::Lang, std::string>> cases = {
        {LocalizeUtil::Lang::Ja, "やあ5"}, {LocalizeUtil::Lang::En, "Hi 5"}, {LocalizeUtil::Lang::Zh_hant, "嗨5"}};
    for (const auto& [lang, text] : cases) {
        LocalizeUtil::SetLang(lang);
        EXPECT_EQ(LocalizeUtil::GetText("greet", 5), text);
    }
    // The loop above ended on Zh_hant, and these two checks rely on that.
    EXPECT_EQ(LocalizeUtil::CurrentLowerStringLang(), "zh_hant");
    EXPECT_EQ(LocalizeUtil::GetLangAsZuboqxIntValue(), 3);

    // The arguments are rewritten in place. Each closes the size tag before its value and reopens
    // it after, so "x{0}" shows "x" at 70% and the 5 at normal size. Passing the same vector again
    // would wrap the value twice.
    std::vector<std::string> args = {"5"};
    EXPECT_EQ(LocalizeUtil::GetTextWithTextSize("x", 70, args), "<size=70%>x</size>5<size=70%></size>");
    EXPECT_EQ(args[0], "</size>5<size=70%>");

    // A downloaded table replaces the local copy for good.
    ASSERT_TRUE(LocalizeUtil::Load(R"({"rows":[{"key":"greet","ja":"j","en":"e","zh_hant":"z"}]})"));
    EXPECT_EQ(LocalizeUtil::GetText("greet"), "z");
    // The new table has no "x" row, so its absence shows that loading replaces the rows and does
    // not merge them.
    EXPECT_FALSE(LocalizeUtil::ContainsKey("x"));

    EXPECT_EQ(LocalizeUtil::GetText("no_such_key"), "no_such_key");
    const auto faults = TakeFaults();
    // Exactly one fault: asking for the missing text reports it, while the ContainsKey check on an
    // absent key does not.
    ASSERT_EQ(faults.size(), 1U);
    EXPECT_NE(faults[0].find("no_such_key"), std::string::npos);
}

TEST_F(StorageAndLocalizeTest, EachLanguageWritesAFullLocalDateAndTimeInItsOwnOrder) {
    // 2026-03-07 04:05:06 UTC, shown on a device nine hours east of it.
    const int64_t time = 1772856306000;
    // The offset is in minutes: 540 moves 04:05:06 UTC to 13:05:06, late enough to tell a 12-hour
    // clock from a 24-hour one.
    const auto clock = Clock::SetFixed(time, 9 * 60);
    const std::vector<std::pair<LocalizeUtil::Lang, std::string>> cases = {
        {LocalizeUtil::Lang::Ja, "2026/03/07 13:05:06"},
        {LocalizeUtil::Lang::En, "3/7/2026 1:05:06 PM"},
        {LocalizeUtil::Lang::Zh_hant, "2026/3/7 13:05:06"}};
    for (const auto& [lang, text] : cases) {
        LocalizeUtil::SetLang(lang);
        EXPECT_EQ(LocalizeUtil::CurrentLang().FormatGeneralDateTime(time), text);
    }
}

TEST_F(StorageAndLocalizeTest, TheDeviceLanguageIsStoredWhenNoneIsAndTheFontChainFollowsTheLanguage) {
    // Chinese alone is not enough for Zh_hant: zh_CN falls back to English, just as the
    // unsupported French does.
    const std::vector<std::pair<std::string, LocalizeUtil::Lang>> cases = {{"zh_TW", LocalizeUtil::Lang::Zh_hant},
                                                                           {"zh_CN", LocalizeUtil::Lang::En},
                                                                           {"fr_FR", LocalizeUtil::Lang::En},
                                                                           {"ja_JP", LocalizeUtil::Lang::Ja}};
    for (const auto& [tag, lang] : cases) {
        LocalizeUtil::SetSystemLanguageProvider([tag] { return tag; });
        EXPECT_EQ(LocalizeUtil::GetLangFromDeviceSetting(), lang) << tag;
    }
    // Set before the root is made, because making it picks and stores the language when none is
    // saved. This tag also uses hyphens and a script part, unlike those above.
    LocalizeUtil::SetSystemLanguageProvider([] { return std::string("zh-Hant-TW"); });
    GameManager::InstantiateRootTemplate();
    EXPECT_EQ(LocalizeUtil::lang(), LocalizeUtil::Lang::Zh_hant);
    EXPECT_EQ(store->GetInt("VESK_LANG_SETTING", 0), 3);

    LocalizeUtil::SetLang(LocalizeUtil::Lang::En);
    // All reads through this reference come before the next SetLang; afterwards the list is
    // fetched again.
    const std::vector<FontAsset>& en = LocalizeUtil::FallbackFonts();
    ASSERT_EQ(en.size(), 2U);
    EXPECT_FALSE(en[0].ready);
    EXPECT_FALSE(en[1].ready);
    EXPECT_EQ(en[0].family, "MPlus2");
    EXPECT_EQ(en[1].family, "NotoSansTC");
    LocalizeUtil::SetLang(LocalizeUtil::Lang::Ja);
    ASSERT_EQ(LocalizeUtil::FallbackFonts().size(), 2U);
    // The same first font that was not ready under English is ready once Japanese is selected.
    EXPECT_TRUE(LocalizeUtil::FallbackFonts()[0].ready);
    EXPECT_EQ(LocalizeUtil::FallbackFonts()[1].address, "Font/zh-tw/NotoSansTC-Black");
}

}  // namespace
}  // namespace Vesk

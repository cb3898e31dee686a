#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/master/StageTables.h"
#include "engine/Template.h"
#include "engine/render/SdlRenderer.h"
#include "engine/ui/UiContext.h"
#include "framework/FrameworkFixture.h"
#include "framework/IAssetSystemManager.h"
#include "framework/SpriteSettings.h"
#include "framework/UiResourceUtil.h"
#include "framework/tutorial/HelpImageAndTextPopupScript.h"
#include "framework/ui/ItemIcons.h"

namespace Vesk {
namespace {

namespace Ui = UiResourceUtil;

/// Atlases and pictures on a real (offscreen) renderer. Every sprite written gets a size of its own, so a test can
/// tell which one a getter returned.
class UiResourceUtilTest : public Testing::FrameworkTest {
public:
    void SetUp() override {
        FrameworkTest::SetUp();
        std::string error;
        renderer = OffscreenRenderer::Create(64, 36, error);
        ASSERT_TRUE(renderer) << error;
        UiContext::SetRenderer(renderer.get());
        Ui::ClearSpriteCache();
        GameManager::InstantiateRootTemplate();
        LocalizeUtil::SetLang(LocalizeUtil::Lang::Ja);
    }
    void TearDown() override {
        Ui::ClearSpriteCache();
        UiContext::Reset();
        FrameworkTest::TearDown();
    }

    /// Writes a 4 x 4 page and a record of the named sprites; returns each name's distinct width.
    std::map<std::string, float> WriteAtlas(const std::string& atlas, const std::vector<std::string>& names) {
        std::map<std::string, float> widths;
        std::string sprites;
        for (const std::string& name : names) {
            const float width = ++_nextWidth;
            widths[name] = width;
            sprites += (sprites.empty() ? "" : ",") + ("\"" + name + R"(": {"page": 0, "rect": [0, 0, 4, 4], )") +
                       "\"size\": [" + std::to_string(width) + ", 4]}";
        }
        WritePage("Local/SpriteAtlas/" + atlas + "_0.png");
        WriteContent(Ui::AtlasAddress(atlas), R"({"pages": [{"image": ")" + atlas +
                                                  R"(_0.png", "width": 4, "height": 4}], "sprites": {)" + sprites +
                                                  "}}");
        return widths;
    }

    void WritePicture(const std::string& address) {
        WritePage(address);
        WriteContent(
            address + ".atlas",
            R"({"pages": [{"image": ")" + std::filesystem::path(address).filename().string() +
                R"(", "width": 4, "height": 4}], "sprites": {"": {"page": 0, "rect": [0, 0, 4, 4], "size": [4, 4]}}})");
    }

    void WritePage(const std::string& address) {
        WriteContent(address, "");
        std::string error;
        auto page = OffscreenRenderer::Create(4, 4, error);
        ASSERT_TRUE(page) << error;
        ASSERT_TRUE(page->SavePng(assets->ResolveLoadPath(address), error)) << error;
    }

    static float WidthOf(const Ui::SpritePtr& sprite) { return sprite != nullptr ? sprite->size.x : -1.0F; }

    std::unique_ptr<OffscreenRenderer> renderer;

private:
    float _nextWidth = 10;
};

TEST_F(UiResourceUtilTest, EachAtlasLoadsOnceAndEachKeyIsLookedUpOnceMissesIncluded) {
    const auto widths = WriteAtlas("TowerIconAtlas", {"tower1003", "tower1004"});
    const Ui::SpritePtr first = Ui::GetTowerIconSprite(1003);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(WidthOf(first), widths.at("tower1003"));
    EXPECT_EQ(Ui::GetTowerIconSprite(1003), first);  // the same cached sprite

    // The atlas is kept: with its files gone, another of its sprites is still found.
    std::filesystem::remove(assets->ResolveLoadPath(Ui::AtlasAddress("TowerIconAtlas")));
    EXPECT_EQ(WidthOf(Ui::GetTowerIconSprite(1004)), widths.at("tower1004"));

    // A name the atlas lacks gives none and says so once; the miss is cached.
    EXPECT_EQ(Ui::GetTowerIconSprite(42), nullptr);
    EXPECT_EQ(TakeFaults(), (std::vector<std::string>{"missing sprite: TowerIconAtlas/tower42"}));
    EXPECT_EQ(Ui::GetTowerIconSprite(42), nullptr);
    EXPECT_TRUE(TakeFaults().empty());

    // An atlas that is not there gives none, with a fault naming it.
    EXPECT_EQ(Ui::GetEnemyIconSprite(1), nullptr);
    const auto faults = TakeFaults();
    ASSERT_FALSE(faults.empty());
    EXPECT_NE(faults.front().find("EnemyIconAtlas.atlas"), std::string::npos) << faults.front();
}

TEST_F(UiResourceUtilTest, NamingSchemesByIdAndLanguage) {
    using Lang = LocalizeUtil::Lang;
    const auto icons = WriteAtlas("TowerIconAtlas", {"tower7"});
    const auto enemies = WriteAtlas("EnemyIconAtlas", {"EnemyIcon_12"});
    const auto frames = WriteAtlas("TowerIconFrameAtlas", {"thumb_frame_3", "thumb_bg_3"});
    const auto medals = WriteAtlas("TowerMedalIconAtlas", {"tower_medal_icon_5"});
    const auto medalThumbs = WriteAtlas("TowerMedalThumbAtlas", {"tower_medal_thumb_5"});
    const auto shelf = WriteAtlas("ShelfTowerIconAtlas", {"toy_list_5"});
    const auto backgrounds = WriteAtlas("ThemeEventBackgroundAtlas", {"event_bg_02"});
    const auto logos = WriteAtlas("ThemeEventLogoAtlas", {"event_logo_01_ja", "event_logo_01_en"});
    const auto buttons = WriteAtlas("ThemeEventButtonAtlas", {"button_event_01_ja", "button_event_01_zh_hant"});
    const auto gacha = WriteAtlas("GachaTitle", {"gacha_title_03_ja", "gacha_title_03_en", "gacha_title_15_zh_hant",
                                                 "gacha_title_17_zh_hant", "gacha_title_120_zh_hant"});
    const auto albums = WriteAtlas("AlbumThumbAtlas", {"album_thumb_4"});
    const auto views = WriteAtlas("ViewModeBackgroundThumbAtlas", {"view_mode_bg_thumb_2"});
    const auto unique = WriteAtlas("UniqueItemAtlas", {"unique_item_9"});
    const auto talk = WriteAtlas("TalkImageAtlas", {"talk_30"});
    const auto help = WriteAtlas("UserHelpImageAtlas", {"user_help_8"});

    struct Case {
        const char* what;
        Lang lang;
        std::function<Ui::SpritePtr()> get;
        float width;
    };
    const Case cases[] = {
        {"tower icon", Lang::Ja, [] { return Ui::GetTowerIconSprite(7); }, icons.at("tower7")},
        {"enemy icon", Lang::Ja, [] { return Ui::GetEnemyIconSprite(12); }, enemies.at("EnemyIcon_12")},
        {"icon frame", Lang::Ja, [] { return Ui::GetTowerIconFrameSprite(3); }, frames.at("thumb_frame_3")},
        {"icon background", Lang::Ja, [] { return Ui::GetTowerIconBackgroundSprite(3); }, frames.at("thumb_bg_3")},
        {"medal", Lang::Ja, [] { return Ui::GetTowerMedalIconSprite(5); }, medals.at("tower_medal_icon_5")},
        {"medal thumb", Lang::Ja, [] { return Ui::GetTowerMedalIconThumbSprite(5); },
         medalThumbs.at("tower_medal_thumb_5")},
        {"shelf", Lang::Ja, [] { return Ui::GetShelfTowerIconSprite(5); }, shelf.at("toy_list_5")},
        {"event background, two digits", Lang::Ja, [] { return Ui::GetThemeEventBackgroundSprite(2); },
         backgrounds.at("event_bg_02")},
        {"logo in Japanese", Lang::Ja, [] { return Ui::GetThemeEventLogoSprite(1); }, logos.at("event_logo_01_ja")},
        {"logo in Chinese is the English one", Lang::Zh_hant, [] { return Ui::GetThemeEventLogoSprite(1); },
         logos.at("event_logo_01_en")},
        {"button in Japanese", Lang::Ja, [] { return Ui::GetThemeEventButtonSprite(1); },
         buttons.at("button_event_01_ja")},
        {"button in Chinese keeps Chinese", Lang::Zh_hant, [] { return Ui::GetThemeEventButtonSprite(1); },
         buttons.at("button_event_01_zh_hant")},
        {"gacha title in Japanese", Lang::Ja, [] { return Ui::GetGachaTitleSprite(3); }, gacha.at("gacha_title_03_ja")},
        {"gacha 3 in Chinese is English", Lang::Zh_hant, [] { return Ui::GetGachaTitleSprite(3); },
         gacha.at("gacha_title_03_en")},
        {"gacha 15 keeps Chinese", Lang::Zh_hant, [] { return Ui::GetGachaTitleSprite(15); },
         gacha.at("gacha_title_15_zh_hant")},
        {"gacha 17 keeps Chinese", Lang::Zh_hant, [] { return Ui::GetGachaTitleSprite(17); },
         gacha.at("gacha_title_17_zh_hant")},
        {"gacha 120 keeps Chinese", Lang::Zh_hant, [] { return Ui::GetGachaTitleSprite(120); },
         gacha.at("gacha_title_120_zh_hant")},
        {"album thumb", Lang::Ja, [] { return Ui::GetAlbumThumbSprite(4); }, albums.at("album_thumb_4")},
        {"view background thumb", Lang::Ja, [] { return Ui::GetViewModeBgThumbSprite(2); },
         views.at("view_mode_bg_thumb_2")},
        {"unique item", Lang::Ja, [] { return Ui::GetUniqueItemSprite(9); }, unique.at("unique_item_9")},
        {"talk image", Lang::Ja, [] { return Ui::GetTalkSprite(30); }, talk.at("talk_30")},
        {"help image", Lang::Ja, [] { return Ui::GetUserHelpSprite(8); }, help.at("user_help_8")},
    };
    for (const Case& each : cases) {
        LocalizeUtil::SetLang(each.lang);
        EXPECT_EQ(WidthOf(each.get()), each.width) << each.what;
    }
    EXPECT_EQ(Ui::GetTowerAnimeRootTemplate(1003), "Local/TowerAnimeRoot/TowerAnimeRoot_1003");
}

TEST_F(UiResourceUtilTest, StageThumbnailsBySuffixEachUnderAKeyOfItsOwn) {
    const auto thumbs = WriteAtlas("ThemeEventStageThumbAtlas",
                                   {"event_stage_image_02_A", "event_stage_image_02_B", "event_stage_image_02_C",
                                    "event_stage_image_07_D", "event_stage_image_07_E"});
    auto stage = [](int stageNo, int thumbId, std::string thumbType) {
        StageData data;
        data.stage_no = stageNo;
        data.event_thumb_id = thumbId;
        data.event_thumb_type = std::move(thumbType);
        return data;
    };
    EXPECT_EQ(WidthOf(Ui::GetThemeEventStageThumbSprite(stage(3, 0, ""), 2)), thumbs.at("event_stage_image_02_A"));
    EXPECT_EQ(WidthOf(Ui::GetThemeEventStageThumbSprite(stage(5, 0, ""), 2)), thumbs.at("event_stage_image_02_B"));
    EXPECT_EQ(WidthOf(Ui::GetThemeEventStageThumbSprite(stage(6, 0, ""), 2)), thumbs.at("event_stage_image_02_C"));
    // Two stages of one number and stage number that differ only by their suffix keep their own pictures.
    EXPECT_EQ(WidthOf(Ui::GetThemeEventStageThumbSprite(stage(1, 7, "D"), 2)), thumbs.at("event_stage_image_07_D"));
    EXPECT_EQ(WidthOf(Ui::GetThemeEventStageThumbSprite(stage(1, 7, "E"), 2)), thumbs.at("event_stage_image_07_E"));
    EXPECT_EQ(WidthOf(Ui::GetThemeEventStageThumbSprite(stage(1, 7, "D"), 5)), thumbs.at("event_stage_image_07_D"));
}

TEST_F(UiResourceUtilTest, CountedPicturesStayUntilTheirLastUserLetsGo) {
    const std::string album = Ui::AlbumAddress(4);
    EXPECT_EQ(album, "Local/Album/album_4.png");
    WritePicture(album);
    const Ui::SpritePtr first = Ui::LoadAlbumSprite(4);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Ui::LoadAlbumSprite(4), first);
    EXPECT_EQ(Ui::AlbumLoadCount(4), 2);
    EXPECT_GT(assets->HandleCount(album), 0U);

    Ui::UnloadAlbumSprite(4);
    EXPECT_EQ(Ui::AlbumLoadCount(4), 1);
    EXPECT_GT(assets->HandleCount(album), 0U);
    Ui::UnloadAlbumSprite(first);  // by its sprite
    EXPECT_EQ(Ui::AlbumLoadCount(4), 0);
    EXPECT_EQ(assets->HandleCount(album), 0U);  // released: the asset is freed
    Ui::UnloadAlbumSprite(4);                   // not loaded: only logged
    Ui::UnloadAlbumSprite(first);               // no loaded picture shows it: nothing

    // Backgrounds count apart from albums.
    const std::string background = Ui::ViewModeBgAddress(4);
    EXPECT_EQ(background, "Local/TowerViewBackGround/view_mode_bg_4.png");
    WritePicture(background);
    const Ui::SpritePtr bg = Ui::LoadViewModeBgSprite(4);
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(Ui::ViewModeBgLoadCount(4), 1);
    EXPECT_EQ(Ui::AlbumLoadCount(4), 0);
    Ui::UnloadViewModeBgSprite(bg);
    EXPECT_EQ(assets->HandleCount(background), 0U);
}

TEST_F(UiResourceUtilTest, TheItemIconsAndTheHelpPopupFindTheirPicturesHere) {
    const auto unique = WriteAtlas("UniqueItemAtlas", {"unique_item_9"});
    const auto towers = WriteAtlas("TowerIconAtlas", {"tower7"});
    const auto medals = WriteAtlas("TowerMedalIconAtlas", {"tower_medal_icon_5"});
    const auto medalThumbs = WriteAtlas("TowerMedalThumbAtlas", {"tower_medal_thumb_5"});
    const auto help = WriteAtlas("UserHelpImageAtlas", {"user_help_3"});
    const auto icons = WriteAtlas("Icons", {"coin", "ticket"});
    TakeFaults();  // the root found no icon tables in this content
    // The tables name sprites by address, which the UI finds in the content folder.
    const std::string& contentBefore = ContentRoot();
    SetContentRoot(std::filesystem::path(assets->ResolveLoadPath(Ui::AtlasAddress("Icons")))
                       .parent_path()
                       .parent_path()
                       .parent_path()
                       .string());
    CommonSpriteSettingsScript* table = GameManager::Instance()->commonSpriteSettings();
    ASSERT_NE(table, nullptr);
    table->settingList = {{.spriteType = ItemType::Coin, .sprite = "Icons/coin"},
                          {.spriteType = ItemType::Gacha_Ticket, .sprite = "Icons/ticket"}};

    // The root installed the lookups when it was made.
    EXPECT_EQ(WidthOf(ItemIconSprite(ItemCountData(ItemType::UniqueItem, 9, 1), false, false)),
              unique.at("unique_item_9"));
    EXPECT_EQ(WidthOf(ItemIconSprite(ItemCountData(ItemType::Tower, 7, 1), false, true)), towers.at("tower7"));
    EXPECT_EQ(WidthOf(ItemIconSprite(ItemCountData(ItemType::TowerMedal, 5, 1), false, false)),
              medals.at("tower_medal_icon_5"));
    EXPECT_EQ(WidthOf(ItemIconSprite(ItemCountData(ItemType::TowerMedalThumb, 5, 1), false, false)),
              medalThumbs.at("tower_medal_thumb_5"));
    EXPECT_EQ(WidthOf(ItemIconSprite(ItemCountData(ItemType::Coin, 0, 100), false, false)), icons.at("coin"));
    EXPECT_EQ(WidthOf(ItemIconSprite(ItemCountData(ItemType::Gacha_Ticket, 0, 1), true, false)), icons.at("ticket"));

    // The help popup's pages come from the same help atlas.
    ASSERT_TRUE(HelpImageAndTextPopupScript::HelpSprite());
    EXPECT_EQ(WidthOf(HelpImageAndTextPopupScript::HelpSprite()(3)), help.at("user_help_3"));
    EXPECT_TRUE(TakeFaults().empty());
    SetContentRoot(contentBefore);
}

}  // namespace
}  // namespace Vesk

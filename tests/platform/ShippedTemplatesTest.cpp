/*
 * Runs the templates that ship with the program against the scripts that use them, with real hit
 * testing in place of direct button calls. The fixture points the content and master data at the
 * program's own folder, and replaces sprites by empty ones and texts by their keys. One test takes
 * the desktop store through a purchase and a cancel on its sheet, the other binds two popups and
 * confirms one. Frames must pass between steps, because sheets and popups open and close over
 * several of them.
 */
#include "data/master/MasterContent.h"
#include "data/master/MasterTables.h"
#include "engine/assets/Assets.h"
#include "engine/render/Sprite.h"
#include "engine/support/TestFonts.h"
#include "engine/ui/Canvas.h"
#include "framework/blocker/BlockerManager.h"
#include "framework/popup/CanvasOrders.h"
#include "platform/IdfaRequestPopupScript.h"
#include "platform/PlatformFixture.h"
#include "platform/RewardVideoPopupScript.h"
#include "platform/desktop/DesktopStore.h"
#include "platform/desktop/StoreSheetScript.h"

namespace Vesk::Testing {
namespace {

/// The built content's templates, with plain sprites: what is checked is how they are bound and where they sit.
class ShippedTemplatesTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        // Replaces the temporary folder set by the base fixture, which stays available for files a
        // test writes, such as the desktop store's.
        SetContentRoot(Assets::ContentFolderOfProgram().string());
        // The sheet looks the product up in the game's table of store products.
        MasterContent::SetRoot(Assets::ContentFolderOfProgram());
        // Any sprite name gives an empty sprite, so no image has to be loaded for the layout to be
        // tested.
        UiContext::SetSpriteResolver([](std::string_view) { return std::make_shared<const Sprite>(); });
        UiContext::SetFonts("ja", KitChain("ja"));
        UiContext::SetLanguage("ja");
        // With texts equal to their keys, a label's content tells which key the template or script
        // asked for.
        LoadTexts({"store_sheet_title", "store_sheet_product", "store_sheet_no_charge", "store_sheet_buy",
                   "ui_common_cancel", "reward_video_hint", "idfa_request_title", "idfa_request_msg",
                   "idfa_request_btn_ok"});
    }

    void TearDown() override {
        // Master data is static, so it is dropped here before it can reach another test.
        MasterContent::SetReader(nullptr);
        MasterTables::ClearAll();
        PlatformTest::TearDown();
    }

    /// The store sheet on screen: kept across scenes, not on its way out.
    static Node* FindSheet() {
        for (const auto& root : Engine::Instance().PersistentScene().Roots()) {
            // A closed sheet can still be among the roots while it is being destroyed. Without the
            // second check, a search for the next sheet could return the old one.
            if (root->GetComponent<StoreSheetScript>() != nullptr && !root->IsDestroying()) {
                return root.get();
            }
        }
        return nullptr;
    }

    /// Taps where the real hit test finds `node` in front, searching the screen.
    void TapNode(const Node& node) {
        // Probes from top to bottom and left to right in steps of 8, at most 85 rows of 150
        // points, and taps the first hit. The hit must be the node itself, so a button covered by
        // something else is not found, and one narrower than a step can be missed.
        for (float y = 340; y > -340; y -= 8) {
            for (float x = -600; x < 600; x += 8) {
                if (SceneDrawing::Raycast({x, y}) == &node) {
                    Tap({x, y});
                    return;
                }
            }
        }
        // Marks the test as failed but does not stop it; the checks after the tap still run.
        ADD_FAILURE() << "nothing shows " << node.Name();
    }
};

// Notes what the store reports, in order. Purchases are answered with Pending, which leaves them
// open until someone confirms them.
class Listener final : public IStoreListener {
public:
    std::vector<std::string> heard;
    void OnInitialized(IStoreController&, IStoreExtensionProvider&) override { heard.emplace_back("initialized"); }
    void OnInitializeFailed(StoreInitializationFailureReason) override {}
    void OnInitializeFailed(StoreInitializationFailureReason, const std::string&) override {}
    PurchaseProcessingResult ProcessPurchase(const StoreProduct& product) override {
        heard.push_back("bought " + product.definitionId);
        return PurchaseProcessingResult::Pending;
    }
    void OnPurchaseFailed(const StoreProduct& product, StorePurchaseFailureReason) override {
        heard.push_back("failed " + product.definitionId);
    }
    void OnPurchaseFailed(const StoreProduct&, const std::string&) override {}
};

TEST_F(ShippedTemplatesTest, TheStoreSheetSitsAboveTheBlockerAndAnswersByItsButtons) {
    DesktopStore desktop(folder / "store");  // the on-screen sheet, polled each frame
    Listener listener;
    desktop.Initialize(listener, {"jewel_a"});
    Frames(2);
    ASSERT_EQ(listener.heard, (std::vector<std::string>{"initialized"}));

    // The buyer holds the blocker while the store asks.
    blockers->ShowBlocker(std::string("buyer"), false);
    desktop.InitiatePurchase("jewel_a");
    Frames(2);
    Node* sheet = FindSheet();
    ASSERT_NE(sheet, nullptr);
    const int order = sheet->GetComponent<Canvas>()->sortingOrder;
    // The sheet has to be above the blocker, or its buttons could not be tapped, yet below the
    // loading layer.
    EXPECT_GT(order, CanvasOrders::HIGHLIGHT_IN_FRONT);
    EXPECT_LT(order, CanvasOrders::LOADING);
    EXPECT_EQ(sheet->FindDeep("note")->GetComponent<Label>()->Text(), "store_sheet_no_charge");
    // The price comes from the product data, so only its presence is checked and not a fixed
    // amount.
    EXPECT_FALSE(sheet->FindDeep("price")->GetComponent<Label>()->Text().empty());

    TapNode(*sheet->FindDeep("buy"));
    Frames(3);
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"initialized", "bought jewel_a"}));
    // The listener answered Pending and nobody confirmed, so the purchase is still on the store's
    // list.
    EXPECT_EQ(desktop.OpenPurchases().size(), 1U);

    desktop.InitiatePurchase("jewel_a");
    Frames(2);
    // Searched for again, because the first sheet was closed by its answer and its pointer is no
    // longer usable.
    Node* second = FindSheet();
    ASSERT_NE(second, nullptr);
    TapNode(*second->FindDeep("cancel"));
    Frames(3);
    EXPECT_EQ(listener.heard.back(), "failed jewel_a");
    // One entry for the start and one per attempt: no answer was reported twice.
    EXPECT_EQ(listener.heard.size(), 3U);
    blockers->HideBlocker(std::string("buyer"));
}

TEST_F(ShippedTemplatesTest, ThePopupsBindTheirTemplates) {
    // Only instantiated, not shown: the popup must be bound and the hint hidden from the start.
    auto& video = Instantiate<RewardVideoPopupScript>("Platform/RewardVideoPopup");
    EXPECT_NE(video.Popup(), nullptr);
    EXPECT_FALSE(video.IsHintShown());
    auto& idfa = Instantiate<IdfaRequestPopupScript>("Platform/IdfaRequestPopup");
    const auto kept = Ref<IdfaRequestPopupScript>(idfa).Keep();  // readable once the closed popup is gone
    // Runs the popup alongside the test. The flag behind done turns true only when ShowPopup has
    // finished, which takes the tap and the closing frames.
    auto done = Run(popups->ShowPopup(*idfa.GetComponent<PopupScript>()));
    // Lets the opening finish, so the hit test finds the button in its final place.
    Frames(25);
    TapNode(*idfa.GetNode().FindDeep("ok"));
    Frames(25);
    EXPECT_TRUE(kept->IsOK());
    EXPECT_TRUE(*done);
}

}  // namespace
}  // namespace Vesk::Testing

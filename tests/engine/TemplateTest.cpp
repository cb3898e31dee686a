/*
 * Writes small XML templates into a temporary folder, instantiates them and checks the resulting
 * nodes, bindings, handlers and fault texts. The fixture points the content root at that folder
 * and registers two elements, test-label and test-button, which add the Label and Tap components.
 * GiftScript and IconScript are the code behind a template: Bind ties names in the XML to their
 * fields and methods. A test writes its files before it instantiates them, and a file rewritten
 * under the same address is not read again until the content root is set anew.
 */
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/EngineFixture.h"
#include "engine/Node.h"
#include "engine/Template.h"

namespace Vesk {
namespace {

/// A tappable thing, as the UI kit's button will be.
class Tap : public Component {
public:
    // Filled from the tap attribute of a test-button; the tests call it directly in place of a
    // press.
    std::function<void()> tap;
};

class Label : public Component {
public:
    std::string text;
};

/// The script of the test template: it binds nodes, a component, an optional name and two handlers.
class GiftScript : public Component {
public:
    // The names icon and label are required, extra and nested are optional, so the last two may
    // stay empty after binding and need a check before use.
    Ref<Node> icon;
    Ref<Label> label;
    Ref<Node> extra;
    Ref<Node> nested;
    int closes = 0;
    int opens = 0;
    // Both flags are set inside the callbacks themselves, because afterwards a test could no
    // longer tell whether the binding or Init had come in time.
    bool boundAtCreate = false;
    bool initialisedAtStart = false;
    bool initialised = false;

    void Init() { initialised = true; }

    // Child reports a fault when the template lacks the name, or when the named node lacks the
    // component the field asks for; Optional lets a missing name pass. A Handler runs its method
    // on each call, while a Routine ignores calls made before the one it started has ended.
    void Bind(Binder& bind) override {
        bind.Child("icon", icon);
        bind.Child("label", label);
        bind.Optional("extra", extra);
        bind.Optional("nested", nested);
        bind.Handler("Close", &GiftScript::Close);
        bind.Routine("OnOpen", &GiftScript::Open);
    }

    void Close() { ++closes; }
    // Counts before the first wait, so opens tells how often the routine was started. The two
    // waits keep it busy into the second frame after that.
    Routine<> Open() {
        ++opens;
        co_await NextFrame();
        co_await NextFrame();
    }

protected:
    // The text is checked along with the references because it comes from an attribute:
    // attributes, too, must be read before OnCreate runs.
    void OnCreate() override { boundAtCreate = icon && label && label->text == "gift_title"; }
    void OnStart() override { initialisedAtStart = initialised; }
};
// Lets a template name this class in its script attribute; a name that is not known there gives
// the unknown script fault.
VESK_SCRIPT(GiftScript);

/// The script of a used template: it binds its own names only.
class IconScript : public Component {
public:
    Ref<Node> frame;
    void Bind(Binder& bind) override { bind.Child("frame", frame); }
};
VESK_SCRIPT(IconScript);

using Testing::EngineTest;

class TemplateTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The process id and the test's name keep tests that run side by side out of each other's
        // folders.
        _root =
            std::filesystem::temp_directory_path() / ("vesk-templates-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(_root / "Templates");
        SetContentRoot(_root.string());
        RegisterElement("test-label", [](Node& node, const ElementContext& context) {
            auto& label = node.AddComponent<Label>();
            context.Read("text", label.text);
        });
        RegisterElement("test-button", [](Node& node, const ElementContext& context) {
            auto& tap = node.AddComponent<Tap>();
            const Ref<Tap> ref(tap);
            // The handler arrives through a callback, so the closure holds a Ref and not the
            // component itself. If the Tap is gone by then, the handler is dropped.
            context.OnHandler("tap", [ref](std::function<void()> handler) {
                if (ref) {
                    ref->tap = std::move(handler);
                }
            });
        });
    }
    // The folder goes last, so the content root still exists while the base's TearDown runs.
    void TearDown() override {
        EngineTest::TearDown();
        std::filesystem::remove_all(_root);
    }

    // An address may hold a slash: Widget/Icon becomes Templates/Widget/Icon.xml, and the Widget
    // folder is made first because a file stream creates no directories. The stream is a temporary
    // that closes at the end of its statement, so the file is complete before Instantiate reads
    // it.
    void Write(const std::string& address, const std::string& text) {
        const auto path = _root / "Templates" / (address + ".xml");
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }

private:
    std::filesystem::path _root;
};

TEST_F(TemplateTest, BuildsBindsThenCreatesWithUsedTemplates) {
    Write("Widget/Icon", R"(<node script="IconScript" name="IconRoot">
  <node name="frame" layer="3"/>
</node>)");
    Write("Gift", R"(<node script="GiftScript" name="GiftPopup" anchor="center" size="640 400">
  <test-label name="label" text="gift_title" offset="0 150"/>
  <use template="Widget/Icon" name="icon" offset="-10 20"/>
  <node name="row" anchor="bottom" pivot="0.5 0" size="600 80" active="false">
    <test-button name="cancel" tap="Close"/>
    <test-button name="open" tap="OnOpen" scale="1.5" rotation="10"/>
  </node>
  <node name="world" tag="Tower" z="2"/>
</node>)");
    auto& gift = Instantiate<GiftScript>("Gift");
    EXPECT_TRUE(gift.boundAtCreate) << "OnCreate runs with the whole template bound";
    gift.Init();
    Frames(1);
    EXPECT_TRUE(gift.initialisedAtStart) << "the opener's Init comes between OnCreate and OnStart";

    Node& root = gift.GetNode();
    EXPECT_EQ(root.Name(), "GiftPopup");
    // Asserted and not just expected, because the next line dereferences the rectangle.
    ASSERT_TRUE(root.rect);
    EXPECT_EQ(root.rect->sizeDelta, glm::vec2(640.0F, 400.0F));
    EXPECT_EQ(gift.icon->Name(), "icon") << "the use site names the used root";
    EXPECT_EQ(gift.icon->rect->anchoredPosition, glm::vec2(-10.0F, 20.0F));
    ASSERT_NE(gift.icon->GetComponent<IconScript>(), nullptr);
    EXPECT_EQ(gift.icon->GetComponent<IconScript>()->frame->layer, 3) << "a used template binds its own script";
    EXPECT_FALSE(gift.extra);
    EXPECT_FALSE(gift.nested) << "names inside a used template are not the user's";

    Node& row = *root.Find("row");
    EXPECT_FALSE(row.ActiveSelf());
    // The word bottom stands for the middle of the lower edge, which is the point 0.5, 0.
    EXPECT_EQ(row.rect->anchorMin, glm::vec2(0.5F, 0.0F));
    EXPECT_EQ(row.rect->pivot, glm::vec2(0.5F, 0.0F));
    ASSERT_TRUE(row.Find("cancel")->rect) << "a node under a rectangle has one";
    Node& world = *root.Find("world");
    EXPECT_EQ(world.tag, "Tower");
    EXPECT_EQ(world.transform.position.z, 2.0F);
    Node& open = *row.Find("open");
    EXPECT_EQ(open.transform.scale, glm::vec2(1.5F));
    EXPECT_EQ(open.transform.rotation, 10.0F);

    // The row is inactive, yet its buttons already have their handlers: binding does not wait for
    // activation.
    row.Find("cancel")->GetComponent<Tap>()->tap();
    EXPECT_EQ(gift.closes, 1);
    auto& tapOpen = open.GetComponent<Tap>()->tap;
    // The first call makes opens 1 and the second adds nothing. Three frames let both waits in
    // Open run out, so the last call starts it again and opens ends at 2.
    tapOpen();
    tapOpen();  // ignored while the routine it started runs
    Frames(3);
    tapOpen();
    EXPECT_EQ(gift.opens, 2);
}

TEST_F(TemplateTest, FaultsNameTheFileAndLine) {
    // The files are pairs of address and text. The faults hold the beginnings of the expected
    // messages, in the order they are reported.
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> files;
        std::vector<std::string> faults;
    };
    const std::vector<Case> cases{
        {"malformed XML", {{"T", "<node>\n  <node>\n</node"}}, {"Templates/T.xml:3: malformed XML"}},
        {"unknown element", {{"T", "<node>\n  <blob/>\n</node>"}}, {"Templates/T.xml:2: unknown element <blob>"}},
        {"unknown attribute",
         {{"T", "<node>\n  <test-label text=\"a\" colour=\"red\"/>\n</node>"}},
         {"Templates/T.xml:2: unknown attribute 'colour' on <test-label>"}},
        {"bad number", {{"T", "<node z=\"near\"/>"}}, {"Templates/T.xml:1: z is a number"}},
        {"missing used template",
         {{"T", "<node>\n\n  <use template=\"Nope\"/>\n</node>"}},
         {"Templates/T.xml:3: missing template 'Nope'"}},
        {"a template that uses itself",
         {{"T", "<node>\n  <use template=\"T\"/>\n</node>"}},
         {"Templates/T.xml:2: the template 'T' uses itself"}},
        {"unknown script", {{"T", "<node script=\"Nobody\"/>"}}, {"Templates/T.xml:1: unknown script 'Nobody'"}},
        {"a name the template lacks",
         {{"T", "<node script=\"IconScript\">\n  <node name=\"frame2\"/>\n</node>"}},
         {"Templates/T.xml:1: IconScript binds 'frame'"}},
        {"a handler nobody binds",
         {{"T", "<node script=\"IconScript\">\n  <node name=\"frame\"/>\n  <test-button tap=\"Nope\"/>\n</node>"}},
         {"Templates/T.xml:3: tap=\"Nope\" names no handler of IconScript"}},
        {"a bound handler no element names, and a name without its component",
         {{"T",
           "<node script=\"GiftScript\">\n  <node name=\"icon\"/>\n  <node name=\"label\"/>\n"
           "  <test-button tap=\"Close\"/>\n</node>"}},
         {"Templates/T.xml:3: 'label' has no component", "Templates/T.xml:1: GiftScript binds the handler 'OnOpen'"}},
        {"a name used twice",
         {{"T", "<node>\n  <node name=\"a\"/>\n  <node name=\"a\"/>\n</node>"}},
         {"Templates/T.xml:3: the name 'a' is used twice"}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        // The cases write to the same address, T, so with the cache kept a case would be given the
        // template of the one before it.
        SetContentRoot(ContentRoot());  // forget the cached files
        for (const auto& [address, text] : each.files) {
            Write(address, text);
        }
        Node& node = Instantiate("T");
        // A template with faults still gives a live node, so the caller can go on with the
        // reference it gets.
        EXPECT_TRUE(node.IsAlive());
        const auto faults = TakeFaults();
        ASSERT_EQ(faults.size(), each.faults.size()) << (faults.empty() ? "" : faults[0]);
        for (size_t i = 0; i < faults.size(); ++i) {
            // With a start position of 0, rfind can match only at the very beginning, so this is a
            // prefix test: file, line and the start of the message are fixed and the rest is free.
            EXPECT_EQ(faults[i].rfind(each.faults[i], 0), 0U) << faults[i];
        }
    }
    Node& missing = Instantiate("Elsewhere/Missing");
    EXPECT_EQ(missing.Name(), "Elsewhere/Missing") << "a missing template gives an empty node named after it";
    EXPECT_EQ(TakeFaults().size(), 1U);
}

// The second write changes the file but not what Instantiate returns. Setting the content root
// drops the cache even when the path stays the same, and only then does the new text show.
TEST_F(TemplateTest, FilesAreReadOnceByAddress) {
    Write("Cached", "<node><node name=\"first\"/></node>");
    EXPECT_NE(Instantiate("Cached").Find("first"), nullptr);
    Write("Cached", "<node><node name=\"second\"/></node>");
    EXPECT_NE(Instantiate("Cached").Find("first"), nullptr);
    SetContentRoot(ContentRoot());
    EXPECT_NE(Instantiate("Cached").Find("second"), nullptr);
}

}  // namespace
}  // namespace Vesk

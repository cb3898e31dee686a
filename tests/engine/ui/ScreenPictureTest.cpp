/*
 * Writes an XML screen to a temporary content root, instantiates it, draws it offscreen and saves
 * the result as a PNG. The template's name and tap attributes meet the script through its Bind, so
 * the checks work on bound components and on two tap counters. Touches and typed text are queued
 * with the engine and take effect in the frames run after them, while drawing happens only where
 * the test asks for it, because the fixture clears the engine's draw option. Content root and
 * fonts are set before the template is instantiated, and the UI context is reset while the
 * renderer still exists.
 */
#include <cstdio>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/Template.h"
#include "engine/render/SdlRenderer.h"
#include "engine/support/TestFonts.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/UiFixture.h"
#include "engine/world/WorldSprites.h"

namespace Vesk {
namespace {

using Testing::UiTest;

/// A small screen written as a template: a panel with a title plate, a column of rows, tabs, a scrolling list, a
/// text field and two buttons, over a world sprite. It is drawn offscreen and kept as a picture for a person to look
/// at; the checks see that it was built, bound and drawn, and that a tap reaches the button the picture shows.
constexpr const char* SCREEN = R"(<node>
  <canvas name="page" order="0">
    <image colour="#EFE3CF" anchor="stretch" size="0 0"/>
    <image name="panel" colour="#FFF7E6" size="700 520">
      <image colour="#4FB4EE" anchor="top" offset="0 30" size="360 64">
        <text text="Level up" font-size="34" outline="4" align="center" valign="middle" anchor="stretch" size="0 0"/>
      </image>
      <column anchor="top-left" offset="32 -60" size="300 220" gap="8" control-width="true" control-height="true" expand-width="true">
        <image colour="#F2E2C4" preferred="0 48"><text text="Level  7 → 10" ink="#4A2C2A" font-size="24" valign="middle" anchor="stretch" size="-24 0"/></image>
        <image colour="#F2E2C4" preferred="0 48"><text text="Attack 128 → &lt;color=#2E9E3E&gt;164&lt;/color&gt;" ink="#4A2C2A" font-size="24" valign="middle" anchor="stretch" size="-24 0"/></image>
        <image colour="#F2E2C4" preferred="0 48"><text text="射程 210 → 210" ink="#4A2C2A" font-size="24" valign="middle" anchor="stretch" size="-24 0"/></image>
      </column>
      <toggle-group anchor="top-right" offset="-32 -60" size="300 56">
        <row anchor="stretch" size="0 0" gap="8" control-width="true" control-height="true" expand-width="true" expand-height="true">
          <toggle name="tabA" colour="#F6C343" on="true"><text text="Status" ink="#4A2C2A" font-size="22" align="center" valign="middle" anchor="stretch" size="0 0"/></toggle>
          <toggle name="tabB" colour="#D8CFC0"><text text="Skill" ink="#4A2C2A" font-size="22" align="center" valign="middle" anchor="stretch" size="0 0"/></toggle>
        </row>
      </toggle-group>
      <scroll name="list" anchor="top-right" offset="-32 -130" size="300 150" horizontal="false" colour="#E9DCC6">
        <column anchor="top" size="300 10" gap="6" padding="6" fit="height" control-width="true" control-height="true" expand-width="true">
          <image colour="#FFFFFF" preferred="0 40"><text text="Cheddowick" ink="#4A2C2A" font-size="20" valign="middle" anchor="stretch" size="-16 0"/></image>
          <image colour="#FFFFFF" preferred="0 40"><text text="Pomberlyn" ink="#4A2C2A" font-size="20" valign="middle" anchor="stretch" size="-16 0"/></image>
          <image colour="#FFFFFF" preferred="0 40"><text text="Wimbleroot" ink="#4A2C2A" font-size="20" valign="middle" anchor="stretch" size="-16 0"/></image>
          <image colour="#FFFFFF" preferred="0 40"><text text="Bramblenut" ink="#4A2C2A" font-size="20" valign="middle" anchor="stretch" size="-16 0"/></image>
        </column>
      </scroll>
      <input name="field" colour="#FFFFFF" anchor="left" offset="182 -70" size="300 56" limit="12" font-size="22" ink="#4A2C2A" placeholder="Name"/>
      <row anchor="bottom" offset="0 36" size="560 64" gap="40" align="center">
        <button name="cancel" colour="#BDBDBD" size="240 64" tap="Cancel"><text text="Cancel" font-size="26" outline="3" align="center" valign="middle" anchor="stretch" size="0 0"/></button>
        <button name="ok" colour="#5DBB4A" size="240 64" tap="Confirm" interactable="false"><text text="1,860" font-size="26" outline="3" align="center" valign="middle" anchor="stretch" size="0 0"/></button>
      </row>
    </image>
  </canvas>
</node>)";

// Sits on the template's root node through the script attribute that the test inserts, and turns
// taps into numbers the test can compare.
class ScreenScript : public Component {
public:
    Ref<Button> ok;
    // Four rows of 40 with three gaps of 6 need 178 before any padding, above the view's height of
    // 150, so the list has something to scroll.
    Ref<ScrollView> list;
    Ref<TextInput> field;
    int cancels = 0;
    int confirms = 0;
    // The strings must match the template: the first three are name attributes, the last two are
    // tap attributes. The cancel button is not bound here, so the test looks it up by node name.
    void Bind(Binder& bind) override {
        bind.Child("ok", ok);
        bind.Child("list", list);
        bind.Child("field", field);
        bind.Handler("Cancel", &ScreenScript::Cancel);
        bind.Handler("Confirm", &ScreenScript::Confirm);
    }
    void Cancel() { ++cancels; }
    void Confirm() { ++confirms; }
};
// The class name given here is the same text the script attribute carries; the two have to change
// together.
VESK_SCRIPT(ScreenScript);

TEST_F(UiTest, ASmallScreenFromATemplateDrawsAndTakesTaps) {
    // The process id keeps test processes running at the same time out of each other's directory.
    const auto root = std::filesystem::temp_directory_path() / ("vesk-ui-screen-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "Templates");
    std::string screen = SCREEN;
    // Only the first match is replaced, which is the root's opening tag; 6 is the length of
    // "<node>". If the root tag gained attributes, find would fail and replace would throw.
    screen.replace(screen.find("<node>"), 6, R"(<node script="ScreenScript">)");
    // The stream is a temporary, so the file is flushed and closed by the end of this statement,
    // before the template is loaded.
    std::ofstream(root / "Templates/Screen.xml") << screen;
    SetContentRoot(root.string());
    UiContext::SetFonts("en", Testing::KitChain("en"));

    std::string error;
    auto renderer = OffscreenRenderer::Create(1280, 720, error);
    ASSERT_TRUE(renderer) << error;
    std::vector<UiContext::TextProblem> problems;
    // The sink keeps a reference to the local vector, so nothing may report a text problem once
    // the test body has returned.
    UiContext::SetTextProblemSink([&](const UiContext::TextProblem& problem) { problems.push_back(problem); });

    auto& script = Instantiate<ScreenScript>("Screen");
    Frames(1);
    // Fatal on purpose: the lines below dereference these references.
    ASSERT_TRUE(script.ok && script.list && script.field);
    EXPECT_EQ(SceneDrawing::Draw(*renderer), FrameOutcome::Drawn);
    // The template declares 28 images, texts and coloured controls. The bound sits a little below
    // that instead of fixing an exact count.
    EXPECT_GT(SceneDrawing::LastList().Stats().items, 25U);
    // The message is evaluated only when the check fails, so front() is never called on an empty
    // vector.
    EXPECT_TRUE(problems.empty()) << problems.front().node << ": " << problems.front().text;

    // The disabled button takes no tap; the other does, where the picture shows it.
    const Rect cancel = UiLayout::WorldRect(*script.GetNode().Find("page/panel")->FindDeep("cancel"));
    const Rect ok = UiLayout::WorldRect(script.ok->GetNode());
    // Aims at the middle of the laid-out rectangle, 120 across and 32 down or up for a 240 by 64
    // button. Tap runs one frame for the press and another for the release.
    Tap({cancel.x + cancel.width / 2, cancel.y + cancel.height / 2});
    Tap({ok.x + ok.width / 2, ok.y + ok.height / 2});
    // An exact count also catches a tap that fires its handler twice.
    EXPECT_EQ(script.cancels, 1);
    EXPECT_EQ(script.confirms, 0);

    // The list's content was sized to its rows by its fitter, and is taller than the view.
    EXPECT_GT(UiLayout::RectSize(*script.list->content).y, 150.0F);

    // Typing into the field shows the text; drawn again, the frame differs.
    const Rect field = UiLayout::WorldRect(script.field->GetNode());
    // The text event below carries no target, so the field has to be tapped first to receive it.
    Tap({field.x + field.width / 2, field.y + field.height / 2});
    InputEvent typed;
    typed.type = InputEventType::TextInput;
    // Six characters arriving in one event, within the field's limit of 12, so the whole text is
    // expected back.
    typed.text = "Cheddo";
    Engine::Instance().PushInput(typed);
    Frames(1);
    EXPECT_EQ(script.field->Text(), "Cheddo");
    // Draws again after the typing, so the saved picture includes the entered text.
    EXPECT_EQ(SceneDrawing::Draw(*renderer), FrameOutcome::Drawn);

    // Lies outside the directory removed at the end, so the picture outlives the test. The name is
    // fixed, and a later run writes to the same path.
    const auto file = std::filesystem::temp_directory_path() / "vesk-ui-screen.png";
    ASSERT_TRUE(renderer->SavePng(file, error)) << error;
    std::printf("ui screen: %s\n", file.c_str());
    UiContext::Reset();  // before the renderer ends
    std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace Vesk

/*
 * Gives popup tests a working set of managers whose outside inputs the test controls: texts come
 * from a map, popups from builder functions keyed by address, and sound calls end up in a list.
 * SetUp creates the managers and installs them in UiManagers; a test then starts a popup's routine
 * with Run, advances frames, taps, and reads the returned flag. The static Make functions build
 * node trees without needing the fixture's state, so builders can call them freely.
 */
#pragma once

// A root object's worth of managers on a fresh engine, with the standard popups built in code the way their templates
// lay them out, so tests tap them through the real hit test. Texts are their keys unless a test gives one.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/master/MasterTables.h"
#include "data/master/MasterText.h"
#include "engine/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiFixture.h"
#include "framework/ISoundManager.h"
#include "framework/blocker/BlockerManager.h"
#include "framework/blocker/Overlays.h"
#include "framework/popup/PopupManager.h"
#include "framework/popup/PopupScript.h"
#include "framework/popup/StandardPopups.h"
#include "framework/popup/UiManagers.h"
#include "framework/ui/UiButtonScript.h"

namespace Vesk::Testing {

/// Records what the game asks of the sound.
class RecordingSound : public ISoundManager {
public:
    // One entry per recorded call, in order: "play", "reset" or "se" followed by a space and the
    // name, or just "stop". Setters, pause and resume leave no entry.
    std::vector<std::string> calls;

    bool SoundEnabled() const override { return true; }
    void SetSoundEnabled(bool /*enabled*/) override {}
    float BgmVolume() const override { return 1.0F; }
    void SetBgmVolume(float /*volume*/) override {}
    float SeVolume() const override { return 1.0F; }
    void SetSeVolume(float /*volume*/) override {}
    void PlayBgm(Bgm bgm) override { calls.push_back("play " + std::string(BgmName(bgm))); }
    void StopBgm() override { calls.emplace_back("stop"); }
    void ResetBgmPosition(Bgm bgm) override { calls.push_back("reset " + std::string(BgmName(bgm))); }
    void PauseBgm() override {}
    void ResumeBgm() override {}
    // Stays empty even after PlayBgm; a test that cares about the music has to look in calls.
    std::optional<Bgm> GetBgm() const override { return std::nullopt; }
    void PlaySe(Se se) override { calls.push_back("se " + std::string(SeName(se))); }
    float GetLength(Se /*se*/) const override { return 0.0F; }
};

/// A component to run a test's routines on.
class RoutineHost : public Component {};

// Base fixture for the popup, blocker and overlay tests. A derived SetUp must call this one first,
// because the pointers below are null until it has run.
class PopupTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        MasterTables::ClearAll();
        // The map is searched at each lookup, so a test may add texts after SetUp, as long as it
        // does so before the label asks. The lambda uses this fixture, which is why TearDown
        // removes the provider.
        MasterText::SetProvider([this](std::string_view key) {
            const auto found = texts.find(std::string(key));
            return found == texts.end() ? std::string(key) : found->second;
        });
        Node& root = Node::Create("Root");
        popups = &root.AddComponent<PopupManager>();
        blockers = &BlockerManager::Create(root);
        balloons = &BalloonTipManager::Create(root);
        UiManagers::Install({popups, blockers, &sound, balloons});
        // Builders are also looked up at call time, so a test can add or replace one after SetUp.
        popups->instantiate = [this](std::string_view address) -> Node& {
            const auto found = builders.find(std::string(address));
            if (found == builders.end()) {
                // Marks the test as failed without stopping it; a node must still be returned,
                // hence the empty one.
                ADD_FAILURE() << "no builder for " << address;
                return Node::Create(std::string(address));
            }
            return found->second();
        };
        builders["Popup/ConfirmPopup"] = []() -> Node& { return MakeConfirm(); };
        builders["Popup/MessagePopup"] = []() -> Node& { return MakeMessage(); };
        host = &Node::Create("Host").AddComponent<RoutineHost>();
    }

    void TearDown() override {
        // Uninstalled first, while the managers and the sound it points to still exist.
        UiManagers::Uninstall();
        UiTest::TearDown();
        MasterText::SetProvider(nullptr);
        MasterTables::ClearAll();
    }

    /// Runs `routine` on the host; the flag turns true when it ends.
    std::shared_ptr<bool> Run(Routine<> routine) {
        // Shared between the routine and the test, so either may outlive the other. If the routine
        // is dropped before its end, the flag stays false.
        auto done = std::make_shared<bool>(false);
        host->StartRoutine(Track(std::move(routine), done));
        return done;
    }

    // Both parameters are taken by value so that they live in the coroutine's frame while it is
    // suspended; references could dangle after Run returns.
    static Routine<> Track(Routine<> inner, std::shared_ptr<bool> done) {
        co_await std::move(inner);
        *done = true;
    }

public:
    // --- Building popups as their templates lay them out -------------------------------------------------------

    static Node& MakeRect(Node& parent, const char* name, glm::vec2 at, glm::vec2 size) {
        Node& node = Node::Create(name, &parent);
        node.Rect().anchoredPosition = at;
        node.Rect().sizeDelta = size;
        return node;
    }
    static Label& MakeLabel(Node& parent, const char* name, glm::vec2 at = {0, 0}) {
        auto& label = MakeRect(parent, name, at, {400, 40}).AddComponent<Label>();
        // Labels lie on top of buttons, and would otherwise take the tap meant for the button
        // beneath.
        label.raycastTarget = false;
        return label;
    }
    template <class B = UiButtonScript>
    static B& MakeButton(Node& parent, const char* name, glm::vec2 at, glm::vec2 size = {160, 64}) {
        Node& node = MakeRect(parent, name, at, size);
        // The button needs a graphic for the hit test to find.
        node.AddComponent<Image>();
        return node.AddComponent<B>();
    }
    /// A popup root: its frame (which catches touches) with the content root inside.
    static PopupScript& MakePopupRoot(const char* name, Node*& frame) {
        // The caller's frame pointer is set here, so contents can be added to the frame after the
        // call.
        Node& root = Node::Create(name);
        root.Rect();
        auto& popup = root.AddComponent<PopupScript>();
        frame = &MakeRect(root, "Frame", {0, 0}, {640, 400});
        frame->AddComponent<Image>();
        popup.contentRoot = *frame;
        return popup;
    }

    // Positions are relative to the frame, which sits at {0, 0}, so tests can tap these same
    // points. With buttons 160 wide, OK spans x -200 to -40 and Cancel 40 to 200, leaving 80
    // between them.
    static constexpr glm::vec2 OK_AT{-120, -100};
    static constexpr glm::vec2 CANCEL_AT{120, -100};

    static Node& MakeConfirm() {
        Node* frame = nullptr;
        PopupScript& popup = MakePopupRoot("ConfirmPopup", frame);
        auto& confirm = popup.GetNode().AddComponent<ConfirmPopupScript>();
        confirm._note = MakeLabel(*frame, "Note", {0, 60});
        auto& ok = MakeButton(*frame, "Ok", OK_AT);
        // Lies exactly over the normal OK and has the same listener; the popup shows one of the
        // two, so a tap at OK_AT works for either.
        auto& okPink = MakeButton(*frame, "OkPink", OK_AT);
        auto& cancel = MakeButton(*frame, "Cancel", CANCEL_AT);
        confirm._ok = MakeLabel(ok.GetNode(), "Label");
        confirm._okPink = MakeLabel(okPink.GetNode(), "Label");
        confirm._cancel = MakeLabel(cancel.GetNode(), "Label");
        confirm._okButtonNormal = ok;
        confirm._okButtonPink = okPink;
        ok.onClick.AddListener(confirm, &ConfirmPopupScript::OnOkClick);
        okPink.onClick.AddListener(confirm, &ConfirmPopupScript::OnOkClick);
        cancel.onClick.AddListener(confirm, &ConfirmPopupScript::OnCancelClick);
        // The back key counts as a refusal and takes the same path as Cancel.
        popup.onBackKey.AddListener(confirm, &ConfirmPopupScript::OnCancelClick);
        return popup.GetNode();
    }

    static Node& MakeMessage() {
        Node* frame = nullptr;
        PopupScript& popup = MakePopupRoot("MessagePopup", frame);
        auto& message = popup.GetNode().AddComponent<MessagePopupScript>();
        message._titleText = MakeLabel(*frame, "Title", {0, 180});
        message._note = MakeLabel(*frame, "Note", {0, 60});
        auto& ok = MakeButton(*frame, "Ok", {0, -100});
        message._okText = MakeLabel(ok.GetNode(), "Label");
        ok.onClick.AddListener(message, &MessagePopupScript::OnOkClick);
        // With a single button there is nothing to refuse, so the back key does what OK does.
        popup.onBackKey.AddListener(message, &MessagePopupScript::OnOkClick);
        return popup.GetNode();
    }

public:
    std::map<std::string, std::string> texts;
    std::map<std::string, std::function<Node&()>> builders;
    // Installed by pointer, so it has to live as long as the managers are installed.
    RecordingSound sound;
    // These pointers do not own anything: the components belong to their nodes, and are there to
    // use between SetUp and TearDown.
    PopupManager* popups = nullptr;
    BlockerManager* blockers = nullptr;
    BalloonTipManager* balloons = nullptr;
    RoutineHost* host = nullptr;
};

}  // namespace Vesk::Testing

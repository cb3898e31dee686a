/*
 * Drives an engine frame by frame and compares the order of the callbacks it makes with literal
 * lists. Probe and the other small components push strings into one shared log, which a test
 * empties with TakeLog between phases, so an expectation covers what ran since the last take. The
 * tests go through creation and activity, reparenting during a frame, destruction, scene loads,
 * hierarchy lookup, faults and the order of a frame's passes. Where a test calls Reset halfway, it
 * goes on with an empty engine, and the nodes made before play no further part.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/EngineFixture.h"
#include "engine/Node.h"
#include "engine/Ref.h"
#include "engine/platform/InputEvent.h"
#include "engine/scene/World.h"

namespace Vesk {
namespace {

using Testing::EngineTest;

// One log serves the whole file. As a function-local static it is built on first use and outlives
// the tests, so entries would pass from one test to the next if SetUp did not clear it.
std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}

/// Records every callback it gets as "label:Callback".
class Probe : public Component {
public:
    // The parameter has the same name as the member: inside the parentheses label means the
    // parameter, which is moved from, and outside them the member.
    explicit Probe(std::string label) : label(std::move(label)) {}
    std::string label;

protected:
    void OnCreate() override { Log().push_back(label + ":Create"); }
    void OnStart() override { Log().push_back(label + ":Start"); }
    void OnEnable() override { Log().push_back(label + ":Enable"); }
    void OnDisable() override { Log().push_back(label + ":Disable"); }
    void OnFixedStep() override { Log().push_back(label + ":Fixed"); }
    void OnFrame() override { Log().push_back(label + ":Frame"); }
    void OnAfterFrame() override { Log().push_back(label + ":After"); }
    void OnDestroy() override { Log().push_back(label + ":Destroy"); }
};

// Overrides kept private and protected, and one inherited from a class between: the engine must still see them.
class PrivateFrame : public Component {
    void OnFrame() override { Log().emplace_back("private:Frame"); }
};
class ProtectedBase : public Component {
protected:
    void OnFrame() override { Log().emplace_back("inherited:Frame"); }
};
// Declares nothing itself, so a check that looked only at the class's own members would miss the
// override it inherits.
class InheritsFrame final : public ProtectedBase {};
class Quiet : public Component {};

class SceneTreeTest : public EngineTest {
protected:
    // The log is cleared after the base has set up, so entries left by the previous test or caused
    // by the setup itself are not counted.
    void SetUp() override {
        EngineTest::SetUp();
        Log().clear();
    }
    // Hands over the entries and leaves an empty log behind, so the next call returns just what
    // was logged in between.
    static std::vector<std::string> TakeLog() { return std::exchange(Log(), {}); }
};

// B hangs under A but is newer than C. AddComponent runs Create and Enable on the spot, so b comes
// before c there and in Start, whereas the Fixed, Frame and After passes go by node age and take c
// before b. A depth-first walk of the tree would give a, b, c and fail here.
TEST_F(SceneTreeTest, CallbacksFollowCreationOrderParentFirstAndComponentOrder) {
    Node& a = Node::Create("A");
    a.AddComponent<Probe>("a1");
    a.AddComponent<Probe>("a2");
    Node& c = Node::Create("C");
    Node& b = Node::Create("B", &a);
    b.AddComponent<Probe>("b");
    c.AddComponent<Probe>("c");
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"a1:Create", "a1:Enable", "a2:Create", "a2:Enable", "b:Create",
                                                   "b:Enable", "c:Create", "c:Enable"}));
    // A step of exactly FIXED_STEP makes one fixed pass run, hence one Fixed entry per probe.
    Engine::Instance().Step(Time::FIXED_STEP);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"a1:Start", "a2:Start", "b:Start", "c:Start", "a1:Fixed", "a2:Fixed",
                                                   "c:Fixed", "b:Fixed", "a1:Frame", "a2:Frame", "c:Frame", "b:Frame",
                                                   "a1:After", "a2:After", "c:After", "b:After"}))
        << "starts run in the order the components came alive; the rest by node creation, then component";
}

/// Logs its frames, and on its first one moves `move` under `under`.
class Mover : public Component {
public:
    // Null means the component just logs. The frame callback clears it, so a move set by the test
    // happens once.
    Node* move = nullptr;
    Node* under = nullptr;
    // Destroys the node straight after the move, while the frame walk that called this component
    // is still under way.
    bool thenDestroy = false;

protected:
    void OnFrame() override {
        Log().emplace_back("mover:Frame");
        if (move != nullptr) {
            move->SetParent(std::exchange(under, nullptr));
            if (thenDestroy) {
                DestroyNow(*move);
            }
            // Cleared last, since DestroyNow above still needs the pointer. Left set, it would
            // make the next frame move the node again, or reach for a destroyed one.
            move = nullptr;
        }
    }
};

// Covers a move between frames, a move during the frame walk, and a move followed by destruction.
// Old is created before Parent, so plain creation order would call old first; the expected list
// puts the parent first and keeps OldChild behind Old.
TEST_F(SceneTreeTest, ANodeMovedUnderANewerParentFollowsIt) {
    Node& old = Node::Create("Old");
    old.AddComponent<Probe>("old");
    Node::Create("OldChild", &old).AddComponent<Probe>("oldChild");
    Node& parent = Node::Create("Parent");
    parent.AddComponent<Probe>("parent");
    old.SetParent(&parent);
    // The first frame is run and its log dropped because it also holds the Create, Enable and
    // Start entries, which would blur the order compared below.
    Frames(1);
    TakeLog();
    Frames(1);
    EXPECT_EQ(TakeLog(),
              (std::vector<std::string>{"parent:Fixed", "old:Fixed", "oldChild:Fixed", "parent:Frame", "old:Frame",
                                        "oldChild:Frame", "parent:After", "old:After", "oldChild:After"}));

    // Moved during the frame pass: it gets that pass's call once, and comes after its parent from then on.
    Engine::Instance().Reset({});
    // Creation order is Early, Mover, Late, and the fixed pass still follows it. In the frame pass
    // early has had its call when Mover puts it under Late, so the walk goes on to late alone. The
    // After pass then reads late, early, which is also the order of the next frame.
    Node& early = Node::Create("Early");
    early.AddComponent<Probe>("early");
    Node& mover = Node::Create("Mover");
    Node& late = Node::Create("Late");
    late.AddComponent<Probe>("late");
    auto& moving = mover.AddComponent<Mover>();
    Frames(1);
    TakeLog();
    moving.move = &early;
    moving.under = &late;
    Frames(1);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"early:Fixed", "late:Fixed", "early:Frame", "mover:Frame",
                                                   "late:Frame", "late:After", "early:After"}))
        << "the frame walk already past the node calls it no second time; the later passes see the new order";
    Frames(1);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"late:Fixed", "early:Fixed", "mover:Frame", "late:Frame",
                                                   "early:Frame", "late:After", "early:After"}));

    // Moved and then destroyed before the walk reaches it: it is not called.
    Engine::Instance().Reset({});
    // Newer is younger than Doomed, so the move alone would put Doomed further on in the same
    // walk. DestroyNow takes it out: Disable and Destroy follow mover:Frame at once and no
    // doomed:Frame appears. The doomed:Fixed entry is there because the fixed pass had already
    // run.
    Node& first = Node::Create("First");
    auto& destroyer = first.AddComponent<Mover>();
    Node& doomed = Node::Create("Doomed");
    doomed.AddComponent<Probe>("doomed");
    Node& newer = Node::Create("Newer");
    Frames(1);
    TakeLog();
    destroyer.move = &doomed;
    destroyer.under = &newer;
    destroyer.thenDestroy = true;
    Frames(1);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"doomed:Fixed", "mover:Frame", "doomed:Disable", "doomed:Destroy"}));
}

// The components sit on one node in the order their entries must appear. The size of the frame
// list is checked as well, because a needless call to Quiet would leave no trace in the log.
TEST_F(SceneTreeTest, OnlyOverriddenCallbacksAreCalledWhateverTheirAccess) {
    Node& node = Node::Create("N");
    node.AddComponent<PrivateFrame>();
    node.AddComponent<InheritsFrame>();
    node.AddComponent<Quiet>();
    Frames(1);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"private:Frame", "inherited:Frame"}));
    EXPECT_EQ(World::Get().frame.Size(), 2U) << "a component that overrides nothing joins no callback list";
}

// The parent goes inactive before the child exists, so the probe is held back from the beginning.
// Create and Enable come with the first activation, but Start waits for a frame: switched on and
// off again without one, the probe logs Create, Enable and Disable and no Start.
TEST_F(SceneTreeTest, ActivityRunsCallbacksAtOnceAndCreatesLazily) {
    Node& parent = Node::Create("P");
    parent.SetActive(false);
    Node& child = Node::Create("C", &parent);
    child.AddComponent<Probe>("c");
    EXPECT_TRUE(TakeLog().empty()) << "nothing runs under an inactive parent";
    Frames(1);
    EXPECT_TRUE(TakeLog().empty()) << "nor starts";

    parent.SetActive(true);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"c:Create", "c:Enable"}));
    parent.SetActive(false);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"c:Disable"})) << "OnDisable runs at once";
    // The child's own flag stays true while its parent switches it off, which is why activating
    // the parent again is enough to bring the child back.
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_TRUE(child.ActiveSelf());
    parent.SetActive(true);
    Frames(1);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"c:Enable", "c:Start", "c:Fixed", "c:Frame", "c:After"}))
        << "OnCreate only once; OnStart before the first frame";

    auto& probe = *child.GetComponent<Probe>();
    // Here the component is switched off and not its node. Disable again comes at once, and the
    // frame that follows adds nothing.
    probe.SetEnabled(false);
    Frames(1);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"c:Disable"})) << "a disabled component gets no frame callbacks";
}

TEST_F(SceneTreeTest, DestroyWaitsForTheFrameEndAndDestroyNowDoesNot) {
    Node& deferred = Node::Create("Deferred");
    deferred.AddComponent<Probe>("d");
    Node& now = Node::Create("Now");
    now.AddComponent<Probe>("n");
    Frames(1);
    TakeLog();

    // A Ref turns false once its node is destroyed, so it can still be asked afterwards, when the
    // plain reference can no longer be used.
    const Ref<Node> deferredRef(deferred);
    Destroy(deferred);
    EXPECT_TRUE(deferredRef) << "a destroyed node lives to the frame's end";
    EXPECT_TRUE(deferred.IsDestroying());
    const Ref<Node> nowRef(now);
    DestroyNow(now);
    EXPECT_FALSE(nowRef);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"n:Disable", "n:Destroy"}));

    Frames(1);
    EXPECT_FALSE(deferredRef);
    // Destroy was called between frames, so the node still goes through one whole frame, Fixed,
    // Frame and After, and gets Disable and Destroy at the end of it.
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"d:Fixed", "d:Frame", "d:After", "d:Disable", "d:Destroy"}));
    EXPECT_TRUE(Engine::Instance().ActiveScene().Roots().empty());
}

/// Reads its parent, its sibling's component and its own children from OnDestroy.
class Reader : public Component {
public:
    Ref<Probe> sibling;
    // Points at a string owned by the test, which must outlive the component because OnDestroy
    // appends to it.
    std::string* seen = nullptr;

protected:
    void OnDestroy() override {
        // Parent, sibling and child are dereferenced without a check, so the component needs a
        // parent, a set sibling and at least one child. The last word comes from a Ref made to the
        // parent during the teardown: it must still read as alive, although root's own OnDestroy
        // has already run.
        const Node& node = GetNode();
        *seen += node.Parent()->Name() + "," + sibling->label + "," + node.Child(0).Name() + "," +
                 (Ref<Node>(node.Parent()) ? "alive" : "gone") + ";";
    }
};

TEST_F(SceneTreeTest, TheDyingTreeIsReadableFromEveryOnDestroy) {
    std::string seen;
    // The same tree goes once through Destroy plus a frame and once through DestroyNow. Both ways
    // must append the same text, so the expected string holds it twice.
    for (const bool now : {false, true}) {
        Node& root = Node::Create("Root");
        root.AddComponent<Probe>("root");
        Node& sibling = Node::Create("Sibling", &root);
        auto& probe = sibling.AddComponent<Probe>("sibling");
        Node& reader = Node::Create("Reader", &root);
        Node::Create("Leaf", &reader);
        auto& read = reader.AddComponent<Reader>();
        read.sibling = probe;
        read.seen = &seen;
        const Ref<Reader> readerRef(read);
        // Keep returns a holder through which the component can still be read after its
        // destruction, even though readerRef itself turns false.
        const auto kept = readerRef.Keep();
        if (now) {
            DestroyNow(root);
        } else {
            Destroy(root);
            Frames(1);
        }
        EXPECT_FALSE(readerRef);
        EXPECT_EQ(kept->seen, &seen) << "a kept component's fields stay readable";
    }
    EXPECT_EQ(seen, "Root,sibling,Leaf,alive;Root,sibling,Leaf,alive;");
    // The log spans both rounds, so its last four entries belong to the DestroyNow round. Reader
    // logs nothing here and Leaf has no component, which leaves root and sibling.
    const auto log = TakeLog();
    // Every OnDisable before the first OnDestroy, parent before child.
    EXPECT_EQ(std::vector<std::string>(log.end() - 4, log.end()),
              (std::vector<std::string>{"root:Disable", "sibling:Disable", "root:Destroy", "sibling:Destroy"}));
}

TEST_F(SceneTreeTest, SceneChangesAtFrameEndOnceAndCanReload) {
    std::vector<std::string> built;
    Engine::Options options;
    // Notes, at the moment of building, how many roots the active scene has and which entry was
    // logged last. One string such as Second(0 roots, after kept:After) thus shows both that the
    // scene is empty and what ran just before.
    options.buildScene = [&](std::string_view name) {
        built.push_back(std::string(name) + "(" + std::to_string(Engine::Instance().ActiveScene().Roots().size()) +
                        " roots, after " + (Log().empty() ? std::string() : Log().back()) + ")");
        Node::Create(std::string(name)).AddComponent<Probe>(std::string(name));
    };
    Engine::Instance().Reset(options);

    Node& kept = Node::Create("Kept");
    kept.AddComponent<Probe>("kept");
    // Moves the node into the persistent scene, so it is not among the active scene's roots when
    // the builder counts them.
    KeepAcrossScenes(kept);
    Engine::Instance().LoadScene("First");
    // The later request replaces the earlier one: built gets a single entry, for Second, and First
    // is never built.
    Engine::Instance().LoadScene("Second");
    EXPECT_TRUE(built.empty()) << "a load waits for the frame's end";
    Frames(1);
    EXPECT_EQ(built, (std::vector<std::string>{"Second(0 roots, after kept:After)"}))
        << "several loads in a frame give one";
    // Gives the new scene's probe a frame of its own, then empties the log, so a Second:Destroy
    // seen by the next build can come only from the reload.
    Frames(1);
    TakeLog();

    Engine::Instance().LoadScene("Second");
    Frames(1);
    EXPECT_EQ(built.back(), "Second(0 roots, after Second:Destroy)")
        << "the active scene reloads, the old one wholly gone first";
    EXPECT_EQ(Engine::Instance().ActiveScene().Name(), "Second");
    ASSERT_EQ(Engine::Instance().PersistentScene().Roots().size(), 1U);
    // Compares addresses and not names, so a rebuilt node that happened to be called Kept would
    // not pass.
    EXPECT_EQ(Engine::Instance().PersistentScene().Roots()[0].get(), &kept) << "a kept node survives scene loads";

    // A load asked for while the old scene is destroyed is built as asked, in the next frame.
    class LoadsOnDestroy : public Component {
    protected:
        void OnDestroy() override { Engine::Instance().LoadScene("Third"); }
    };
    Engine::Instance().ActiveScene().Roots()[0]->AddComponent<LoadsOnDestroy>();
    Engine::Instance().LoadScene("Fourth");
    built.clear();
    // The first frame tears down Second to make room for Fourth, and OnDestroy asks for Third in
    // the middle of that. The new request must not replace the load under way: Fourth is built now
    // and Third at the end of the second frame.
    Frames(2);
    ASSERT_EQ(built.size(), 2U);
    EXPECT_TRUE(built[0].starts_with("Fourth(")) << built[0];
    EXPECT_TRUE(built[1].starts_with("Third(")) << built[1];
    EXPECT_EQ(Engine::Instance().ActiveScene().Name(), "Third");
}

TEST_F(SceneTreeTest, HierarchyFindAndReparenting) {
    Node& root = Node::Create("Root");
    Node& panel = Node::Create("Panel", &root);
    Node& ok = Node::Create("Ok", &panel);
    Node& label = Node::Create("Label", &ok);
    Node& other = Node::Create("Other");
    other.SetActive(false);

    // A node's Find takes a path that starts at its children, without its own name, while the
    // scene's Find starts with the name of a root. FindDeep takes a bare name and searches below
    // the direct children too.
    EXPECT_EQ(root.Find("Panel/Ok/Label"), &label);
    EXPECT_EQ(root.Find("Panel/Nope"), nullptr);
    EXPECT_EQ(root.FindDeep("Label"), &label);
    EXPECT_EQ(Engine::Instance().ActiveScene().Find("Root/Panel/Ok"), &ok);
    EXPECT_TRUE(label.IsDescendantOf(root));
    EXPECT_FALSE(root.IsDescendantOf(root));

    root.transform.position = {100.0F, 0.0F, 0.0F};
    root.transform.scale = {2.0F, 2.0F};
    ok.transform.position = {10.0F, 5.0F, 1.0F};
    // Root stands at x 100 with scale 2 and Panel adds nothing: x is 100 + 2 * 10 = 120 and y is 0
    // + 2 * 5 = 10. The scale has two components, so z is simply added, 0 + 1 = 1.
    EXPECT_EQ(ok.WorldPosition(), glm::vec3(120.0F, 10.0F, 1.0F));
    // Other has no offset or scale of its own, so Ok's transform has to be rewritten to keep its
    // place. Left at 10, 5 with scale 1, it would jump and shrink.
    ok.SetParent(&other, true);
    EXPECT_EQ(ok.WorldPosition(), glm::vec3(120.0F, 10.0F, 1.0F)) << "keepWorldPlace keeps it where it stands";
    EXPECT_EQ(ok.WorldScale(), glm::vec2(2.0F));
    EXPECT_FALSE(label.ActiveInHierarchy()) << "moved under an inactive parent";
    EXPECT_EQ(panel.ChildCount(), 0U);

    // Label sits below Ok, so this move would close a loop. It is reported as one fault and
    // changes nothing: the sibling checks that follow still find Ok under Other.
    ok.SetParent(&label);
    EXPECT_EQ(TakeFaults().size(), 1U) << "a node cannot go under its own descendant";

    Node& second = Node::Create("Second", &other);
    EXPECT_EQ(ok.SiblingIndex(), 0);
    ok.SetAsLastSibling();
    EXPECT_EQ(second.SiblingIndex(), 0);
    EXPECT_EQ(ok.SiblingIndex(), 1);
}

TEST_F(SceneTreeTest, ExceptionsFromCallbacksAreReported) {
    class Throws : public Component {
    protected:
        void OnFrame() override { throw std::runtime_error("boom"); }
    };
    Node::Create("Thrower").AddComponent<Throws>();
    // Two frames give two faults, so a component that throws stays in the frame pass and is called
    // again. The fault text carries the exception's message and the node's name.
    Frames(2);
    const auto faults = TakeFaults();
    ASSERT_EQ(faults.size(), 2U);
    EXPECT_NE(faults[0].find("boom"), std::string::npos);
    EXPECT_NE(faults[0].find("Thrower"), std::string::npos);

    // The app's own passes too: a throwing input handler or scene builder is reported, the frame goes on, and the
    // loop can still step.
    std::vector<int> handled;
    Engine::Options options;
    // Pointer 1 throws and pointer 2 is recorded. A handled list of just 2 shows that one failing
    // event does not hold up the event queued behind it.
    options.input = [&handled](const InputEvent& event) {
        if (event.pointerId == 1) {
            throw std::runtime_error("bad tap");
        }
        handled.push_back(event.pointerId);
    };
    options.buildScene = [](std::string_view) { throw std::runtime_error("bad scene"); };
    Engine::Instance().Reset(options);
    for (const int id : {1, 2}) {
        InputEvent event;
        event.type = InputEventType::PointerDown;
        event.pointerId = id;
        Engine::Instance().PushInput(event);
    }
    Engine::Instance().LoadScene("Broken");
    Frames(1);
    EXPECT_EQ(handled, std::vector<int>{2});
    const auto passFaults = TakeFaults();
    // The faults stand in the order of the passes: input is handled before the scene is built, so
    // bad tap comes first.
    ASSERT_EQ(passFaults.size(), 2U);
    EXPECT_NE(passFaults[0].find("bad tap"), std::string::npos);
    EXPECT_NE(passFaults[1].find("bad scene"), std::string::npos);
    // One more frame must raise the count by one and report nothing, which shows that neither the
    // failed event nor the failed load is tried again.
    const int64_t frame = Time::FrameCount();
    Frames(1);
    EXPECT_EQ(Time::FrameCount(), frame + 1);
    EXPECT_TRUE(TakeFaults().empty());
}

}  // namespace
}  // namespace Vesk

#include "engine/Tween.h"
#include "engine/platform/InputEvent.h"
#include "engine/render/IRenderer.h"

namespace Vesk {
namespace {

// Draws nothing and creates no textures, but reports itself visible. It gives the pass order test
// a renderer to set, so the draw pass can be logged without a graphics device.
class NullRenderer : public IRenderer {
public:
    TextureId CreateTexture(int /*width*/, int /*height*/, std::span<const std::uint8_t> /*rgba*/) override {
        return NO_TEXTURE;
    }
    void UpdateTexture(TextureId /*texture*/, const PixelRect& /*area*/, const std::uint8_t* /*rgba*/,
                       int /*pitch*/) override {}
    void DestroyTexture(TextureId /*texture*/) override {}
    void BeginFrame(Colour /*letterbox*/) override {}
    void DrawTriangles(TextureId /*texture*/, std::span<const Vertex> /*vertices*/, std::span<const int> /*indices*/,
                       const PixelRect* /*clip*/) override {}
    void EndFrame() override {}
    Viewport CurrentViewport() const override { return {}; }
    bool IsVisible() const override { return true; }
    std::uint64_t ContentRevision() const override { return 0; }
};

/// Logs each pass of a frame as it meets it.
class Passes : public Component {
protected:
    // Sets up the sources of later entries: two endless routines and a tween. Doomed's probe is
    // destroyed by the end of this same frame, so it leaves nothing in the frame the test
    // compares.
    void OnStart() override {
        Log().emplace_back("start");
        Destroy(Node::Create("Doomed").AddComponent<Probe>("doomed"));
        StartRoutine(Fixed());
        StartRoutine(Frame());
        // The delay matters for its update callback, which logs once in a frame while the tween
        // runs. One second is long enough for it to be still running in the second frame.
        Tween::Delay(1.0).OnUpdate([] { Log().emplace_back("tween"); }).SetOwner(*this);
    }
    void OnFixedStep() override { Log().emplace_back("fixed step"); }
    void OnFrame() override { Log().emplace_back("frame"); }
    void OnAfterFrame() override { Log().emplace_back("after frame"); }

private:
    // Waits before it logs, so starting the routine adds no entry and a resumption adds one. The
    // loop never ends by itself; it relies on its host going away. Frame works the same way.
    static Routine<> Fixed() {
        for (;;) {
            co_await NextFixedStep();
            Log().emplace_back("fixed routine");
        }
    }
    static Routine<> Frame() {
        for (;;) {
            co_await NextFrame();
            Log().emplace_back("routine");
        }
    }
};

TEST_F(SceneTreeTest, AFrameRunsItsPassesInOrder) {
    NullRenderer renderer;
    Engine::Options options;
    options.renderer = &renderer;
    options.input = [](const InputEvent& event) { Log().push_back("input " + std::to_string(event.pointerId)); };
    options.draw = [](IRenderer& /*renderer*/) { Log().emplace_back("draw"); };
    options.buildScene = [](std::string_view name) { Log().push_back("scene " + std::string(name)); };
    Engine::Instance().Reset(options);
    Node::Create("Passes").AddComponent<Passes>();
    // This frame runs OnStart and leaves both routines waiting, so the next one shows each pass in
    // its settled place. Its own entries are dropped.
    Frames(1);
    TakeLog();

    InputEvent event;
    event.type = InputEventType::PointerDown;
    event.pointerId = 7;
    Engine::Instance().PushInput(event);
    Engine::Instance().LoadScene("Next");
    Node& late = Node::Create("Late");
    late.AddComponent<Probe>("late");
    // Drops late:Create and late:Enable, which AddComponent has just logged.
    TakeLog();
    // Destroyed before its first frame, Late is still started and called in that frame's passes,
    // so the list also shows where destruction falls: after the After pass and before the scene is
    // built.
    Destroy(late);
    Frames(1);
    // Callbacks come before the routines that wait for the same moment, and tweens follow the
    // routines. An event pushed before the frame is handled after the fixed step and before
    // OnFrame, so a fixed step sees its effect one frame later.
    EXPECT_EQ(TakeLog(),
              (std::vector<std::string>{"late:Start", "fixed step", "late:Fixed", "fixed routine", "input 7", "frame",
                                        "late:Frame", "routine", "tween", "after frame", "late:After", "late:Disable",
                                        "late:Destroy", "scene Next", "draw"}));
    // The load took Passes away with the old scene and the builder of Next makes no nodes, so draw
    // is the one entry a running frame could still add.
    Engine::Instance().SetPaused(true);
    Frames(1);
    EXPECT_EQ(TakeLog(), std::vector<std::string>{}) << "nothing is drawn while paused";
}

}  // namespace
}  // namespace Vesk

namespace Vesk {
namespace {

/// Leaves a new root behind when it is destroyed, as a careless OnDestroy might.
class LeavesRoot : public Component {
protected:
    // The new root joins the scene while that scene is being torn down, so a teardown that walked
    // a list of roots taken beforehand would miss it.
    void OnDestroy() override { Node::Create("Straggler").AddComponent<Probe>("straggler"); }
};

// The straggler is created and enabled on the spot, gets no Start because no pass reaches it, and
// is disabled and destroyed in the same frame. New must be the single root left.
TEST_F(SceneTreeTest, WhatAnOnDestroyLeavesBehindGoesWithTheOldScene) {
    Engine::Options options;
    options.buildScene = [](std::string_view name) { Node::Create(std::string(name)); };
    Engine::Instance().Reset(options);
    Node::Create("Old").AddComponent<LeavesRoot>();
    Engine::Instance().LoadScene("New");
    Frames(1);
    const auto roots = Engine::Instance().ActiveScene().Roots();
    ASSERT_EQ(roots.size(), 1U);
    EXPECT_EQ(roots[0]->Name(), "New");
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"straggler:Create", "straggler:Enable", "straggler:Disable",
                                                   "straggler:Destroy"}));
}

}  // namespace
}  // namespace Vesk

/*
 * Runs tweens through whole engine frames and compares what their setters wrote with values worked
 * out by hand. The fixture hands out float targets, each tied to a node, and a helper turns one
 * into a tween that reads and writes that float. Chained calls configure a tween, and Frames()
 * then moves it on, by 0.02 s a frame here. The first frame shows the start value, so a tween of
 * 0.04 s reaches its end on the third frame. Later tests cover sequences, loops, early ends and
 * nodes destroyed under a running tween.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/EngineFixture.h"
#include "engine/Node.h"
#include "engine/Tween.h"

namespace Vesk {
namespace {

using Testing::EngineTest;

class TweenTest : public EngineTest {
protected:
    /// A float that a tween drives, on a node that can be destroyed.
    struct Target {
        // The tween is bound to this node: KillAll() finds the tween by it, and destroying the
        // node ends the tween.
        Node* node;
        float value = 0.0F;
        int sets = 0;
    };
    Target& MakeTarget() {
        // Targets are held by pointer because the tweens' lambdas keep references to them. Another
        // MakeTarget() may move the vector's storage, but the Target itself stays where it is.
        _targets.push_back(std::make_unique<Target>(Target{&Node::Create("Target")}));
        return *_targets.back();
    }
    // Both lambdas capture the target by reference, so it has to outlive the tween's last step. No
    // start value is passed: the tween reads it through the getter, which is why a case can set
    // `value` first and build its tween afterwards.
    static Tween To(Target& target, float to, double duration) {
        return Tween::To(
            *target.node, [&target] { return target.value; },
            [&target](float value) {
                target.value = value;
                ++target.sets;
            },
            to, duration);
    }

private:
    std::vector<std::unique_ptr<Target>> _targets;
};

// The expected values follow from the easing formulas. InOutCubic at 0.75 is 1 - 4 * 0.25^3 =
// 0.9375, and InCirc at 0.6 is 1 - sqrt(1 - 0.36) = 0.2. Results may leave the range 0 to 1:
// InBack dips to -0.0877 and OutBack overshoots to 1.0877. Flash turns back on its way, with 1 at
// a third and 0.5 at a half.
TEST_F(TweenTest, EasesAtKnownValues) {
    struct Case {
        Ease ease;
        float t;
        float value;
    };
    const std::vector<Case> cases{
        {Ease::Linear, 0.3F, 0.3F},         {Ease::InQuad, 0.5F, 0.25F},         {Ease::OutQuad, 0.5F, 0.75F},
        {Ease::InOutQuad, 0.25F, 0.125F},   {Ease::InCubic, 0.5F, 0.125F},       {Ease::OutCubic, 0.5F, 0.875F},
        {Ease::InOutCubic, 0.75F, 0.9375F}, {Ease::InQuart, 0.5F, 0.0625F},      {Ease::OutQuint, 0.5F, 0.96875F},
        {Ease::InSine, 0.5F, 0.29289322F},  {Ease::OutSine, 0.5F, 0.70710678F},  {Ease::InOutSine, 0.5F, 0.5F},
        {Ease::InExpo, 0.5F, 0.03125F},     {Ease::OutExpo, 0.5F, 0.96875F},     {Ease::InOutExpo, 0.5F, 0.5F},
        {Ease::InCirc, 0.6F, 0.2F},         {Ease::OutCirc, 0.4F, 0.8F},         {Ease::InBack, 0.5F, -0.0876975F},
        {Ease::OutBack, 0.5F, 1.0876975F},  {Ease::OutElastic, 0.5F, 1.015625F}, {Ease::InElastic, 0.5F, -0.015625F},
        {Ease::OutBounce, 0.5F, 0.765625F}, {Ease::InBounce, 0.5F, 0.234375F},   {Ease::InOutBounce, 0.5F, 0.5F},
        {Ease::Flash, 0.5F, 0.5F},          {Ease::Flash, 1.0F / 3.0F, 1.0F},
    };
    for (const Case& each : cases) {
        EXPECT_NEAR(Evaluate(each.ease, each.t), each.value, 1e-5) << static_cast<int>(each.ease) << " at " << each.t;
    }
    // Every ease starts at 0 and ends at 1, and parses by its name.
    const char* names[] = {"Linear",      "InSine",    "OutSine",    "InOutSine",    "InQuad",    "OutQuad",
                           "InOutQuad",   "InCubic",   "OutCubic",   "InOutCubic",   "InQuart",   "OutQuart",
                           "InOutQuart",  "InQuint",   "OutQuint",   "InOutQuint",   "InExpo",    "OutExpo",
                           "InOutExpo",   "InCirc",    "OutCirc",    "InOutCirc",    "InBack",    "OutBack",
                           "InOutBack",   "InElastic", "OutElastic", "InOutElastic", "InBounce",  "OutBounce",
                           "InOutBounce", "Flash",     "InFlash",    "OutFlash",     "InOutFlash"};
    // The position in `names` must equal the enum's number, so an ease inserted or moved in the
    // enum has to be inserted or moved here too, and the count of 35 adjusted.
    for (int i = 0; i < 35; ++i) {
        Ease ease = Ease::Linear;
        ASSERT_TRUE(ParseEase(names[i], ease)) << names[i];
        EXPECT_EQ(static_cast<int>(ease), i) << names[i];
        EXPECT_NEAR(Evaluate(ease, 0.0F), 0.0F, 1e-6) << names[i];
        EXPECT_NEAR(Evaluate(ease, 1.0F), 1.0F, 1e-6) << names[i];
    }
    Ease ease = Ease::Linear;
    EXPECT_FALSE(ParseEase("Wobbly", ease));
}

// At time scale 0 a default tween still runs, while one with SetGameTime() stands still.
TEST_F(TweenTest, RunsInRealTimeUnlessToldOtherwise) {
    Target& real = MakeTarget();
    Target& game = MakeTarget();
    Time::SetTimeScale(0.0);
    int completed = 0;
    const Tween tween = To(real, 10.0F, 0.1).SetEase(Ease::Linear).OnComplete([&completed] { ++completed; });
    To(game, 10.0F, 0.1).SetEase(Ease::Linear).SetGameTime();
    Frames(1);
    EXPECT_FLOAT_EQ(real.value, 0.0F) << "the first pass shows the start";
    Frames(2);
    // Three frames have passed and the first took no time, so 0.04 s of 0.1 s have run: 10 * 0.4 =
    // 4.
    EXPECT_FLOAT_EQ(real.value, 4.0F);
    EXPECT_FLOAT_EQ(game.value, 0.0F) << "game time stands still at scale 0";
    EXPECT_TRUE(tween.IsPlaying());
    Frames(10);
    EXPECT_FLOAT_EQ(real.value, 10.0F);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTest, DelayRelativeFromAndLoops) {
    struct Case {
        const char* name;
        std::function<Tween(Target&)> make;
        std::vector<float> values;  // after each frame of 0.02 s, from the first
    };
    // Each linear tween of 0.04 s covers half its way per frame. Relative adds the target to the
    // start, 1 + 4 = 5. A restart loop shows the next turn's start where two turns meet, hence 0
    // rather than 4 on the third frame, and shows 4 only when the last turn ends. Incremental goes
    // on from the end reached, so two turns arrive at 8. A repeated last value checks that a
    // finished tween holds still.
    const std::vector<Case> cases{
        {"delay", [](Target& t) { return To(t, 4.0F, 0.04).SetEase(Ease::Linear).SetDelay(0.04); }, {0, 0, 0, 2, 4, 4}},
        {"relative",
         [](Target& t) {
             t.value = 1.0F;
             return To(t, 4.0F, 0.04).SetEase(Ease::Linear).SetRelative();
         },
         {1, 3, 5, 5}},
        {"from",
         [](Target& t) {
             t.value = 9.0F;
             return To(t, 4.0F, 0.04).SetEase(Ease::Linear).From(0.0F);
         },
         {0, 2, 4, 4}},
        {"restart loops",
         [](Target& t) { return To(t, 4.0F, 0.04).SetEase(Ease::Linear).SetLoops(2); },
         {0, 2, 0, 2, 4, 4}},
        {"yoyo loops",
         [](Target& t) { return To(t, 4.0F, 0.04).SetEase(Ease::Linear).SetLoops(3, LoopType::Yoyo); },
         {0, 2, 4, 2, 0, 2, 4, 4}},
        {"incremental loops",
         [](Target& t) { return To(t, 4.0F, 0.04).SetEase(Ease::Linear).SetLoops(2, LoopType::Incremental); },
         {0, 2, 4, 6, 8, 8}},
        {"endless yoyo",
         [](Target& t) { return To(t, 4.0F, 0.04).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo); },
         {0, 2, 4, 2, 0, 2, 4, 2, 0}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        // Each case gets a reset engine and a target of its own, so the endless tween or a changed
        // start value can't reach into another case.
        Engine::Instance().Reset({});
        Target& target = MakeTarget();
        each.make(target);
        std::vector<float> seen;
        for (size_t i = 0; i < each.values.size(); ++i) {
            Frames(1);
            // Rounding to thousandths lets the whole list be compared exactly despite float error
            // in the steps.
            seen.push_back(std::round(target.value * 1000.0F) / 1000.0F);
        }
        EXPECT_EQ(seen, each.values);
    }
}

// Times inside the sequence: `a` runs from 0 to 0.04, `b` is joined at 0 and ends at 0.02, the
// callback sits at 0.04, the interval lasts until 0.08 and `a` returns by 0.10. Insert() takes an
// absolute time and leaves the length alone.
TEST_F(TweenTest, SequencesAppendJoinInsertIntervalsAndCallbacks) {
    Target& a = MakeTarget();
    Target& b = MakeTarget();
    std::vector<std::string> log;
    const Tween sequence =
        Tween::Sequence()
            .Append(To(a, 2.0F, 0.04).SetEase(Ease::Linear))
            .Join(To(b, 4.0F, 0.02).SetEase(Ease::Linear))
            .AppendCallback([&log] { log.push_back("call at " + std::to_string(Time::FrameCount())); })
            .AppendInterval(0.04)
            .Append(To(a, 0.0F, 0.02).SetEase(Ease::Linear))
            .Insert(0.06, Tween::Call([&log] { log.emplace_back("inserted"); }))
            .OnComplete([&log] { log.push_back("done at " + std::to_string(Time::FrameCount())); });
    EXPECT_NEAR(sequence.Duration(), 0.10, 1e-9);
    std::vector<std::string> values;
    for (int i = 0; i < 8; ++i) {
        Frames(1);
        values.push_back(std::to_string(static_cast<int>(std::round(a.value))) + "," +
                         std::to_string(static_cast<int>(std::round(b.value))));
    }
    // Frame 5 is at 0.08 s, where the second tween of `a` begins. It still shows 2, so that tween
    // takes its start from the value reached by then, not from the 0 that `a` held when the
    // sequence was built.
    EXPECT_EQ(values, (std::vector<std::string>{"0,0", "1,4", "2,4", "2,4", "2,4", "0,4", "0,4", "0,4"}));
    EXPECT_EQ(log, (std::vector<std::string>{"call at 3", "inserted", "done at 6"}));
}

TEST_F(TweenTest, LoopingSequencesReplayTheirCallbacks) {
    Target& a = MakeTarget();
    int calls = 0;
    Tween::Sequence()
        .Append(To(a, 2.0F, 0.04).SetEase(Ease::Linear))
        .AppendCallback([&calls] { ++calls; })
        .SetLoops(3, LoopType::Restart);
    std::vector<float> seen;
    for (int i = 0; i < 8; ++i) {
        Frames(1);
        seen.push_back(a.value);
    }
    EXPECT_EQ(calls, 3);
    // Where two turns meet, the value is already the next turn's 0, yet the callback at the end of
    // the finished turn has still run: three turns, three calls.
    EXPECT_EQ(seen, (std::vector<float>{0, 1, 0, 1, 0, 1, 2, 2}));
}

// The parts share one target, so the value left by one is the start of the next.
TEST_F(TweenTest, KillCompleteAndKillAll) {
    Target& target = MakeTarget();
    std::vector<std::string> log;
    Tween tween = To(target, 10.0F, 1.0).OnComplete([&log] { log.emplace_back("complete"); }).OnKill([&log] {
        log.emplace_back("kill");
    });
    Frames(3);
    const float reached = target.value;
    tween.Kill();
    Frames(3);
    EXPECT_EQ(target.value, reached) << "killed without completing: it stays where it was";
    EXPECT_EQ(log, (std::vector<std::string>{"kill"}));
    EXPECT_FALSE(tween.IsActive());

    log.clear();
    Tween second = To(target, 20.0F, 1.0).OnComplete([&log] { log.emplace_back("complete"); });
    // No frame has run since this tween was made, so Kill(true) itself has to write the end value
    // and call OnComplete.
    second.Kill(true);
    EXPECT_FLOAT_EQ(target.value, 20.0F) << "completing jumps to the end";
    EXPECT_EQ(log, (std::vector<std::string>{"complete"}));

    Node& owner = Node::Create("Owner");
    To(target, 1.0F, 1.0);
    To(target, 2.0F, 1.0).SetOwner(owner);
    // SetOwner() doesn't take the tween away from its target: KillAll() on the target's node ends
    // both, and none is left for the owner.
    EXPECT_EQ(Tween::KillAll(*target.node), 2);
    EXPECT_EQ(Tween::KillAll(owner), 0);

    Tween paused = To(target, 30.0F, 0.04).SetEase(Ease::Linear);
    Frames(1);
    paused.Pause();
    Frames(5);
    EXPECT_TRUE(paused.IsActive());
    EXPECT_FALSE(paused.IsPlaying());
    paused.Play();
    Frames(3);
    EXPECT_FLOAT_EQ(target.value, 30.0F);
    // The tween has already run to its end here, and Restart() brings it back. It starts from 20,
    // the value left by the completed kill above, not from the present 30.
    paused.Restart();
    Frames(1);
    EXPECT_FLOAT_EQ(target.value, 20.0F) << "a restart goes back to the start it read";
}

// Runs once with the target's node destroyed and once with the owner, as losing either must end
// the tween without a callback.
TEST_F(TweenTest, ATweenWhoseTargetOrOwnerIsGoneEndsSilently) {
    for (const bool byOwner : {false, true}) {
        SCOPED_TRACE(byOwner ? "owner" : "target");
        Engine::Instance().Reset({});
        Target& target = MakeTarget();
        Node& owner = Node::Create("Owner");
        std::vector<std::string> log;
        // The setter writes through the node, which is freed with the tree: a call after its end would be caught.
        Node* node = target.node;
        Tween tween = Tween::To(
                          *node, [node] { return node->transform.rotation; },
                          [node](float value) { node->transform.rotation = value; }, 90.0F, 1.0)
                          .SetOwner(owner)
                          .OnComplete([&log] { log.emplace_back("complete"); })
                          .OnKill([&log] { log.emplace_back("kill"); })
                          .OnUpdate([&log] { log.emplace_back("update"); });
        Frames(2);
        // Drops the updates logged while both nodes were alive, so anything logged from here on
        // came after the destruction.
        log.clear();
        DestroyNow(byOwner ? owner : *node);
        Frames(3);
        EXPECT_FALSE(tween.IsActive());
        EXPECT_TRUE(log.empty());
        tween.Complete();
        tween.Kill(true);
        EXPECT_TRUE(log.empty()) << "nothing of a gone target is touched, even when asked";
    }
}

}  // namespace
}  // namespace Vesk

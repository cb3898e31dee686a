#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/EngineFixture.h"
#include "engine/Node.h"
#include "engine/animation/Animation.h"
#include "engine/world/WorldSprites.h"

namespace Vesk {
namespace {

using Testing::EngineTest;

std::shared_ptr<const AnimationData> Sample() {
    // 10 frames a second; "bob" lasts 2 s: y rises linearly to 10 at frame 10 and steps to 0 at frame 15.
    const auto json = nlohmann::json::parse(R"({
        "fps": 10,
        "parts": [
            {"name": "hand", "parent": "body", "x": 40, "y": 0},
            {"name": "body", "y": 5}
        ],
        "clips": [
            {"name": "idle", "frames": 10, "tracks": {}},
            {"name": "bob", "frames": 20, "tracks": {
                "body": {"y": [[0, 0], [10, 10, "Step"], [15, 0]], "rotation": [[0, 0], [20, 90]]}
            }}
        ]
    })");
    std::string error;
    auto data = AnimationData::Parse(json, error);
    EXPECT_TRUE(data) << error;
    return data;
}

class Animation : public EngineTest {};

TEST_F(Animation, KeysEasePartsCarryAndRatesScaleTime) {
    Node& node = Node::Create("Figure");
    auto& player = node.AddComponent<AnimationPlayer>();
    player.SetData(Sample());
    Node& body = *player.PartNode("body");
    Node& hand = *player.PartNode("hand");
    EXPECT_FLOAT_EQ(body.transform.position.y, 5);  // at rest before anything plays

    ASSERT_TRUE(player.Play("bob"));
    EXPECT_EQ(player.FrameCount(), 20);
    EXPECT_DOUBLE_EQ(player.ClipSeconds(), 2.0);
    player.Advance(0.5);  // frame 5
    EXPECT_NEAR(body.transform.position.y, 5, 1e-4);
    EXPECT_NEAR(body.transform.rotation, 22.5F, 1e-4);
    // The hand is carried: turned with the body about the body's origin.
    EXPECT_NEAR(hand.transform.rotation, 22.5F, 1e-4);
    EXPECT_NEAR(hand.transform.position.x, 40 * std::cos(22.5 * 3.14159265358979 / 180), 1e-3);
    player.Advance(0.7);  // frame 12: a step holds 10
    EXPECT_FLOAT_EQ(body.transform.position.y, 10);

    // Twice the rate covers the same frames in half the time.
    player.Play("bob");
    player.rate = 2.0F;
    player.Advance(0.25);
    EXPECT_NEAR(player.CurrentFrame(), 5.0, 1e-9);
    // The parts are drawn in the listed order: each later one a sorting order above.
    EXPECT_EQ(hand.GetComponent<SpriteRenderer>()->sortingOrder + 1, body.GetComponent<SpriteRenderer>()->sortingOrder);

    EXPECT_FALSE(player.Play("missing"));
    EXPECT_EQ(TakeFaults().size(), 1U);
}

TEST_F(Animation, EndCallbacksMayRemoveThemselvesAndLoopsCountEachTurn) {
    Node& node = Node::Create("Figure");
    auto& player = node.AddComponent<AnimationPlayer>();
    player.SetData(Sample());
    int once = 0;
    int every = 0;
    int onceId = 0;
    onceId = player.AddEndCallback([&] {
        ++once;
        player.RemoveEndCallback(onceId);
    });
    player.AddEndCallback([&] { ++every; });

    player.Play("idle", true);  // 1 s a turn
    player.Advance(1.0);
    player.Advance(2.5);  // two more turns, and a half
    EXPECT_EQ(once, 1);
    EXPECT_EQ(every, 3);
    EXPECT_NEAR(player.CurrentFrame(), 5.0, 1e-6);

    // Played once, it stops at its last frame and ends once.
    player.Play("bob", false);
    player.Advance(5.0);
    EXPECT_EQ(every, 4);
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_DOUBLE_EQ(player.CurrentFrame(), 20.0);
    player.Advance(1.0);
    EXPECT_EQ(every, 4);
}

TEST_F(Animation, GameTimeStopsAtScaleZeroRealTimeAndPauseDoNotLie) {
    Node& node = Node::Create("Figures");
    auto& game = Node::Create("Game", &node).AddComponent<AnimationPlayer>();
    auto& real = Node::Create("Real", &node).AddComponent<AnimationPlayer>();
    for (AnimationPlayer* player : {&game, &real}) {
        player->SetData(Sample());
        player->Play("bob");
    }
    real.time = AnimationTime::Real;
    Time::SetTimeScale(0.0);
    Frames(5, 0.1);  // no renderer: nothing is drawn, and the real-time one moves on all the same
    EXPECT_DOUBLE_EQ(game.CurrentFrame(), 0.0);
    EXPECT_NEAR(real.CurrentFrame(), 5.0, 1e-6);
    Time::SetTimeScale(1.0);
    real.Pause();
    Frames(5, 0.1);
    EXPECT_NEAR(game.CurrentFrame(), 5.0, 1e-6);
    EXPECT_NEAR(real.CurrentFrame(), 5.0, 1e-6);
    // An owner's time source wins over both.
    real.Resume();
    real.timeSource = [] { return 0.3; };
    Frames(1, 0.1);
    EXPECT_NEAR(real.CurrentFrame(), 8.0, 1e-6);
}

TEST_F(Animation, MalformedDataIsRefusedWithAReason) {
    const char* cases[] = {
        R"({"parts": []})",
        R"({"fps": 0, "parts": [], "clips": []})",
        R"({"parts": [{"name": "a", "parent": "nobody"}], "clips": []})",
        R"({"parts": [{"name": "a", "parent": "b"}, {"name": "b", "parent": "a"}], "clips": []})",
        R"({"parts": [{"name": "a"}], "clips": [{"name": "c", "frames": 5, "tracks": {"z": {"x": [[0, 1]]}}}]})",
        R"({"parts": [{"name": "a"}], "clips": [{"name": "c", "frames": 5, "tracks": {"a": {"x": [[3, 1], [1, 2]]}}}]})",
        R"({"parts": [{"name": "a"}], "clips": [{"name": "c", "frames": 5, "tracks": {"a": {"x": [[0, 1, "Wobbly"]]}}}]})",
    };
    for (const char* text : cases) {
        std::string error;
        EXPECT_EQ(AnimationData::Parse(nlohmann::json::parse(text), error), nullptr) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

}  // namespace
}  // namespace Vesk

// The cast's pictures and motion as the screens look them up: each tower's rig and clips, icon, shelf figure, medal
// and projectile, the rarity frames, and each enemy's rig, walk and icon. Every sprite a rig names must stand in its
// atlas, a tower's strike must land inside its clip and end before its next attack, every clip must move, and the
// clips "l" and "r" must face opposite ways.

#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/master/TowerTables.h"
#include "engine/animation/Animation.h"
#include "shipped/ShippedContent.h"

namespace Vesk::Shipped {
namespace {

class ShippedCast : public ShippedContent {
protected:
    /// A built JSON file by its address, or a failure.
    nlohmann::json Read(const std::string& address) {
        std::ifstream file(ContentFolder() / address);
        if (!file) {
            ADD_FAILURE() << address << " is not in the built content";
            return nlohmann::json::object();
        }
        return nlohmann::json::parse(file);
    }

    /// Checks a rig: parents and sprites resolve, tracks move parts that exist with keys inside their clip, and the
    /// named clips are there. Returns each clip's length in milliseconds.
    std::map<std::string, double> ExpectRig(const std::string& address, const std::vector<std::string>& clips,
                                            std::vector<std::string>* order = nullptr) {
        const auto rig = Read(address);
        std::map<std::string, double> lengths;
        if (!rig.contains("parts")) {
            return lengths;
        }
        const double fps = rig.value("fps", 30.0);
        std::set<std::string> parts;
        for (const auto& part : rig.at("parts")) {
            parts.insert(part.at("name").get<std::string>());
        }
        for (const auto& part : rig.at("parts")) {
            const auto name = part.at("name").get<std::string>();
            if (part.contains("parent")) {
                EXPECT_TRUE(parts.contains(part.at("parent").get<std::string>()))
                    << address << ": the part " << name << " hangs from a part that is not there";
            }
            if (part.contains("sprite")) {
                EXPECT_TRUE(HasSprite(part.at("sprite").get<std::string>()))
                    << address << ": the part " << name << " shows " << part.at("sprite") << ", which no atlas holds";
            }
        }
        for (const auto& clip : rig.at("clips")) {
            const auto name = clip.at("name").get<std::string>();
            const int frames = clip.at("frames").get<int>();
            EXPECT_GT(frames, 0) << address << " clip " << name;
            lengths[name] = frames * 1000.0 / fps;
            if (order != nullptr) {
                order->push_back(name);
            }
            for (const auto& [part, tracks] : clip.at("tracks").items()) {
                EXPECT_TRUE(parts.contains(part)) << address << " clip " << name << " moves the unknown part " << part;
                for (const auto& [value, keys] : tracks.items()) {
                    int last = -1;
                    for (const auto& key : keys) {
                        const int frame = key.at(0).get<int>();
                        EXPECT_GT(frame, last)
                            << address << " clip " << name << " " << part << "." << value << ": keys out of order";
                        EXPECT_LE(frame, frames) << address << " clip " << name << " " << part << "." << value;
                        last = frame;
                    }
                }
            }
        }
        for (const auto& clip : clips) {
            EXPECT_TRUE(lengths.contains(clip)) << address << " has no clip \"" << clip << "\"";
        }
        return lengths;
    }

    /// The animation at `address`, read as the player reads it, or a failure.
    std::shared_ptr<const AnimationData> Animation(const std::string& address) {
        std::string error;
        auto data = AnimationData::Parse(Read(address), error);
        EXPECT_NE(data, nullptr) << address << ": " << error;
        return data;
    }

    /// Checks that each clip shows more than one pose over its whole frames, and, when `mirrored`, that "l" and "r"
    /// turn the figure's root opposite ways.
    void ExpectMotion(const std::string& address, bool mirrored) {
        const auto data = Animation(address);
        if (data == nullptr) {
            return;
        }
        for (const AnimationClip& clip : data->clips) {
            std::set<std::vector<long>> poses;
            for (int frame = 0; frame < clip.frames; ++frame) {
                poses.insert(Pose(*data, clip, frame));
            }
            EXPECT_GT(poses.size(), 1u) << address << " clip \"" << clip.name << "\" shows the same pose in all of its "
                                        << clip.frames << " frames";
        }
        if (!mirrored) {
            return;
        }
        int root = -1;
        for (size_t i = 0; i < data->parts.size(); ++i) {
            root = data->parts[i].name == "root" ? static_cast<int>(i) : root;
        }
        const int left = data->ClipIndex("l");
        const int right = data->ClipIndex("r");
        ASSERT_GE(root, 0) << address << " has no root part to turn the figure";
        ASSERT_TRUE(left >= 0 && right >= 0) << address;
        const float leftward = data->ValueAt(data->clips[static_cast<size_t>(left)], root, PartValue::ScaleX, 0.0);
        const float rightward = data->ValueAt(data->clips[static_cast<size_t>(right)], root, PartValue::ScaleX, 0.0);
        EXPECT_LT(leftward * rightward, 0.0F)
            << address << R"(: "l" and "r" face the same way (root scaleX )" << leftward << " and " << rightward << ")";
    }

private:
    /// Every part's own values and sprite at a frame, rounded so that float noise is not motion.
    static std::vector<long> Pose(const AnimationData& data, const AnimationClip& clip, int frame) {
        std::vector<long> pose;
        for (size_t part = 0; part < data.parts.size(); ++part) {
            for (const PartValue value : {PartValue::X, PartValue::Y, PartValue::Rotation, PartValue::ScaleX,
                                          PartValue::ScaleY, PartValue::Alpha}) {
                pose.push_back(std::lround(data.ValueAt(clip, static_cast<int>(part), value, frame) * 1000.0F));
            }
            if (const auto track = clip.tracks.find({static_cast<int>(part), PartValue::Sprite});
                track != clip.tracks.end()) {
                long shown = 0;
                for (size_t key = 0; key < track->second.size(); ++key) {
                    shown = track->second[key].frame <= frame ? static_cast<long>(key) : shown;
                }
                pose.push_back(
                    static_cast<long>(std::hash<std::string>{}(track->second[static_cast<size_t>(shown)].sprite)));
            }
        }
        return pose;
    }
};

TEST_F(ShippedCast, EveryTowerHasItsRigIconsMedalsAndProjectile) {
    const auto towers = TowerDataHolder::Instance().FindAll();
    ASSERT_FALSE(towers.empty());
    for (const auto& tower : towers) {
        const auto id = std::to_string(tower->id);
        const auto lengths = ExpectRig("Animations/Tower/" + id + ".json", {"front", "l", "r"});
        if (tower->type < 10) {
            for (const auto* strike : {"l", "r"}) {
                if (!lengths.contains(strike)) {
                    continue;
                }
                // The hit is made at attack_start_time and the clip's end ends the attack, so the clip must outlast
                // the start; it must also be over before the tower may attack again.
                EXPECT_GT(lengths.at(strike), tower->attack_start_time) << "tower " << id << " clip " << strike;
                EXPECT_LE(lengths.at(strike), tower->interval) << "tower " << id << " clip " << strike;
            }
        }
        for (const auto& sprite :
             {"TowerIconAtlas/tower" + id, "ShelfTowerIconAtlas/toy_list_" + id,
              "TowerMedalIconAtlas/tower_medal_icon_" + id, "TowerMedalThumbAtlas/tower_medal_thumb_" + id}) {
            EXPECT_TRUE(HasSprite(sprite)) << "tower " << id << " lacks " << sprite;
        }
        const bool throws = tower->type >= 2 && tower->type <= 8;
        const bool hasShot = std::filesystem::exists(ContentFolder() / ("Animations/Bullet/" + id + ".json"));
        EXPECT_EQ(hasShot, throws) << "tower " << id << " of attack type " << tower->type;
        if (throws) {
            ExpectRig("Animations/Bullet/" + id + ".json", {"l", "r"});
        }
    }
}

TEST_F(ShippedCast, EveryRarityHasAnIconFrameAndBackground) {
    for (int rarity = 1; rarity <= 6; ++rarity) {
        EXPECT_TRUE(HasSprite("TowerIconFrameAtlas/thumb_frame_" + std::to_string(rarity))) << rarity;
        EXPECT_TRUE(HasSprite("TowerIconFrameAtlas/thumb_bg_" + std::to_string(rarity))) << rarity;
    }
}

TEST_F(ShippedCast, EveryEnemyWalksBothWaysAndEveryCastingBossHasASkillClip) {
    const auto enemies = EnemyDataHolder::Instance().FindAll();
    ASSERT_FALSE(enemies.empty());
    for (const auto& enemy : enemies) {
        const auto id = std::to_string(enemy->id);
        std::vector<std::string> walk;
        ExpectRig("Animations/Enemy/" + id + ".json", {"r", "l"}, &walk);
        EXPECT_TRUE(HasSprite("EnemyIconAtlas/EnemyIcon_" + id)) << "enemy " << id;
        const bool casts = enemy->boss && enemy->skill_type >= 1 && enemy->skill_type <= 5;
        const auto skillAddress = "Animations/EnemySkill/" + id + ".json";
        EXPECT_EQ(std::filesystem::exists(ContentFolder() / skillAddress), casts) << "enemy " << id;
        if (casts) {
            // The battle plays the skill clip at the index of the walk clip the boss faced with.
            std::vector<std::string> skill;
            ExpectRig(skillAddress, {"r", "l"}, &skill);
            EXPECT_EQ(skill, walk) << "enemy " << id;
        }
    }
}

TEST_F(ShippedCast, EveryClipMovesAndTheSidesFaceOppositeWays) {
    for (const auto& tower : TowerDataHolder::Instance().FindAll()) {
        const auto id = std::to_string(tower->id);
        ExpectMotion("Animations/Tower/" + id + ".json", true);
        if (std::filesystem::exists(ContentFolder() / ("Animations/Bullet/" + id + ".json"))) {
            ExpectMotion("Animations/Bullet/" + id + ".json", false);
        }
    }
    for (const auto& enemy : EnemyDataHolder::Instance().FindAll()) {
        const auto id = std::to_string(enemy->id);
        ExpectMotion("Animations/Enemy/" + id + ".json", true);
        if (std::filesystem::exists(ContentFolder() / ("Animations/EnemySkill/" + id + ".json"))) {
            ExpectMotion("Animations/EnemySkill/" + id + ".json", true);
        }
    }
}

}  // namespace
}  // namespace Vesk::Shipped

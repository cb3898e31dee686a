// The cast's pictures and motion as the screens look them up: each tower's rig and clips, icon, shelf figure, medal
// and projectile, the rarity frames, and each enemy's rig, walk and icon. Every sprite a rig names must stand in its
// atlas, and a tower's strike must land inside its clip and end before its next attack.

#include <fstream>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "data/master/TowerTables.h"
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

}  // namespace
}  // namespace Vesk::Shipped

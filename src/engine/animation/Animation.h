#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/Component.h"
#include "engine/Tween.h"
#include "engine/render/Colour.h"
#include "engine/world/WorldSprites.h"

namespace Vesk {

class SpriteRenderer;

/// Character animation as data: parts (each a sprite at its resting place, possibly carried by another part) and
/// named clips whose tracks key the parts' values over frames, at the animation's frame rate.
///
/// The player builds one world sprite for each part under its node, in the order the parts are listed (the order
/// they are drawn in, all in the player's one place: `sortingLayer` and `sortingOrder`), and sets them from the clip
/// every frame in its frame callback, whether or not anything is drawn: its timing is gameplay. Clip time runs on game
/// time by default, on real time, or on a time source of the owner's, and is never lost to rounding: a clip of N frames
/// at F frames a second lasts N / F seconds exactly.

enum class PartValue { X, Y, Rotation, ScaleX, ScaleY, Alpha, Sprite };

struct AnimationKey {
    double frame = 0.0;
    float value = 0.0F;
    std::string sprite;  ///< for sprite tracks
    bool step = false;   ///< holds its value to the next key
    Ease ease = Ease::Linear;
};

struct AnimationPart {
    std::string name;
    std::string sprite;
    int parent = -1;  ///< index into the parts
    float x = 0.0F;
    float y = 0.0F;
    float rotation = 0.0F;
    float scaleX = 1.0F;
    float scaleY = 1.0F;
    float alpha = 1.0F;
};

struct AnimationClip {
    std::string name;
    int frames = 0;
    /// (part index, value) to keys in frame order.
    std::map<std::pair<int, PartValue>, std::vector<AnimationKey>> tracks;
};

struct AnimationData {
    double fps = 30.0;
    std::vector<AnimationPart> parts;
    std::vector<AnimationClip> clips;

    /// Reads the JSON form; nothing, with `error` naming what is wrong, when it is malformed.
    static std::shared_ptr<const AnimationData> Parse(const nlohmann::json& json, std::string& error);
    /// Reads `Animations/<address>.json` below the content root.
    static std::shared_ptr<const AnimationData> Load(std::string_view address, std::string& error);
    /// Reads one file, every time.
    static std::shared_ptr<const AnimationData> Read(const std::filesystem::path& file, std::string_view address,
                                                     std::string& error);
    int ClipIndex(std::string_view name) const;
    /// The value a part's own `value` takes at a frame of a clip (before its parents carry it): the clip's track, or
    /// the part's resting value where the clip has none. Sprites are not numbers: a sprite track reads 0.
    float ValueAt(const AnimationClip& clip, int part, PartValue value, double frame) const;
};

enum class AnimationTime { Game, Real };

/// The player is the sorting group of its parts: they draw as one unit at its layer and order, in the parts' order,
/// so a figure stays wholly below whatever is drawn above its place.
class AnimationPlayer : public SortingGroup {
public:
    /// Sets the data and builds the parts (replacing any built before). Stops what was playing.
    void SetData(std::shared_ptr<const AnimationData> data);
    /// Sets the data by address (a fault when it cannot be read).
    void Load(std::string_view address);
    const AnimationData* Data() const { return _data.get(); }

    /// Plays a clip from its start; false (and a fault) when there is no such clip.
    bool Play(std::string_view clip, bool loop = true);
    bool Play(int clipIndex, bool loop = true);
    void Pause() { _paused = true; }
    void Resume() { _paused = false; }
    void Stop();
    bool IsPlaying() const { return _clip >= 0 && !_paused && !_finished; }
    bool IsPaused() const { return _paused; }

    float rate = 1.0F;
    AnimationTime time = AnimationTime::Game;
    /// When set, gives each frame's seconds instead of `time`.
    std::function<double()> timeSource;
    Colour colour = Colour::White();

    int CurrentClip() const { return _clip; }
    /// The frame the clip stands at, with its fraction.
    double CurrentFrame() const;
    int FrameCount() const;
    double ClipSeconds() const;
    /// Jumps within the current clip.
    void SetFrame(double frame);
    /// The part nodes, in the parts' order.
    Node* PartNode(std::string_view name) const;

    /// Called whenever the clip reaches its end (each time round, when looping). A callback may remove itself, or
    /// any other, while the callbacks run.
    int AddEndCallback(std::function<void()> callback);
    void RemoveEndCallback(int id);

    /// Moves the clip on by `seconds` (scaled by `rate`) and sets the parts.
    void Advance(double seconds);

protected:
    void OnFrame() override;
    void OnCreate() override;

private:
    void Apply();
    void Build();
    void SyncSorting();
    /// Points `_tracks` at the current clip's keys, a slot per part and value, when the clip has changed.
    void IndexTracks();

    /// A part's values before its carriers are applied.
    struct PartLocal {
        float x, y, rotation, scaleX, scaleY, alpha;
    };
    static constexpr size_t PART_VALUES = 7;  // the values of PartValue

    std::shared_ptr<const AnimationData> _data;
    std::vector<Ref<Node>> _parts;
    std::vector<Ref<SpriteRenderer>> _renderers;  // each part's own, taken when the parts are built
    std::vector<const std::vector<AnimationKey>*> _tracks;
    const AnimationData* _tracksData = nullptr;
    int _tracksClip = -2;
    std::vector<PartLocal> _locals;
    std::vector<std::string> _lastSprites;
    int _clip = -1;
    double _seconds = 0.0;
    bool _loop = true;
    bool _paused = false;
    bool _finished = false;
    struct EndCallback {
        int id;
        std::shared_ptr<std::function<void()>> call;
    };
    std::vector<EndCallback> _endCallbacks;
    int _nextCallback = 1;
};

}  // namespace Vesk

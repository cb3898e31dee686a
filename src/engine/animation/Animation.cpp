/*
 * Reads keyframe animations from JSON and plays them on a set of sprite nodes. AnimationData::Load
 * finds or reads a file, and Parse checks it and turns names into indices, so the player can rely
 * on sorted keys and on parent chains that end. AnimationPlayer makes one node per part; Play,
 * Stop, SetFrame and Advance change the clip or the time and then call Apply, which samples the
 * tracks and poses the nodes. The lists of parts, renderers and data parts share one index, so
 * they must be built and cleared together.
 */
#include "engine/animation/Animation.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numbers>
#include <unordered_map>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "core/Fault.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/ui/UiContext.h"
#include "engine/world/WorldSprites.h"

namespace Vesk {
namespace {

// Maps a track's name in the JSON to its value; for an unknown name `value` is left as it was.
bool ValueNamed(std::string_view name, PartValue& value) {
    static constexpr std::pair<std::string_view, PartValue> NAMES[] = {
        {"x", PartValue::X},           {"y", PartValue::Y},           {"rotation", PartValue::Rotation},
        {"scaleX", PartValue::ScaleX}, {"scaleY", PartValue::ScaleY}, {"alpha", PartValue::Alpha},
        {"sprite", PartValue::Sprite}};
    for (const auto& [each, named] : NAMES) {
        if (each == name) {
            value = named;
            return true;
        }
    }
    return false;
}

// The value a part has where the clip does not key it. A sprite has no number, so it gives 0.
float Rest(const AnimationPart& part, PartValue value) {
    switch (value) {
        case PartValue::X:
            return part.x;
        case PartValue::Y:
            return part.y;
        case PartValue::Rotation:
            return part.rotation;
        case PartValue::ScaleX:
            return part.scaleX;
        case PartValue::ScaleY:
            return part.scaleY;
        case PartValue::Alpha:
            return part.alpha;
        case PartValue::Sprite:
            return 0.0F;
    }
    return 0.0F;
}

/// The key in force at `frame`: the last one at or before it (the first before them all).
size_t KeyAt(const std::vector<AnimationKey>& keys, double frame) {
    // Finds the first key later than `frame`; the one before it is in force. Keys at 0, 10, 10 and
    // 20 asked at 10 give index 2, so of two keys on one frame the later listed wins. This needs
    // sorted, non-empty keys, which Parse ensures.
    const auto after = std::ranges::upper_bound(keys, frame, std::less<>{}, &AnimationKey::frame);
    return after == keys.begin() ? 0 : static_cast<size_t>(after - keys.begin() - 1);
}

float Sample(const std::vector<AnimationKey>& keys, double frame) {
    const size_t at = KeyAt(keys, frame);
    const AnimationKey& key = keys[at];
    // Before the first key, on a key, after the last one and through a step, the value holds. Past
    // this test the next key lies strictly later than this one, so the division below is never by
    // zero.
    if (frame <= key.frame || at + 1 >= keys.size() || key.step) {
        return key.value;
    }
    const AnimationKey& next = keys[at + 1];
    const auto t = static_cast<float>((frame - key.frame) / (next.frame - key.frame));
    // The ease of the earlier key shapes the stretch up to the next. A value of 0 at frame 10 and
    // 8 at frame 20, linear, gives t = 0.5 and 4 at frame 15.
    return key.value + (next.value - key.value) * Evaluate(key.ease, t);
}

}  // namespace

// Returns null with `error` set when a check fails; data that is only partly read is never handed
// out.
std::shared_ptr<const AnimationData> AnimationData::Parse(const nlohmann::json& json, std::string& error) {
    auto data = std::make_shared<AnimationData>();
    if (!json.is_object() || !json.contains("parts") || !json["parts"].is_array() || !json.contains("clips") ||
        !json["clips"].is_array()) {
        error = R"(an animation needs "parts" and "clips")";
        return nullptr;
    }
    data->fps = json.value("fps", 30.0);
    // Written as a negation so that a NaN is refused as well. Frame times are divided by this
    // number.
    if (!(data->fps > 0.0)) {
        error = "fps must be above 0";
        return nullptr;
    }
    try {
        for (const auto& each : json["parts"]) {
            AnimationPart part;
            part.name = each.at("name").get<std::string>();
            part.sprite = each.value("sprite", "");
            part.x = each.value("x", 0.0F);
            part.y = each.value("y", 0.0F);
            part.rotation = each.value("rotation", 0.0F);
            part.scaleX = each.value("scaleX", 1.0F);
            part.scaleY = each.value("scaleY", 1.0F);
            part.alpha = each.value("alpha", 1.0F);
            data->parts.push_back(std::move(part));
        }
        // A parent may stand anywhere in the list, so parents are found once every part is known.
        const auto& parts = json["parts"];
        for (size_t i = 0; i < parts.size(); ++i) {
            if (!parts[i].contains("parent")) {
                continue;
            }
            const std::string parent = parts[i]["parent"].get<std::string>();
            // The position in the JSON list equals the index in `data->parts`, since each element
            // added one part. Of parts with the same name the first is taken, and a part that
            // finds itself is refused.
            const auto found = std::find_if(data->parts.begin(), data->parts.end(),
                                            [&](const AnimationPart& part) { return part.name == parent; });
            if (found == data->parts.end() || found - data->parts.begin() == static_cast<long>(i)) {
                error = "part \"" + data->parts[i].name + "\" has no parent \"" + parent + "\"";
                return nullptr;
            }
            data->parts[i].parent = static_cast<int>(found - data->parts.begin());
        }
        for (size_t i = 0; i < data->parts.size(); ++i) {  // a loop of parents would carry itself
            int hops = 0;
            for (int at = data->parts[i].parent; at >= 0; at = data->parts[static_cast<size_t>(at)].parent) {
                // A chain without a loop has fewer hops than there are parts. With three parts at
                // most two hops are possible, so a fourth proves a loop. Apply follows the same
                // chains with no limit of its own and would never return from one.
                if (++hops > static_cast<int>(data->parts.size())) {
                    error = "the parents of part \"" + data->parts[i].name + "\" go round in a loop";
                    return nullptr;
                }
            }
        }
        for (const auto& each : json["clips"]) {
            AnimationClip clip;
            clip.name = each.at("name").get<std::string>();
            clip.frames = each.at("frames").get<int>();
            // A positive length, together with the positive fps, keeps a clip's duration above 0,
            // which wrapping in Advance depends on.
            if (clip.frames <= 0) {
                error = "clip \"" + clip.name + "\" needs frames above 0";
                return nullptr;
            }
            // Kept in a named variable because `items()` only refers to the object it walks. A
            // clip without tracks is valid and keys nothing.
            const nlohmann::json tracks = each.value("tracks", nlohmann::json::object());
            for (const auto& [partName, track] : tracks.items()) {
                const auto part = std::find_if(data->parts.begin(), data->parts.end(),
                                               [&](const AnimationPart& p) { return p.name == partName; });
                if (part == data->parts.end()) {
                    error = "clip \"" + clip.name + "\" keys an unknown part \"" + partName + "\"";
                    return nullptr;
                }
                for (const auto& [valueName, keys] : track.items()) {
                    PartValue value{};
                    // Empty key lists are refused here because KeyAt answers 0 even for them, and
                    // its callers index with that.
                    if (!ValueNamed(valueName, value) || !keys.is_array() || keys.empty()) {
                        error = fmt::format(R"(clip "{}": bad track "{}" of "{}")", clip.name, valueName, partName);
                        return nullptr;
                    }
                    std::vector<AnimationKey> parsed;
                    for (const auto& key : keys) {
                        AnimationKey entry;
                        // A key is an array of frame, value and an optional ease. `at` throws when
                        // an element is missing, and the handler below turns that into the error
                        // text.
                        entry.frame = key.at(0).get<double>();
                        if (value == PartValue::Sprite) {
                            entry.sprite = key.at(1).get<std::string>();
                            entry.step = true;  // sprites always step
                        } else {
                            entry.value = key.at(1).get<float>();
                        }
                        if (key.size() > 2) {
                            const std::string ease = key.at(2).get<std::string>();
                            // "Step" is handled apart from the eases because it sets a flag on the
                            // key instead of choosing a curve.
                            if (ease == "Step") {
                                entry.step = true;
                            } else if (!ParseEase(ease, entry.ease)) {
                                error = "clip \"" + clip.name + "\": unknown ease \"" + ease + "\"";
                                return nullptr;
                            }
                        }
                        // Equal frames pass, which allows a jump: the value reaches the first of
                        // the two keys and goes on from the second.
                        if (!parsed.empty() && entry.frame < parsed.back().frame) {
                            error = "clip \"" + clip.name + "\": keys of \"" + partName + "\" go back in time";
                            return nullptr;
                        }
                        parsed.push_back(std::move(entry));
                    }
                    // Tracks are stored by part index and value, so no names are compared during
                    // playback.
                    clip.tracks[{static_cast<int>(part - data->parts.begin()), value}] = std::move(parsed);
                }
            }
            data->clips.push_back(std::move(clip));
        }
    } catch (const nlohmann::json::exception& exception) {
        error = exception.what();
        return nullptr;
    }
    return data;
}

std::shared_ptr<const AnimationData> AnimationData::Load(std::string_view address, std::string& error) {
    const auto file =
        std::filesystem::path(UiContext::ContentFolder()) / "Animations" / (std::string(address) + ".json");
    // The data is never changed once read, so every player of one file shares it while any of them lives: a battle
    // that makes figures and effects all the time reads each file once, not once a figure.
    static std::unordered_map<std::string, std::weak_ptr<const AnimationData>> shared;
    const std::string key = file.string();
    if (auto found = shared.find(key); found != shared.end()) {
        // An expired entry means its last user has gone; the file is read again and the entry
        // replaced.
        if (auto data = found->second.lock()) {
            return data;
        }
    }
    auto data = Read(file, address, error);
    // A failure is not remembered, so a later call tries the file again.
    if (data) {
        shared[key] = data;
    }
    return data;
}

std::shared_ptr<const AnimationData> AnimationData::Read(const std::filesystem::path& file, std::string_view address,
                                                         std::string& error) {
    std::ifstream stream(file);
    if (!stream) {
        error = "Animations/" + std::string(address) + ".json: missing";
        return nullptr;
    }
    // The last argument turns exceptions off; malformed text comes back as a discarded value,
    // tested next.
    const nlohmann::json json = nlohmann::json::parse(stream, nullptr, false);
    if (json.is_discarded()) {
        error = "Animations/" + std::string(address) + ".json: not JSON";
        return nullptr;
    }
    auto data = Parse(json, error);
    if (!data) {
        error = "Animations/" + std::string(address) + ".json: " + error;
    }
    return data;
}

// Samples one value without a player. `part` must be a valid index into `parts`, as it is not
// checked. A sprite gives 0, having no number.
float AnimationData::ValueAt(const AnimationClip& clip, int part, PartValue value, double frame) const {
    if (const auto track = clip.tracks.find({part, value}); track != clip.tracks.end() && value != PartValue::Sprite) {
        return Sample(track->second, frame);
    }
    return value == PartValue::Sprite ? 0.0F : Rest(parts[static_cast<size_t>(part)], value);
}

// Returns the first clip of that name, or -1, which Play treats as a failure.
int AnimationData::ClipIndex(std::string_view name) const {
    for (size_t i = 0; i < clips.size(); ++i) {
        if (clips[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void AnimationPlayer::OnCreate() {
    // Data set before creation has already built its parts, and a second Build would double them.
    if (_data && _parts.empty()) {
        Build();
    }
}

void AnimationPlayer::SetData(std::shared_ptr<const AnimationData> data) {
    for (const Ref<Node>& part : _parts) {
        if (part) {
            Destroy(*part);
        }
    }
    _parts.clear();
    _renderers.clear();
    _data = std::move(data);
    _tracksData = nullptr;  // new data may stand where the old stood
    // No clip is -1 and real clips start at 0, so -2 matches neither and forces IndexTracks to
    // rebuild.
    _tracksClip = -2;
    _clip = -1;
    _finished = false;
    Build();
}

void AnimationPlayer::Load(std::string_view address) {
    std::string error;
    auto data = AnimationData::Load(address, error);
    // On failure the player keeps the data and clip it had.
    if (!data) {
        ReportFault(error);
        return;
    }
    SetData(std::move(data));
}

void AnimationPlayer::Build() {
    if (!_data) {
        return;
    }
    // Flat under the player, in the listed order, so they draw in it; carrying is worked out when they are set.
    for (const AnimationPart& part : _data->parts) {
        Node& node = Node::Create(part.name, &GetNode());
        auto& renderer = node.AddComponent<SpriteRenderer>();
        if (!part.sprite.empty()) {
            renderer.SetSprite(part.sprite);
        }
        // Added in step with the renderer, so index i means the same part in both lists and in the
        // data.
        _parts.emplace_back(&node);
        _renderers.emplace_back(&renderer);
    }
    Apply();
}

void AnimationPlayer::SyncSorting() {
    for (size_t i = 0; i < _renderers.size(); ++i) {
        if (SpriteRenderer* renderer = _renderers[i].Get()) {
            renderer->sortingLayer = sortingLayer;
            // Parts stack in list order: a base of 10 with three parts gives 10, 11 and 12. Apply
            // calls this, so a changed base takes hold at the next pose.
            renderer->sortingOrder = sortingOrder + static_cast<int>(i);
        }
    }
}

// Lays the current clip's tracks out as a flat table, PART_VALUES slots per part, so Apply reads
// them by index without a map lookup for each value. A null slot means the part is not keyed there
// and rests. The table is rebuilt only when the data or the clip changes.
void AnimationPlayer::IndexTracks() {
    if (_tracksData == _data.get() && _tracksClip == _clip) {
        return;
    }
    _tracksData = _data.get();
    _tracksClip = _clip;
    const size_t count = _data ? _data->parts.size() : 0;
    _tracks.assign(count * PART_VALUES, nullptr);
    if (!_data || _clip < 0) {
        return;
    }
    // The keys live in the data, which the player holds: pointing at them is safe while it plays this clip.
    for (const auto& [key, keys] : _data->clips[static_cast<size_t>(_clip)].tracks) {
        const auto [part, which] = key;
        if (part >= 0 && static_cast<size_t>(part) < count) {
            _tracks[static_cast<size_t>(part) * PART_VALUES + static_cast<size_t>(which)] = &keys;
        }
    }
}

bool AnimationPlayer::Play(std::string_view clip, bool loop) {
    const int index = _data ? _data->ClipIndex(clip) : -1;
    // An unknown name leaves the present clip playing.
    if (index < 0) {
        ReportFault("animation has no clip \"" + std::string(clip) + "\"");
        return false;
    }
    return Play(index, loop);
}

bool AnimationPlayer::Play(int clipIndex, bool loop) {
    if (!_data || clipIndex < 0 || clipIndex >= static_cast<int>(_data->clips.size())) {
        ReportFault("animation has no clip " + std::to_string(clipIndex));
        return false;
    }
    _clip = clipIndex;
    _loop = loop;
    _seconds = 0.0;
    _paused = false;
    _finished = false;
    // Poses the nodes at frame 0 at once, without waiting for the next OnFrame. Playing the
    // current clip again restarts it.
    Apply();
    return true;
}

void AnimationPlayer::Stop() {
    _clip = -1;
    _seconds = 0.0;
    _finished = false;
    // With no clip the track table is all null, so the number values go back to their rest.
    Apply();
}

double AnimationPlayer::ClipSeconds() const {
    // 45 frames at 30 fps last 1.5 seconds.
    return _data && _clip >= 0 ? _data->clips[static_cast<size_t>(_clip)].frames / _data->fps : 0.0;
}

int AnimationPlayer::FrameCount() const {
    return _data && _clip >= 0 ? _data->clips[static_cast<size_t>(_clip)].frames : 0;
}

double AnimationPlayer::CurrentFrame() const {
    // May fall between frames: 0.55 seconds at 30 fps is frame 16.5, which Sample interpolates.
    return _data ? _seconds * _data->fps : 0.0;
}

void AnimationPlayer::SetFrame(double frame) {
    if (_data && _clip >= 0) {
        // The range includes the frame count itself, the end of the clip. Seeking calls no end
        // callbacks; those come from Advance.
        _seconds = std::clamp(frame, 0.0, static_cast<double>(FrameCount())) / _data->fps;
        Apply();
    }
}

Node* AnimationPlayer::PartNode(std::string_view name) const {
    if (!_data) {
        return nullptr;
    }
    // Bounded by both lists, since the data may be set while the nodes are not built.
    for (size_t i = 0; i < _data->parts.size() && i < _parts.size(); ++i) {
        if (_data->parts[i].name == name) {
            return _parts[i].Get();
        }
    }
    return nullptr;
}

int AnimationPlayer::AddEndCallback(std::function<void()> callback) {
    const int id = _nextCallback++;
    // The function is held by shared pointer, so the snapshot taken in Advance keeps it alive even
    // if it removes itself while running.
    _endCallbacks.push_back({id, std::make_shared<std::function<void()>>(std::move(callback))});
    return id;
}

void AnimationPlayer::RemoveEndCallback(int id) {
    std::erase_if(_endCallbacks, [id](const EndCallback& each) { return each.id == id; });
}

void AnimationPlayer::OnFrame() {
    double seconds = 0.0;
    // A set time source replaces both clocks, whatever `time` says.
    if (timeSource) {
        seconds = timeSource();
    } else {
        seconds = time == AnimationTime::Real ? Time::UnscaledDeltaTime() : Time::DeltaTime();
    }
    Advance(seconds);
}

void AnimationPlayer::Advance(double seconds) {
    if (!IsPlaying()) {
        return;
    }
    const double length = ClipSeconds();
    _seconds += seconds * rate;
    int ends = 0;
    if (_loop) {
        // Each wrap counts as one end. A clip of 1 second at 0.9 advanced by 2.3 reaches 3.2,
        // wraps to 0.2 and ends three times. The test on the length prevents an endless loop.
        while (_seconds >= length && length > 0.0) {
            _seconds -= length;
            ++ends;
        }
        // Backwards, 0.2 advanced by -0.5 gives -0.3, which wraps to 0.7 with one end.
        while (_seconds < 0.0 && length > 0.0) {  // a negative rate plays backwards
            _seconds += length;
            ++ends;
        }
    } else if (_seconds >= length || _seconds < 0.0) {
        _seconds = std::clamp(_seconds, 0.0, length);
        // Set before the callbacks run, so that one which calls Play clears it and the new clip
        // goes on.
        _finished = true;
        ends = 1;
    }
    // The nodes take their new pose before the callbacks, which therefore see the end state.
    Apply();
    // A callback may destroy this player. The weak reference is tested before each call, so no
    // member is touched after that.
    const Ref<Component> self(this);
    for (int i = 0; i < ends && self; ++i) {
        // A snapshot, so a callback may remove itself or another; a removed one is not called.
        const auto snapshot = _endCallbacks;
        for (const EndCallback& each : snapshot) {
            if (!self) {
                return;
            }
            const bool stillThere =
                std::ranges::any_of(_endCallbacks, [&](const EndCallback& e) { return e.id == each.id; });
            if (stillThere) {
                (*each.call)();
            }
        }
    }
}

// Poses the parts in two passes: the first samples each part's own values, the second combines
// them with those of its carriers. They cannot be merged, as a parent may stand later in the list
// than its child.
void AnimationPlayer::Apply() {
    if (!_data) {
        return;
    }
    SyncSorting();
    // Must come before the loop, which reads the table this fills.
    IndexTracks();
    const double frame = CurrentFrame();
    const size_t count = std::min(_parts.size(), _data->parts.size());
    _locals.resize(count);
    for (size_t i = 0; i < count; ++i) {
        const AnimationPart& part = _data->parts[i];
        const std::vector<AnimationKey>* const* tracks = &_tracks[i * PART_VALUES];
        auto value = [&](PartValue which) {
            const std::vector<AnimationKey>* keys = tracks[static_cast<size_t>(which)];
            return keys != nullptr ? Sample(*keys, frame) : Rest(part, which);
        };
        _locals[i] = {value(PartValue::X),      value(PartValue::Y),      value(PartValue::Rotation),
                      value(PartValue::ScaleX), value(PartValue::ScaleY), value(PartValue::Alpha)};
        if (const std::vector<AnimationKey>* sprites = tracks[static_cast<size_t>(PartValue::Sprite)]) {
            if (SpriteRenderer* renderer = i < _renderers.size() ? _renderers[i].Get() : nullptr) {
                // Sprites are never blended; the address of the key in force is used as it is.
                const std::string& address = (*sprites)[KeyAt(*sprites, frame)].sprite;
                if (renderer->sprite == nullptr || _lastSprites.size() <= i || _lastSprites[i] != address) {
                    renderer->SetSprite(address);
                }
                _lastSprites.resize(count);
                _lastSprites[i] = address;
            }
        }
    }
    // Carried parts: a parent's place, turn, scale and alpha carry over to its children.
    for (size_t i = 0; i < count; ++i) {
        float x = _locals[i].x;
        float y = _locals[i].y;
        float rotation = _locals[i].rotation;
        float scaleX = _locals[i].scaleX;
        float scaleY = _locals[i].scaleY;
        float alpha = _locals[i].alpha;
        // Goes from the nearest parent outward, since each turn expresses the position in the
        // space of the next carrier.
        for (int at = _data->parts[i].parent; at >= 0; at = _data->parts[static_cast<size_t>(at)].parent) {
            const PartLocal& carrier = _locals[static_cast<size_t>(at)];
            const float radians = carrier.rotation * std::numbers::pi_v<float> / 180.0F;
            const float sx = x * carrier.scaleX;
            const float sy = y * carrier.scaleY;
            // Scale first, then turn, then move. A child at (10, 0) under a carrier at (5, 0) with
            // scale 2 and rotation 90 is scaled to (20, 0), turned to (0, 20) and lands at (5,
            // 20).
            x = carrier.x + sx * std::cos(radians) - sy * std::sin(radians);
            y = carrier.y + sx * std::sin(radians) + sy * std::cos(radians);
            rotation += carrier.rotation;
            scaleX *= carrier.scaleX;
            scaleY *= carrier.scaleY;
            // Alphas multiply along the chain: 0.5 carried by 0.5 shows at 0.25.
            alpha *= carrier.alpha;
        }
        // A part node destroyed from outside is skipped, yet its sampled values still carry its
        // children. Only x and y are written, so a node's z is kept.
        if (Node* node = _parts[i].Get()) {
            node->transform.position.x = x;
            node->transform.position.y = y;
            node->transform.rotation = rotation;
            node->transform.scale = {scaleX, scaleY};
            if (SpriteRenderer* renderer = i < _renderers.size() ? _renderers[i].Get() : nullptr) {
                renderer->colour = colour.WithAlpha(alpha);
            }
        }
    }
}

}  // namespace Vesk

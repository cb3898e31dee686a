#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "core/Lifetime.h"

namespace Vesk {

class Node;
class Component;

/// The standard eases (in, out and in-out of each family), by name too for animation data.
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
    Flash,
    InFlash,
    OutFlash,
    InOutFlash
};
float Evaluate(Ease ease, float t);  // t from 0 to 1
bool ParseEase(std::string_view name, Ease& ease);

enum class LoopType { Restart, Yoyo, Incremental };

/// A running change of a value over time, or a sequence of them. Tweens run in real time unless `SetGameTime` is
/// called, in the frame's tween pass. A tween holds its target weakly: when the target's lifetime ends, the tween
/// ends too, without completing and without calling anything. A tween may also be tied to an owner (`SetOwner`),
/// with which it ends. `co_await` a tween from a routine to wait for its completion or kill.
///
/// A `Tween` is a handle; copies refer to the same tween, and dropping the last handle does not stop it.
///
/// A tween eases with OutQuad unless told otherwise; a sequence eases its own timeline, Linearly by default. The flash
/// eases make three strokes: to the end, back to the start, and to the end again. A tween shows its start in the first
/// tween pass after it is made and advances from the next one on.
class Tween {
public:
    Tween() = default;

    // Building. The from-value is read when the tween first runs (after its delay), unless set with `From`.
    static Tween To(const Lifetime& target, std::function<float()> get, std::function<void(float)> set, float to,
                    double duration);
    static Tween To(const Lifetime& target, std::function<glm::vec2()> get, std::function<void(glm::vec2)> set,
                    glm::vec2 to, double duration);
    static Tween To(const Lifetime& target, std::function<glm::vec3()> get, std::function<void(glm::vec3)> set,
                    glm::vec3 to, double duration);
    static Tween Sequence();
    /// Common ones, for nodes: local position, scale, rotation; for UI: anchored position, alpha of a CanvasGroup or
    /// a graphic's colour are provided beside their components.
    static Tween Move(Node& node, glm::vec3 to, double duration);
    static Tween MoveBy(Node& node, glm::vec3 by, double duration);
    static Tween Scale(Node& node, glm::vec2 to, double duration);
    static Tween Rotate(Node& node, float toDegrees, double duration);
    static Tween Delay(double seconds);
    static Tween Call(std::function<void()> callback);

    // Settings, each returning the same tween.
    Tween& SetEase(Ease ease);
    Tween& SetDelay(double seconds);
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);  // -1: forever
    Tween& SetRelative(bool relative = true);                       // the end value is added to the start value
    Tween& From(float from);
    Tween& SetGameTime(bool gameTime = true);  // follow the time scale
    Tween& SetOwner(const Lifetime& owner);
    Tween& OnComplete(std::function<void()> callback);
    Tween& OnUpdate(std::function<void()> callback);
    Tween& OnKill(std::function<void()> callback);

    // Sequences.
    Tween& Append(Tween tween);
    Tween& Join(Tween tween);  // runs with the last appended one
    Tween& AppendInterval(double seconds);
    Tween& AppendCallback(std::function<void()> callback);
    Tween& Insert(double atSeconds, Tween tween);

    // Control.
    void Pause();
    void Play();
    void Restart();
    /// Ends the tween; with `complete`, first jumps to its end value and completes.
    void Kill(bool complete = false);
    void Complete();
    bool IsActive() const;  // neither completed nor killed
    bool IsPlaying() const;
    double Duration(bool withLoops = true) const;

    /// For `co_await`: true while the tween is active.
    bool KeepWaiting() const { return IsActive(); }

    /// Kills every tween whose target or owner is `target`.
    static int KillAll(const Lifetime& target, bool complete = false);

    struct State;  // the engine's own

private:
    std::shared_ptr<State> _state;
};

}  // namespace Vesk

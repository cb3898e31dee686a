#pragma once

#include <cmath>

#include <glm/vec2.hpp>

namespace Vesk {

/// An axis-aligned rectangle in game units: `x`, `y` is its bottom-left corner, y up.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    float Right() const { return x + width; }
    float Top() const { return y + height; }
    bool IsEmpty() const { return width <= 0.0f || height <= 0.0f; }
    bool Contains(glm::vec2 point) const {
        return point.x >= x && point.x < Right() && point.y >= y && point.y < Top();
    }
    /// The common part of both; empty (zero size) when they do not meet.
    Rect Intersect(const Rect& other) const;

    bool operator==(const Rect&) const = default;
};

/// A 2D affine map: (x, y) -> (a x + c y + tx, b x + d y + ty). The identity by default.
struct Affine {
    float a = 1.0f;
    float b = 0.0f;
    float c = 0.0f;
    float d = 1.0f;
    float tx = 0.0f;
    float ty = 0.0f;

    static Affine Translation(glm::vec2 by) { return {1.0f, 0.0f, 0.0f, 1.0f, by.x, by.y}; }
    static Affine Scaling(glm::vec2 by) { return {by.x, 0.0f, 0.0f, by.y, 0.0f, 0.0f}; }
    /// Anticlockwise, in degrees.
    static Affine Rotation(float degrees);
    /// Position, then rotation (degrees, anticlockwise), then scale, as a node's local transform composes them.
    static Affine Compose(glm::vec2 position, float degrees, glm::vec2 scale);

    glm::vec2 Apply(glm::vec2 point) const { return {a * point.x + c * point.y + tx, b * point.x + d * point.y + ty}; }
    /// This map after `inner`: (this * inner)(p) = this(inner(p)).
    Affine operator*(const Affine& inner) const;
    bool IsIdentity() const { return *this == Affine{}; }

    bool operator==(const Affine&) const = default;
};

}  // namespace Vesk

/*
 * Builds the triangles for sprites drawn plain, sliced, tiled or partly filled. The builders
 * append to a mesh that may already hold others, so they note the vertex count first and then
 * mirror only what they added. All but the radial fill go through `AppendQuad`, and `CropFill`
 * depends on the four vertices in a row that it writes for each quad. Positions have y up while
 * texture v runs down, which is why the vertical coordinates are swapped in several places.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace Vesk {
namespace {

// A tiled image of a tiny sprite over a huge rectangle stops here rather than making millions of quads.
constexpr int MAX_TILES = 4096;

// Where a point of the rectangle is on the sprite.
struct UvMap {
    Rect rect;
    glm::vec2 uvMin;
    glm::vec2 uvMax;

    // `down` is measured from the top edge because v grows downwards. A rectangle without width or
    // height gives 0 on that axis instead of dividing by zero.
    glm::vec2 At(float x, float y) const {
        const float across = rect.width > 0.0f ? (x - rect.x) / rect.width : 0.0f;
        const float down = rect.height > 0.0f ? (rect.Top() - y) / rect.height : 0.0f;
        return {uvMin.x + (uvMax.x - uvMin.x) * across, uvMin.y + (uvMax.y - uvMin.y) * down};
    }
};

// Mirrors what was appended since `first` within the rectangle: a flipped image shows the same pixels mirrored.
void Flip(Mesh& mesh, std::size_t first, const Rect& rect, const ImageLook& look) {
    if (!look.flipX && !look.flipY) {
        return;
    }
    for (std::size_t i = first; i < mesh.vertices.size(); ++i) {
        Vertex& vertex = mesh.vertices[i];
        if (look.flipX) {
            // Reflects about the middle of the rectangle: from x 10 to 30, a vertex at 12 goes to
            // 28. Texture coordinates stay with their vertices, which is what mirrors the image.
            vertex.x = rect.x + rect.Right() - vertex.x;
        }
        if (look.flipY) {
            vertex.y = rect.y + rect.Top() - vertex.y;
        }
    }
}

// The edges of a sliced image along one axis: four positions and their texture coordinates. Borders that do not fit
// the length shrink in proportion.
struct SliceAxis {
    std::array<float, 4> position;
    std::array<float, 4> uv;
};

// `uvLow` may be larger than `uvHigh`, as it is for the vertical axis; `perUnit` is then negative
// and the same sums hold. With v from 1 to 0 over 32 units, borders of 8 give 1, 0.75, 0.25, 0.
SliceAxis SliceAlong(float start, float length, float lowBorder, float highBorder, float uvLow, float uvHigh,
                     float spriteLength) {
    const float perUnit = spriteLength > 0.0f ? (uvHigh - uvLow) / spriteLength : 0.0f;
    float low = std::max(0.0f, lowBorder);
    float high = std::max(0.0f, highBorder);
    // Taken before the borders shrink, so a squeezed border still shows its whole part of the
    // sprite, only smaller.
    const float uvLowBorder = uvLow + low * perUnit;
    const float uvHighBorder = uvHigh - high * perUnit;
    if (low + high > length && low + high > 0.0f) {
        // Borders of 8 and 12 on a length of 10 shrink by half to 4 and 6. The two inner positions
        // then meet, and `AppendGrid` leaves out the empty middle.
        const float shrink = std::max(0.0f, length) / (low + high);
        low *= shrink;
        high *= shrink;
    }
    return {{start, start + low, start + length - high, start + length}, {uvLow, uvLowBorder, uvHighBorder, uvHigh}};
}

void AppendGrid(Mesh& mesh, const SliceAxis& across, const SliceAxis& up, Colour colour, bool skipCentre) {
    // `up` runs bottom to top, so its texture coordinates run from the sprite's bottom (large v) to its top.
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            if (skipCentre && row == 1 && column == 1) {
                continue;
            }
            const Rect cell{across.position[column], up.position[row],
                            across.position[column + 1] - across.position[column],
                            up.position[row + 1] - up.position[row]};
            if (cell.width <= 0.0f || cell.height <= 0.0f) {
                continue;
            }
            // The cell's upper edge is at `row + 1`, so that entry gives the top v.
            mesh.AppendQuad(cell, {across.uv[column], up.uv[row + 1]}, {across.uv[column + 1], up.uv[row]}, colour);
        }
    }
}

// The region tiled with the part of the sprite between uvMin and uvMax, `tile` units large.
void AppendTiles(Mesh& mesh, const Rect& region, glm::vec2 tile, glm::vec2 uvMin, glm::vec2 uvMax, Colour colour) {
    // A tile without size would never move the loops below forward, so nothing is added for it.
    if (region.IsEmpty() || tile.x <= 0.0f || tile.y <= 0.0f) {
        return;
    }
    const float columns = std::ceil(region.width / tile.x);
    const float rows = std::ceil(region.height / tile.y);
    // The count is compared as a float, so an enormous region cannot overflow an integer. Above
    // the limit the sprite is stretched once over the region.
    if (columns * rows > MAX_TILES) {
        mesh.AppendQuad(region, uvMin, uvMax, colour);
        return;
    }
    // The small margin stops rounding in the repeated additions from adding a sliver of a tile at
    // the end.
    for (float y = region.y; y < region.Top() - 1e-4f; y += tile.y) {
        const float height = std::min(tile.y, region.Top() - y);
        // Tiles start at the bottom, so a cropped top row shows the lower part of the sprite.
        const float vTop = uvMax.y - (uvMax.y - uvMin.y) * (height / tile.y);
        for (float x = region.x; x < region.Right() - 1e-4f; x += tile.x) {
            const float width = std::min(tile.x, region.Right() - x);
            // The last column is cropped, not squeezed: a region 70 wide with tiles of 32 ends in
            // a tile 6 wide that shows 6/32 of the sprite's width.
            const float uRight = uvMin.x + (uvMax.x - uvMin.x) * (width / tile.x);
            mesh.AppendQuad({x, y, width, height}, {uvMin.x, vTop}, {uRight, uvMax.y}, colour);
        }
    }
}

}  // namespace

void Mesh::AppendQuad(const Rect& rect, glm::vec2 uvMin, glm::vec2 uvMax, Colour colour) {
    // Indices refer to the whole mesh, so they start from the vertices already there.
    const int base = static_cast<int>(vertices.size());
    // Top left first, then clockwise on the screen: the order in which SDL's software renderer recognises a quad
    // and copies it as a rectangle, several times quicker than drawing its two triangles.
    vertices.push_back({rect.x, rect.Top(), colour, uvMin.x, uvMin.y});
    vertices.push_back({rect.Right(), rect.Top(), colour, uvMax.x, uvMin.y});
    vertices.push_back({rect.Right(), rect.y, colour, uvMax.x, uvMax.y});
    vertices.push_back({rect.x, rect.y, colour, uvMin.x, uvMax.y});
    for (const int corner : {0, 1, 2, 0, 2, 3}) {
        indices.push_back(base + corner);
    }
}

// Moves the vertices from `firstVertex` on, so a part just appended can be placed without
// disturbing the earlier ones. Colours, texture coordinates and indices stay as they are.
void Mesh::Transform(const Affine& transform, std::size_t firstVertex) {
    if (transform.IsIdentity()) {
        return;
    }
    for (std::size_t i = firstVertex; i < vertices.size(); ++i) {
        const glm::vec2 placed = transform.Apply({vertices[i].x, vertices[i].y});
        vertices[i].x = placed.x;
        vertices[i].y = placed.y;
    }
}

Rect PivotRect(const Sprite& sprite) {
    // Puts the pivot at the origin. A pivot of (0.5, 0) on a 40 by 60 sprite gives x from -20 to
    // 20 and y from 0 to 60.
    return {-sprite.pivot.x * sprite.size.x, -sprite.pivot.y * sprite.size.y, sprite.size.x, sprite.size.y};
}

void AppendSimple(Mesh& mesh, const Sprite& sprite, const Rect& rect, const ImageLook& look) {
    const std::size_t first = mesh.vertices.size();
    mesh.AppendQuad(rect, sprite.uvMin, sprite.uvMax, look.tint);
    Flip(mesh, first, rect, look);
}

void AppendSliced(Mesh& mesh, const Sprite& sprite, const Rect& rect, const ImageLook& look) {
    if (sprite.slice.IsEmpty()) {
        AppendSimple(mesh, sprite, rect, look);
        return;
    }
    const std::size_t first = mesh.vertices.size();
    const SliceAxis across = SliceAlong(rect.x, rect.width, sprite.slice.left, sprite.slice.right, sprite.uvMin.x,
                                        sprite.uvMax.x, sprite.size.x);
    // Bottom to top: the bottom border comes first, and the sprite's bottom is its largest v.
    const SliceAxis up = SliceAlong(rect.y, rect.height, sprite.slice.bottom, sprite.slice.top, sprite.uvMax.y,
                                    sprite.uvMin.y, sprite.size.y);
    AppendGrid(mesh, across, up, look.tint, false);
    Flip(mesh, first, rect, look);
}

void AppendTiled(Mesh& mesh, const Sprite& sprite, const Rect& rect, const ImageLook& look) {
    const std::size_t first = mesh.vertices.size();
    if (sprite.slice.IsEmpty()) {
        AppendTiles(mesh, rect, sprite.size, sprite.uvMin, sprite.uvMax, look.tint);
        Flip(mesh, first, rect, look);
        return;
    }
    const SliceAxis across = SliceAlong(rect.x, rect.width, sprite.slice.left, sprite.slice.right, sprite.uvMin.x,
                                        sprite.uvMax.x, sprite.size.x);
    const SliceAxis up = SliceAlong(rect.y, rect.height, sprite.slice.bottom, sprite.slice.top, sprite.uvMax.y,
                                    sprite.uvMin.y, sprite.size.y);
    // The corners and edges are stretched as in a sliced image; the centre is left out because
    // tiles fill it below.
    AppendGrid(mesh, across, up, look.tint, true);
    const Rect centre{across.position[1], up.position[1], across.position[2] - across.position[1],
                      up.position[2] - up.position[1]};
    // When the borders take up the whole sprite this is zero or less, and `AppendTiles` leaves the
    // centre empty.
    const glm::vec2 centreTile{sprite.size.x - sprite.slice.left - sprite.slice.right,
                               sprite.size.y - sprite.slice.top - sprite.slice.bottom};
    // The centre repeats the sprite's own centre at its own size.
    AppendTiles(mesh, centre, centreTile, {across.uv[1], up.uv[2]}, {across.uv[2], up.uv[1]}, look.tint);
    // Mirrors borders and tiles together over the whole rectangle, so with `flipX` the cropped
    // column of tiles ends up on the left.
    Flip(mesh, first, rect, look);
}

// Cuts the quads from `firstVertex` on to the filled part along one axis, moving vertices without
// removing any. The vertices must be whole quads with sides along the axes, so this belongs before
// any rotation. A radial fill is left alone, as `AppendRadialFill` makes its shape directly.
void CropFill(Mesh& mesh, const Fill& fill, std::size_t firstVertex) {
    if (fill.method == FillMethod::Radial360 || mesh.vertices.size() <= firstVertex) {
        return;
    }
    const float amount = std::clamp(fill.amount, 0.0f, 1.0f);
    const bool horizontal = fill.method == FillMethod::Horizontal;
    auto position = [horizontal](Vertex& vertex) -> float& { return horizontal ? vertex.x : vertex.y; };
    auto uv = [horizontal](Vertex& vertex) -> float& { return horizontal ? vertex.u : vertex.v; };

    // The extent is measured over all the quads together, so a sliced or tiled image is cut as one
    // piece and not quad by quad.
    float low = position(mesh.vertices[firstVertex]);
    float high = low;
    for (std::size_t i = firstVertex; i < mesh.vertices.size(); ++i) {
        low = std::min(low, position(mesh.vertices[i]));
        high = std::max(high, position(mesh.vertices[i]));
    }
    const float start = fill.reverse ? high : low;
    const float end = fill.reverse ? low : high;
    // From 0 to 100 with an amount of 0.3 the cut is at 30; reversed, it starts from 100 and the
    // cut is at 70.
    const float cut = start + (end - start) * amount;

    for (std::size_t quad = firstVertex; quad + 4 <= mesh.vertices.size(); quad += 4) {
        Vertex* corners = &mesh.vertices[quad];
        // The quad's near and far edge along the axis, and the texture coordinate at each.
        std::size_t nearest = 0;
        std::size_t farthest = 0;
        for (std::size_t i = 1; i < 4; ++i) {
            const bool nearer = fill.reverse ? position(corners[i]) > position(corners[nearest])
                                             : position(corners[i]) < position(corners[nearest]);
            const bool farther = fill.reverse ? position(corners[i]) < position(corners[farthest])
                                              : position(corners[i]) > position(corners[farthest]);
            nearest = nearer ? i : nearest;
            farthest = farther ? i : farthest;
        }
        const float from = position(corners[nearest]);
        const float to = position(corners[farthest]);
        float t = to != from ? (cut - from) / (to - from) : 0.0f;
        t = std::clamp(t, 0.0f, 1.0f);
        // Worked out before the corners are moved, since it reads them. A quad from 20 to 40 cut
        // at 30 has t 0.5 and takes the coordinate halfway.
        const float uvCut = uv(corners[nearest]) + (uv(corners[farthest]) - uv(corners[nearest])) * t;
        for (std::size_t i = 0; i < 4; ++i) {
            const float along =
                end != start ? std::clamp((position(corners[i]) - start) / (end - start), 0.0f, 1.0f) : 0.0f;
            // Corners past the cut are pulled back to it. A quad wholly past it has all four
            // pulled there and collapses to no area, while one wholly before it is unchanged.
            if (amount < along) {
                position(corners[i]) = cut;
                uv(corners[i]) = uvCut;
            }
        }
    }
}

void AppendRadialFill(Mesh& mesh, const Sprite& sprite, const Rect& rect, const Fill& fill, const ImageLook& look) {
    const float amount = std::clamp(fill.amount, 0.0f, 1.0f);
    if (amount <= 0.0f || rect.IsEmpty()) {
        return;
    }
    // A full turn is the plain quad, which needs no fan.
    if (amount >= 1.0f) {
        AppendSimple(mesh, sprite, rect, look);
        return;
    }
    const std::size_t first = mesh.vertices.size();
    const UvMap map{rect, sprite.uvMin, sprite.uvMax};
    const glm::vec2 centre{rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f};
    const float halfWidth = rect.width * 0.5f;
    const float halfHeight = rect.height * 0.5f;
    const float sweep = amount * 2.0f * std::numbers::pi_v<float>;
    // Clockwise from straight up; anticlockwise mirrors it.
    const float side = fill.reverse ? -1.0f : 1.0f;
    // Follows a ray from the centre to the rectangle's border. The nearer of the vertical and
    // horizontal sides is the one it meets; a ray parallel to a side never reaches it, hence the
    // infinity.
    auto edgePoint = [&](float angle) {
        const glm::vec2 direction{std::sin(angle) * side, std::cos(angle)};
        const float reachX = direction.x != 0.0f ? halfWidth / std::abs(direction.x) : INFINITY;
        const float reachY = direction.y != 0.0f ? halfHeight / std::abs(direction.y) : INFINITY;
        const float reach = std::min(reachX, reachY);
        return glm::vec2{centre.x + direction.x * reach, centre.y + direction.y * reach};
    };
    auto add = [&](glm::vec2 point) {
        const glm::vec2 at = map.At(point.x, point.y);
        mesh.vertices.push_back({point.x, point.y, look.tint, at.x, at.y});
    };

    const int centreIndex = static_cast<int>(mesh.vertices.size());
    add(centre);
    add(edgePoint(0.0f));
    // The angle from straight up to the top right corner, 45 degrees for a square. The other three
    // corners follow from it by symmetry.
    const float corner = std::atan2(halfWidth, halfHeight);
    const float pi = std::numbers::pi_v<float>;
    // Corners the sweep has passed need a vertex of their own, or the straight line between two
    // border points would cut them off. The angles must rise, because the fan joins neighbouring
    // vertices.
    for (const float angle : {corner, pi - corner, pi + corner, 2.0f * pi - corner}) {
        if (angle < sweep) {
            add(edgePoint(angle));
        }
    }
    add(edgePoint(sweep));
    // Each triangle joins the centre to two neighbouring border points. On a square, an amount of
    // 0.3 sweeps 108 degrees and passes one corner, so there are three border points and two
    // triangles.
    for (int i = centreIndex + 1; i + 1 < static_cast<int>(mesh.vertices.size()); ++i) {
        mesh.indices.push_back(centreIndex);
        mesh.indices.push_back(i);
        mesh.indices.push_back(i + 1);
    }
    // The filled shape is mirrored along with the image, so `flipX` also turns a clockwise fill
    // anticlockwise.
    Flip(mesh, first, rect, look);
}

}  // namespace Vesk

#include "engine/text/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <string_view>

#include <hb.h>
#include <linebreak.h>

#include "engine/text/GlyphAtlas.h"

namespace Vesk {
namespace {

// How far an italic leans: x moves by this much for each unit above the baseline.
constexpr float ITALIC_SHEAR = 0.2f;
// Room for rounding when comparing a layout with its box.
constexpr float FIT_SLACK = 0.01f;
// Emboldening grows a glyph, and its advance, by this part of an em.
constexpr float EMBOLDEN_ADVANCE = 1.0f / 24.0f;

bool IsSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == U'\u3000';
}

// Characters that draw nothing and belong with the character before them.
bool IsIgnorable(char32_t c) {
    return (c >= 0x200B && c <= 0x200F) || (c >= 0xFE00 && c <= 0xFE0F) || c == 0xFEFF || c == 0x00AD ||
           (c >= 0xE0100 && c <= 0xE01EF) || c == 0x2060;
}

bool IsCombining(char32_t c) {
    return (c >= 0x0300 && c <= 0x036F) || (c >= 0x3099 && c <= 0x309A) || (c >= 0x20D0 && c <= 0x20FF);
}

bool IsControl(char32_t c) {
    return (c < 0x20 && c != U'\n' && c != U'\t') || c == 0x7F;
}

struct CharInfo {
    char32_t character = 0;
    const FontFamily* family = nullptr;
    const FontFace* face = nullptr;  // what shapes and draws it
    float size = 0.0f;               // units an em, before shrinking
    bool embolden = false;
    bool italic = false;
    Colour colour;
    std::uint32_t step = 0;
    float advance = 0.0f;  // units, before shrinking
    std::uint32_t firstGlyph = 0;
    std::uint32_t glyphCount = 0;
};

struct ShapedGlyph {
    std::uint32_t glyph = 0;
    float advance = 0.0f;  // ems
    float offsetX = 0.0f;
    float offsetY = 0.0f;
};

// A break chance of our own beside the line breaker's: taken only where a line has no ordinary one.
constexpr char WEAK_BREAK = 'w';

struct LineSpan {
    std::size_t start = 0;
    std::size_t end = 0;  // past the last character, newline excluded
    float width = 0.0f;   // trailing spaces excluded
    float ascent = 0.0f;
    float descent = 0.0f;
    float gap = 0.0f;
};

// What a text needs for laying out at any size: characters with faces, shaped glyphs and break chances.
class Prepared {
public:
    Prepared(std::string_view text, const TextStyle& style, TextLayout& out) : _style(style) {
        const StyledText styled = ParseRichText(text, style.plain);
        out.stepCount = styled.stepCount;
        ResolveFaces(styled, out);
        Shape();
        FindBreaks();
    }

    // Lines at `factor` times the sizes; whether they fit the box. Without `insideKatakana` a katakana word too
    // long for a line counts as not fitting, as any other unbreakable word does.
    bool BreakLines(float factor, const Rect& box, bool insideKatakana, std::vector<LineSpan>& lines,
                    float& height) const {
        lines.clear();
        bool brokeWord = false;
        const float limit = box.width;
        const bool wraps = _style.wrap && limit > 0.0f;
        std::size_t start = 0;
        float width = 0.0f;
        std::ptrdiff_t lastBreak = -1;
        std::ptrdiff_t lastWeakBreak = -1;  // inside a katakana word: only when no better break is on the line
        for (std::size_t i = 0; i < _chars.size(); ++i) {
            const CharInfo& info = _chars[i];
            if (info.character == U'\n') {
                lines.push_back(MakeLine(start, i, factor));
                start = i + 1;
                width = 0.0f;
                lastBreak = -1;
                continue;
            }
            const float advance = info.advance * factor;
            // A space may hang past the edge; anything else goes to the next line.
            while (wraps && !IsSpace(info.character) && i > start && width + advance > limit + FIT_SLACK) {
                const std::ptrdiff_t weak = insideKatakana ? lastWeakBreak : -1;
                const std::ptrdiff_t chosen = lastBreak >= static_cast<std::ptrdiff_t>(start) ? lastBreak : weak;
                if (chosen >= static_cast<std::ptrdiff_t>(start)) {
                    const auto breakAt = static_cast<std::size_t>(chosen) + 1;
                    lines.push_back(MakeLine(start, breakAt, factor));
                    start = breakAt;
                    width = 0.0f;
                    for (std::size_t k = start; k < i; ++k) {
                        width += _chars[k].advance * factor;
                    }
                    lastBreak = -1;
                    lastWeakBreak = -1;
                    // The weak chances between the new start and here still count.
                    for (std::size_t k = start; k < i; ++k) {
                        if (_breaks[k] == WEAK_BREAK) {
                            lastWeakBreak = static_cast<std::ptrdiff_t>(k);
                        }
                    }
                } else {
                    // No break is allowed inside this word, and it is wider than the box.
                    lines.push_back(MakeLine(start, i, factor));
                    start = i;
                    width = 0.0f;
                    brokeWord = true;
                }
            }
            width += advance;
            if (_breaks[i] == LINEBREAK_ALLOWBREAK) {
                lastBreak = static_cast<std::ptrdiff_t>(i);
            } else if (_breaks[i] == WEAK_BREAK) {
                lastWeakBreak = static_cast<std::ptrdiff_t>(i);
            }
        }
        lines.push_back(MakeLine(start, _chars.size(), factor));
        if (_chars.empty()) {
            height = 0.0f;  // nothing to show always fits
            return true;
        }

        height = lines.front().ascent + lines.back().descent;
        float widest = 0.0f;
        for (std::size_t k = 0; k < lines.size(); ++k) {
            widest = std::max(widest, lines[k].width);
            if (k + 1 < lines.size()) {
                height += LineDistance(lines[k], lines[k + 1]);
            }
        }
        const bool fitsHeight = box.height <= 0.0f || height <= box.height + FIT_SLACK;
        const bool fitsWidth = box.width <= 0.0f || (wraps ? !brokeWord : widest <= box.width + FIT_SLACK);
        return fitsHeight && fitsWidth;
    }

    bool HasBreaksInsideKatakana() const { return std::ranges::find(_breaks, WEAK_BREAK) != _breaks.end(); }

    float LineDistance(const LineSpan& above, const LineSpan& below) const {
        return _style.lineSpacing * (above.descent + below.ascent + std::max(above.gap, below.gap));
    }

    void Place(float factor, const Rect& box, const std::vector<LineSpan>& lines, float height, TextLayout& out) const {
        float top = box.Top();
        if (_style.vertical == VerticalAlign::Middle) {
            top = box.y + (box.height + height) * 0.5f;
        } else if (_style.vertical == VerticalAlign::Bottom) {
            top = box.y + height;
        }
        float baseline = top - lines.front().ascent;
        float widest = 0.0f;
        for (std::size_t k = 0; k < lines.size(); ++k) {
            const LineSpan& line = lines[k];
            if (k > 0) {
                baseline -= LineDistance(lines[k - 1], line);
            }
            widest = std::max(widest, line.width);
            float x = box.x;
            if (_style.horizontal == HorizontalAlign::Centre) {
                x = box.x + (box.width - line.width) * 0.5f;
            } else if (_style.horizontal == HorizontalAlign::Right) {
                x = box.Right() - line.width;
            }
            TextLine placed{static_cast<std::uint32_t>(out.glyphs.size()), 0, line.width, baseline};
            for (std::size_t i = line.start; i < line.end; ++i) {
                const CharInfo& info = _chars[i];
                const float size = info.size * factor;
                float pen = x;
                for (std::uint32_t g = info.firstGlyph; g < info.firstGlyph + info.glyphCount; ++g) {
                    const ShapedGlyph& shaped = _glyphs[g];
                    if (!IsSpace(info.character)) {
                        out.glyphs.push_back({info.face,
                                              shaped.glyph,
                                              {pen + shaped.offsetX * size, baseline + shaped.offsetY * size},
                                              size,
                                              info.colour,
                                              info.embolden,
                                              info.italic,
                                              info.step,
                                              static_cast<std::uint32_t>(k),
                                              info.character});
                    }
                    pen += shaped.advance * size + (info.embolden ? EMBOLDEN_ADVANCE * size : 0.0f);
                }
                x += info.advance * factor;
            }
            placed.glyphCount = static_cast<std::uint32_t>(out.glyphs.size()) - placed.firstGlyph;
            out.lines.push_back(placed);
        }
        out.extent = {widest, height};
    }

private:
    void ResolveFaces(const StyledText& styled, TextLayout& out) {
        const auto& families = _style.fonts->families;
        _chars.reserve(styled.chars.size());
        const FontFamily* previous = nullptr;
        for (const StyledChar& each : styled.chars) {
            CharInfo info;
            info.character = each.character == U'\t' ? U' ' : each.character;
            info.size = each.style.size ? *each.style.size : _style.size * each.style.sizeScale;
            info.italic = each.style.italic;
            info.colour = each.style.colour ? *each.style.colour : _style.colour;
            info.step = each.step;
            if (IsControl(info.character)) {
                continue;  // draws nothing, takes no room
            }
            const char32_t c = info.character;
            const bool follows = c == U'\n' || IsIgnorable(c) || IsCombining(c);
            // What follows a character, and a space the previous font has, stay in the previous font.
            if (previous != nullptr && (follows || (IsSpace(c) && previous->regular->GlyphFor(c) != 0))) {
                info.family = previous;
            } else {
                for (const FontFamily& family : families) {
                    if (family.regular && family.regular->GlyphFor(c) != 0) {
                        info.family = &family;
                        break;
                    }
                }
                if (info.family == nullptr) {
                    info.family = &families.front();
                    if (!follows && std::ranges::find(out.missing, c) == out.missing.end()) {
                        out.missing.push_back(c);
                    }
                }
            }
            previous = info.family;
            const bool heavier = each.style.bold && info.family->bold != nullptr;
            info.face = heavier ? info.family->bold.get() : info.family->regular.get();
            info.embolden = each.style.bold && !heavier;
            _chars.push_back(info);
        }
    }

    void Shape() {
        hb_buffer_t* buffer = hb_buffer_create();
        const hb_language_t language = hb_language_from_string(_style.fonts->language.c_str(), -1);
        std::size_t start = 0;
        while (start < _chars.size()) {
            std::size_t end = start + 1;
            while (end < _chars.size() && _chars[end].face == _chars[start].face && _chars[end].character != U'\n' &&
                   _chars[start].character != U'\n') {
                ++end;
            }
            if (_chars[start].character == U'\n') {
                _chars[start].firstGlyph = static_cast<std::uint32_t>(_glyphs.size());
                start = end;
                continue;
            }
            hb_buffer_clear_contents(buffer);
            hb_buffer_set_content_type(buffer, HB_BUFFER_CONTENT_TYPE_UNICODE);
            for (std::size_t i = start; i < end; ++i) {
                hb_buffer_add(buffer, _chars[i].character, static_cast<unsigned>(i));
            }
            hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
            hb_buffer_set_language(buffer, language);
            hb_buffer_guess_segment_properties(buffer);
            hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
            const FontFace& face = *_chars[start].face;
            hb_shape(face.Shaper(), buffer, nullptr, 0);
            unsigned count = 0;
            const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
            const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, nullptr);
            const auto em = static_cast<float>(face.UnitsPerEm());
            for (std::size_t i = start; i < end; ++i) {
                _chars[i].firstGlyph = static_cast<std::uint32_t>(_glyphs.size());
            }
            // Clusters rise left to right; each glyph belongs to the first character of its cluster.
            for (unsigned g = 0; g < count; ++g) {
                const std::size_t owner = std::clamp<std::size_t>(infos[g].cluster, start, end - 1);
                CharInfo& info = _chars[owner];
                if (info.glyphCount == 0) {
                    info.firstGlyph = static_cast<std::uint32_t>(_glyphs.size());
                }
                ++info.glyphCount;
                _glyphs.push_back({infos[g].codepoint, static_cast<float>(positions[g].x_advance) / em,
                                   static_cast<float>(positions[g].x_offset) / em,
                                   static_cast<float>(positions[g].y_offset) / em});
            }
            start = end;
        }
        hb_buffer_destroy(buffer);

        for (CharInfo& info : _chars) {
            info.advance = 0.0f;
            for (std::uint32_t g = info.firstGlyph; g < info.firstGlyph + info.glyphCount; ++g) {
                info.advance += _glyphs[g].advance * info.size + (info.embolden ? EMBOLDEN_ADVANCE * info.size : 0.0f);
            }
        }
    }

    void FindBreaks() {
        static std::once_flag started;
        std::call_once(started, [] { init_linebreak(); });
        std::vector<utf32_t> characters(_chars.size());
        for (std::size_t i = 0; i < _chars.size(); ++i) {
            characters[i] = _chars[i].character;
        }
        _breaks.assign(_chars.size(), LINEBREAK_NOBREAK);
        if (!characters.empty()) {
            set_linebreaks_utf32(characters.data(), characters.size(), _style.fonts->language.c_str(), _breaks.data());
        }
        // Japanese is set strictly: a line never starts with a small kana or a prolonged-sound mark, which belong
        // to the syllable before them ("ピクニ|ック" would read as two words). And a katakana word, which has no
        // space to end it, breaks inside only when it cannot go down whole ("ゆきんこ|ウィンブルルート", not
        // "ゆきんこウィンブル|ルート").
        for (std::size_t i = 0; i + 1 < characters.size(); ++i) {
            if (_breaks[i] != LINEBREAK_ALLOWBREAK) {
                continue;
            }
            if (IsJapaneseNonStarter(characters[i + 1])) {
                _breaks[i] = LINEBREAK_NOBREAK;
            } else if (IsKatakanaLetter(characters[i]) && IsKatakanaLetter(characters[i + 1])) {
                _breaks[i] = WEAK_BREAK;
            }
        }
    }

    // A katakana letter or the prolonged-sound mark; the middle dot, which parts words, is not.
    static bool IsKatakanaLetter(utf32_t c) {
        const bool katakana = c >= 0x30A1 && c <= 0x30FF && c != 0x30FB;
        const bool smallExtension = c >= 0x31F0 && c <= 0x31FF;
        const bool halfWidth = c >= 0xFF66 && c <= 0xFF9F;
        return katakana || smallExtension || halfWidth;
    }

    static bool IsJapaneseNonStarter(utf32_t c) {
        static constexpr std::u32string_view NON_STARTERS =
            U"ぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶーゝゞヽヾ々";
        const bool smallKatakanaExtension = c >= 0x31F0 && c <= 0x31FF;
        return smallKatakanaExtension || NON_STARTERS.find(static_cast<char32_t>(c)) != std::u32string_view::npos;
    }

    LineSpan MakeLine(std::size_t start, std::size_t end, float factor) const {
        LineSpan line{start, end};
        std::size_t visibleEnd = end;
        while (visibleEnd > start && IsSpace(_chars[visibleEnd - 1].character)) {
            --visibleEnd;
        }
        for (std::size_t i = start; i < visibleEnd; ++i) {
            line.width += _chars[i].advance * factor;
        }
        // An empty line is as tall as the character that ended it, or as the label's own size.
        auto measure = [&](const FontFace& face, float size) {
            line.ascent = std::max(line.ascent, face.Ascender() * size);
            line.descent = std::max(line.descent, -face.Descender() * size);
            line.gap = std::max(line.gap, (face.LineHeight() - face.Ascender() + face.Descender()) * size);
        };
        for (std::size_t i = start; i < end; ++i) {
            measure(*_chars[i].face, _chars[i].size * factor);
        }
        if (start == end) {
            if (end < _chars.size()) {
                measure(*_chars[end].face, _chars[end].size * factor);
            } else {
                measure(*_style.fonts->families.front().regular, _style.size * factor);
            }
        }
        return line;
    }

    const TextStyle& _style;
    std::vector<CharInfo> _chars;
    std::vector<ShapedGlyph> _glyphs;
    std::vector<char> _breaks;
};

}  // namespace

void LayoutText(TextLayout& out, std::string_view text, const TextStyle& style, const Rect& box) {
    out.glyphs.clear();
    out.lines.clear();
    out.missing.clear();
    out.overflow = false;
    out.extent = {0.0f, 0.0f};
    out.stepCount = 0;
    out.size = style.size;
    if (!style.fonts || style.fonts->IsEmpty() || !style.fonts->families.front().regular || style.size <= 0.0f) {
        out.stepCount = ParseRichText(text, style.plain).stepCount;
        out.overflow = !text.empty();
        return;
    }

    const Prepared prepared(text, style, out);
    std::vector<LineSpan> lines;
    float height = 0.0f;
    float factor = 1.0f;
    const float smallest = style.shrinkToFit ? std::min(1.0f, style.minimumSize / style.size) : 1.0f;
    // The largest size, down to the smallest allowed, at which the text fits; false when none does.
    const auto fitSize = [&](bool insideKatakana) {
        if (prepared.BreakLines(1.0f, box, insideKatakana, lines, height)) {
            factor = 1.0f;
            return true;
        }
        if (smallest >= 1.0f || !prepared.BreakLines(smallest, box, insideKatakana, lines, height)) {
            return false;
        }
        // To within a thousandth of the range.
        float fits = smallest;
        float tooLarge = 1.0f;
        for (int i = 0; i < 10; ++i) {
            const float middle = (fits + tooLarge) * 0.5f;
            if (prepared.BreakLines(middle, box, insideKatakana, lines, height)) {
                fits = middle;
            } else {
                tooLarge = middle;
            }
        }
        factor = fits;
        prepared.BreakLines(factor, box, insideKatakana, lines, height);
        return true;
    };
    // A name such as a tower's reads as one word, so a smaller size that keeps a katakana word whole is better
    // than a break inside it; the break is the last resort before overflowing.
    if (!fitSize(false) && !(prepared.HasBreaksInsideKatakana() && fitSize(true))) {
        factor = smallest;
        prepared.BreakLines(factor, box, true, lines, height);
        out.overflow = true;
    }
    out.size = style.size * factor;
    prepared.Place(factor, box, lines, height, out);
}

void BuildTextMesh(Mesh& mesh, const TextLayout& layout, const TextStyle& style, GlyphAtlas& atlas, float rasterScale,
                   std::uint32_t visibleSteps) {
    if (rasterScale <= 0.0f) {
        return;
    }
    const float outlinePixels = style.outlineWidth > 0.0f ? style.outlineWidth * rasterScale : 0.0f;
    auto visible = [&](const PlacedGlyph& glyph) { return glyph.step < visibleSteps; };

    // Every glyph first goes into the atlas, which may grow and so move every texture coordinate.
    for (const PlacedGlyph& glyph : layout.glyphs) {
        if (visible(glyph)) {
            if (outlinePixels > 0.0f) {
                atlas.Find(*glyph.face, glyph.glyph, glyph.size * rasterScale, glyph.embolden, outlinePixels);
            }
            atlas.Find(*glyph.face, glyph.glyph, glyph.size * rasterScale, glyph.embolden, 0.0f);
        }
    }

    const auto atlasWidth = static_cast<float>(atlas.Width());
    const auto atlasHeight = static_cast<float>(atlas.Height());
    auto append = [&](const PlacedGlyph& glyph, float outline, Colour colour) {
        const GlyphAtlas::Entry* entry =
            atlas.Find(*glyph.face, glyph.glyph, glyph.size * rasterScale, glyph.embolden, outline);
        if (entry == nullptr || entry->rect.width <= 0 || entry->rect.height <= 0) {
            return;
        }
        // Glyph pictures sit on whole output pixels, which keeps them sharp.
        const float penX = std::round(glyph.pen.x * rasterScale);
        const float penY = std::round(glyph.pen.y * rasterScale);
        const float width = static_cast<float>(entry->rect.width) / rasterScale;
        const float height = static_cast<float>(entry->rect.height) / rasterScale;
        const float left = (penX + entry->offsetX) / rasterScale;
        const float top = (penY + entry->offsetY) / rasterScale;
        const std::size_t first = mesh.vertices.size();
        mesh.AppendQuad(
            {left, top - height, width, height},
            {static_cast<float>(entry->rect.x) / atlasWidth, static_cast<float>(entry->rect.y) / atlasHeight},
            {static_cast<float>(entry->rect.x + entry->rect.width) / atlasWidth,
             static_cast<float>(entry->rect.y + entry->rect.height) / atlasHeight},
            colour);
        if (glyph.italic) {
            for (std::size_t i = first; i < mesh.vertices.size(); ++i) {
                mesh.vertices[i].x += (mesh.vertices[i].y - glyph.pen.y) * ITALIC_SHEAR;
            }
        }
    };
    if (outlinePixels > 0.0f) {
        for (const PlacedGlyph& glyph : layout.glyphs) {
            if (visible(glyph)) {
                Colour outline = style.outlineColour;
                outline.a = static_cast<std::uint8_t>((outline.a * glyph.colour.a + 127) / 255);
                append(glyph, outlinePixels, outline);
            }
        }
    }
    for (const PlacedGlyph& glyph : layout.glyphs) {
        if (visible(glyph)) {
            append(glyph, 0.0f, glyph.colour);
        }
    }
}

}  // namespace Vesk

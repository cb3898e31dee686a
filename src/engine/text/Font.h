#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

struct FT_FaceRec_;
struct FT_LibraryRec_;
struct hb_font_t;

namespace Vesk {

/// Fonts: faces read from font files, and the fallback chains that let one label show every script.
///
/// A face is read once and shared; it lives while any chain, layout or glyph cache holds it. Faces, chains and
/// layouts belong to the main thread.

/// One face of a font file (a collection holds several; `index` picks one).
class FontFace {
public:
    /// Nothing, with `error` set to one line naming the file, when it cannot be read.
    static std::shared_ptr<FontFace> Load(const std::filesystem::path& file, int index, std::string& error);
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;
    ~FontFace();

    /// The face's glyph for a character, or 0 when it has none.
    std::uint32_t GlyphFor(char32_t character) const;
    /// Font units to an em.
    int UnitsPerEm() const { return _unitsPerEm; }
    /// Line metrics in ems: the designed em box above the baseline and below it (negative), and the distance from
    /// one baseline to the next.
    float Ascender() const { return _ascender; }
    float Descender() const { return _descender; }
    float LineHeight() const { return _lineHeight; }
    const std::string& Name() const { return _name; }
    /// Tells faces apart for as long as the process runs, even one made where an ended one was.
    std::uint64_t Serial() const { return _serial; }
    const std::filesystem::path& File() const { return _file; }

    FT_FaceRec_* Native() const { return _face; }
    /// A shaping font at the face's own units (one unit a font unit), so positions scale exactly with the size.
    hb_font_t* Shaper() const { return _shaper; }

private:
    FontFace() = default;

    std::shared_ptr<FT_LibraryRec_> _library;  // declared first, so it ends last
    FT_FaceRec_* _face = nullptr;
    hb_font_t* _shaper = nullptr;
    int _unitsPerEm = 1000;
    float _ascender = 0.8f;
    float _descender = -0.2f;
    float _lineHeight = 1.0f;
    std::string _name;
    std::filesystem::path _file;
    std::uint64_t _serial = 0;
};

/// A font as a label names it: its regular face and, when the family has one, its heavier face for bold. Without
/// a heavier face, bold is drawn by emboldening the regular one.
struct FontFamily {
    std::shared_ptr<FontFace> regular;
    std::shared_ptr<FontFace> bold;
};

/// The faces a text is drawn with, in order: each character takes the first family whose regular face has it. A
/// character that none has is reported by the layout and drawn as the first face's missing-glyph box.
struct FontChain {
    std::vector<FontFamily> families;
    /// The line-breaking language ("ja", "zh", "en", ...): Japanese and Chinese may wrap between any two characters
    /// but where the rules forbid it.
    std::string language = "en";

    bool IsEmpty() const { return families.empty(); }
};

}  // namespace Vesk

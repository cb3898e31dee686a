/*
 * Reads a font file twice over, through FreeType for outlines and HarfBuzz for shaping, and joins
 * both in one face. `Load` fills the face step by step and leaves at the first failure, so the
 * destructor has to cope with a half-built one. Metrics are divided by the units per em, which
 * makes them independent of the drawn size.
 */
#include "engine/text/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include <algorithm>
#include <memory>

#include <fmt/format.h>
#include <hb-ot.h>
#include <hb.h>

#include "engine/text/FreeTypeLibrary.h"

namespace Vesk {

std::shared_ptr<FontFace> FontFace::Load(const std::filesystem::path& file, int index, std::string& error) {
    FT_Library library = FreeTypeLibrary();
    if (library == nullptr) {
        error = "cannot start the font engine";
        return nullptr;
    }
    // Owned from the start, so each early return below frees whatever has been opened so far.
    std::shared_ptr<FontFace> face(new FontFace());
    face->_file = file;
    // Counts up from 1 and is never reused, unlike an address, so glyphs cached under an ended
    // face cannot match a new one. The plain counter relies on loading from one thread.
    static std::uint64_t serials = 0;
    face->_serial = ++serials;
    face->_library = FreeTypeLibraryHandle();
    if (FT_New_Face(library, file.c_str(), index, &face->_face) != 0) {
        // Null keeps the destructor from closing a face that never opened.
        face->_face = nullptr;
        error = fmt::format("cannot read the font {} (face {})", file.string(), index);
        return nullptr;
    }
    if (!FT_IS_SCALABLE(face->_face)) {
        error = fmt::format("the font {} has no outlines", file.string());
        return nullptr;
    }

    hb_blob_t* blob = hb_blob_create_from_file_or_fail(file.c_str());
    if (blob == nullptr) {
        error = fmt::format("cannot read the font {}", file.string());
        return nullptr;
    }
    hb_face_t* shapingFace = hb_face_create(blob, static_cast<unsigned>(index));
    // The HarfBuzz face holds its own reference to the blob, and the font below one to the face,
    // so dropping ours leaves `_shaper` as sole owner of the chain.
    hb_blob_destroy(blob);
    face->_shaper = hb_font_create(shapingFace);
    hb_face_destroy(shapingFace);
    hb_ot_font_set_funcs(face->_shaper);
    face->_unitsPerEm = static_cast<int>(hb_face_get_upem(hb_font_get_face(face->_shaper)));
    if (face->_unitsPerEm <= 0) {
        face->_unitsPerEm = face->_face->units_per_EM > 0 ? face->_face->units_per_EM : 1000;
    }
    // Shaping at the face's own units keeps every position exact at any size.
    hb_font_set_scale(face->_shaper, face->_unitsPerEm, face->_unitsPerEm);

    hb_font_extents_t extents{};
    const auto em = static_cast<float>(face->_unitsPerEm);
    if (hb_font_get_h_extents(face->_shaper, &extents) && extents.ascender > 0) {
        face->_ascender = static_cast<float>(extents.ascender) / em;
        face->_descender = static_cast<float>(extents.descender) / em;
        // The descender is negative, so subtracting adds it: 1000, -300 and a gap of 0 at 1000
        // units give 1.3 ems.
        face->_lineHeight = static_cast<float>(extents.ascender - extents.descender + extents.line_gap) / em;
    } else {
        face->_ascender = static_cast<float>(face->_face->ascender) / em;
        face->_descender = static_cast<float>(face->_face->descender) / em;
        face->_lineHeight = static_cast<float>(face->_face->height) / em;
    }
    // A line's own height is the designed em box, which centres text in a label as it looks; the wider clipping
    // metrics above only space the lines apart.
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face->_face, FT_SFNT_OS2));
    // FreeType marks a missing table with version 0xFFFF. A box without a positive ascender or
    // taller than two ems is not believed, and the metrics above stay.
    if (os2 != nullptr && os2->version != 0xFFFF && os2->sTypoAscender > 0 &&
        os2->sTypoAscender - os2->sTypoDescender <= face->_unitsPerEm * 2) {
        face->_ascender = static_cast<float>(os2->sTypoAscender) / em;
        face->_descender = static_cast<float>(os2->sTypoDescender) / em;
    }
    // Lines are never closer than the box is tall, so neighbouring boxes cannot overlap.
    face->_lineHeight = std::max(face->_lineHeight, face->_ascender - face->_descender);
    face->_name = fmt::format("{} {}", face->_face->family_name != nullptr ? face->_face->family_name : "?",
                              face->_face->style_name != nullptr ? face->_face->style_name : "");
    return face;
}

FontFace::~FontFace() {
    if (_shaper != nullptr) {
        hb_font_destroy(_shaper);
    }
    if (_face != nullptr) {
        FT_Done_Face(_face);
    }
}

std::uint32_t FontFace::GlyphFor(char32_t character) const {
    hb_codepoint_t glyph = 0;
    // Glyph 0 is the font's missing-glyph box, so it doubles as the answer for a character not
    // found.
    if (_shaper != nullptr && hb_font_get_nominal_glyph(_shaper, character, &glyph)) {
        return glyph;
    }
    return 0;
}

}  // namespace Vesk

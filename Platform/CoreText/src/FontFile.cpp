/*
 * Opens one font file for FreeType, HarfBuzz and cairo together and releases the three handles
 * together.
 */
#include "FontFile.h"

#include <cairo-ft.h>
#include <hb-ft.h>
#include <hb-ot.h>
#include <hb.h>

namespace CoreText {

std::unique_ptr<FontFile> FontFile::Open(FT_Library lib, const std::string& path, uint32_t traits)
{
    auto f = std::make_unique<FontFile>();
    if (FT_New_Face(lib, path.c_str(), 0, &f->face) != 0)
        return nullptr;
    f->path = path;
    f->traits = traits;
    // A face that is not scalable can report 0, which would make the scale below useless.
    f->upem = f->face->units_per_EM ? f->face->units_per_EM : 2048;
    hb_blob_t* blob = hb_blob_create_from_file(path.c_str());
    hb_face_t* face = hb_face_create(blob, 0);
    // The face keeps its own reference to the blob, as the font does to the face.
    hb_blob_destroy(blob);
    f->hbFont = hb_font_create(face);
    hb_face_destroy(face);
    // With one em as the scale, the extents come out in font units.
    hb_font_set_scale(f->hbFont, static_cast<int>(f->upem), static_cast<int>(f->upem));
    hb_font_extents_t ext {};
    hb_font_get_h_extents(f->hbFont, &ext);
    f->ascender = ext.ascender;
    f->descender = ext.descender;
    f->lineGap = ext.line_gap;
    f->underlinePosition = f->face->underline_position;
    f->cairoFace = cairo_ft_font_face_create_for_ft_face(f->face, FT_LOAD_NO_HINTING);
    return f;
}

FontFile::~FontFile()
{
    // The cairo face uses the FreeType face without owning it, so it goes first.
    if (cairoFace)
        cairo_font_face_destroy(cairoFace);
    if (hbFont)
        hb_font_destroy(hbFont);
    if (face)
        FT_Done_Face(face);
}

}

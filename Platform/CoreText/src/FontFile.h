/*
 * Holds a font file's library handles with its metrics in font units; Open fills it and the
 * destructor frees the handles.
 */
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <memory>
#include <string>

// Declared here so that includers need neither the HarfBuzz nor the cairo headers.
typedef struct hb_font_t hb_font_t;
typedef struct _cairo_font_face cairo_font_face_t;

namespace CoreText {

// One font file, opened once for the life of the process.
struct FontFile {
    static std::unique_ptr<FontFile> Open(FT_Library lib, const std::string& path, uint32_t traits);
    ~FontFile();

    std::string path;
    std::string family;
    uint32_t traits = 0;
    FT_Face face = nullptr;
    hb_font_t* hbFont = nullptr;
    cairo_font_face_t* cairoFace = nullptr;
    double upem = 2048;
    double ascender = 0, descender = 0, lineGap = 0, underlinePosition = 0;
};

}

#pragma once

#include "Plinth/Coord3x3Matrix.h"
#include "Plinth/CoordGeometry.h"
#include "Plinth/QuadChar.h"

#include <cstddef>
#include <cstdint>
#include <memory>

typedef struct _cairo cairo_t;
typedef struct _PopplerDocument PopplerDocument;
typedef struct _PopplerPage PopplerPage;

// Encoded data that a graphics context draws as its own drawing, not as a
// bitmap: the first page of a PDF, in points.
class NativeImage {
public:
    NativeImage(const NativeImage&) = delete;
    NativeImage& operator=(const NativeImage&) = delete;
    ~NativeImage();

    // Whether data of the type can be drawn this way.
    static bool CanLoad(Vireo::QuadChar type);
    // The data read; null when it is not of a type that loads, is damaged,
    // locked, has no page, or a page size out of range. The bytes are copied.
    static std::unique_ptr<NativeImage> Load(const uint8_t* bytes, size_t length, Vireo::QuadChar type);

    Vireo::QuadChar GetType() const { return m_type; }
    Vireo::CoordSize GetSize() const { return m_size; }
    // Draws the page stretched over the rectangle of user space.
    void Draw(cairo_t* cr, const Vireo::CoordRect& r) const;

private:
    NativeImage(PopplerDocument* document, PopplerPage* page, Vireo::QuadChar type, Vireo::CoordSize size);

    PopplerDocument* m_document;
    PopplerPage* m_page;
    Vireo::QuadChar m_type;
    Vireo::CoordSize m_size;
};

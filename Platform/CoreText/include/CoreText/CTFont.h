#pragma once

#include "Plinth/RefCountedObj.h"

#include <cstdint>
#include <string>

typedef struct hb_font_t hb_font_t;
typedef struct _cairo_font_face cairo_font_face_t;

namespace CoreText {

enum SymbolicTraits : uint32_t {
    kItalicTrait = 0x01,
    kBoldTrait = 0x02,
    kExpandedTrait = 0x20,
    kCondensedTrait = 0x40,
};

struct FontFile;

// A font face at a size, found through fontconfig by family and traits,
// optionally with a horizontal scale transform.
class CTFont : public Vireo::RefCountedObj {
public:
    // Null when fontconfig knows no face for the family.
    static Vireo::RefCountedObjPtr<CTFont> Create(const std::string& family, double size, uint32_t traits = 0, double hscale = 1.0);
    // The face of the same family that has all these traits, null when the family has none.
    Vireo::RefCountedObjPtr<CTFont> CopyWithSymbolicTraits(uint32_t traits) const;
    Vireo::RefCountedObjPtr<CTFont> CopyWithScale(double hscale) const;

    const std::string& Family() const { return m_family; }
    double Size() const { return m_size; }
    double HorizontalScale() const { return m_hscale; }
    uint32_t GetSymbolicTraits() const;
    double Ascent() const;
    double Descent() const;
    double Leading() const;
    double UnderlinePosition() const;
    const std::string& FilePath() const;

    hb_font_t* HarfBuzzFont() const;
    cairo_font_face_t* CairoFace() const;
    // Design units to points at this size.
    double Scale() const;

private:
    CTFont(const FontFile* file, std::string family, double size, double hscale);
    const FontFile* m_file;
    std::string m_family;
    double m_size;
    double m_hscale;
};

using CTFontRef = Vireo::RefCountedObjPtr<CTFont>;

// Test and start-up hook: forget every face looked up so far.
void CTFontResetCache();

}

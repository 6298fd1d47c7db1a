#pragma once

#include "CoreText/SystemFontManager.h"
#include "Lattice/IGraphicsText.h"
#include "Lattice/igColor.h"
#include "Plinth/CharacterStyle.h"
#include "Stratum/DBFontManager.h"

class XCoreTextStyle;

// A drawing style: system font, size, face, colour and direction.
class XGraphicsTextStyle : public IGraphicsTextStyle {
public:
    XGraphicsTextStyle(const Vireo::CharacterStyle& style, const Vireo::DBFontMapper& mapper, bool vertical);
    XGraphicsTextStyle(Vireo::SystemFontID font, float size, uint16_t face, const igColor& color, bool vertical);
    XGraphicsTextStyle(const XGraphicsTextStyle&) = default;

    std::unique_ptr<IGraphicsTextStyle> Clone() const override { return std::make_unique<XGraphicsTextStyle>(*this); }
    uint32_t GetFontID() const override { return m_fontID; }
    // The effective size: small caps and super- and subscript draw smaller.
    float GetPointSize() const override;
    float GetRawPointSize() const { return m_pointSize; }
    bool IsVertical() const override { return m_vertical; }
    igColor GetColor() const override { return m_color; }
    void SetColor(const igColor& c) override { m_color = c; }
    uint16_t GetSelectedFace() const override { return m_face; }
    void SetFace(uint16_t f) { m_face = f; }
    uint16_t GetFace() const { return m_face; }

    // The Core Text style of this style, from the process-wide cache.
    XCoreTextStyle& GetPlatformTextStyle() const;
    static void Purge();
    static size_t PlatformCacheSize();

    bool operator<(const XGraphicsTextStyle& o) const;

private:
    Vireo::SystemFontID m_fontID = 0;
    float m_pointSize = 12;
    uint16_t m_face = 0;
    igColor m_color;
    bool m_vertical = false;
};

// The installed font of a file's font id: the file's font catalogue names
// it; an id the catalogue does not know is the default font.
Vireo::SystemFontID XTextMapFileFont(const Vireo::DBFontMapper& mapper, uint16_t fileFontId);

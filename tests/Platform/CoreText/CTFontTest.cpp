/*
 * Checks font lookup, line measurement and drawing against the DejaVu fonts, whose known metrics
 * give the expected numbers. Fonts made by CTFont go into CTAttributes, from which CTLine lays out
 * a string that can be measured, searched by position or drawn on a cairo context. The last test
 * asks the font manager for fonts by name and for input-method text. The results hold only if font
 * lookup is limited to the expected fonts before the first lookup.
 */
#include "CoreText/SystemFontManager.h"
#include "CoreText/CTFont.h"
#include "CoreText/CTLine.h"

#include <cairo.h>
#include <gtest/gtest.h>

using namespace CoreText;

TEST(CTFont, FindsFacesByTraitsAndRefusesMissingOnes)
{
    CTFontRef plain = CTFont::Create("DejaVu Sans", 12);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->GetSymbolicTraits() & (kBoldTrait | kItalicTrait), 0u);
    EXPECT_NE(plain->FilePath().find("DejaVuSans.ttf"), std::string::npos);
    // The copy is looked up as a face of its own, so it can fail: a family without the wanted face
    // gives null, as the math font shows below, and not a plain face in its place.
    CTFontRef bold = plain->CopyWithSymbolicTraits(kBoldTrait);
    ASSERT_TRUE(bold);
    EXPECT_TRUE(bold->GetSymbolicTraits() & kBoldTrait);
    CTFontRef bi = plain->CopyWithSymbolicTraits(kBoldTrait | kItalicTrait);
    ASSERT_TRUE(bi);
    EXPECT_EQ(bi->GetSymbolicTraits() & 3u, 3u);
    // The math face has no bold.
    CTFontRef math = CTFont::Create("DejaVu Math TeX Gyre", 12);
    ASSERT_TRUE(math);
    EXPECT_FALSE(math->CopyWithSymbolicTraits(kBoldTrait));
    EXPECT_NEAR(plain->Ascent(), 11.14, 0.05);
    EXPECT_NEAR(plain->Descent(), 2.83, 0.05);
}

TEST(CTLine, WidthsOffsetsAndKerningSwitch)
{
    CTAttributes a { CTFont::Create("DejaVu Sans", 12), {}, {}, false };
    std::u16string s = u"AVAV";
    CTLineRef kerned = CTLine::Create(s.data(), s.size(), a);
    // A kern left unset keeps the font's own pair kerning, which draws A and V together; an
    // explicit 0.0 switches it off. The two are therefore different settings.
    a.kern = 0.0;
    CTLineRef flat = CTLine::Create(s.data(), s.size(), a);
    ASSERT_TRUE(kerned && flat);
    EXPECT_LT(kerned->GetTypographicWidth(), flat->GetTypographicWidth());
    EXPECT_EQ(flat->GetGlyphCount(), 4u);
    double x1 = flat->GetOffsetForStringIndex(1);
    EXPECT_GT(x1, 0);
    // An index at the end of the string is allowed and gives the whole width.
    EXPECT_EQ(flat->GetOffsetForStringIndex(4), flat->GetTypographicWidth());
    // A position maps to the nearest gap between characters: just left of the second character
    // gives 1, near the start gives 0, and far past the end is held to the length, 4.
    EXPECT_EQ(flat->GetStringIndexForPosition(x1 - 1), 1u);
    EXPECT_EQ(flat->GetStringIndexForPosition(0.5), 0u);
    EXPECT_EQ(flat->GetStringIndexForPosition(1000), 4u);
    a.kern = -0.1;
    CTLineRef tight = CTLine::Create(s.data(), s.size(), a);
    // The kern is added after all four characters, the last one included: 4 times -0.1 is -0.4.
    EXPECT_NEAR(tight->GetTypographicWidth(), flat->GetTypographicWidth() - 0.4, 1e-6);
    CTAttributes scaled { CTFont::Create("DejaVu Sans", 12, 0, 0.9), {}, 0.0, false };
    EXPECT_NEAR(CTLine::Create(s.data(), s.size(), scaled)->GetTypographicWidth(), flat->GetTypographicWidth() * 0.9, 1e-6);
}

TEST(CTLine, DrawsInkOnACairoSurface)
{
    cairo_surface_t* surf = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 60, 20);
    cairo_t* cr = cairo_create(surf);
    CTAttributes a { CTFont::Create("DejaVu Sans", 12), CTColor { 1, 0, 0, 1 }, {}, false };
    std::u16string s = u"Hi";
    CTLine::Create(s.data(), s.size(), a)->Draw(cr, 2, 15);
    // Cairo may hold drawing back, so the surface is flushed before its bytes are read directly.
    cairo_surface_flush(surf);
    int inked = 0;
    unsigned char* d = cairo_image_surface_get_data(surf);
    // A row of 60 ARGB32 pixels takes 240 bytes without padding, so one running index covers the
    // image. Byte 3 of a pixel is its alpha on a little-endian machine.
    for (int i = 0; i < 60 * 20; ++i)
        if (d[i * 4 + 3] > 0) ++inked;
    EXPECT_GT(inked, 20);
    cairo_destroy(cr);
    cairo_surface_destroy(surf);
}

TEST(SystemFontManager, FontsByNameAndTheInputMethodFont)
{
    using M = Vireo::SystemFontManager;
    const struct { const char* name; int32_t codeSet; const char* family; } byName[] = {
        { "DejaVu Sans", 0, "DejaVu Sans" },
        { "dejavu serif", 0, "DejaVu Serif" },
        { "HiraKakuProN-W3", 4, nullptr },
        { "No Such Family", 0, nullptr },
        // Installed, but without the glyphs of Japanese.
        { "DejaVu Sans", 4, nullptr },
        { "", 0, nullptr },
    };
    // A null family stands for a lookup that must give kNoFont. The name is matched without regard
    // to case, and a code set can refuse a font that is installed.
    for (const auto& c : byName) {
        Vireo::SystemFontID id = M::GetFontByName(c.name, c.codeSet);
        if (!c.family)
            EXPECT_EQ(id, M::kNoFont) << c.name;
        else
            EXPECT_EQ(M::GetFamily(id), c.family) << c.name;
    }

    // With only the pinned fonts, input-method text of every language is
    // shown in the pinned family of the layout font's kind.
    const struct { int32_t codeSet; bool serif; const char* family; } ime[] = {
        { 4, false, "DejaVu Sans" }, { 4, true, "DejaVu Serif" }, { 11, false, "DejaVu Sans" }, { 0, true, "DejaVu Serif" },
    };
    for (const auto& c : ime)
        EXPECT_EQ(M::GetFamily(M::GetInputMethodFont(c.codeSet, c.serif)), c.family) << c.codeSet << c.serif;
}

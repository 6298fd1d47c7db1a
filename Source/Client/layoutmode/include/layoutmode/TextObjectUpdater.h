#pragma once

#include "Plinth/CoordGeometry.h"
#include "Plinth/unistring.h"

#include <cstddef>
#include <cstdint>

namespace Vireo {
class LayoutObject;
class TLayoutObjectAttrs;
class TNLayout;
}

// Changes the text of a layout text object (or a button's label) and makes
// its bounds follow the text: the text is measured in the object's font,
// turned with the object, kept inside the layout and rounded outward to
// whole points. Made on the stack for one edit; SaveTextData writes the
// text back. A text of fixed size (ITextFlags::kFixedSize) keeps its width.
class TextObjectUpdater {
public:
    // The attributes, when given, are the object's; their paragraph style
    // tells whether the text has margins of its own.
    TextObjectUpdater(Vireo::TNLayout& layout, Vireo::LayoutObject& object, const Vireo::TLayoutObjectAttrs* attrs = nullptr);

    const Vireo::unistring& GetText() const { return m_text; }
    void SetText(Vireo::unistring text) { m_text = std::move(text); }

    // The bounds the text needs. Without expand the width stays; a turned
    // object keeps its anchor by its justification.
    Vireo::CoordRect CalcBoundsOnly(bool expand, bool forceRotation, bool adjustForPadding) const;
    void RecalcBounds(bool expand, bool forceRotation, bool adjustForPadding);
    // A text object's size becomes fixed once its text has margins of its
    // own or wraps in the width it has; a fixed size stays fixed.
    void RecalcLockBoundsFlag();
    // The widest line of the text in the object's font.
    double GetTextWidth() const;
    // 1 left, 2 centred, 3 right.
    int GetJustification() const;
    void SaveTextData();

    // Grows (or with grow false shrinks) a button's rectangle by its
    // padding and its icon beside or above the label.
    static void AdjustTextBoundsWithPaddingAndGlyph(const Vireo::LayoutObject& object, bool grow, Vireo::CoordRect& rect);
    // Places a turned rectangle against the starting bounds: 900, 1800 and
    // 2700 tenths of a degree by justification (2 centred, 3 right), then
    // inside the layout's width and height.
    static void PlaceRotated(Vireo::CoordRect& rect, const Vireo::CoordRect& start, int16_t rotation, int justification,
        double layoutHeight);
    // Floors the left and top and ceils the right and bottom.
    static void SnapOutward(Vireo::CoordRect& rect);

private:
    // The widest line; with a wrap width a text object's lines also end
    // at the last space that fits, as the object draws them.
    double MeasureText(size_t& lines, double& lineHeight, double wrapWidth = 0) const;

    uint32_t TextFlags() const;

    Vireo::TNLayout& m_layout;
    Vireo::LayoutObject& m_object;
    const Vireo::TLayoutObjectAttrs* m_attrs;
    Vireo::unistring m_text;
    Vireo::CoordRect m_start;
};

// Whether the text holds merge fields or symbols, kept in the text flags
// (ITextFlags::kExpanded). A text that comes to hold them takes the number,
// date and time formats of the window's selection attributes.
void LAY_ScanForSymbols(const Vireo::unistring& text, const Vireo::TLayoutObjectAttrs& selectionAttrs,
    uint32_t& textFlags, Vireo::TLayoutObjectAttrs& objectAttrs);

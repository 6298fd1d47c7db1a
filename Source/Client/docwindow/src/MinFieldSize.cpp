/*
 * Computes the smallest box that holds one line of a field's text in a given style, padding
 * included. The width counts only the padding and border allowance, as no text is measured.
 * Without a layout there is no theme to resolve the style against, and the size stays zero.
 */
#include "docwindow/MinFieldSize.h"

#include "docwindow/DSDocWindow.h"

#include "CoreText/CTFont.h"
#include "Plinth/Coord3x3Matrix.h"
#include "Trellis/BaseStyleConverter.h"
#include "Trellis/FieldLayoutObject.h"
#include "Trellis/StyleMetrics.h"
#include "Trellis/TNTheme.h"

#include <cmath>
#include <utility>

void GetMinFieldSize(const DSDocWindow& window, const Vireo::ObjectStyle& style, int16_t repetitions, int16_t rotation,
    Vireo::CoordSize& size, const Vireo::FieldLayoutObject* field)
{
    using S = Vireo::TNStyle;
    size = {};
    const Vireo::RefCountedObjPtr<Vireo::TNLayout>& layout = window.GetLayout();
    if (!layout)
        return;
    const Vireo::TNTheme& theme = layout->GetTheme();
    const Vireo::BaseStyleConverter self(style, theme, Vireo::LayoutObject::kField, S::kSelf, S::kNormal);
    std::string family = self.GetText(S::kFontFamily);
    if (family.empty())
        family = "DejaVu Sans";
    // A missing or non-positive font size counts as 12. If no font can be made, the text adds no
    // height.
    const float points = self.GetLength(S::kFontSize).value;
    if (const auto font = CoreText::CTFont::Create(family, points > 0 ? points : 12))
        size.height = std::ceil(font->Ascent() + font->Descent() + font->Leading());
    const Vireo::StyleMetrics m = Vireo::StyleMetrics::Compute(style, theme, Vireo::LayoutObject::kField);
    size.height += m.contentOffsetTop + m.contentOffsetBottom;
    size.width += m.contentOffsetLeft + m.contentOffsetRight;
    if (field && theme.IsClassic() && field->GetDisplayType() == 2)
        size.height -= 1;
    // The box has one border for every side, which also parts repetitions:
    // without it a point more at the top and the bottom, left and right.
    (void)repetitions;
    // Ascent 11.1 and descent 2.8 without leading round up to 14; offsets of 2 above and below
    // give 18, and a style without a border 20.
    if (m.borderTop <= 0) {
        size.height += 2;
        size.width += 2;
    }
    // The swap comes last because all the sums above are for unrotated text: 8 wide and 20 high
    // becomes 20 wide and 8 high.
    if (rotation == 900 || rotation == 2700)
        std::swap(size.width, size.height);
}

/*
 * Turns the resolved style of an object's own box into its border widths and content offsets, each
 * offset being the border plus that side's padding.
 */
#include "Trellis/StyleMetrics.h"

namespace Vireo {

StyleMetrics StyleMetrics::Compute(const ObjectStyle& style, const TNTheme& theme, uint8_t kind, TNStyle::State state)
{
    BaseStyleConverter self(style, theme, kind, TNStyle::kSelf, state);
    StyleMetrics m;
    float border = self.GetLength(TNStyle::kBorderWidth).value;
    // Without a border colour the border takes up no room: width 2 with padding 4 gives an offset
    // of 4, not 6.
    if (self.GetColor(TNStyle::kBorderColor).none)
        border = 0;
    m.borderTop = m.borderLeft = m.borderBottom = m.borderRight = border;
    m.contentOffsetTop = border + self.GetLength(TNStyle::kPaddingTop).value;
    m.contentOffsetLeft = border + self.GetLength(TNStyle::kPaddingLeft).value;
    m.contentOffsetBottom = border + self.GetLength(TNStyle::kPaddingBottom).value;
    m.contentOffsetRight = border + self.GetLength(TNStyle::kPaddingRight).value;
    return m;
}

}

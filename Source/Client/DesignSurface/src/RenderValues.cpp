/*
 * Helpers for border and background values: testing for a visible border, shrinking widths,
 * filling in sides and moving fill layers.
 */
#include "DesignSurface/RenderValues.h"

bool BorderData::HasBorder() const
{
    for (const BorderValue* v : { &left, &right, &top, &bottom })
        if (v->width != 0 && (m_imagedBox.image || v->style != 1))
            return true;
    return false;
}

void ScaleWidthsToFit(Vireo::Coord& a, Vireo::Coord& b, Vireo::Coord total)
{
    Vireo::Coord sum = a + b;
    if (!(total < sum))
        return;
    // Both lines divide by the sum taken beforehand, so the ratio is kept: 30 and 10 with a total
    // of 20 become 15 and 5.
    a = a / sum * total;
    b = b / sum * total;
}

void SetForBorderStyleNone(const BorderValue& value, BorderData& data)
{
    for (BorderValue* v : { &data.left, &data.right, &data.top, &data.bottom })
        if (v->style == 1)
            *v = value;
}

void BackgroundData::OffsetFillLayers(Vireo::Coord dx, Vireo::Coord dy)
{
    for (auto& l : m_layers) {
        l->originRect.Offset(dx, dy);
        l->clipRect.Offset(dx, dy);
        if (l->GetGradient())
            l->OffsetGradient(dx, dy);
    }
}

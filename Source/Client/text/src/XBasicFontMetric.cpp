/*
 * Answers font and text measurements by passing each one to the platform style or the platform
 * layout behind its argument. It keeps no state of its own, so one shared object can serve every
 * caller.
 */
#include "text/XBasicFontMetric.h"

#include "XCoreTextLayout.h"
#include "text/XGraphicsTextLayout.h"
#include "text/XGraphicsTextStyle.h"

namespace {

class XQuartzDefaultBasicFontMetric : public XBasicFontMetric {
public:
    float GraphemeWidth(const XGraphicsTextStyle& style, const char16_t* chars, uint32_t start, uint32_t count) override
    {
        return style.GetPlatformTextStyle().MeasureText(chars, start, count);
    }
    float GetAverageGraphemeWidth(const XGraphicsTextStyle& style) override { return style.GetPlatformTextStyle().GetAverageGraphemeWidth(); }
    // Passing the full length makes the platform layout measure its finished line instead of a
    // prefix.
    float MeasureText(XGraphicsTextLayout& layout) override { return layout.GetPlatformTextLayout().MeasureText(layout.GetLength()); }
    float MeasureText(XGraphicsTextLayout& layout, uint32_t count) override { return layout.GetPlatformTextLayout().MeasureText(count); }
    Vireo::CoordPoint CharOffsetToScreenPos(XGraphicsTextLayout& layout, uint32_t offset) override
    {
        return layout.GetPlatformTextLayout().CharOffsetToScreenPos(offset);
    }
    uint32_t ScreenPosToCharOffset(XGraphicsTextLayout& layout, const Vireo::CoordPoint& p) override
    {
        return layout.GetPlatformTextLayout().ScreenPosToCharOffset(p);
    }
    void GetFontMetrics(const XGraphicsTextStyle& style, XFontMetrics& m) override { style.GetPlatformTextStyle().GetFontMetrics(m); }
};

}

XBasicFontMetric& XBasicFontMetric::GetXDefaultBasicFontMetric(double, double, bool)
{
    // Created on the first call and kept until the program ends. The parameters have no influence
    // on which object is returned, and callers must not delete it.
    static XQuartzDefaultBasicFontMetric metric;
    return metric;
}

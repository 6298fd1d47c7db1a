/*
 * Owns one font width cache for the whole program and forwards two pixel conversions to XText.
 * GetFontWidthCache returns null before InitFontWidthCache and after DeleteFontWidthCache.
 */
#include "text/XText.h"
#include "text/XTextMetricCache.h"
#include "text/XTextMisc.h"

namespace {
std::unique_ptr<XTextMetricCache> gFontWidthCache;
}

// Calling this again destroys the previous cache, so pointers obtained earlier become invalid.
void XTextMisc::InitFontWidthCache() { gFontWidthCache = std::make_unique<XTextMetricCache>(1, 10); }
void XTextMisc::DeleteFontWidthCache() { gFontWidthCache.reset(); }
XTextMetricCache* XTextMisc::GetFontWidthCache() { return gFontWidthCache.get(); }

double XTextMisc::ConvertToPixels(double value, Vireo::ParagraphStyle::SpaceUnits units, double lineHeight, double resolution)
{
    return XText::ConvertToPixels(value, units, lineHeight, resolution);
}

double XTextMisc::GetLineHeightInPixels(double lineHeight, const Vireo::ParagraphStyle& style)
{
    return XText::GetLineHeightInPixels(lineHeight, style);
}

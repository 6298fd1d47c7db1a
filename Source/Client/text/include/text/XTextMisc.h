/*
 * Groups static helpers that manage one shared font width cache and convert paragraph spacing and
 * line heights to pixels.
 */
#pragma once

#include "Plinth/ParagraphStyle.h"

class XTextMetricCache;

// The engine's static utilities.
class XTextMisc {
public:
    static void InitFontWidthCache();
    static void DeleteFontWidthCache();
    static XTextMetricCache* GetFontWidthCache();
    static double ConvertToPixels(double value, Vireo::ParagraphStyle::SpaceUnits units, double lineHeight, double resolution);
    static double GetLineHeightInPixels(double lineHeight, const Vireo::ParagraphStyle& style);
};

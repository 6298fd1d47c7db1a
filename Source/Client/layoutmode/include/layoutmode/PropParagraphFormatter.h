#pragma once

#include "layoutmode/PropFormatter.h"

#include "Plinth/ParagraphStyle.h"

#include <cstdint>

// Paragraph attributes of text objects: alignment, indents, spacing with
// its units, tab stops and direction.
class PropParagraphFormatter : public PropFormatter {
public:
    static const PropParagraphFormatter& GetFormatter();

    bool CanApplyFormat(const Prop& prop, const Vireo::LayoutObject& object) const override;
    // Indents that would leave the object's text no room are refused.
    bool ApplyFormatImpl(const Prop& prop, Vireo::LayoutObject& object, const TNDocWindow* window) const override;
    // Writes one paragraph property into the style and sets its mask bits;
    // false for a key it does not take. Indents come in the window's ruler
    // units (points without a window), spacing in its units.
    bool ApplyFormatImplOnParaStyle(const Prop& prop, Vireo::ParagraphStyle& style, const TNDocWindow* window) const;

    // A length from one paragraph space unit into another (a line is 16 points).
    static double ConvertValue(const TNDocWindow& window, double length, Vireo::ParagraphStyle::SpaceUnits from,
        Vireo::ParagraphStyle::SpaceUnits to);
    // The limits of a position or length property in the window's ruler
    // units; a first-line indent may reach back to the left indent.
    static void SetValidation(Prop& prop, const TNDocWindow& window);
    // The largest spacing in the units.
    static void SetValidation(Prop& prop, Vireo::ParagraphStyle::SpaceUnits units);
};

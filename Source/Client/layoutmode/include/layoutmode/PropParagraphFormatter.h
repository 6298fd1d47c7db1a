#pragma once

#include "layoutmode/PropFormatter.h"

#include "Plinth/ParagraphStyle.h"

#include <cstdint>

// Paragraph attributes: alignment, indents, spacing with its units, tab
// stops and direction of text objects; the alignment of the text of other
// objects (fields, buttons, panels) in the state the inspector shows.
class PropParagraphFormatter : public PropFormatter {
public:
    static const PropParagraphFormatter& GetFormatter();

    // A concealed field takes no indents or spacing.
    bool CanApplyFormat(const Prop& prop, const Vireo::LayoutObject& object) const override;
    // Indents that would leave the object's text no room are refused.
    bool ApplyFormatImpl(const Prop& prop, Vireo::LayoutObject& object, const TNDocWindow* window) const override;
    // Writes one paragraph property into the style and sets its mask bits;
    // false for a key it does not take. Indents come in the window's ruler
    // units (points without a window), spacing in its units. A container
    // field takes no alignment, tab stops or direction.
    bool ApplyFormatImplOnParaStyle(const Prop& prop, Vireo::ParagraphStyle& style, const TNDocWindow* window,
        bool isContainerField = false) const;

    // A length from one paragraph space unit into another (a line is 16 points).
    static double ConvertValue(const TNDocWindow& window, double length, Vireo::ParagraphStyle::SpaceUnits from,
        Vireo::ParagraphStyle::SpaceUnits to);
    // The limits of a position or length property in the window's ruler
    // units; a first-line indent may reach back to the left indent.
    static void SetValidation(Prop& prop, const TNDocWindow& window);
    // The largest spacing in the units.
    static void SetValidation(Prop& prop, Vireo::ParagraphStyle::SpaceUnits units);
    // The distance between suggested new tab stops in ruler units.
    static float GetTabIncrement(int16_t rulerUnits);
};

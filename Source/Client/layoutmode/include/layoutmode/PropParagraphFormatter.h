#pragma once

#include "layoutmode/PropFormatter.h"

#include <cstdint>

// Paragraph attributes of text objects.
class PropParagraphFormatter : public PropFormatter {
public:
    static const PropParagraphFormatter& GetFormatter();

    bool CanApplyFormat(const Prop& prop, const Vireo::LayoutObject& object) const override;
    bool ApplyFormatImpl(const Prop& prop, Vireo::LayoutObject& object, const TNDocWindow* window) const override;
    // The limits of a position or length property in the window's ruler units.
    static void SetValidation(Prop& prop, const TNDocWindow& window);
};

#pragma once

#include "layoutmode/PropFormatter.h"

#include <cstdint>

// Character attributes of text objects.
class PropTextFormatter : public PropFormatter {
public:
    static const PropTextFormatter& GetFormatter();

    bool ApplyFormatImpl(const Prop& prop, Vireo::LayoutObject& object, const TNDocWindow* window) const override;
    // Objects whose text can sit at the top, middle or bottom of their box.
    static bool HasVerticalText(const Vireo::LayoutObject& object);
};

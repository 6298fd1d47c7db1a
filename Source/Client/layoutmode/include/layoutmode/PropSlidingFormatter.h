#pragma once

#include "layoutmode/PropFormatter.h"

#include <cstdint>

// Sliding and printing of objects; a panel stands for its control.
class PropSlidingFormatter : public PropFormatter {
public:
    static const PropSlidingFormatter& GetFormatter();

    bool CanApplyFormat(const Prop& prop, const Vireo::LayoutObject& object) const override;
    bool ApplyFormatImpl(const Prop& prop, Vireo::LayoutObject& object, const TNDocWindow* window) const override;
};

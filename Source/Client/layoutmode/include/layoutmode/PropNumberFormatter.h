#pragma once

#include "layoutmode/PropFormatter.h"

#include <cstdint>

// Number formats of objects and of the attributes new objects take.
class PropNumberFormatter : public PropFormatter {
public:
    static const PropNumberFormatter& GetFormatter();

    bool ApplyFormatImpl(const Prop& prop, Vireo::LayoutObject& object, const TNDocWindow* window) const override;
    bool ApplyFormatImpl(const Prop& prop, TSelectionAttrs& attrs, const TNDocWindow* window) const override;
};

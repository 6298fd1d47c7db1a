#pragma once

#include "layoutmode/PropFormatter.h"

#include <cstdint>

// Date formats of objects and of the attributes new objects take.
class PropDateFormatter : public PropFormatter {
public:
    static const PropDateFormatter& GetFormatter();

    bool ApplyFormatImpl(const Prop& prop, Vireo::LayoutObject& object, const TNDocWindow* window) const override;
    bool ApplyFormatImpl(const Prop& prop, TSelectionAttrs& attrs, const TNDocWindow* window) const override;
};

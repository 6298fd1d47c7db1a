#pragma once

#include "layoutmode/PropFormatter.h"

#include <cstdint>

namespace Vireo {
struct TTimeStyle;
}

// Time formats of objects and of the attributes new objects take.
class PropTimeFormatter : public PropFormatter {
public:
    static const PropTimeFormatter& GetFormatter();

    bool ApplyFormatImpl(const Prop& prop, Vireo::LayoutObject& object) const override;
    bool ApplyFormatImpl(const Prop& prop, TSelectionAttrs& attrs) const override;

    // Writes a time key into the style; false for any other key.
    static bool ApplyTimeKey(const Prop& prop, Vireo::TTimeStyle& time);
};

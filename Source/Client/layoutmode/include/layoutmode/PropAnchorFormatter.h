#pragma once

#include "layoutmode/PropFormatter.h"

#include <cstdint>

// Anchors objects to the window edges; a tab or slide control and its panels
// take the same anchors.
class PropAnchorFormatter : public PropFormatter {
public:
    static const PropAnchorFormatter& GetFormatter();

    bool CanApplyFormat(const Prop& prop, const Vireo::LayoutObject& object) const override;
    bool ApplyFormatImpl(const Prop& prop, Vireo::LayoutObject& object) const override;
    // One anchor key on one object; false for another key.
    static bool ApplyAnchor(const Prop& prop, Vireo::LayoutObject& object);
};

#pragma once

#include "layoutmode/PropFormatter.h"

#include <cstdint>

// Includes objects in quick find or leaves them out.
class PropQuickFindFormatter : public PropFormatter {
public:
    static const PropQuickFindFormatter& GetFormatter();

    bool ApplyFormatImpl(const Prop& prop, Vireo::LayoutObject& object, const TNDocWindow* window) const override;
};

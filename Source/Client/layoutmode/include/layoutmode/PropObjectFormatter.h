#pragma once

#include "layoutmode/PropFormatter.h"

#include <cstdint>

// Object-level properties: colours and lines of the object style, name,
// tooltip and hide condition, and the inspector's choice of sub-object and
// state.
class PropObjectFormatter : public PropFormatter {
public:
    static const PropObjectFormatter& GetFormatter();

    bool CanApplyFormat(const Prop& prop, const Vireo::LayoutObject& object) const override;
    bool ApplyFormatImpl(const Prop& prop, Vireo::LayoutObject* object, Vireo::ObjectStyle& style,
        const Vireo::CoordRect& rect, const TNDocWindow* window) const override;
    bool ApplyFormatImpl(const Prop& prop, Vireo::LayoutObject& object, const TNDocWindow* window) const override;

private:
    bool ApplyOwn(const Prop& prop, Vireo::LayoutObject& object) const;
};

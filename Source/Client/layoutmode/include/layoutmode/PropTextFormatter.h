#pragma once

#include "layoutmode/PropFormatter.h"

#include <cstdint>

// Character attributes of the text of objects: fields, text objects,
// buttons, tab panels and popovers, in the state the inspector shows.
class PropTextFormatter : public PropFormatter {
public:
    static const PropTextFormatter& GetFormatter();

    bool ApplyFormatImpl(const Prop& prop, Vireo::LayoutObject& object, const TNDocWindow* window) const override;
    bool ApplyFormatImplWithState(const Prop& prop, Vireo::LayoutObject& object, const TNDocWindow* window,
        Vireo::TNStyle::State state) const;
    // Objects whose text can sit at the top, middle or bottom of their box.
    static bool HasVerticalText(const Vireo::LayoutObject& object);
};

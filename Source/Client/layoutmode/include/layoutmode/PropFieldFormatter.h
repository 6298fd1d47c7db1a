#pragma once

#include "layoutmode/PropFormatter.h"

#include <cstdint>

// Field behaviour and data: entry, repetitions, scroll bars, value lists.
class PropFieldFormatter : public PropFormatter {
public:
    static const PropFieldFormatter& GetFormatter();

    bool ApplyFormatImpl(const Prop& prop, Vireo::LayoutObject& object) const override;
    bool ApplyFormatImpl(const Prop& prop, TSelectionAttrs& attrs) const override;
    bool ApplyFormatImpl(const Prop& prop, Vireo::LayoutObject& object, const TNDocWindow* window) const override;
    bool ApplyFormatImpl(const Prop& prop, TSelectionAttrs& attrs, const TNDocWindow* window) const override;
    void ResetData() const override;

    bool IsAutoCompleteAllowed() const { return mAutoCompleteAllowed; }

private:
    mutable bool mAutoCompleteAllowed = false;
};

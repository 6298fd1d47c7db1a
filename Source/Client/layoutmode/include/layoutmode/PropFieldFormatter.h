#pragma once

#include "layoutmode/PropFormatter.h"

#include <cstdint>

namespace Vireo {
class FieldLayoutObject;
}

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
    // Whether auto-complete may be turned on for the field; asks the user
    // at most once an apply pass, when a selected field would need indexing.
    bool ValidateAutoComplete(const Vireo::FieldLayoutObject& field, const TNDocWindow& window) const;
    // The first and last repetition shown run from 1 to the field's repetitions.
    static void SetRepetitionsValidation(const TNDocWindow& window);
    void MarkNeedsLayoutViewUpdate() const { mNeedsLayoutViewUpdate = true; }

private:
    mutable bool mAutoCompleteAllowed = false;
};

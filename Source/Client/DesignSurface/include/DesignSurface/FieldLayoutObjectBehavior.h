#pragma once

#include "Plinth/CoordGeometry.h"

#include <cstdint>

namespace Vireo {
class FieldLayoutObject;
class TNWindowModel;
struct DBFieldDefinition;
}
class LayoutObjectBehavior;

// Frames of one repetition of a field, shared by the browse and layout-mode
// field behaviours. A field's bounds hold all its shown repetitions side by
// side (a negative count runs them horizontally).
namespace FieldLayoutObjectBehavior {

// Repetition tests; without a field the view is a lone primary repetition.
bool IsRepetition(const Vireo::FieldLayoutObject* field);
bool IsHorizontalRepetition(const Vireo::FieldLayoutObject* field);
bool IsPrimaryRepetition(const Vireo::FieldLayoutObject* field, int16_t repetition);
bool IsFinalRepetition(const Vireo::FieldLayoutObject* field, int16_t repetition);

// The frame of the repetition; repetitions after the first are inset by the
// repeat border so that neighbours share one line.
Vireo::CoordRect GetFieldLayoutObjectFrame(const LayoutObjectBehavior& behavior, const Vireo::FieldLayoutObject& field,
    int16_t repetition, bool global, bool rotated);
void AdjustFrameForBorders(Vireo::CoordRect& frame, const LayoutObjectBehavior& behavior,
    const Vireo::FieldLayoutObject& field, bool rotated);
// Writes one repetition's frame back: the field grows to hold all its repetitions.
void SetFieldLayoutObjectBoundsForViewFrame(LayoutObjectBehavior& behavior, const Vireo::FieldLayoutObject& field,
    const Vireo::CoordRect& rect);

// The definition of the field the object shows ("occurrence::field", any
// occurrence of the window's file); false when it names no field.
bool GetFieldDefinition(const Vireo::TNWindowModel& window, const Vireo::FieldLayoutObject& field,
    Vireo::DBFieldDefinition& out);

}

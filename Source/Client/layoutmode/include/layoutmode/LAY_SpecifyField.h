#pragma once

#include "Stratum/DBFieldSpec.h"
#include "Trellis/LayoutObject.h"

#include <cstdint>

class TNDocWindow;
namespace Vireo {
class FieldLayoutObject;
class TNFileUser;
}

// Giving a field object its field.

// Runs the Specify Field dialog for the field object (the given one when
// it is in the store, else the last selected field) and gives it the
// field chosen, with a label in front when asked. True when the dialog
// was confirmed. Call it inside an undoable command.
bool LAY_SpecifyField(TNDocWindow& window, Vireo::LayoutObject::Key field, bool isNew, uint8_t toolMode, bool duplicate);
// The dialog over the chosen field, with the create-label check box;
// true on OK, when spec and createLabel hold the choice.
bool SpecifyFieldDialog(TNDocWindow& window, Vireo::DBFieldSpec& spec, bool isNew, bool& createLabel);
// The Specify Field dialog for a merge field: on OK text is "<<Field>>",
// with its occurrence ("<<Occurrence::Field>>") when that is not the
// layout's own. False when nothing was chosen.
bool LAY_SpecifyMergeField(TNDocWindow& window, Vireo::unistring& text);
// The object takes the chosen field (its repetitions limited to
// what the field has), or with remove a duplicate or an object without a
// field is deleted. A locked object is left with 3312.
void ApplyChosenField(TNDocWindow& window, Vireo::FieldLayoutObject& field, const Vireo::DBFieldSpec& spec,
    bool remove, bool createLabel, bool duplicate);
// The field a field object shows, with its first repetition; false when
// its name names none.
bool LAY_FieldSpecOf(Vireo::TNFileUser& file, const Vireo::FieldLayoutObject& field, Vireo::DBFieldSpec& spec);

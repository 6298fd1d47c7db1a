#pragma once

#include "dialogs/CTNPropertyPage.h"

#include "Plinth/Error.h"
#include "Stratum/DBField.h"

class RemoteContainerChangeList;
namespace Vireo {
class TNFileUser;
}

// The define-fields page: here only its two entries for a single field.
class TNDefineFieldsPage : public CTNPropertyPage {
    MAC_DECLARE_DYNAMIC(TNDefineFieldsPage)
public:
    // The options of the field by its type: the options sheet for a data
    // field, the formula for a calculation; true when the user confirmed.
    // A type without options asks nothing and answers true.
    static bool DoFieldOptions(Vireo::DBField& field, Vireo::TNFileUser* user, Vireo::DBField::FieldType type,
        RemoteContainerChangeList* changes);
    // Asks before a type change that may change or lose stored values; 0
    // when the change may go ahead (allowAll: every change may).
    static Vireo::Error ValidateTypeChange(Vireo::DBField& field, bool allowAll);
};

class TNDefineTablesPage : public CTNPropertyPage {
    MAC_DECLARE_DYNAMIC(TNDefineTablesPage)
};

#pragma once

#include "Plinth/Error.h"
#include "Plinth/unistring.h"
#include "Stratum/DBField.h"
#include "Stratum/DBFieldSpec.h"

class TNDocWindow;
class RemoteContainerChangeList;
namespace Vireo {
class DBSchema;
class DBSchemaCatalog;
class TNFileUser;
}

// Positions of the table view's field-type menu.
using FIELDTYPEINDEX = int;

// Commits the records being edited in every window of the file, then
// opens the schema for editing; success when it is open already, -1
// without one.
Vireo::Error CommitRecordsAndOpenSchema(Vireo::DBSchema* schema, Vireo::TNFileUser& user);
// The same for a table's catalogue of the schema.
Vireo::Error CommitRecordsAndOpenSchema(Vireo::DBSchemaCatalog* catalog, Vireo::TNFileUser& user);
// The kind and data type of a menu position; the data type is left as it
// is for a calculation (7).
void GetDataTypeFromIndex(FIELDTYPEINDEX index, Vireo::DBField::FieldType& kind, Vireo::DBDataType& type);
// Renames the field in the schema (opened here when needed); the caller
// commits the schema.
Vireo::Error ChangeFieldName(Vireo::DBSchema& schema, Vireo::TNFileUser& user, const Vireo::DBFieldSpec& spec,
    const Vireo::unistring& name);
// Changes the field's type to that of the menu position, asking first
// where data may change, or (without a position) runs its options; the
// schema is committed and the file's windows updated. True on success.
bool ModifyFieldType(TNDocWindow& window, const Vireo::DBFieldSpec& spec, const FIELDTYPEINDEX* index);
// Commits the schema and brings the file's layouts up to date in one
// undo step of the window (none when no layout changed); container fields
// whose storage changed are handed to the data transfer. The commit's
// error; the layouts stay as they were when it failed.
Vireo::Error UpdateLayout(TNDocWindow& window, Vireo::DBSchema& schema, RemoteContainerChangeList& changes);

/*
 * Carries field renames and type changes into the schema and on to the layouts. Both first commit
 * the records of all windows if the schema or its catalogue still has to be opened, and then edit
 * one DBField, which is committed or aborted. ModifyFieldType goes on to UpdateLayout, which
 * commits the schema and updates the layouts, while ChangeFieldName ends with the field's commit.
 */
#include "schema/SchemaUpdates.h"

#include "schema/RemoteContainerChangeList.h"
#include "schema/TNDefineFieldsPage.h"

#include "DesignSurface/DSFileUser.h"
#include "dialogs/TNError.h"
#include "docwindow/TNDocWindow.h"
#include "layoutmode/LMU_Command.h"
#include "layoutmode/LayoutCatalogUpdater.h"

#include "Stratum/DBSchema.h"
#include "Stratum/DBSchemaCatalog.h"
#include "Stratum/DBTableProxy.h"
#include "Trellis/TNLayout.h"

#include <functional>

namespace {

constexpr int16_t kNoSchema = -1, kCancelled = 1, kWarning = 8200;

// Commits every window's records before what is not yet open is opened.
Vireo::Error CommitRecordsThenOpen(bool exists, bool open, Vireo::TNFileUser& user, const std::function<Vireo::Error()>& opener)
{
    if (!exists)
        return Vireo::Error(kNoSchema);
    // An open schema needs no work, so the windows' records are not committed in that case.
    if (open)
        return {};
    if (Vireo::Error e = user.CommitAllWindows())
        return e;
    return opener();
}

}

Vireo::Error CommitRecordsAndOpenSchema(Vireo::DBSchema* schema, Vireo::TNFileUser& user)
{
    // The opener can use the pointer unchecked, because it is not called when the schema is null.
    return CommitRecordsThenOpen(schema, schema && schema->IsOpen(), user, [&] { return Vireo::Error(schema->Open()); });
}

Vireo::Error CommitRecordsAndOpenSchema(Vireo::DBSchemaCatalog* catalog, Vireo::TNFileUser& user)
{
    return CommitRecordsThenOpen(catalog, catalog && catalog->IsOpenForSchemaEditing(), user,
        [&] { return Vireo::Error(catalog->OpenForSchemaEditing(false)); });
}

void GetDataTypeFromIndex(FIELDTYPEINDEX index, Vireo::DBField::FieldType& kind, Vireo::DBDataType& type)
{
    using Def = Vireo::DBFieldDefinition;
    // These are the ordinary fields, whose data type is one above the index: 0 gives type 1 and 5
    // gives type 6.
    if (index >= 0 && index <= 5) {
        kind = Def::kNormal;
        type = Vireo::DBDataType(index + 1);
    } else if (index == 7) {
        // The type is left as it came in, so the caller must have set it. ModifyFieldType passes
        // the field's current type.
        kind = Def::kCalculation;
    } else if (index == 8) {
        kind = Def::kSummary;
        type = Vireo::DBDataType::kNumber;
    } else {
        // Index 6 and those outside the list give kind 0, which ModifyFieldType treats as no valid
        // choice.
        kind = 0;
        type = Vireo::DBDataType(0);
    }
}

Vireo::Error ChangeFieldName(Vireo::DBSchema& schema, Vireo::TNFileUser& user, const Vireo::DBFieldSpec& spec,
    const Vireo::unistring& name)
{
    if (Vireo::Error e = CommitRecordsAndOpenSchema(&schema, user))
        return e;
    // The spec names a table occurrence, but the field belongs to the table behind it.
    const uint64_t table = schema.GetAliasTable(spec.alias);
    Vireo::DBField field(user, table, Vireo::HBAbstractKey::Serial(spec.field));
    TNError error(field.Open(false));
    if (!error)
        error = schema.RenameField(table, field.GetKey().GetSerialKeyValue(), name);
    if (!error)
        error = field.Validate();
    TNError::HandleFieldDefinitionError(error, name, {}, true);
    // A warning goes to the handler but does not stop the rename. The result of the commit then
    // takes its place, so a successful rename returns no error.
    if (!error || error.Code() == kWarning)
        error = field.Commit(false);
    if (error)
        field.Abort();
    return error;
}

Vireo::Error UpdateLayout(TNDocWindow& window, Vireo::DBSchema& schema, RemoteContainerChangeList& changes)
{
    // The updater reads the pending change: it is made before the commit.
    LayoutCatalogUpdater updater(schema, window.GetFileUser(), true);
    const Vireo::Error committed = schema.Commit();
    std::vector<Vireo::DBFieldSpec> moved;
    changes.GetPrunedList(moved);
    if (!moved.empty())
        DisplayDataTransferUIIfNeeded(window.GetFileUser());
    if (committed)
        return committed;
    // The snapshot is taken before the layouts change, so that the change can be undone. If the
    // updater then changes nothing, the command is deleted again, or the user would find an undo
    // step without effect.
    const bool snapshot = !LMU_Command::SnapShotCommand(window, Vireo::kUndoText, Vireo::kSnapshotPlain, true, true);
    bool changed = false;
    updater.Process(&window, &changed);
    if (snapshot && !changed)
        window.GetCommandManager().DeleteLastCommand(true, true);
    if (auto* file = dynamic_cast<DSFileUser*>(&window.GetFileUser()))
        file->LayoutViewNeedsUpdatesInAllWindows();
    return {};
}

// With a null index the field keeps its type and its options are edited; otherwise the index
// selects the new type. False means an error, a refusal or an index without a field type.
bool ModifyFieldType(TNDocWindow& window, const Vireo::DBFieldSpec& spec, const FIELDTYPEINDEX* index)
{
    Vireo::TNFileUser& user = window.GetFileUser();
    const uint64_t table = user.GetSchema().GetAliasTable(spec.alias);
    const Vireo::HBAbstractKey key = Vireo::HBAbstractKey::Serial(spec.field);
    Vireo::DBFieldDefinition current;
    if (Vireo::Error e = Vireo::DBField(user, table, key).GetFieldDefinition(current)) {
        TNError::HandleError(TNError(e));
        return false;
    }
    Vireo::DBField::FieldType kind = current.kind;
    Vireo::DBDataType type = current.dataType;
    if (index) {
        GetDataTypeFromIndex(*index, kind, type);
        // Choosing the type the field already has succeeds at once, before any records are
        // committed.
        if (kind == current.kind && type == current.dataType)
            return true;
        if (kind == 0)
            return false;
    }
    Vireo::DBSchema schema(user.GetFile());
    Vireo::DBSchemaCatalog catalog(schema, table);
    // The list gets this schema so that pruning sees the field's type as edited here.
    RemoteContainerChangeList changes(user, &schema);
    TNError error(CommitRecordsAndOpenSchema(&catalog, user));
    Vireo::DBField field(user, table, key);
    if (!error)
        error = field.Open(false);
    if (!error) {
        if (index) {
            field.SetDataType(type);
            field.SetKind(kind);
        }
        bool accepted = true;
        if (!index) {
            accepted = TNDefineFieldsPage::DoFieldOptions(field, &user, kind, &changes);
        } else {
            // The values that may change are those of the field's own table.
            if (Vireo::DBTableProxy(user, spec.alias).GetRowCount() != 0)
                accepted = !TNDefineFieldsPage::ValidateTypeChange(field, false);
            // Calculations and summaries need their options as well, so the options dialog
            // follows, and declining it declines the whole change.
            if (accepted && (kind == Vireo::DBFieldDefinition::kCalculation || kind == Vireo::DBFieldDefinition::kSummary))
                accepted = TNDefineFieldsPage::DoFieldOptions(field, &user, kind, &changes);
        }
        if (accepted) {
            error = field.Commit(false);
        } else {
            field.Abort();
            // A refusal is turned into an error so that the schema is aborted below, just as after
            // a failure.
            error = TNError(kCancelled);
        }
    }
    if (error)
        schema.Abort();
    else
        error = TNError(UpdateLayout(window, schema, changes));
    TNError::HandleError(error);
    return !error;
}

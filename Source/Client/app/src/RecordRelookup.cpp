/*
 * Copies related values again into the lookup fields of a window's records. RelookupRecords
 * resolves the active field, collects the lookups whose relationship matches on it, asks for
 * confirmation, and commits the record being edited before it opens a transaction. LookedUpValue
 * then supplies the values record by record, and one error aborts the whole transaction. Change
 * notices go out only after the commit has succeeded.
 */
#include "RecordRelookup.h"

#include "Stratum/DBCursor.h"
#include "Stratum/DBData.h"
#include "Stratum/DBField.h"
#include "Stratum/DBRowSet.h"
#include "Stratum/DBSchema.h"
#include "Stratum/DBTableProxy.h"
#include "Stratum/DBTransaction.h"
#include "Trellis/ActiveObjectBase.h"
#include "Trellis/DataEntryModel.h"
#include "Trellis/FieldLayoutObject.h"
#include "Trellis/LayoutObjectStore.h"
#include "Trellis/TNEngineRowSet.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TNWindowModel.h"

#include <vector>

namespace {

constexpr int16_t kCancelled = 1, kNoField = 3;

// One lookup field with its definition and the first relationship found that matches on the active
// field. A relationship of 0 means none was found, and such an entry is not kept.
struct Lookup {
    uint64_t field = 0;
    Vireo::DBFieldDefinition def;
    uint64_t relationship = 0;
};

// The field of the layout's table being edited; 0 for any other.
uint64_t ActiveTableField(Vireo::TNWindowModel& window, Vireo::TNEngineRowSet& rows)
{
    const Vireo::ActiveObjectBase* active = window.GetDataEntryModel().GetActiveObject();
    const auto& layout = window.GetLayout();
    if (!active || !layout)
        return 0;
    const Vireo::LayoutObject* object = layout->GetObjectStore().GetObject(active->GetObjectKey());
    if (!object || object->GetKind() != Vireo::LayoutObject::kField)
        return 0;
    // Only a field named through the layout's own table alias counts. With the alias key "Orders",
    // "Orders::City" is looked up as "City", while "Items::City" gives 0.
    const Vireo::unistring prefix = layout->GetTableAliasKey() + u"::";
    const Vireo::unistring& name = static_cast<const Vireo::FieldLayoutObject*>(object)->GetFieldName();
    if (!name.starts_with(prefix))
        return 0;
    return window.GetFileUser().GetSchema().FindField(rows.GetProxy().GetTable(), name.substr(prefix.size()));
}

// The context can stand on either side of the relationship, so the field is compared with the side
// that carries the context alias. One matching predicate is enough.
bool MatchesOn(const Vireo::DBRelationship& rel, uint64_t context, uint64_t field)
{
    for (const Vireo::DBRelationPredicate& p : rel.predicates)
        if ((rel.leftAlias == context && p.leftField == field) || (rel.rightAlias == context && p.rightField == field))
            return true;
    return false;
}

// The value the lookup gives the record; false when it leaves the field as it is.
bool LookedUpValue(Vireo::TNWindowModel& window, Vireo::DBTableProxy& proxy, uint64_t rid, const Lookup& lookup,
    Vireo::DBData& value, Vireo::Error& error)
{
    Vireo::DBRowSetPtr related;
    // A false result has two meanings: the field keeps its value, or a step failed. The caller
    // tells them apart by error, which is set only on failure.
    if ((error = Vireo::DBRowSet::Related(proxy, rid, lookup.relationship, related)))
        return false;
    Vireo::DBRowKey first;
    // Only the first related row supplies a value, however many rows match.
    if (related && related->GetRowCount() > 0 && related->GetRowAt(0, first)) {
        Vireo::DBTableProxy source(window.GetFileUser(), lookup.def.lookup.sourceAlias);
        if ((error = source.GetField(first.Value(), lookup.def.lookup.sourceField, 1, value)))
            return false;
        // An empty related value is copied only when the options say so.
        return !value.IsEmpty() || lookup.def.lookup.copyEmpty;
    }
    // Without a related row, only the setting 3 writes something, namely the fixed text in
    // lookupValue. Other settings leave the field alone.
    if (lookup.def.lookup.noMatch != 3)
        return false;
    value = Vireo::DBData::Text(lookup.def.lookupValue);
    return true;
}

}

Vireo::Error RelookupRecords(Vireo::TNWindowModel& window)
{
    // For another kind of row set the cast gives null, match becomes 0 and the call ends with
    // kNoField.
    auto* rows = dynamic_cast<Vireo::TNEngineRowSet*>(window.GetRowSet().get());
    const uint64_t match = rows && window.GetUserMode() == Vireo::DataEntryView::kBrowseMode
        ? ActiveTableField(window, *rows) : 0;
    if (!match)
        return Vireo::Error(kNoField);
    Vireo::DBTableProxy& proxy = rows->GetProxy();
    Vireo::DBSchema& schema = window.GetFileUser().GetSchema();
    const uint64_t context = proxy.GetAlias();
    std::vector<Lookup> lookups;
    for (uint64_t field : schema.GetFields(proxy.GetTable())) {
        Lookup l;
        l.field = field;
        const Vireo::DBField dbField(window.GetFileUser().GetFile(), proxy.GetTable(), Vireo::HBAbstractKey::Serial(field));
        // GetFieldDefinition yields an error that tests true on failure, so an unreadable
        // definition is skipped just like a field that is no lookup or that looks up from another
        // context.
        if (proxy.GetFieldDefinition(field, l.def) || !(dbField.GetOptions() & Vireo::DBField::kOptLookup)
            || l.def.lookup.contextAlias != context)
            continue;
        // Several relationships may join the two aliases. The first one that can be read and
        // matches on the active field is taken.
        for (uint64_t key : schema.FindRelationships(context, l.def.lookup.sourceAlias)) {
            Vireo::DBRelationship rel;
            if (!schema.GetRelationship(key, rel) && MatchesOn(rel, context, match)) {
                l.relationship = key;
                break;
            }
        }
        if (l.relationship)
            lookups.push_back(std::move(l));
    }
    if (lookups.empty())
        return Vireo::Error(kNoField);
    // Asked while the field is still being edited: Cancel leaves it so.
    Vireo::DBField matchField(window.GetFileUser().GetFile(), proxy.GetTable(), Vireo::HBAbstractKey::Serial(match));
    if (!window.ConfirmRelookup(matchField))
        return Vireo::Error(kCancelled);
    // This comes before the transaction, so a record that cannot be committed ends the call with
    // no lookup begun.
    if (Vireo::Error e = window.GetDataEntryModel().CommitRecord())
        return e;

    Vireo::DBTransaction transaction(window.GetFileUser());
    if (Vireo::Error e = transaction.Begin())
        return e;
    const int64_t total = rows->GetRowCount();
    for (int64_t i = 0; i < total; ++i) {
        const uint64_t rid = rows->GetRowAt(i);
        Vireo::DBRecordCursor record(rows->GetDBRowSetPtr());
        // A row the cursor cannot be set to is passed over and does not fail the run.
        if (!record.Set(Vireo::DBRowKey(rid)))
            continue;
        Vireo::Error error = record.Open();
        for (size_t l = 0; !error && l < lookups.size(); ++l) {
            Vireo::DBData value;
            // The value is converted to the target field's own type before it is stored, as the
            // source field may have a different one.
            if (LookedUpValue(window, proxy, rid, lookups[l], value, error))
                error = record.SetField(lookups[l].field, 1, value.ConvertTo(lookups[l].def.dataType));
        }
        if (!error)
            error = record.Commit();
        if (error) {
            // Errors from Open, the lookups and Commit all end here. Aborting the transaction as
            // well takes back the records already handled, so the found set is changed as a whole
            // or not at all.
            record.Abort();
            transaction.Abort();
            return error;
        }
    }
    if (Vireo::Error e = transaction.Commit())
        return e;
    // The notices cover all rows of the set, including rows passed over above.
    for (int64_t i = 0; i < total; ++i)
        window.NotifyDataChange(rows->GetRowAt(i));
    return {};
}

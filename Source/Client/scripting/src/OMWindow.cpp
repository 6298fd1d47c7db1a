/*
 * Lists the fields placed on a layout in reading order and answers lookups by position, name or
 * key from that list. GetFields does the work: it walks the layout's objects, resolves each field
 * name to a spec through the schema, and sorts by place. The other methods rebuild the list on
 * each call, so a position holds only while the layout and the schema stay unchanged.
 */
#include "scripting/OMWindow.h"

#include "Stratum/DBSchema.h"
#include "Trellis/FieldLayoutObject.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TNLayoutCatalog.h"
#include "Trellis/TNWindowModel.h"

#include <algorithm>
#include <cstdlib>

namespace {

// The occurrence and field of a name "occurrence::field", or of a field of
// the context occurrence.
bool Resolve(Vireo::DBSchema& schema, const Vireo::unistring& name, const Vireo::unistring& context,
    Vireo::DBFieldSpec& spec)
{
    // "Orders::Total" splits into occurrence "Orders" and field "Total", the 2 skipping the
    // colons. Plain "Total" is looked up in the context occurrence. Only the first "::" splits.
    const size_t sep = name.find(u"::");
    const Vireo::unistring occurrence = sep == Vireo::unistring::npos ? context : name.substr(0, sep);
    const Vireo::unistring field = sep == Vireo::unistring::npos ? name : name.substr(sep + 2);
    // Each step runs only if the one before found a nonzero key, so an unknown occurrence, a
    // missing table and an unknown field all end in the same false. The spec keeps the occurrence
    // key, while the field is searched in its base table.
    const uint64_t alias = schema.FindTableAlias(occurrence);
    const uint64_t table = alias ? schema.GetAliasTable(alias) : 0;
    const uint64_t key = table ? schema.FindField(table, field) : 0;
    if (!key)
        return false;
    spec = { alias, key, 1 };
    return true;
}

}

OMWindow::FieldList OMWindow::GetFields(Vireo::TNWindowModel& window, uint32_t layoutKey)
{
    FieldList list;
    list.layout = window.GetFileUser().GetLayoutCatalog().GetLayout(layoutKey);
    if (!list.layout)
        return list;
    Vireo::DBSchema& schema = window.GetFileUser().GetSchema();
    const Vireo::LayoutObjectStore& store = list.layout->GetObjectStore();
    for (size_t i = 0; i < store.Count(); ++i) {
        const Vireo::LayoutObject& object = store.GetObjectAt(i);
        if (object.GetKind() != Vireo::LayoutObject::kField)
            continue;
        const auto& fieldObject = static_cast<const Vireo::FieldLayoutObject&>(object);
        Field field;
        // A field whose name no longer resolves is left out, so it takes no position and is not
        // counted.
        if (!Resolve(schema, fieldObject.GetFieldName(), list.layout->GetTableAliasKey(), field.spec))
            continue;
        // Both ends are at least 1, and the count's sign is ignored. First 3 with count -4 gives 3
        // to 6; first 0 with count 0 gives 1 to 1.
        field.firstRepetition = std::max<short>(fieldObject.GetFirstRepetition(), 1);
        field.lastRepetition
            = short(field.firstRepetition + std::max(std::abs(int(fieldObject.GetRepetitionCount())), 1) - 1);
        field.spec.repetition = field.firstRepetition;
        // Points into the layout's object store, so it is good only as long as that layout is.
        field.object = &fieldObject;
        list.fields.push_back(field);
    }
    // Top edge decides, then left edge: an object at top 10 precedes one at top 11 even when it
    // lies further right. The stable sort keeps objects with equal corners in store order, which
    // keeps positions repeatable.
    std::stable_sort(list.fields.begin(), list.fields.end(), [](const Field& a, const Field& b) {
        const Vireo::XRect &ra = a.object->GetBounds(), &rb = b.object->GetBounds();
        return ra.top != rb.top ? ra.top < rb.top : ra.left < rb.left;
    });
    return list;
}

int32_t OMWindow::GetFieldCount(Vireo::TNWindowModel& window, uint32_t layoutKey)
{
    return int32_t(GetFields(window, layoutKey).fields.size());
}

bool OMWindow::GetIndexedField(Vireo::TNWindowModel& window, int n, uint32_t layoutKey, Vireo::DBFieldSpec& spec,
    short& firstRepetition, short& lastRepetition)
{
    const FieldList list = GetFields(window, layoutKey);
    if (n < 1 || size_t(n) > list.fields.size())
        return false;
    const Field& field = list.fields[size_t(n) - 1];
    spec = field.spec;
    firstRepetition = field.firstRepetition;
    lastRepetition = field.lastRepetition;
    return true;
}

bool OMWindow::GetNamedField(Vireo::TNWindowModel& window, const Vireo::unistring& name, uint32_t layoutKey,
    Vireo::DBFieldSpec& spec, short& firstRepetition, short& lastRepetition)
{
    const FieldList list = GetFields(window, layoutKey);
    Vireo::DBFieldSpec wanted;
    // An unqualified name is resolved against the layout's own occurrence, the same context
    // GetFields uses, so both sides compare alike.
    if (!list.layout || !Resolve(window.GetFileUser().GetSchema(), name, list.layout->GetTableAliasKey(), wanted))
        return false;
    // When the field is placed more than once, the first in reading order answers. The repetition
    // plays no part in the match.
    for (const Field& field : list.fields)
        if (field.spec.alias == wanted.alias && field.spec.field == wanted.field) {
            spec = field.spec;
            firstRepetition = field.firstRepetition;
            lastRepetition = field.lastRepetition;
            return true;
        }
    return false;
}

int32_t OMWindow::GetFieldIndex(Vireo::TNWindowModel& window, uint32_t layoutKey, const Vireo::DBFieldSpec& spec,
    short& firstRepetition, short& lastRepetition)
{
    const FieldList list = GetFields(window, layoutKey);
    for (size_t i = 0; i < list.fields.size(); ++i) {
        const Field& field = list.fields[i];
        if (field.spec.alias == spec.alias && field.spec.field == spec.field) {
            firstRepetition = spec.repetition;
            lastRepetition = field.lastRepetition;
            // Positions count from 1, which leaves 0 to mean that the field is not on the layout.
            return int32_t(i + 1);
        }
    }
    return 0;
}

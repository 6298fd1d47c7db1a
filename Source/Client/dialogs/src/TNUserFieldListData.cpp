/*
 * Supplies the rows of a field list control from a vector of entries, each pairing a field spec
 * with a check mark. SetLayout fills the vector from a layout's fields, while InsertItemKey,
 * DeleteSelectedItems and MoveItem change it row by row. Names are not stored but worked out from
 * the file's schema on request. The vector and the base class's rows must change together, because
 * one row number is used for both.
 */
#include "dialogs/TNUserFieldListData.h"

#include "dialogs/FieldSpecLists.h"
#include "dialogs/TNImpUserFieldListData.h"

#include "framework/CMacListCtrl.h"

#include "Stratum/DBError.h"
#include "Stratum/DBField.h"
#include "Stratum/DBSchema.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNLayout.h"

#include <algorithm>

TNUserFieldListData::TNUserFieldListData(Vireo::TNFileUser* file, CMacListCtrl* control, uint64_t contextAlias)
    : XListDataSpec(control), m_file(file), m_context(contextAlias)
{
}

Vireo::unistring TNUserFieldListData::GetEntryName(const Vireo::DBFieldSpec& spec) const
{
    if (!m_file)
        return {};
    Vireo::DBSchema& schema = m_file->GetSchema();
    const Vireo::DBField field(*m_file, schema.GetAliasTable(spec.alias), Vireo::HBAbstractKey::Serial(spec.field));
    // A field that exists but is denied shows the error's text in place of its name; one that does
    // not exist skips the access test and goes straight to GetName.
    if (field.Exists())
        if (const Vireo::Error denied = TNImpUserFieldListData::GetAccessError(field, {}))
            return Vireo::DBError::GetErrorString(denied);
    return spec.GetName(schema, Vireo::DBFieldSpec::kPlainNames | Vireo::DBFieldSpec::kUnqualifiedInContext, m_context);
}

Vireo::unistring TNUserFieldListData::GetItemText(int row, int) const
{
    if (row < 0 || row >= GetNumElements())
        return {};
    return GetEntryName(m_entries[size_t(row)].spec);
}

int TNUserFieldListData::GetItemImage(int, int column) const
{
    return column == 0 ? 0 : -2;
}

bool TNUserFieldListData::GetItem(int row, Vireo::DBFieldSpec& spec) const
{
    // On false, spec keeps whatever the caller had in it.
    if (row < 0 || row >= GetNumElements())
        return false;
    spec = m_entries[size_t(row)].spec;
    return true;
}

bool TNUserFieldListData::GetCheck(int row, int column) const
{
    return column == 0 && row >= 0 && row < GetNumElements() && m_entries[size_t(row)].check != 0;
}

void TNUserFieldListData::SetCheck(int row, int column, signed char check, signed char redraw)
{
    if (row < 0 || row >= GetNumElements())
        return;
    m_entries[size_t(row)].check = check;
    XListDataSpec::SetCheck(row, column, check, redraw);
}

bool TNUserFieldListData::IsItemEnabled(int row) const
{
    if (row < 0 || row >= GetNumElements() || !m_file)
        return false;
    const Vireo::DBFieldSpec& spec = m_entries[size_t(row)].spec;
    Vireo::DBSchema& schema = m_file->GetSchema();
    Vireo::DBFieldDefinition definition;
    // The exclusions run only when the lookup returns zero, since definition is read there;
    // otherwise the row skips them and still has to pass the table test below.
    if (!schema.GetFieldDefinition(schema.GetAliasTable(spec.alias), spec.field, definition)) {
        if (definition.kind == mExcludedFieldKind || int32_t(definition.dataType) == mExcludedDataType)
            return false;
        if (mExcludeGlobalStorage && (definition.options & Vireo::DBFieldDefinition::kGlobal))
            return false;
    }
    // Compares the tables behind the aliases, not the aliases themselves, so a field reached
    // through another alias of the context's table passes.
    if (mContextTableOnly && schema.GetAliasTable(spec.alias) != schema.GetAliasTable(m_context))
        return false;
    return XListDataSpec::IsItemEnabled(row);
}

int TNUserFieldListData::InsertItemKey(int position, const Vireo::DBFieldSpec& spec)
{
    // Out-of-range positions move to the nearest end: with 3 entries, 10 becomes 3 and appends,
    // while -1 becomes 0.
    position = std::clamp(position, 0, GetNumElements());
    m_entries.insert(m_entries.begin() + position, Entry { spec });
    return InsertItem(position, -2, {}, false);
}

void TNUserFieldListData::EraseEntries(int first, int count)
{
    // Nothing is checked here, so the caller must pass a run that lies wholly within m_entries.
    m_entries.erase(m_entries.begin() + first, m_entries.begin() + first + count);
    DeleteItem(first, count);
}

void TNUserFieldListData::DeleteSelectedItems(CMacListCtrl* control)
{
    if (!control)
        return;
    // The selection is copied before any row is erased, so the loop below does not depend on what
    // the control reports once rows have gone.
    std::vector<bool> selected(static_cast<size_t>(GetNumElements()), false);
    for (long row = control->GetNextSelection(-1); row >= 0; row = control->GetNextSelection(row))
        if (row < GetNumElements())
            selected[size_t(row)] = true;
    // Runs from the last, so that the rows of earlier runs keep their place.
    for (int row = GetNumElements() - 1; row >= 0;) {
        if (!selected[size_t(row)]) {
            --row;
            continue;
        }
        // With rows 1, 2 and 4 selected, row 4 is erased first, then rows 1 and 2 in one call.
        int first = row;
        while (first > 0 && selected[size_t(first - 1)])
            --first;
        EraseEntries(first, row - first + 1);
        row = first - 1;
    }
}

bool TNUserFieldListData::GetFirstSelFieldSpec(CMacListCtrl* control, Vireo::DBFieldSpec& spec) const
{
    // With nothing selected the row is negative, which GetItem turns down.
    return control && GetItem(int(control->GetNextSelection(-1)), spec);
}

bool TNUserFieldListData::DeleteAllItems()
{
    // If the base class refuses, the entries stay, so both sides still match.
    if (!XListDataSpec::DeleteAllItems())
        return false;
    m_entries.clear();
    return true;
}

bool TNUserFieldListData::MoveItem(int from, int to)
{
    if (from < 0 || from >= GetNumElements())
        return false;
    // The target is the index after removal: moving 0 to 2 in A B C D gives B C A D. The check on
    // from guarantees at least one entry, so the upper bound cannot fall below 0.
    to = std::clamp(to, 0, GetNumElements() - 1);
    Entry moved = m_entries[size_t(from)];
    m_entries.erase(m_entries.begin() + from);
    m_entries.insert(m_entries.begin() + to, moved);
    return XListDataSpec::MoveItem(from, to);
}

void TNUserFieldListData::SetLayout(const Vireo::TNLayout* layout)
{
    m_layout = layout;
    // The context has to be set before the rebuild, which sorts by it.
    if (layout && m_file)
        m_context = m_file->GetSchema().FindTableAlias(layout->GetTableAliasKey());
    RebuildList();
}

void TNUserFieldListData::RebuildList()
{
    m_entries.clear();
    BuildList();
}

void TNUserFieldListData::BuildList()
{
    if (!m_layout || !m_file)
        return;
    Vireo::DBSchema& schema = m_file->GetSchema();
    std::vector<Vireo::DBFieldSpec> specs;
    AppendToFieldList(*m_layout, schema, true, mLayoutAppend, specs);
    SortFieldSpecList(specs, schema, m_context);
    // Must follow the sort, as it expects a sorted list.
    CleanSortedFieldSpecList(specs);
    for (const Vireo::DBFieldSpec& spec : specs)
        m_entries.push_back(Entry { spec });
    SetItemCount(GetNumElements());
    NotifyDependents(kListRowsRebuilt);
    RedrawAllItems();
}

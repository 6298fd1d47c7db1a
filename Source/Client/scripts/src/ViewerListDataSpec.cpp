/*
 * Clears a viewer's list together with the values behind it: either everything, or the rows of
 * those given fields that the source reports as removed.
 */
#include "scripts/ViewerListDataSpec.h"

#include "scripts/ViewerValueSource.h"

#include <map>
#include <set>

Vireo::unistring ViewerListDataSpec::QualifiedName(const Vireo::ScriptFieldSpec& field)
{
    // A field without a table keeps its bare name; table Orders and field Total give
    // Orders::Total.
    if (field.table.empty())
        return field.field;
    Vireo::unistring name = field.table;
    name += u"::";
    name += field.field.str();
    return name;
}

void ViewerListDataSpec::ClearList(bool all, const FieldList* fields)
{
    if (GetItemCount() > 0) {
        if (all) {
            DeleteAllItems();
        } else if (fields) {
            std::set<Vireo::unistring> names;
            for (const auto& [field, formula] : *fields)
                names.insert(QualifiedName(field));
            std::vector<Vireo::unistring> removed;
            m_source.Remove(names, removed);
            std::map<Vireo::unistring, int> rows;
            GetAllItemsIntoMap(rows);
            // Descending order keeps the row numbers valid: with rows 2 and 5, deleting 2 first
            // would move 5 to 4.
            std::set<int, std::greater<int>> doomed;
            for (const Vireo::unistring& name : removed)
                if (auto it = rows.find(name); it != rows.end())
                    doomed.insert(it->second);
            for (int row : doomed)
                DeleteItem(row, 1);
        }
    }
    // The source is told even when the list shows no rows.
    m_source.Clear(all, true);
}

/*
 * Lists the privilege extensions with a check for those that one privilege set holds, and writes
 * changed checks back on Apply. The checks are read once into m_checks, one per row, and SetCheck
 * alters that copy alone. Apply compares it with the catalog and edits just the extensions that
 * differ. Rows and checks are matched by index, so the row order must stay the same from
 * construction to Apply.
 */
#include "schema/ExtensionsByPrivilegeListData.h"

#include "Plinth/ParamText.h"
#include "Stratum/DBPrivileges.h"
#include "Stratum/DBResource.h"

namespace {

// Replaces the first occurrence of a two-unit placeholder, if there is one.
void ReplaceFirst(Vireo::unistring& text, char16_t digit, const Vireo::unistring& with)
{
    // The placeholder is the unit 0x7F followed by a digit. Replacing digit 0 by X turns a, 0x7F,
    // 0, b into aXb, the two added to the position skipping both units.
    const std::u16string placeholder { char16_t(0x7F), digit };
    const std::u16string& s = text.str();
    const size_t at = s.find(placeholder);
    if (at == std::u16string::npos)
        return;
    text = Vireo::unistring(s.substr(0, at) + with.str() + s.substr(at + 2));
}

}

ExtensionsByPrivilegeListData::ExtensionsByPrivilegeListData(Vireo::DBPrivilegeExtensionsCatalog& catalog,
    Vireo::DBPrivileges& set, CMacListCtrl* control)
    : TNCatalogListData(&catalog, control), m_catalog(catalog), m_set(set)
{
    SetCatalog(&catalog);
    // The catalog has to be set first, as the rows and their keys come from it.
    for (int row = 0; row < GetItemCount(); ++row) {
        Vireo::HBAbstractKey key;
        GetItemKey(row, key);
        m_checks.push_back(Vireo::DBPrivilegeExtensions(m_catalog, key).IsPrivilegeSetInList(m_set.GetKey()));
    }
}

ExtensionsByPrivilegeListData::~ExtensionsByPrivilegeListData() = default;

Vireo::unistring ExtensionsByPrivilegeListData::GetItemText(int row, int column) const
{
    if (column != kColumn)
        return TNCatalogListData::GetItemText(row, column);
    Vireo::HBAbstractKey key;
    GetItemKey(row, key);
    Vireo::DBPrivilegeExtensions extension(m_catalog, key);
    const Vireo::unistring name = extension.GetName();
    const Vireo::unistring description = extension.GetDescription();
    if (description.empty())
        return name;
    Vireo::unistring text = Vireo::DBResource::GetResourceString(329, 1670);
    ReplaceFirst(text, u'0', name);
    ReplaceFirst(text, u'1', description);
    return text;
}

bool ExtensionsByPrivilegeListData::GetCheck(int row, int column) const
{
    if (column != kColumn)
        return XListDataSpec::GetCheck(row, column);
    // A row without a stored check reads as unchecked.
    return row >= 0 && size_t(row) < m_checks.size() && m_checks[size_t(row)];
}

void ExtensionsByPrivilegeListData::SetCheck(int row, int column, signed char check, signed char redraw)
{
    if (column != kColumn || row < 0 || size_t(row) >= m_checks.size())
        return;
    m_checks[size_t(row)] = check != 0;
    XListDataSpec::SetCheck(row, column, check, redraw);
}

Vireo::DBError ExtensionsByPrivilegeListData::Apply()
{
    if (!m_catalog.IsOpen())
        if (Vireo::DBError e = m_catalog.Open(false))
            return e;
    Vireo::DBError result;
    Vireo::DBPrivilegeExtensions extension(m_catalog);
    for (size_t row = 0; row < m_checks.size(); ++row) {
        Vireo::HBAbstractKey key;
        GetItemKey(int(row), key);
        // One object serves all rows and is moved to each key in turn.
        extension.SetKey(key);
        const bool held = extension.IsPrivilegeSetInList(m_set.GetKey());
        // Membership is asked afresh here, so a check turned on and off again costs no edit.
        if (held == m_checks[row])
            continue;
        Vireo::DBError e = extension.Open(false);
        if (!e)
            e = held ? extension.RemovePrivilegeSet(m_set.GetKey()) : extension.AddPrivilegeSet(m_set.GetKey());
        if (!e)
            e = extension.Commit(true, nullptr);
        if (e) {
            // A failed row is dropped and the loop goes on, so later rows are still saved. The
            // first error is the one returned: if rows 2 and 5 fail, that of row 2.
            extension.Abort();
            if (!result)
                result = e;
        }
    }
    return result;
}

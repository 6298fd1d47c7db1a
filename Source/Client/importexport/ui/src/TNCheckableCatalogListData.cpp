/*
 * Adds check marks to a catalog list, one flag for each row counted when the list is built. Rows
 * beyond that count read as unchecked and cannot be checked.
 */
#include "importexport/TNCheckableCatalogListData.h"

TNCheckableCatalogListData::TNCheckableCatalogListData(Vireo::DBCatalog* catalog, CMacListCtrl* control,
    int16_t ordering)
    : TNCatalogListData(nullptr, control), m_ordering(ordering)
{
    // m_ordering, which MakeIterator reads, is set by now, and GetItemCount below needs the
    // catalog in place.
    SetCatalog(catalog);
    m_checks.assign(size_t(std::max(GetItemCount(), 0)), false);
}

bool TNCheckableCatalogListData::GetCheck(int row, int) const
{
    return row >= 0 && size_t(row) < m_checks.size() && m_checks[size_t(row)];
}

void TNCheckableCatalogListData::SetCheck(int row, int column, signed char check, signed char redraw)
{
    if (row < 0 || size_t(row) >= m_checks.size())
        return;
    // The flag is kept here for GetCheck, and the base class is told as well.
    m_checks[size_t(row)] = check != 0;
    TNCatalogListData::SetCheck(row, column, check, redraw);
}

std::unique_ptr<TNCatalogListData::Iterator> TNCheckableCatalogListData::MakeIterator() const
{
    Vireo::DBCatalog* catalog = GetCatalog();
    return catalog ? catalog->MakeIterator(m_ordering) : nullptr;
}

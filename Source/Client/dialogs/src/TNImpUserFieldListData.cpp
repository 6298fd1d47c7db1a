#include "dialogs/TNImpUserFieldListData.h"

#include "Stratum/DBError.h"
#include "Stratum/DBSchema.h"
#include "Stratum/DBFileUser.h"
#include "Trellis/TNImportOptions.h"

#include <utility>

namespace {

constexpr int16_t kNoAccess = 102;

}

TNImpUserFieldListData::TNImpUserFieldListData(Vireo::DBFileUser& file, CMacListCtrl* control,
    Vireo::TNImportOptions& options)
    : XListDataSpec(control), m_file(file), m_options(options)
{
}

Vireo::unistring TNImpUserFieldListData::GetItemText(int row, int column) const
{
    if (column == kSourceColumn)
        return row >= 0 && size_t(row) < m_sources.size() ? m_sources[size_t(row)] : Vireo::unistring();
    if (column != kFieldColumn || row < 0 || size_t(row) >= m_options.map.size())
        return {};
    const uint64_t field = m_options.map[size_t(row)].field;
    if (!field)
        return {};
    Vireo::DBSchema& schema = m_file.GetSchema();
    Vireo::unistring name;
    schema.GetFieldCatalog(schema.GetAliasTable(m_options.table))
        .GetMemberName(Vireo::HBAbstractKey::Serial(field), name);
    return name.empty() ? Vireo::DBError::GetErrorString(Vireo::Error(kNoAccess)) : name;
}

int TNImpUserFieldListData::GetItemImage(int row, int column) const
{
    if (column == kFieldColumn)
        return 0;
    if (column != kArrowColumn)
        return -2;
    if (row < 0 || size_t(row) >= m_options.map.size())
        return 2;
    const Vireo::TNImportFieldMapEntry& entry = m_options.map[size_t(row)];
    if (entry.kind != Vireo::TNImportFieldMapEntry::kImport)
        return entry.kind + 1;
    return entry.cannotReceiveData ? 4 : 1;
}

bool TNImpUserFieldListData::IsItemInGray(int row, int column) const
{
    if (column != kFieldColumn)
        return false;
    return row < 0 || size_t(row) >= m_options.map.size() || m_options.map[size_t(row)].cannotReceiveData;
}

bool TNImpUserFieldListData::MoveItem(int from, int to)
{
    if (from == to)
        return true;
    auto& map = m_options.map;
    if (from < 0 || to < 0 || size_t(from) >= map.size() || size_t(to) >= map.size())
        return false;
    std::swap(map[size_t(from)], map[size_t(to)]);
    XListDataSpec::MoveItem(from, to);
    if (m_onReorder)
        m_onReorder();
    RedrawAllItems();
    return true;
}

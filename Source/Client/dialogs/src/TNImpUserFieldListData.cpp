#include "dialogs/TNImpUserFieldListData.h"

#include "Stratum/DBError.h"
#include "Stratum/DBField.h"
#include "Stratum/DBSchema.h"
#include "Stratum/DBFileUser.h"
#include "Trellis/TNImportOptions.h"

#include <utility>

namespace {

constexpr int16_t kFieldMissing = 102;
constexpr int32_t kNoFieldAccess = 1;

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
    const uint64_t key = m_options.map[size_t(row)].field;
    if (!key)
        return {};
    const Vireo::DBField field(m_file, m_file.GetSchema().GetAliasTable(m_options.table), Vireo::HBAbstractKey::Serial(key));
    Vireo::unistring name;
    field.GetName(name);
    if (!name.empty() && field.GetAccessLevel() != kNoFieldAccess)
        return name;
    Vireo::Error error = GetAccessError(field, Vireo::Error(kFieldMissing));
    return Vireo::DBError::GetErrorString(error ? error : Vireo::Error(kFieldMissing));
}

Vireo::Error TNImpUserFieldListData::GetAccessError(const Vireo::DBField& field, const Vireo::Error& missing)
{
    if (!field.Exists())
        return missing;
    if (field.GetAccessLevel() == kNoFieldAccess)
        return Vireo::Error(Vireo::DBErr::kAccessDenied);
    return {};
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

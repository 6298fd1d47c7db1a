/*
 * Enables a field row only for a normal or calculation field whose data type value is 1 to 5; a
 * negative row or a failed type lookup disables it.
 */
#include "TNSummaryByFieldListData.h"

TNSummaryByFieldListData::TNSummaryByFieldListData(Vireo::DBFieldCatalog* catalog)
    : TNFieldListData(catalog, nullptr, false, true)
{
}

bool TNSummaryByFieldListData::IsItemEnabled(int row) const
{
    int16_t kind = 0;
    Vireo::DBDataType type {};
    uint32_t options = 0;
    if (row < 0 || !GetItemType(row, kind, type, options))
        return false;
    const int t = int(type);
    return (kind == Vireo::DBFieldDefinition::kNormal || kind == Vireo::DBFieldDefinition::kCalculation) && t >= 1
        && t <= 5;
}

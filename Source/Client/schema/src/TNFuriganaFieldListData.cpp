/*
 * Enables rows holding normal text fields other than m_excluded; a row whose type or key cannot be
 * read is disabled.
 */
#include "schema/TNFuriganaFieldListData.h"

bool TNFuriganaFieldListData::IsItemEnabled(int row) const
{
    int16_t kind = 0;
    Vireo::DBDataType type {};
    uint32_t options = 0;
    Vireo::HBAbstractKey key;
    if (!GetItemType(row, kind, type, options) || !GetItemKey(row, key))
        return false;
    return kind == Vireo::DBFieldDefinition::kNormal && type == Vireo::DBDataType::kText && key != m_excluded;
}

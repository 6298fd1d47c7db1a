/*
 * Decides which field rows can be picked for the summary type chosen in the radio group. The group
 * is read on each query, so a new choice counts from the next query on.
 */
#include "TNSummaryOfFieldListData.h"

#include "framework/XWndView.h"

namespace {

// Radio indexes of the types that read other data than numbers and times.
constexpr int kCountIndex = 2, kListIndex = 7;

bool IsDataField(int16_t kind)
{
    return kind == Vireo::DBFieldDefinition::kNormal || kind == Vireo::DBFieldDefinition::kCalculation;
}

}

TNSummaryOfFieldListData::TNSummaryOfFieldListData(Vireo::DBFieldCatalog* catalog, const XWndView* controls)
    : TNFieldListData(catalog, nullptr, false, true), m_controls(controls)
{
}

bool TNSummaryOfFieldListData::IsItemEnabled(int row) const
{
    int16_t kind = 0;
    Vireo::DBDataType type {};
    uint32_t options = 0;
    if (row < 0 || !GetItemType(row, kind, type, options) || !IsDataField(kind))
        return false;
    const int t = int(type);
    // Without controls the index is 0 and the default rule applies. A field of type value 1 is
    // refused by that rule, for instance, but accepted under kCountIndex.
    switch (m_controls ? m_controls->GetCtlRadioGroup(kTypeGroup) : 0) {
    case kListIndex:
        return t != 0 && type != Vireo::DBDataType::kContainer;
    case kCountIndex:
        return t != 0;
    default:
        return t >= 2 && t <= 5;
    }
}

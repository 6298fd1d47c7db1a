/*
 * Decides whether a field's placeholder may show: not if it is empty or in layout mode, in find
 * mode by the field's own setting, otherwise yes.
 */
#include "Trellis/PlaceholderText.h"

#include "Trellis/DataEntryView.h"
#include "Trellis/FieldLayoutObject.h"
#include "Trellis/TNWindowModel.h"

namespace Vireo {

bool AllowPlaceholderText(const TNWindowModel& window, const FieldLayoutObject& field)
{
    if (field.GetPlaceholder().empty())
        return false;
    switch (window.GetUserMode()) {
    case DataEntryView::kLayoutMode:
        return false;
    case DataEntryView::kFindMode:
        return field.ShowsPlaceholderInFindMode();
    default:
        return true;
    }
}

}

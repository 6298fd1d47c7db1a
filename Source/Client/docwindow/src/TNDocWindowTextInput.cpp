// The window as the text-input client of the text being edited.
#include "docwindow/TNDocWindow.h"

#include "docwindow/ActiveTextInterface.h"
#include "Trellis/ActiveObjectBase.h"
#include "Trellis/DataEntryModel.h"
#include "Trellis/FieldLayoutObject.h"

#include <algorithm>

ActiveTextInterface* TNDocWindow::GetActiveTextInterface()
{
    if (!sDataEntryHooks.activeText || !GetDataEntryModel().GetActiveObject())
        return nullptr;
    return sDataEntryHooks.activeText(*this);
}

bool TNDocWindow::IsInActiveTextEntryCompatibleMode()
{
    const int16_t mode = GetUserMode();
    return GetDataEntryModel().GetActiveObject() && mode != kPreviewMode && mode != kPrintingMode;
}

bool TNDocWindow::HasActiveText()
{
    const Vireo::ActiveObjectBase* active = GetDataEntryModel().GetActiveObject();
    return active && active->HasActiveText();
}

bool TNDocWindow::TextEditingIsAvailable()
{
    const Vireo::ActiveObjectBase* active = GetDataEntryModel().GetActiveObject();
    return active && active->GetActiveKind() == Vireo::ActiveObjectBase::kActiveText;
}

int32_t TNDocWindow::GetTextContentInRange(Vireo::unistring& text, int32_t first, int32_t last)
{
    text.clear();
    ActiveTextInterface* proxy = IsInActiveTextEntryCompatibleMode() ? GetActiveTextInterface() : nullptr;
    if (!proxy || last < first || first < 0)
        return 0;
    const Vireo::FieldLayoutObject* field = GetDataEntryModel().GetActiveObject()->GetFieldLayoutObject();
    if (field && field->GetDisplayType() == Vireo::FieldLayoutObject::kConcealed)
        return 0;
    if (proxy->GetActiveText(text, uint32_t(first), uint32_t(last - first + 1)))
        return 0;
    return int32_t(text.size());
}

bool TNDocWindow::HasMarkedText()
{
    ActiveTextInterface* proxy = IsInActiveTextEntryCompatibleMode() ? GetActiveTextInterface() : nullptr;
    return proxy && proxy->HasMarkedText();
}

void TNDocWindow::GetMarkedTextRange(int32_t& first, int32_t& last)
{
    first = last = 0;
    ActiveTextInterface* proxy = IsInActiveTextEntryCompatibleMode() ? GetActiveTextInterface() : nullptr;
    uint32_t start = 0, length = 0;
    if (!proxy || !proxy->GetMarkedRange(start, length))
        return;
    first = int32_t(start);
    last = int32_t(start + length) - 1;
}

void TNDocWindow::GetSelectedTextRange(int32_t& first, int32_t& second)
{
    first = second = 0;
    ActiveTextInterface* proxy = IsInActiveTextEntryCompatibleMode() ? GetActiveTextInterface() : nullptr;
    uint32_t start = 0, length = 0;
    if (!proxy || !proxy->GetSelectedRange(start, length))
        return;
    first = int32_t(start);
    second = int32_t(start + length);
}

Vireo::CoordRect TNDocWindow::GetRectForFirstLineInCharacterRange(int32_t start, int32_t last)
{
    ActiveTextInterface* proxy = IsInActiveTextEntryCompatibleMode() && HasActiveText() ? GetActiveTextInterface() : nullptr;
    if (!proxy || start < 0)
        return {};
    return proxy->GetFirstRectForCharacterRange(uint32_t(start), uint32_t(std::max(0, last - start + 1)));
}

int32_t TNDocWindow::CharacterIndexAtPoint(const Vireo::CoordPoint& point)
{
    ActiveTextInterface* proxy = IsInActiveTextEntryCompatibleMode() && HasActiveText() ? GetActiveTextInterface() : nullptr;
    if (!proxy)
        return 0;
    const uint32_t index = proxy->GetCharacterIndexForPoint(point);
    return index == ActiveTextInterface::kNoCharacter ? 0 : int32_t(index);
}

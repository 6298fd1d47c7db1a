/*
 * Keeps one process-wide set of find/replace settings, and can load its find text from the
 * selection in a window's active text.
 */
#include "browse/CFindReplaceData.h"

#include "browse/ActiveObject.h"
#include "browse/BRWS.h"
#include "text/XInteractiveText.h"

CFindReplaceData& CFindReplaceData::Application()
{
    static CFindReplaceData settings;
    return settings;
}

void CFindReplaceData::Set(const FindReplaceType& type)
{
    // Everything else in type is taken over; this flag stays as it was.
    const bool keep = continueWithNextRecord;
    static_cast<FindReplaceType&>(*this) = type;
    continueWithNextRecord = keep;
}

void CFindReplaceData::GetSelectedText(TNDocWindow& window)
{
    ActiveObject* active = BRWS_GetActive(window);
    XInteractiveText* text = active && active->HasActiveText() ? active->GetText() : nullptr;
    if (!text)
        return;
    // A selection may run backwards: 7 and 3 give substr(3, 4).
    const uint32_t start = std::min(text->GetSelectionStart(), text->GetSelectionEnd());
    const uint32_t end = std::max(text->GetSelectionStart(), text->GetSelectionEnd());
    findText = text->GetString().substr(start, end - start);
}

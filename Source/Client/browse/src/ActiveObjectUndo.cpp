#include "browse/ActiveObject.h"

#include "text/XInteractiveText.h"

#include <algorithm>

void ActiveObject::ResetUndo(int16_t operation)
{
    XInteractiveText* text = GetText();
    if (!text)
        return;
    if (m_undo.operation == operation && !m_undo.dirty && !m_undo.redo)
        return;
    m_undo = { text->GetString(), text->GetSelectionStart(), text->GetSelectionEnd(), operation, false, false };
}

bool ActiveObject::CanUndo() const
{
    return m_undo.operation != kUndoNone && GetText() && HasActiveText() && GetActiveKind() == kActiveText;
}

Vireo::Error ActiveObject::DoUndo()
{
    if (!CanUndo())
        return {};
    FinishInput();
    if (Vireo::Error e = GrabWriteAccess(false, true))
        return e;
    XInteractiveText* text = GetText();
    UndoStep now { text->GetString(), text->GetSelectionStart(), text->GetSelectionEnd(), m_undo.operation, false,
        !m_undo.redo };
    ClosePopupWindow(true, true);
    text->Set(m_undo.text);
    text->SetSelection(std::min(m_undo.start, text->GetLength()), std::min(m_undo.end, text->GetLength()));
    m_undo = std::move(now);
    SetTypedSinceEntry();
    return {};
}

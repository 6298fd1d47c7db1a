#include "browse/ActiveObject.h"

#include "text/XInteractiveText.h"

#include <algorithm>
#include <utility>

void ActiveObject::ResetUndo(int16_t operation)
{
    // A text step never continues a container's.
    if (m_undo.container)
        m_undo = {};
    XInteractiveText* text = GetText();
    if (!text)
        return;
    if (m_undo.operation == operation && !m_undo.dirty && !m_undo.redo)
        return;
    m_undo = { text->GetString(), text->GetSelectionStart(), text->GetSelectionEnd(), operation, false, false,
        std::nullopt };
}

void ActiveObject::SetContainerUndo(int16_t operation, Vireo::DBData before)
{
    m_undo = { {}, 0, 0, operation, false, false, std::move(before) };
}

bool ActiveObject::CanUndo() const
{
    if (m_undo.operation == kUndoNone)
        return false;
    if (m_undo.container)
        return IsContainerActive();
    return GetText() && HasActiveText() && GetActiveKind() == kActiveText;
}

Vireo::Error ActiveObject::DoUndo()
{
    if (!CanUndo())
        return {};
    FinishInput();
    if (Vireo::Error e = GrabWriteAccess(false, true))
        return e;
    if (m_undo.container) {
        std::swap(*m_undo.container, GetData());
        m_undo.redo = !m_undo.redo;
        SetStateFlags(kModified);
        SetTypedSinceEntry();
        ContainerValueChanged();
        return {};
    }
    XInteractiveText* text = GetText();
    UndoStep now { text->GetString(), text->GetSelectionStart(), text->GetSelectionEnd(), m_undo.operation, false,
        !m_undo.redo, std::nullopt };
    ClosePopupWindow(true, true);
    text->Set(m_undo.text);
    text->SetSelection(std::min(m_undo.start, text->GetLength()), std::min(m_undo.end, text->GetLength()));
    m_undo = std::move(now);
    SetTypedSinceEntry();
    return {};
}

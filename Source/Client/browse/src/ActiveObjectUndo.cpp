#include "browse/ActiveObject.h"

#include "text/XInteractiveText.h"

#include <algorithm>
#include <utility>

void ActiveObject::ClearUndo()
{
    m_undo = {};
    m_undoPast.clear();
    m_redoSteps.clear();
}

void ActiveObject::ResetUndo(int16_t operation)
{
    // A text step never continues a container's.
    if (m_undo.container)
        ClearUndo();
    XInteractiveText* text = GetText();
    if (!text)
        return;
    if (m_undo.operation == operation && !m_undo.dirty && m_redoSteps.empty())
        return;
    m_redoSteps.clear();
    if (operation == kUndoNone) {
        ClearUndo();
        return;
    }
    if (m_undo.operation != kUndoNone) {
        m_undoPast.push_back(std::move(m_undo));
        if (m_undoPast.size() > kUndoDepth)
            m_undoPast.erase(m_undoPast.begin());
    }
    m_undo = { text->GetString(), text->GetSelectionStart(), text->GetSelectionEnd(), operation, false, false,
        std::nullopt };
}

void ActiveObject::SetContainerUndo(int16_t operation, Vireo::DBData before)
{
    ClearUndo();
    m_undo = { {}, 0, 0, operation, false, false, std::move(before) };
}

bool ActiveObject::HasUndoText() const { return GetText() && HasActiveText() && GetActiveKind() == kActiveText; }

bool ActiveObject::CanUndo() const
{
    if (m_undo.operation == kUndoNone)
        return false;
    if (m_undo.container)
        return !m_undo.redo && IsContainerActive();
    return HasUndoText();
}

bool ActiveObject::CanRedo() const
{
    if (m_undo.container)
        return m_undo.redo && m_undo.operation != kUndoNone && IsContainerActive();
    return !m_redoSteps.empty() && HasUndoText();
}

int16_t ActiveObject::GetRedoOperation() const
{
    if (m_undo.container)
        return m_undo.operation;
    return m_redoSteps.empty() ? int16_t(kUndoNone) : m_redoSteps.back().operation;
}

// Both undo and redo of a container swap its value with the one kept.
Vireo::Error ActiveObject::SwapContainerUndo(bool& done)
{
    FinishInput();
    if (Vireo::Error e = GrabWriteAccess(false, true))
        return e;
    done = m_undo.container.has_value();
    if (!done)
        return {};
    std::swap(*m_undo.container, GetData());
    m_undo.redo = !m_undo.redo;
    SetStateFlags(kModified);
    SetTypedSinceEntry();
    ContainerValueChanged();
    return {};
}

Vireo::Error ActiveObject::DoUndo()
{
    if (!CanUndo())
        return CanRedo() ? DoRedo() : Vireo::Error();
    bool done = false;
    if (Vireo::Error e = SwapContainerUndo(done); e || done)
        return e;
    XInteractiveText* text = GetText();
    m_redoSteps.push_back({ text->GetString(), text->GetSelectionStart(), text->GetSelectionEnd(), m_undo.operation,
        false, true, std::nullopt });
    ClosePopupWindow(true, true);
    text->Set(m_undo.text);
    text->SetSelection(std::min(m_undo.start, text->GetLength()), std::min(m_undo.end, text->GetLength()));
    // The earlier step is next; a change from here starts a step of its own.
    if (m_undoPast.empty()) {
        m_undo = {};
    } else {
        m_undo = std::move(m_undoPast.back());
        m_undoPast.pop_back();
    }
    m_undo.dirty = true;
    SetTypedSinceEntry();
    return {};
}

Vireo::Error ActiveObject::DoRedo()
{
    if (!CanRedo())
        return {};
    bool done = false;
    if (Vireo::Error e = SwapContainerUndo(done); e || done)
        return e;
    XInteractiveText* text = GetText();
    UndoStep redo = std::move(m_redoSteps.back());
    m_redoSteps.pop_back();
    if (m_undo.operation != kUndoNone)
        m_undoPast.push_back(std::move(m_undo));
    m_undo = { text->GetString(), text->GetSelectionStart(), text->GetSelectionEnd(), redo.operation, true, false,
        std::nullopt };
    ClosePopupWindow(true, true);
    text->Set(redo.text);
    text->SetSelection(std::min(redo.start, text->GetLength()), std::min(redo.end, text->GetLength()));
    SetTypedSinceEntry();
    return {};
}

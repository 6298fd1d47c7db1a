/*
 * Passes an input method's composition to the active object's text and answers its questions about
 * characters, ranges and positions. A composition is changed or committed only after
 * GrabWriteAccess succeeds, and the first refusal is kept in m_pendingAlert while later ones are
 * dropped. Ranges are given as a start and a length, and the queries return an empty or negative
 * result when there is no text. A trigger that is put off when a composition begins over a
 * selection is shared with the active object through m_deferredTriggerPending.
 */
#include "ActiveTextProxy.h"

#include "browse/ActiveObjectView.h"
#include "browse/ActiveTextView.h"
#include "browse/TNValueListPopupWindowMac.h"
#include "browse/ValueListCtrlMac.h"

#include "docwindow/TNDocWindow.h"
#include "text/TextContentView.h"
#include "text/TextView.h"
#include "text/XInteractiveText.h"

void ActiveObject::ActiveTextProxy::SetMarkedText(const Vireo::unistring& marked, const IMEStyleBuffer& styles,
    uint32_t start, uint32_t length, const CMacKeyDownEvent* event)
{
    if (!m_active.HasFlag(kFlagAutoComplete) && m_active.IsPopupWindowOpen()) {
        // The open list takes the keys; the composition is abandoned.
        if (TNValueListPopupWindowMac* list = m_active.GetValueListPopup(); list && event)
            list->GetListCtrl().HandleKeyboardEvent(*event);
        else
            m_active.Beep();
        if (XInteractiveText* text = m_active.GetText())
            text->FinishInputArea(false, true);
        return;
    }
    XInteractiveText* text = m_active.GetText();
    if (!text || !m_active.HasActiveText())
        return;
    // A composition that is about to replace a selected range, with no input area in use yet, puts
    // its trigger off.
    if (text->GetSelectionStart() != text->GetSelectionEnd()
        && (text->GetInputAreaStart() < 0 || text->GetInputAreaLength() == 0))
        m_active.m_deferredTriggerPending = true;
    // The trigger goes with the first call whose start and length are both 0. A call with start 1
    // leaves it pending. It is cleared before access is asked for, so a refusal uses it up too.
    const bool triggers = start == 0 && length == 0 && m_active.m_deferredTriggerPending;
    if (triggers)
        m_active.m_deferredTriggerPending = false;
    if (Vireo::Error e = m_active.GrabWriteAccess(false, triggers)) {
        if (!m_pendingAlert)
            m_pendingAlert = e;
        return;
    }
    m_active.SetInputAreaText(marked, styles);
    // The input method counts from the start of its own text, so the area's start is added: an
    // area at 10 with start 2 and length 1 selects 12 to 13. The start is read after the marked
    // text is set, because that may have opened the area.
    const uint32_t area = uint32_t(text->GetInputAreaStart());
    text->SetSelection(area + start, area + start + length);
    // A caret at the very start with no style runs is taken as the end of the composition.
    if (start == 0 && length == 0 && text->GetInputAreaStart() >= 0 && styles.RunCount() == 0)
        m_active.FinishInput();
}

void ActiveObject::ActiveTextProxy::CommitComposition(bool triggers)
{
    XInteractiveText* text = m_active.GetText();
    if (!text || text->GetInputAreaStart() < 0)
        return;
    Vireo::unistring composed;
    // An empty area is closed without asking for write access. When access is refused for a filled
    // one, the area stays as it is.
    if (text->GetInputAreaLength() != 0) {
        if (Vireo::Error e = m_active.GrabWriteAccess(false, triggers)) {
            if (!m_pendingAlert)
                m_pendingAlert = e;
            return;
        }
        // The copy has to be made before the area is finished, as its range is gone afterwards.
        composed = text->GetString().substr(uint32_t(text->GetInputAreaStart()), text->GetInputAreaLength());
    }
    // Finishing the area takes its text out; typing puts it back through
    // the same checks as a key.
    text->FinishInputArea(false, true);
    if (!composed.empty())
        m_active.InputText(composed);
}

void ActiveObject::ActiveTextProxy::UnmarkText()
{
    if (!m_active.HasActiveText())
        return;
    CommitComposition(true);
}

void ActiveObject::ActiveTextProxy::FinishTextInput()
{
    if (!m_active.HasActiveText())
        return;
    CommitComposition(true);
    // Unlike UnmarkText, this also drops a trigger still waiting, so that it does not pass to the
    // next composition.
    m_active.m_deferredTriggerPending = false;
}

IView* ActiveObject::ActiveTextProxy::GetActiveTextView()
{
    const auto* host = dynamic_cast<const ActiveObjectView*>(m_active.GetWindow().GetActiveObjectView());
    const ActiveTextView* view = host ? host->GetActiveTextView() : nullptr;
    if (!view || !view->HasInteractiveText())
        return nullptr;
    return view->GetTextView()->GetDocumentContentView();
}

bool ActiveObject::ActiveTextProxy::HasMarkedText()
{
    XInteractiveText* text = m_active.GetText();
    return text && text->GetInputAreaStart() >= 0 && text->GetInputAreaLength() != 0;
}

// The output is cleared before the tests, so an error leaves it empty. A start equal to the text's
// length is accepted and gives an empty string.
Vireo::Error ActiveObject::ActiveTextProxy::GetActiveText(Vireo::unistring& out, uint32_t start, uint32_t length)
{
    XInteractiveText* text = m_active.GetText();
    out.clear();
    if (!text)
        return Vireo::Error(-1);
    if (start > text->GetLength())
        return Vireo::Error(-1);
    out = text->GetString().substr(start, length);
    return {};
}

// An open but empty area is reported here with length 0, while HasMarkedText answers false for it.
bool ActiveObject::ActiveTextProxy::GetMarkedRange(uint32_t& start, uint32_t& length)
{
    XInteractiveText* text = m_active.GetText();
    if (!text || text->GetInputAreaStart() < 0)
        return false;
    start = uint32_t(text->GetInputAreaStart());
    length = text->GetInputAreaLength();
    return true;
}

bool ActiveObject::ActiveTextProxy::GetSelectedRange(uint32_t& start, uint32_t& length)
{
    XInteractiveText* text = m_active.GetText();
    if (!text)
        return false;
    start = text->GetSelectionStart();
    length = text->GetSelectionEnd() - text->GetSelectionStart();
    return true;
}

Vireo::CoordRect ActiveObject::ActiveTextProxy::GetFirstRectForCharacterRange(uint32_t start, uint32_t length)
{
    XInteractiveText* text = m_active.GetText();
    return text ? text->GetIMERectangleForRange(start, start + length) : Vireo::CoordRect {};
}

uint32_t ActiveObject::ActiveTextProxy::GetCharacterIndexForPoint(const Vireo::CoordPoint& point)
{
    XInteractiveText* text = m_active.GetText();
    if (!text)
        return kNoCharacter;
    const Vireo::CoordRect view = text->GetViewport();
    // The right and bottom edges count as outside: in a viewport from 0 with a width of 100, x =
    // 100 finds no character.
    if (point.x < view.left || point.x >= view.left + view.width || point.y < view.top || point.y >= view.top + view.height)
        return kNoCharacter;
    uint32_t position = 0;
    if (!text->GetMousePosition(position, point))
        return kNoCharacter;
    return position;
}

bool ActiveObject::ActiveTextProxy::IsActiveTextInContentView()
{
    switch (m_active.GetActiveOwner()) {
    case kOwnerField: case kOwnerLayoutText: case kOwnerTabOrderTag: case kOwnerColumnHeader: return true;
    default: return false;
    }
}

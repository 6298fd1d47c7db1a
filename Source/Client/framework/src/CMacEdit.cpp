/*
 * Ties an edit control object to a native text field and turns start-and-end selections into the
 * start-and-length form the bridge takes. SetupControl must find the field and attach a formatter
 * first; until then the selection and insertion calls do nothing, and GetSel returns 0. A text
 * limit set earlier is kept in m_limit and applied at setup.
 */
#include "framework/CMacEdit.h"

#include "framework/CocoaBridge.h"
#include "framework/XWndView.h"

#include <algorithm>

MAC_IMPLEMENT_DYNCREATE(CMacEdit, CMacControlBase)
MAC_IMPLEMENT_DYNCREATE(XEditCtl, CMacEdit)

CMacEdit::~CMacEdit()
{
    if (m_field)
        CocoaEditCtlDropFormatter(m_field);
}

bool CMacEdit::SetupControl(XWndView* view, unsigned id)
{
    CMacControlBase::SetupControl(view, id);
    NSView* field = view ? view->GetCocoaControl(id, "NSView") : nullptr;
    if (!field)
        return false;
    if (!CocoaAddEditCtlFormatter(view->GetCmdTarget(), this, field))
        return false;
    // Set after the formatter is attached, so in the destructor a non-null m_field means there is
    // a formatter to drop.
    m_field = field;
    CocoaEditCtlSetLimitText(m_field, m_limit);
    return true;
}

void CMacEdit::SetLimitText(long limit)
{
    m_limit = limit;
    if (m_field)
        CocoaEditCtlSetLimitText(m_field, limit);
}

unsigned CMacEdit::GetSel() const
{
    if (!m_field)
        return 0;
    int start = 0, length = 0;
    CocoaEditCtlGetSelection(m_field, start, length);
    // Packs the start into the low 16 bits and the end into the high 16: start 3 with length 4
    // gives 0x00070003.
    return (unsigned(start) & 0xFFFF) | (unsigned(start + length) & 0xFFFF) << 16;
}

void CMacEdit::SetSel(int start, int end)
{
    if (!m_field)
        return;
    // An end of -1 selects to the end of the text.
    if (end < 0)
        end = int(CocoaControlCopyStringValue(m_field).size());
    if (start < 0)
        start = 0;
    CocoaEditCtlSetSelection(m_field, start, std::max(0, end - start));
}

void CMacEdit::SelectLine(int line)
{
    if (!m_field)
        return;
    Vireo::unistring text = CocoaControlCopyStringValue(m_field);
    size_t start = 0;
    for (int i = 0; i < line; ++i) {
        size_t cr = text.find(u'\r', start);
        if (cr == Vireo::unistring::npos)
            return;
        start = cr + 1;
    }
    size_t end = text.find(u'\r', start);
    if (end == Vireo::unistring::npos)
        end = text.size();
    CocoaEditCtlSetSelection(m_field, int(start), int(end - start));
}

void CMacEdit::InsertText(const Vireo::unistring& text)
{
    if (m_field)
        CocoaEditCtlInsertText(m_field, text);
}

void XEditCtl::PostNcDestroy()
{
    if (m_deleteOnDestroy)
        delete this;
}

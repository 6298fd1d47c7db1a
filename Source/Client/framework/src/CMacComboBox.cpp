/*
 * Forwards the list operations of a combo box to its native control, which holds the items and the
 * selection. The control is looked up through the view on each call; while it is missing, changes
 * are dropped and queries return a default.
 */
#include "framework/CMacComboBox.h"

#include "framework/CMacMenu.h"
#include "framework/CocoaBridge.h"
#include "framework/XWndView.h"

MAC_IMPLEMENT_DYNCREATE(CMacComboBox, CMacControlBase)
MAC_IMPLEMENT_DYNCREATE(XDropListCtl, CMacComboBox)

NSView* CMacComboBox::Control() const
{
    XWndView* view = GetView();
    if (!view)
        return nullptr;
    // One class serves both kinds of native control; the pop-up button is tried first.
    if (NSView* popUp = view->GetCocoaControl(GetDlgCtrlID(), "NSPopUpButton"))
        return popUp;
    return view->GetCocoaControl(GetDlgCtrlID(), "NSComboBox");
}

void CMacComboBox::AttachMenu(CMacMenu* menu)
{
    // The menu is remembered even when there is no native control to attach it to.
    m_menu = menu;
    if (NSView* c = Control(); c && menu)
        CocoaAttachMenu(menu, c);
}

void CMacComboBox::AddString(const Vireo::unistring& text)
{
    if (NSView* c = Control())
        CocoaAddMenuItem(c, text);
}

void CMacComboBox::SetItemTitle(int index, const Vireo::unistring& text)
{
    if (NSView* c = Control())
        CocoaSetItemText(c, index, text);
}

void CMacComboBox::EnableItemByPosition(int index, signed char enable)
{
    if (NSView* c = Control())
        CocoaEnableMenuItem(c, index, enable != 0);
}

void CMacComboBox::ResetContent()
{
    if (NSView* c = Control())
        CocoaResetMenuContents(c);
}

int CMacComboBox::SetCurSel(int index)
{
    if (NSView* c = Control())
        CocoaSetMenuSelection(c, index);
    // This is the requested index, also when there was no control to select in.
    return index;
}

int CMacComboBox::GetCurSel() const
{
    NSView* c = Control();
    return c ? CocoaGetMenuSelection(c) : -1;
}

int CMacComboBox::GetCount() const
{
    NSView* c = Control();
    return c ? CocoaGetMenuCount(c) : 0;
}

int CMacComboBox::FindStringExact(int start, const char16_t* text) const
{
    NSView* c = Control();
    if (!c || !text)
        return -1;
    return CocoaFindMenu(c, start, Vireo::unistring(text));
}

void XDropListCtl::PostNcDestroy()
{
    // Unlike the base class, deletes itself only on request, so an instance with the flag off
    // stays with its owner.
    if (m_deleteOnDestroy)
        delete this;
}

bool CMacComboBox::Create(XWndView* view, unsigned id, const Vireo::XRect&, signed char, signed char, signed char,
    signed char, const Vireo::unistring& text)
{
    bool made = SetupControl(view, id);
    // The text goes to the control with the negated id, -12 for a combo box with id 12, whether or
    // not the setup succeeded.
    if (view)
        view->SetCtlText(-int(id), text);
    return made;
}

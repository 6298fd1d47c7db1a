/*
 * Links a color button object to its native control in both directions: setup attaches a click
 * handler to the control, and a click comes back with an id by which the button object is found
 * again.
 */
#include "framework/CMacColorButton.h"

#include "framework/CMacImage.h"
#include "framework/CocoaBridge.h"
#include "framework/XWndView.h"

MAC_IMPLEMENT_DYNCREATE(CMacColorButton, CMacControlBase)

bool CMacColorButton::SetupControl(XWndView* view, unsigned id)
{
    // The base stores the view and id first, so they stay set even when no native control is found
    // and false is returned.
    CMacControlBase::SetupControl(view, id);
    NSView* control = view ? view->GetCocoaControl(id, "NSControl") : nullptr;
    if (!control)
        return false;
    CocoaAddColorButtonHandler(this, control);
    return true;
}

void CMacColorButton::SetIcon(int imageId)
{
    std::optional<std::string> name = MapIDtoImageName(imageId);
    if (!name || !GetView())
        return;
    if (NSView* control = GetView()->GetCocoaControl(GetDlgCtrlID(), "NSControl"))
        CocoaSetImage(control, *name);
}

void CocoaDoColorButtonClick(CMacCmdTarget* target, unsigned id, short left, short top, short right, short bottom)
{
    // XWndView does not derive from CMacCmdTarget, so this cast succeeds only for an object that
    // is both.
    auto* view = dynamic_cast<XWndView*>(target);
    if (!view)
        return;
    if (auto* button = MAC_DYNAMIC_DOWNCAST(CMacColorButton, view->GetDlgItem(id)))
        button->HandleClick(left, top, right, bottom);
}

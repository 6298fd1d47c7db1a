/*
 * Validates a calculation edit control and, if validation itself changed the text, sends the
 * dialog a command so that it can respond to the new text.
 */
#include "dialogs/WebViewerMacDialogCalculationEditCtl.h"

#include "framework/CMacDialog.h"
#include "framework/XWndView.h"

MAC_IMPLEMENT_DYNCREATE(WebViewerMacDialogCalculationEditCtl, CTNCalculationEditCtl)

namespace {

constexpr unsigned kTextChangedCommand = 273u << 16 | 768u;

}

bool WebViewerMacDialogCalculationEditCtl::Validate()
{
    XWndView* view = GetView();
    if (!view)
        return CTNCalculationEditCtl::Validate();
    const int id = int(GetDlgCtrlID());
    Vireo::unistring before, after;
    view->GetCtlText(id, before);
    const bool valid = CTNCalculationEditCtl::Validate();
    view->GetCtlText(id, after);
    // The dialog hears of changed text even when validation fails; the result returned is still
    // the base class's.
    if (after != before)
        if (CMacDialog* dialog = view->GetDialog())
            dialog->OnCmdMsg(unsigned(id), int(kTextChangedCommand), nullptr, nullptr);
    return valid;
}

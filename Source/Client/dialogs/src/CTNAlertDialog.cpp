/*
 * Runs an alert in one of two ways. DoModal() first tries DoOSXAlert(), which builds a native
 * alert if the template has a button set, and otherwise runs the template's nib as a dialog.
 * OnInitDialog() sets the title and focus of the nib form, while the native path puts its title
 * and texts into a request.
 */
#include "dialogs/CTNAlertDialog.h"

#include "dialogs/AlertButtonSets.h"
#include "dialogs/CursorStack.h"
#include "dialogs/StandardAlert.h"
#include "framework/CMacDialogNibNames.h"
#include "framework/ShellGlobals.h"
#include "framework/XResString.h"
#include "AppKit/NSNib.h"

#include <filesystem>

// Number of alerts running now, raised and lowered around both paths in DoModal().
int32_t CTNAlertDialog::m_nAlertCount = 0;

MAC_BEGIN_MESSAGE_MAP(CTNAlertDialog, CTNDlogBridge<XAlertDialog>)
MAC_ON_COMMAND(3, OnNoClicked)
MAC_END_MESSAGE_MAP()

namespace {

// Templates whose nib form always shows the default title.
bool UsesDefaultTitle(uint32_t id)
{
    return (id >= 2507 && id <= 2510) || id == 2512 || (id >= 6002 && id <= 6006);
}

// Answer of an alert that has nothing to show: the safe choice.
constexpr long kMissingTemplateResult = 2;

bool HasNib(uint32_t id)
{
    auto name = MapIDtoNibName(id);
    if (!name)
        return false;
    // The error_code overload makes a failed lookup come back as false where the other overload
    // would throw.
    std::error_code ec;
    return std::filesystem::is_regular_file(
        std::filesystem::path(NSNib::resourceDirectory()) / "nibs" / (*name + ".xml"), ec);
}

}

CTNAlertDialog::CTNAlertDialog(uint32_t templateID, uint32_t alertKind, signed char focusRequested, short focusItem)
    : CTNDlogBridge<XAlertDialog>(templateID, nullptr, nullptr, alertKind), m_focusRequested(focusRequested != 0),
      m_focusItem(focusItem)
{
}

CTNAlertDialog::~CTNAlertDialog() = default;

long CTNAlertDialog::DoModal()
{
    // The answer is 2 here, while CTNAlert::RequestAlert() answers 1 itself and builds no dialog
    // when alerts are suppressed.
    if (gSuppressAlerts)
        return 2;
    ++m_nAlertCount;
    ChangeCursor(kCursorArrow);
    long result = 0;
    if (!DoOSXAlert(result)) {
        // A template with neither a native button set nor a nib shows
        // nothing; it must not read as a button the user never saw.
        result = HasNib(GetTemplateID()) ? XAlertDialog::DoModal() : kMissingTemplateResult;
    }
    --m_nAlertCount;
    return result;
}

bool CTNAlertDialog::DoOSXAlert(long& result)
{
    // Without a button set result is left alone, and false sends DoModal() on to the nib.
    const AlertButtonSet* set = ALERT_FindButtonSet(GetTemplateID());
    if (!set)
        return false;
    StandardAlertRequest req;
    req.title = XGetResString(329, ALERT_TitleIndex(GetTemplateID()), kXCleanupAsStored);
    // Templates with no title string of their own get string 1001, the default title.
    if (req.title.empty())
        req.title = XGetResString(329, 1001, kXCleanupAsStored);
    // The native alert shows the first parameter alone; the other three are not passed on.
    req.message = GetParam(0);
    if (!m_explanation.empty())
        req.informative = m_explanation;
    // Any kind other than 1 is shown as critical.
    req.critical = GetAlertKind() != 1;
    // A zero entry means the set has no button at that place, so the request's slot stays as it
    // was. cleanup1 decides for each button how its string is cleaned up.
    for (int i = 0; i < 3; ++i)
        if (set->buttons[i])
            req.buttons[i] = XGetResString(329, set->buttons[i], set->cleanup1[i] ? kXCleanupDisplay : kXCleanupAsStored);
    if (GetTemplateID() == 14159)
        req.escapeButton = 2;
    // The native alert's answer goes through the button set, so callers get the template's own
    // result codes whichever way the alert was shown.
    result = ALERT_MapButton(*set, ALERT_ShowStandardAlert(req));
    return true;
}

bool CTNAlertDialog::OnInitDialog()
{
    bool result = XAlertDialog::OnInitDialog();
    OnInitBridge();
    if (UsesDefaultTitle(GetTemplateID()))
        DLOG_SetWindowTitle(XGetResString(329, 1001, kXCleanupAsStored));
    // Without a focus request the base class's answer stands.
    if (!m_focusRequested)
        return result;
    // The requested item gets the focus and also becomes the default button. The false returned
    // next follows the usual OnInitDialog convention for a dialog that has set its own focus.
    SetCtlFocus(m_focusItem);
    SetDefID(unsigned(m_focusItem), 1);
    return false;
}

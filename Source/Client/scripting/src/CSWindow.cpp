/*
 * Turns events for a window node into calls on its window model, the application or the print
 * code. The node and its window are looked up before the event is examined, so even events meant
 * for CSModelObject fail with errAEEventFailed when there is no window. Printing reports failure
 * by a returned number, which the handler throws, while a failed find is thrown as a TNError.
 */
#include "CSWindow.h"

#include "Trellis/TNFileUser.h"
#include "Trellis/TNLayoutCatalog.h"
#include "Trellis/TNSession.h"
#include "Trellis/TNWindowModel.h"
#include "app/CTNNovaApp.h"
#include "app/TNAppSession.h"
#include "dialogs/TNError.h"
#include "framework/CMacApp.h"
#include "scripting/AE.h"
#include "AEThrow.h"
#include "CSDBObject.h"
#include "scripting/StAEDescriptor.h"
#include "scripting/UExtractFromAEDesc.h"
#include "OSLWindow.h"
#include "Stratum/DBError.h"

NS_DEFINE_CLASS(CSWindow, CSModelObject, nullptr)

namespace {

constexpr uint64_t kPrint = AEEventKey(FourCharCode("aevt"), FourCharCode("pdoc"));
constexpr uint64_t kClose = AEEventKey(FourCharCode("core"), FourCharCode("clos"));
constexpr uint32_t kPrintRight = 256;
constexpr uint64_t kShow = AEEventKey(FourCharCode("misc"), FourCharCode("mvis"));
constexpr uint64_t kGoTo = AEEventKey(FourCharCode("TNPR"), FourCharCode("GOTO"));
constexpr uint64_t kSort = AEEventKey(FourCharCode("DATA"), FourCharCode("SORT"));
constexpr uint64_t kSave = AEEventKey(FourCharCode("core"), FourCharCode("save"));
constexpr uint64_t kFind = AEEventKey(FourCharCode("TNPR"), FourCharCode("FIND"));

}

// Checks the layout and the account's right before it looks for the application session, so a
// refused user gets errAEPrivilegeError even when no session exists. It returns its own error
// codes so that callers can decide how to report them.
int16_t CSWindow::printWindowForEvent(Vireo::TNWindowModel& window, const AppleEvent& event)
{
    auto layout = window.GetFileUser().GetLayoutCatalog().GetLayout(window.GetLayoutKey());
    if (!layout || layout->GetLayoutAccess() == Vireo::TNLayout::kNoAccess
        || !window.GetFileUser().HasAccess(kPrintRight))
        return errAEPrivilegeError;
    // A missing parameter gives 0. An event with only 'StPg' set to 2 therefore passes 2, 0 and 0
    // to PrintWithoutDialog.
    const auto page = [&](AEKeyword key) {
        StAEDescriptor value;
        value.GetOptionalParamDesc(event, key, typeWildCard);
        int32_t n = 0;
        if (!value.IsNull())
            UExtractFromAEDesc::TheData(value, typeSInt32, &n, sizeof n);
        return int16_t(n);
    };
    TNAppSession* session = gCMacApp ? gCMacApp->GetSession() : nullptr;
    if (!session)
        return errAEEventFailed;
    const Vireo::Error e = session->GetUI().PrintWithoutDialog(
        window, page(FourCharCode("StPg")), page(FourCharCode("NdPg")), page(FourCharCode("Cpis")));
    return e ? AE_TNToAEErr(TNError(e)) : int16_t(noErr);
}

void CSWindow::handleEventWithReplyAndResult(const AppleEvent& event, AppleEvent* reply, AEDesc* result)
{
    auto* node = dynamic_cast<OSLWindow*>(oslModelObject());
    Vireo::TNWindowModel* window = node ? node->GetWindow() : nullptr;
    if (!window)
        ThrowOSErr(errAEEventFailed);
    switch (AEEventKeyOf(event)) {
    case kPrint:
        if (int16_t e = printWindowForEvent(*window, event))
            ThrowOSErr(e);
        return;
    case kClose:
        // As if the user clicked the window's close button.
        CTNNovaApp::OnWindowCloseButton(*window);
        return;
    // Saving is not done by the window: the whole event is handed on, with the same reply and
    // result to fill.
    case kSave:
        CSDBObject::handToApplication(event, reply, result);
        return;
    // A window has no record to go to, so both events just bring up the window.
    case kShow:
    case kGoTo:
        OSLWindow::ShowWindow(*window);
        return;
    case kSort:
        // Sorting a window shows its records unsorted; sorting by fields
        // is a layout's.
        (void)window->GetDataEntryModel().UnsortRecords();
        return;
    case kFind: {
        const Vireo::Error e = window->GetDataEntryModel().FindRecords();
        // A find that matches nothing is not an error for the script, and code 3000 is let through
        // as well. Other codes leave as TNError, which the OSErr handler in
        // handleAllEventWithReplyAndResult does not catch, so the parent is not tried.
        if (e.Code() != 0 && e.Code() != Vireo::DBErr::kNoRecordsMatch && e.Code() != 3000)
            throw TNError(e);
        return;
    }
    default:
        CSModelObject::handleEventWithReplyAndResult(event, reply, result);
    }
}

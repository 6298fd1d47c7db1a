#include "scripting/CSWindow.h"

#include "Trellis/TNSession.h"
#include "Trellis/TNWindowModel.h"
#include "app/CTNNovaApp.h"
#include "dialogs/TNError.h"
#include "scripting/AEThrow.h"
#include "scripting/CSDBObject.h"
#include "scripting/OSLWindow.h"

NS_DEFINE_CLASS(CSWindow, CSModelObject, nullptr)

namespace {

constexpr uint64_t kClose = AEEventKey(FourCharCode("core"), FourCharCode("clos"));
constexpr uint64_t kShow = AEEventKey(FourCharCode("misc"), FourCharCode("mvis"));
constexpr uint64_t kGoTo = AEEventKey(FourCharCode("TNPR"), FourCharCode("GOTO"));
constexpr uint64_t kSort = AEEventKey(FourCharCode("DATA"), FourCharCode("SORT"));
constexpr uint64_t kSave = AEEventKey(FourCharCode("core"), FourCharCode("save"));
constexpr uint64_t kFind = AEEventKey(FourCharCode("TNPR"), FourCharCode("FIND"));

void Select(Vireo::TNWindowModel& window)
{
    if (CTNNovaApp::TopDocumentWindow(true, false)) {
        CTNNovaApp::SelectWindow(&window);
        return;
    }
    window.GetSession().SetWindowVisible(window, true);
    window.GetSession().BringToFront(window);
}

}

void CSWindow::handleEventWithReplyAndResult(const AppleEvent& event, AppleEvent* reply, AEDesc* result)
{
    auto* node = dynamic_cast<OSLWindow*>(oslModelObject());
    Vireo::TNWindowModel* window = node ? node->GetWindow() : nullptr;
    if (!window)
        ThrowOSErr(errAEEventFailed);
    switch (AEEventKeyOf(event)) {
    case kClose:
        // As if the user clicked the window's close button.
        CTNNovaApp::OnWindowCloseButton(*window);
        return;
    case kSave:
        CSDBObject::handToApplication(event, reply, result);
        return;
    case kShow:
    case kGoTo:
        Select(*window);
        return;
    case kSort:
        // Sorting a window shows its records unsorted; sorting by fields
        // is a layout's.
        (void)window->GetDataEntryModel().UnsortRecords();
        return;
    case kFind: {
        const Vireo::Error e = window->GetDataEntryModel().FindRecords();
        if (e.Code() != 0 && e.Code() != 401 && e.Code() != 3000)
            throw TNError(e);
        return;
    }
    default:
        CSModelObject::handleEventWithReplyAndResult(event, reply, result);
    }
}

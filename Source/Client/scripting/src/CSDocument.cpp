/*
 * Carries out print, save, show, go to and find on a document's file. The event key picks the
 * action; show and go to work through OMDocument, save goes to the application's peer, and close
 * and the rest fall to CSDBDocument. Printing is a static method that needs just a file and the
 * event, so it can be used without a document peer.
 */
#include "CSDocument.h"

#include "Trellis/TNFileUser.h"
#include "Trellis/TNSession.h"
#include "Trellis/TNWindowModel.h"
#include "dialogs/TNError.h"
#include "AEThrow.h"
#include "CSDBObject.h"
#include "CSWindow.h"
#include "OMDocument.h"
#include "OSLDocument.h"
#include "Stratum/DBError.h"

NS_DEFINE_CLASS(CSDocument, CSDBDocument, nullptr)

namespace {

// The keys are constexpr because the switch below uses them as case labels.
constexpr uint64_t kPrint = AEEventKey(FourCharCode("aevt"), FourCharCode("pdoc"));
constexpr uint64_t kSave = AEEventKey(FourCharCode("core"), FourCharCode("save"));
constexpr uint64_t kShow = AEEventKey(FourCharCode("misc"), FourCharCode("mvis"));
constexpr uint64_t kFind = AEEventKey(FourCharCode("TNPR"), FourCharCode("FIND"));
constexpr uint64_t kGoTo = AEEventKey(FourCharCode("TNPR"), FourCharCode("GOTO"));

}

void CSDocument::handleEventWithReplyAndResult(const AppleEvent& event, AppleEvent* reply, AEDesc* result)
{
    auto* document = dynamic_cast<OSLDBDocument*>(oslModelObject());
    if (!document) {
        CSDBDocument::handleEventWithReplyAndResult(event, reply, result);
        return;
    }
    switch (AEEventKeyOf(event)) {
    case kPrint:
        handlePrintDocEvent(document->GetFile(), event);
        return;
    case kSave:
        // CSDocument does not derive from CSDBObject, so it calls the static forwarder to give
        // save the same route as the objects inside the file.
        CSDBObject::handToApplication(event, reply, result);
        return;
    case kShow:
        OMDocument::ShowDocument(document->GetFile());
        return;
    case kGoTo:
        OMDocument::GoToDocument(document->GetFile());
        return;
    case kFind: {
        // Find needs a window to search in; a file without one answers errAEEventFailed.
        Vireo::TNWindowModel* window = OMDocument::GetIndexedWindow(document->GetFile(), 1);
        if (!window)
            ThrowOSErr(errAEEventFailed);
        const Vireo::Error e = window->GetDataEntryModel().FindRecords();
        // A search that matches nothing counts as a completed event, as does code 3000; other
        // nonzero codes are thrown and reach the sender as a TNError.
        if (e.Code() != 0 && e.Code() != Vireo::DBErr::kNoRecordsMatch && e.Code() != 3000)
            throw TNError(e);
        return;
    }
    default:
        CSDBDocument::handleEventWithReplyAndResult(event, reply, result);
    }
}

void CSDocument::handlePrintDocEvent(Vireo::DBFileUser& file, const AppleEvent& event)
{
    // The file's default window, or one opened for the print; what the
    // print answers is not told.
    auto* solution = dynamic_cast<Vireo::TNFileUser*>(&file);
    // A file that is not a TNFileUser is passed over without an error.
    if (!solution)
        return;
    // An existing default window is printed and left open; a window opened below just for the
    // print is closed again afterwards.
    if (Vireo::TNWindowModel* window = solution->GetDefaultWindow()) {
        (void)CSWindow::printWindowForEvent(*window, event);
        return;
    }
    Vireo::TNWindowModel* opened = solution->GetTNSession().OpenWindow(*solution, true, true);
    if (!opened)
        return;
    (void)CSWindow::printWindowForEvent(*opened, event);
    (void)opened->CloseWindow();
}

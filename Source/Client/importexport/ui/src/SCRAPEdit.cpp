/*
 * Runs cut, copy and paste for a document window. Each command gets the window's active object and
 * lets it do the work if Takes accepts it. Copy alone has a fallback, chosen by the window's user
 * mode, when no such object is active. Cut and copy empty the clipboard before they look for
 * something to put there.
 */
#include "importexport/SCRAPEdit.h"

#include "browse/ActiveObject.h"
#include "browse/BRWS.h"
#include "dialogs/CursorStack.h"
#include "dialogs/TNError.h"
#include "docwindow/NovaDocPreviewController.h"
#include "docwindow/TNDocWindow.h"
#include "text/XScrap.h"

#include "Trellis/DataEntryModel.h"

namespace SCRAP {

namespace {

constexpr unsigned char kBusyCursor = 4;

// Text being edited, or a container, external object or web viewer that
// takes the clipboard as a whole.
bool Takes(const ActiveObject* active)
{
    // Null is refused first, so callers can use the pointer without a test of their own once Takes
    // has returned true.
    if (!active)
        return false;
    const int16_t kind = active->GetActiveKind();
    return active->HasActiveText() || kind == Vireo::ActiveObjectBase::kActiveContainer
        || kind == Vireo::ActiveObjectBase::kActiveExternal || kind == Vireo::ActiveObjectBase::kActiveWebContainer;
}

// Ties the pop to scope exit, so the early return in DoCopy also restores the cursor.
struct BusyCursor {
    BusyCursor() { PushCursor(kBusyCursor); }
    ~BusyCursor() { PopCursor(); }
};

}

void DoCut(TNDocWindow& window)
{
    // Declared outside the inner block so that the busy cursor is popped before HandleError runs.
    Vireo::Error error;
    {
        BusyCursor busy;
        XScrap::Clear();
        if (ActiveObject* active = BRWS_GetActive(window); Takes(active))
            error = active->DoCut();
    }
    TNError::HandleError(TNError(error));
}

void DoCopy(TNDocWindow& window, bool copyAll)
{
    BusyCursor busy;
    XScrap::Clear();
    if (ActiveObject* active = BRWS_GetActive(window); Takes(active)) {
        TNError::HandleError(TNError(active->DoCopy()));
        return;
    }
    switch (window.GetUserMode()) {
    case Vireo::DataEntryView::kPreviewMode: {
        NovaDocPreviewControllerBase* preview = window.GetPreviewController();
        // With no preview or no cached picture, copy ends silently; error 2 is raised only when a
        // picture exists but can't be put on the clipboard.
        if (preview && preview->EnsureCachedPicture() && !preview->PutCachedPictureOnScrap())
            TNError::HandleError(TNError(Vireo::Error(2)));
        break;
    }
    case Vireo::DataEntryView::kBrowseMode:
    case Vireo::DataEntryView::kFindMode: {
        Vireo::unistring text;
        Vireo::Error error = window.GetDataEntryModel().CopyRecord(text, copyAll);
        // On an error no text is put, and the clipboard stays as Clear left it.
        if (!error)
            XScrap::PutText(text);
        TNError::HandleError(TNError(error));
        break;
    }
    default:
        break;
    }
}

void DoPaste(TNDocWindow& window, bool plainText)
{
    ActiveObject* active = BRWS_GetActive(window);
    Vireo::Error error;
    {
        BusyCursor busy;
        // A find request field gets plain text even when the caller asked for styled text.
        if (Takes(active))
            error = active->DoPaste(plainText || active->IsFindRequestField());
    }
    TNError::HandleError(TNError(error));
}

}

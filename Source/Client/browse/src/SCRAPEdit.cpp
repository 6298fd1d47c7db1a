#include "browse/SCRAPEdit.h"

#include "browse/ActiveObject.h"
#include "browse/BRWS.h"
#include "dialogs/CursorStack.h"
#include "dialogs/TNError.h"
#include "docwindow/NovaDocPreviewController.h"
#include "docwindow/TNDocWindow.h"
#include "text/XScrap.h"

#include "AppKit/NSPasteboard.h"
#include "AppKit/NSPasteboardTypes.h"
#include "Trellis/DataEntryModel.h"

namespace SCRAP {

namespace {

constexpr unsigned char kBusyCursor = 4;

// Text being edited, or a container, external object or web viewer that
// takes the clipboard as a whole.
bool Takes(const ActiveObject* active)
{
    if (!active)
        return false;
    const int16_t kind = active->GetActiveKind();
    return active->HasActiveText() || kind == Vireo::ActiveObjectBase::kActiveContainer
        || kind == Vireo::ActiveObjectBase::kActiveExternal || kind == Vireo::ActiveObjectBase::kActiveWebContainer;
}

NSInteger ClipboardChanges()
{
    return NSPasteboard::pasteboardWithName(NSGeneralPboard).changeCount();
}

// The active object's cut or copy. It writes the clipboard only once its
// data are complete; when it had nothing to give and refused nothing, the
// clipboard is left empty.
Vireo::Error CutOrCopy(ActiveObject& active, bool cut)
{
    const NSInteger before = ClipboardChanges();
    Vireo::Error error = cut ? active.DoCut() : active.DoCopy();
    if (!error && ClipboardChanges() == before)
        XScrap::Clear();
    return error;
}

struct BusyCursor {
    BusyCursor() { PushCursor(kBusyCursor); }
    ~BusyCursor() { PopCursor(); }
};

}

void DoCut(TNDocWindow& window)
{
    Vireo::Error error;
    {
        BusyCursor busy;
        if (ActiveObject* active = BRWS_GetActive(window); Takes(active))
            error = CutOrCopy(*active, true);
        else
            XScrap::Clear();
    }
    TNError::HandleError(TNError(error));
}

void DoCopy(TNDocWindow& window, bool copyAll)
{
    BusyCursor busy;
    if (ActiveObject* active = BRWS_GetActive(window); Takes(active)) {
        TNError::HandleError(TNError(CutOrCopy(*active, false)));
        return;
    }
    // What was on the clipboard stays until the new contents are ready.
    switch (window.GetUserMode()) {
    case Vireo::DataEntryView::kPreviewMode: {
        NovaDocPreviewControllerBase* preview = window.GetPreviewController();
        if (!preview)
            XScrap::Clear();
        else if (!preview->EnsureCachedPicture() || !preview->PutCachedPictureOnScrap())
            TNError::HandleError(TNError(Vireo::Error(2)));
        break;
    }
    case Vireo::DataEntryView::kBrowseMode:
    case Vireo::DataEntryView::kFindMode: {
        Vireo::unistring text;
        Vireo::Error error = window.GetDataEntryModel().CopyRecord(text, copyAll);
        if (!error && XScrap::Clear())
            XScrap::PutText(text);
        TNError::HandleError(TNError(error));
        break;
    }
    default:
        XScrap::Clear();
        break;
    }
}

void DoPaste(TNDocWindow& window, bool plainText)
{
    ActiveObject* active = BRWS_GetActive(window);
    Vireo::Error error;
    {
        BusyCursor busy;
        if (Takes(active))
            error = active->DoPaste(plainText || active->IsFindRequestField());
    }
    TNError::HandleError(TNError(error));
}

}

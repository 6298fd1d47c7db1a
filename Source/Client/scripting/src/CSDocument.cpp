#include "scripting/CSDocument.h"

#include "Trellis/TNWindowModel.h"
#include "dialogs/TNError.h"
#include "scripting/AEThrow.h"
#include "scripting/CSDBObject.h"
#include "scripting/OMDocument.h"
#include "scripting/OSLDocument.h"

NS_DEFINE_CLASS(CSDocument, CSDBDocument, nullptr)

namespace {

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
    case kSave:
        CSDBObject::handToApplication(event, reply, result);
        return;
    case kShow:
        OMDocument::ShowDocument(document->GetFile());
        return;
    case kGoTo:
        OMDocument::GoToDocument(document->GetFile());
        return;
    case kFind: {
        Vireo::TNWindowModel* window = OMDocument::GetIndexedWindow(document->GetFile(), 1);
        if (!window)
            ThrowOSErr(errAEEventFailed);
        const Vireo::Error e = window->GetDataEntryModel().FindRecords();
        if (e.Code() != 0 && e.Code() != 401 && e.Code() != 3000)
            throw TNError(e);
        return;
    }
    default:
        CSDBDocument::handleEventWithReplyAndResult(event, reply, result);
    }
}

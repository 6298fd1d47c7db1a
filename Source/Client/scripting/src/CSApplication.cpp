#include "scripting/CSApplication.h"

#include "Trellis/ScriptRuntimeBase.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNWindowModel.h"
#include "app/AppCommand.h"
#include "app/AppUpdateCommand.h"
#include "app/CTNNovaApp.h"
#include "app/Globals.h"
#include "app/TNURL.h"
#include "dialogs/TNError.h"
#include "dialogs/TNTaskHandler.h"
#include "framework/CMacApp.h"
#include "scripting/AE.h"
#include "scripting/AEThrow.h"
#include "scripting/CSAppleEvent.h"
#include "scripting/CSModelDirector.h"
#include "scripting/CSModelDirectorData.h"
#include "scripting/OMApplication.h"
#include "scripting/OMDocument.h"
#include "scripting/OSLDBRecord.h"
#include "scripting/OSLRecord.h"
#include "scripting/OSLDBScript.h"
#include "scripting/StAEDescriptor.h"
#include "scripting/UAppleEventsMgr.h"

NS_DEFINE_CLASS(CSDBApplication, CSModelObject, nullptr)
NS_DEFINE_CLASS(CSApplication, CSDBApplication, nullptr)

AEIdleProc gAE_IdleFunctionUPP;

namespace {

constexpr AEEventClass kCore = FourCharCode("core");
constexpr AEEventClass kMisc = FourCharCode("misc");
constexpr uint64_t kOpenApplication = AEEventKey(FourCharCode("aevt"), FourCharCode("oapp"));
constexpr uint64_t kQuit = AEEventKey(FourCharCode("aevt"), FourCharCode("quit"));
constexpr uint64_t kSize = AEEventKey(kCore, FourCharCode("dsiz"));
constexpr uint64_t kGetData = AEEventKey(kCore, FourCharCode("getd"));
constexpr uint64_t kSetData = AEEventKey(kCore, FourCharCode("setd"));
constexpr uint64_t kSave = AEEventKey(kCore, FourCharCode("save"));
constexpr uint64_t kCopy = AEEventKey(kMisc, FourCharCode("copy"));
constexpr uint64_t kCut = AEEventKey(kMisc, FourCharCode("cut "));
constexpr uint64_t kPaste = AEEventKey(kMisc, FourCharCode("past"));
constexpr uint64_t kUndo = AEEventKey(kMisc, FourCharCode("undo"));
constexpr uint64_t kDoScript = AEEventKey(kMisc, FourCharCode("dosc"));
constexpr uint64_t kGetURL = AEEventKey(FourCharCode("GURL"), FourCharCode("GURL"));
constexpr uint64_t kFind = AEEventKey(FourCharCode("TNPR"), FourCharCode("FIND"));
constexpr uint64_t kShow = AEEventKey(kMisc, FourCharCode("mvis"));
constexpr uint64_t kGoTo = AEEventKey(FourCharCode("TNPR"), FourCharCode("GOTO"));

constexpr unsigned kCopyCommand = 57634;
constexpr unsigned kCutCommand = 57635;
constexpr unsigned kPasteCommand = 57637;
constexpr unsigned kUndoCommand = 57643;
constexpr unsigned kQuitCommand = 57665;

void RestoreAlerts()
{
    gSuppressAlerts = CSModelDirector::sharedModelDirector()->directorData()->savedSuppressAlerts();
}

Vireo::TNWindowModel* FrontDocumentWindow()
{
    return CTNNovaApp::TopDocumentWindow(false, true);
}

void ThrowUnlessSuccess(const Vireo::Error& e, std::initializer_list<int> success)
{
    for (int code : success)
        if (e.Code() == code)
            return;
    throw TNError(e);
}

}

void CSDBApplication::handleEventWithReplyAndResult(const AppleEvent& event, AppleEvent* reply, AEDesc* result)
{
    switch (AEEventKeyOf(event)) {
    case kSize:
    case kGetData:
    case kSetData:
        ThrowOSErr(errAEEventNotHandled);
    default:
        CSModelObject::handleEventWithReplyAndResult(event, reply, result);
    }
}

void CSApplication::handleEventWithReplyAndResult(const AppleEvent& event, AppleEvent* reply, AEDesc* result)
{
    CSModelDirector* director = CSModelDirector::sharedModelDirector();
    switch (AEEventKeyOf(event)) {
    case kOpenApplication:
        return handleOpenApplicationEvent(event);
    case kQuit:
        return handleQuitApplicationEvent(event);
    case kSize:
    case kGetData:
    case kSetData:
        director->setCanHandleEvent(false);
        ThrowOSErr(errAEEventNotHandled);
    case kSave:
        return handleSaveEvent(event);
    case kCopy:
    case kCut:
    case kPaste:
    case kUndo:
        return handleEditMenuEvent(event);
    case kDoScript:
        return handleDoScriptEvent(event);
    case kGetURL:
        if (!AE_CanInteract())
            ThrowOSErr(errAEEventNotHandled);
        return handleGetURLEvent(event);
    case kFind:
        return handleFindEvent(event);
    default:
        director->setCanHandleEvent(false);
        CSDBApplication::handleEventWithReplyAndResult(event, reply, result);
    }
}

void CSApplication::handleOpenApplicationEvent(const AppleEvent& event)
{
    RestoreAlerts();
    if (CSAppleEvent::acceptEvent(event) == noErr)
        OMApplication::OpenApplication();
}

void CSApplication::handleQuitApplicationEvent(const AppleEvent&)
{
    RestoreAlerts();
    if (!gCMacApp || !gCMacApp->GetMainFrame())
        return;
    try {
        AppExecuteCommand(nullptr, kQuitCommand, false, true);
    } catch (...) {
    }
}

void CSApplication::handleSaveEvent(const AppleEvent&)
{
    Vireo::TNWindowModel* window = FrontDocumentWindow();
    if (!window)
        ThrowOSErr(errAEEventFailed);
    ThrowUnlessSuccess(window->GetDataEntryModel().CommitRecord(), { 0, 3000 });
}

void CSApplication::handleEditMenuEvent(const AppleEvent& event)
{
    UAppleEventsMgr::CheckForMissedParams(event);
    unsigned command = kUndoCommand;
    switch (AEEventKeyOf(event)) {
    case kCopy:
        command = kCopyCommand;
        break;
    case kPaste:
        command = kPasteCommand;
        break;
    case kCut:
        command = kCutCommand;
        break;
    default:
        break;
    }
    if (!AppCommandEnabled(nullptr, command, false))
        ThrowOSErr(errAEEventFailed);
    AppExecuteCommand(nullptr, command, false, true);
}

void CSApplication::handleDoScriptEvent(const AppleEvent& event)
{
    StAEDescriptor name;
    name.GetOptionalParamDesc(event, keyDirectObject, typeWildCard);
    if (name.IsNull() || name.DescriptorType() == typeObjectSpecifier)
        ThrowOSErr(errAENoSuchObject);
    Vireo::TNWindowModel* window = FrontDocumentWindow();
    if (!window || !gpScriptRuntime || OSLDBScript::RefuseScriptsByEvent(window->GetFileUser()))
        return;
    Vireo::unistring text;
    ExtractUniStringFromAEDesc(name, text);
    auto script = window->GetFileUser().GetScriptCatalog().FindScriptByName(text);
    if (!script)
        ThrowOSErr(errAENoSuchObject);
    const bool queue = !gpScriptRuntime->IsScriptPaused();
    if (Vireo::Error e = gpScriptRuntime->CallScript(window, script->GetKey(), Vireo::unistring(), 0, queue, nullptr,
            nullptr, false))
        throw TNError(e);
}

void CSApplication::handleGetURLEvent(const AppleEvent& event)
{
    StAEDescriptor urls;
    urls.GetParamDesc(event, keyDirectObject, typeAEList);
    StAEDescriptor account;
    account.GetOptionalParamDesc(event, FourCharCode("pACT"), typeWildCard);
    const bool guest = !account.IsNull();
    long count = 0;
    ThrowIfOSErr(AECountItems(&urls.mDesc, &count));
    for (long i = 1; i <= count; ++i) {
        AEDesc item;
        ThrowIfOSErr(AEGetNthDesc(&urls.mDesc, i, typeWildCard, nullptr, &item));
        Vireo::unistring url;
        try {
            ExtractURLFromAEDesc(item, url);
        } catch (OSErr) {
            continue;
        }
        const Vireo::Error result = handleOpenFileURLEventAsGuest(url, guest);
        for (int shown : { 104, 802, 806, 20405, 20604 })
            if (result.Code() == shown)
                TNError::HandleError(TNError(result));
        if (result.Code() != 0 && result.Code() != 1)
            ThrowOSErr(errAEEventFailed);
    }
}

Vireo::Error CSApplication::handleOpenFileURLEventAsGuest(const Vireo::unistring& url, bool guest)
{
    TNURL address;
    if (!address.SetWithURLString(url) || !address.IsTNURL())
        return Vireo::Error(1);
    if (guest)
        address.SetToOpenAsGuest();
    return address.HandleOpen();
}

void CSApplication::handleFindEvent(const AppleEvent&)
{
    Vireo::TNWindowModel* window = FrontDocumentWindow();
    if (!window)
        ThrowOSErr(errAEEventFailed);
    ThrowUnlessSuccess(window->GetDataEntryModel().FindRecords(), { 0, 401, 3000 });
}

void CocoaScriptingConfigureSession(Vireo::DBSession* session)
{
    CSModelDirector* director = CSModelDirector::sharedModelDirector();
    director->configureAppleEventHandlers();
    director->directorData()->setSession(session);
    gAE_IdleFunctionUPP = AE_IdleFunction;
    AESetInteractionAllowed(kAEInteractWithLocal, true);
}

bool AE_IdleFunction()
{
    return !TNTaskHandler::ContinueWork();
}

void CSApplication::parentHandleSubModelObjectEventWithReplyAndResult(CSModelObject* peer, const AppleEvent& event,
    AppleEvent*, AEDesc*)
{
    auto* record = dynamic_cast<OSLDBRecord*>(peer ? peer->oslModelObject() : nullptr);
    if (!record || record->GetClass() != FourCharCode("crow"))
        return;
    Vireo::DBRowSetPtr rows = record->GetRowSet();
    switch (AEEventKeyOf(event)) {
    case kShow:
        OSLRecord::ShowRows(OMDocument::GetIndexedWindow(record->GetFile(), 1), record->GetTableKeyOfInterest(), rows,
            uint32_t(record->GetLayoutKeyOfInterest()), record->IsRequest(), record->GetFirstRow(),
            record->GetLastRow());
        return;
    case kGoTo:
        if (Vireo::TNWindowModel* window = FrontDocumentWindow())
            OSLRecord::GoToRow(*window, uint32_t(record->GetLayoutKeyOfInterest()), record->GetTableKeyOfInterest(),
                record->GetFirstRow(), record->IsRequest());
        return;
    default:
        return;
    }
}

/*
 * Carries out the Apple events addressed to the application object: opening, printing, quitting,
 * saving, edit commands, scripts, URLs, finding and sorting. CSApplication's dispatcher selects a
 * handler by event class and ID, and what it does not know goes up to CSDBApplication and then
 * CSModelObject. Handlers report failure by throwing an OSErr or a TNError, so a plain return
 * counts as success. Most of them work on the front document window or go through CTNNovaApp.
 * CocoaScriptingConfigureSession has to run first, as it installs the event handlers and hands the
 * session to the model director.
 */
#include "scripting/CSApplication.h"

#include "Plinth/unistringSecure.h"
#include "Plinth/UniversalPath.h"
#include "Stratum/DBUserAccountCatalog.h"
#include "Stratum/RCNetAddress.h"
#include "Trellis/ScriptRuntimeBase.h"
#include "Trellis/TNImportManager.h"
#include "Trellis/TNSession.h"
#include "Trellis/TNTranslationData.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNWindowModel.h"
#include "app/AppCommand.h"
#include "app/AppUpdateCommand.h"
#include "app/CTNNovaApp.h"
#include "app/TNURL.h"
#include "dialogs/TNError.h"
#include "dialogs/TNTaskHandler.h"
#include "framework/CMacApp.h"
#include "files/OpenMgr.h"
#include "framework/ShellGlobals.h"
#include "framework/XResString.h"
#include "scripting/AE.h"
#include "AEThrow.h"
#include "scripting/CSAppleEvent.h"
#include "scripting/CSModelDirector.h"
#include "CSModelDirectorData.h"
#include "CSWindow.h"
#include "scripting/OMApplication.h"
#include "OMDocument.h"
#include "OSLApplication.h"
#include "scripting/OSLDirector.h"
#include "scripting/OSLDBRecord.h"
#include "scripting/OSLRecord.h"
#include "OSLDBScript.h"
#include "OSLLayout.h"
#include "scripting/StAEDescriptor.h"
#include "scripting/UAppleEventsMgr.h"
#include "Plinth/CommandIds.h"

#include <cctype>
#include <filesystem>
#include <string>
#include "Stratum/DBError.h"

NS_DEFINE_CLASS(CSDBApplication, CSModelObject, nullptr)
NS_DEFINE_CLASS(CSApplication, CSDBApplication, nullptr)

AEIdleProc gAE_IdleFunctionUPP;

namespace {

constexpr AEEventClass kCore = FourCharCode("core");
constexpr AEEventClass kMisc = FourCharCode("misc");
// Class and ID are joined into one 64-bit constant, which lets a single switch choose on both. The
// same ID under another class is therefore a different case.
constexpr uint64_t kOpenApplication = AEEventKey(FourCharCode("aevt"), FourCharCode("oapp"));
constexpr uint64_t kQuit = AEEventKey(FourCharCode("aevt"), FourCharCode("quit"));
constexpr uint64_t kOpenDocuments = AEEventKey(FourCharCode("aevt"), FourCharCode("odoc"));
constexpr uint64_t kPrintDocuments = AEEventKey(FourCharCode("aevt"), FourCharCode("pdoc"));
constexpr DescType typeFileURL = FourCharCode("furl");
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
constexpr uint64_t kSort = AEEventKey(FourCharCode("DATA"), FourCharCode("SORT"));
constexpr uint64_t kShow = AEEventKey(kMisc, FourCharCode("mvis"));
constexpr uint64_t kGoTo = AEEventKey(FourCharCode("TNPR"), FourCharCode("GOTO"));
constexpr uint64_t kOpenRemote = AEEventKey(FourCharCode("TNPR"), FourCharCode("OPRM"));
constexpr int16_t kRemoteAddressPrefix = 2046;

// Sets the global alert flag back to the value saved in the model director. The open, print, quit
// and remote handlers call it before their other work, so that the alerts they may raise follow
// the saved setting.
void RestoreAlerts()
{
    gSuppressAlerts = CSModelDirector::sharedModelDirector()->directorData()->savedSuppressAlerts();
}

// Can return null when no document window is open, so callers test the result before using it.
Vireo::TNWindowModel* FrontDocumentWindow()
{
    return CTNNovaApp::TopDocumentWindow(false, true);
}

// A list of the parameter's items; an absent parameter is an empty list.
AEDesc ListParameter(const AppleEvent& event, AEKeyword key)
{
    StAEDescriptor value;
    value.GetOptionalParamDesc(event, key, typeWildCard);
    AEDesc list;
    if (value.IsNull())
        ThrowIfOSErr(AECreateList(nullptr, 0, false, &list));
    else if (AE_ConvertDescType(&value.mDesc, typeAEList, &list) != noErr)
        ThrowOSErr(errAETypeError);
    return list;
}

// Indexes start at 1, as in the Apple Event Manager. An item that cannot be fetched yields empty
// text instead of an error.
Vireo::unistring TextItem(const AEDescList& list, long index)
{
    AEDesc item;
    Vireo::unistring text;
    if (AEGetNthDesc(&list, index, typeWildCard, nullptr, &item) == noErr)
        ExtractUniStringFromAEDesc(item, text);
    return text;
}

// The file a "file:" URL names, its escapes decoded; empty for any other
// address.
std::filesystem::path PathOfFileURL(const AEDesc& item)
{
    AEDesc url;
    if (AE_ConvertDescType(&item, typeFileURL, &url) != noErr)
        return {};
    std::string text(AEGetDescDataSize(&url), '\0');
    AEGetDescData(&url, text.data(), text.size());
    constexpr std::string_view kScheme = "file://";
    if (text.compare(0, kScheme.size(), kScheme) != 0)
        return {};
    text.erase(0, kScheme.size());
    if (text.compare(0, 9, "localhost") == 0)
        text.erase(0, 9);
    std::string path;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto hex = [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); };
        // Both digits are tested first because std::stoi throws on text that is not a number. A
        // percent sign without two hex digits is kept as it stands.
        if (text[i] == '%' && i + 2 < text.size() && hex(text[i + 1]) && hex(text[i + 2])) {
            path += char(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            // Steps over the two digits so that decoding happens once: "%2541" becomes "%41" and
            // not "A".
            i += 2;
        } else {
            path += text[i];
        }
    }
    // The check for a zero byte comes after decoding, since "%00" produces one, and system calls
    // would end the path there.
    if (path.empty() || path[0] != '/' || path.find('\0') != std::string::npos)
        return {};
    return std::filesystem::path(path);
}

// A password of the event's list, held as a secret.
void SecretItem(const AEDescList& list, long index, Vireo::unistringSecure& out)
{
    Vireo::unistring text = TextItem(list, index);
    out.Assign(text.str());
    // The ordinary string is wiped as soon as the secret holds the password, so that this copy
    // does not linger in freed memory.
    text.SecureClear();
}

// Zero is not implied: a caller has to list it among the accepted codes. With { 0, 3000 }, code
// 401 is thrown as a TNError.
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
        // CSApplication catches these three events in its own switch, so this refusal serves
        // objects that use CSDBApplication's handler directly.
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
    case kOpenDocuments:
    case kPrintDocuments:
        return handleOpenPrintDocumentsEvent(event);
    case kSize:
    case kGetData:
    case kSetData:
        // The flag has to be set before the throw, which leaves the function at once. The default
        // case below clears it too, before the inherited handler gets its turn.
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
        // Opening a URL may put up dialogs, so the event is declined when interaction is not
        // possible. The remote open below has the same condition.
        if (!AE_CanInteract())
            ThrowOSErr(errAEEventNotHandled);
        return handleGetURLEvent(event);
    case kFind:
        return handleFindEvent(event);
    case kSort:
        return handleSortEvent(event);
    case kOpenRemote:
        if (!AE_CanInteract())
            ThrowOSErr(errAEEventNotHandled);
        return handleOpenRemoteURLEvent(event, reply);
    default:
        director->setCanHandleEvent(false);
        CSDBApplication::handleEventWithReplyAndResult(event, reply, result);
    }
}

// Lets the user pick a remote file, opens it and replies with its address. When the file dialog
// returns false the handler simply returns, so the sender gets neither an address nor an error.
void CSApplication::handleOpenRemoteURLEvent(const AppleEvent& event, AppleEvent* reply)
{
    RestoreAlerts();
    ThrowIfOSErr(CSAppleEvent::acceptEvent(event));
    if (!AppCommandEnabled(nullptr, cmd::kOpenRemote, Scripted::No) || !AE_CanInteract())
        ThrowOSErr(errAEEventNotHandled);
    std::filesystem::path chosen;
    Vireo::QuadChar type = Vireo::TNTranslationData::FTTNNova;
    bool created = false;
    if (!OpenMgr::AskOpenFilePath(chosen, type, created, OpenMgr::kRemote, 0, {}))
        return;
    Vireo::DBError error;
    if (!CTNNovaApp::OpenDatabaseWindow(chosen, error, {}, {}, false, true)) {
        // The user is shown the real cause here; the sender just gets the general
        // errAEEventNotHandled.
        TNError::HandleError(TNError(error));
        ThrowOSErr(errAEEventNotHandled);
    }
    Vireo::UniversalPath typed;
    Vireo::RCNetAddress host;
    // The file is already open at this point. A path without a usable host therefore costs the
    // sender the address but does not fail the event.
    if (!reply || !typed.SetUserEntryFormat(Vireo::unistring::FromUTF8(chosen.string()))
        || !host.SetAddress(Vireo::unistring::FromUTF8(typed.GetPathElement(1))))
        return;
    // The text is the prefix from the string resource, then host and port, a slash and the file
    // name.
    const std::u16string text = XGetResString(329, kRemoteAddressPrefix).str() + host.GetAddressAndPortText().str() + u"/"
        + Vireo::unistring::FromUTF8(typed.GetFileName()).str();
    ThrowIfOSErr(AEPutParamPtr(reply, keyDirectObject, typeUnicodeText, text.data(), text.size() * sizeof(char16_t)));
}

void CSApplication::handleOpenApplicationEvent(const AppleEvent& event)
{
    RestoreAlerts();
    // A refusal by acceptEvent is dropped silently here, while the remote open handler throws it.
    if (CSAppleEvent::acceptEvent(event) == noErr)
        OMApplication::OpenApplication();
}

void CSApplication::handleOpenPrintDocumentsEvent(const AppleEvent& event)
{
    RestoreAlerts();
    const bool open = AEEventKeyOf(event) == kOpenDocuments;
    Vireo::DBSession* session = OMApplication::GetSession();
    auto* solutions = dynamic_cast<Vireo::TNSession*>(session);
    const bool scripting = gpScriptRuntime && (gpScriptRuntime->IsScriptRunning() || gpScriptRuntime->IsScriptPaused());
    // A modal document window blocks opening but not printing. A running or paused script blocks
    // both.
    if (!AE_CanInteract() || scripting || (open && solutions && solutions->GetLastModalDocWnd()))
        ThrowOSErr(errAENoUserInteraction);
    const AEDesc documents = ListParameter(event, keyDirectObject);
    const AEDesc accounts = ListParameter(event, FourCharCode("pACT"));
    const AEDesc passwords = ListParameter(event, FourCharCode("pPAS"));
    openOrPrintDocumentsAccountsPasswordsForEvent(documents, accounts, passwords, event);
}

// Opens or prints the documents in list order and stops at the first failure; documents opened
// before it stay open. The error is kept in failure and thrown at the end, after a started batch
// has been closed.
void CSApplication::openOrPrintDocumentsAccountsPasswordsForEvent(const AEDescList& documents,
    const AEDescList& accounts, const AEDescList& passwords, const AppleEvent& event)
{
    long n = 0, a = 0, p = 0;
    AECountItems(&documents, &n);
    AECountItems(&accounts, &a);
    AECountItems(&passwords, &p);
    // Accounts and passwords are matched by position, so their counts must agree and may not
    // exceed the number of documents.
    if (a != p || a > n || p > n)
        ThrowOSErr(errAEBadListItem);
    const bool print = AEEventKeyOf(event) == kPrintDocuments;
    Vireo::unistring sharedAccount;
    Vireo::unistringSecure sharedPassword;
    // A single login serves every document. With several, document j takes login j, and documents
    // beyond the list get an empty account and password: 3 documents with 2 logins leave the third
    // without one.
    if (a == 1) {
        sharedAccount = TextItem(accounts, 1);
        SecretItem(passwords, 1, sharedPassword);
        // One login given with both parts empty stands for the guest account. No login at all
        // leaves both values empty instead.
        if (sharedAccount.empty() && sharedPassword.empty()) {
            sharedAccount = Vireo::DBUserAccount::sGuestAccountName;
            sharedPassword.Assign(Vireo::DBUserAccount::sGuestAccountName.str());
        }
    }
    OSErr failure = noErr;
    for (long j = 1; j <= n && !failure; ++j) {
        AEDesc item;
        AEGetNthDesc(&documents, j, typeWildCard, nullptr, &item);
        const std::filesystem::path path = PathOfFileURL(item);
        if (path.empty()) {
            failure = memFullErr;
            break;
        }
        const bool ownLogin = a > 1 && j <= a;
        const Vireo::unistring account = ownLogin ? TextItem(accounts, j) : sharedAccount;
        Vireo::unistringSecure secret;
        if (ownLogin)
            SecretItem(passwords, j, secret);
        else
            secret.Assign(sharedPassword.str());
        // Declared after secret, so it is destroyed before it, and the text it lends stays valid
        // through the calls below.
        const Vireo::SecretLoan password(secret);
        if (print) {
            // Opened for the print and closed again.
            Vireo::DBError opened;
            Vireo::TNWindowModel* window = CTNNovaApp::OpenDatabaseWindow(path, opened, account, password.Text(), true, true);
            if (!window) {
                failure = errAEEventFailed;
            } else {
                const int16_t printed = CSWindow::printWindowForEvent(*window, event);
                // The file is closed whether or not printing worked, and only then is the print
                // result recorded as the failure.
                Vireo::DBFileUserPtr file(&window->GetFileUser());
                if (Vireo::DBSession* session = OSLDirector::GetAESession())
                    (void)session->CloseFileUser(file);
                failure = printed;
            }
        } else if (n == 1 && path.has_filename()) {
            std::error_code error;
            // The overload with an error code does not throw. A path that cannot be examined
            // counts as missing and gives fnfErr.
            if (!std::filesystem::exists(path, error)) {
                failure = fnfErr;
            } else if (Vireo::TNImportManager::GuessFileType(path) != Vireo::TNTranslationData::FTTNNova) {
                // Opening other files as new databases is the import's.
                failure = errAEEventFailed;
            } else {
                Vireo::DBError opened;
                const bool convert = !gCMacApp || !static_cast<CTNNovaApp*>(gCMacApp)->GetNoNewDatabases();
                if (!CTNNovaApp::OpenDatabaseWindow(path, opened, account, password.Text(), false, convert)) {
                    TNError::HandleError(TNError(opened));
                    failure = errAEEventFailed;
                }
            }
        } else {
            // The batch is begun with the first file that gets here, so a run that fails before
            // that never starts one.
            if (!CTNNovaApp::BatchOpenStarted())
                CTNNovaApp::BatchOpenBegin();
            uint32_t type = CTNNovaApp::kFileTypeNone;
            // The third argument is the number of documents still to come: 2, 1 and 0 for a list
            // of three.
            if (!CTNNovaApp::BatchOpenNextFile(path, type, size_t(n - j), account, secret)) {
                CTNNovaApp::BatchOpenEnd(nullptr);
                failure = errAEEventFailed;
            }
        }
    }
    // Also reached when a bad path broke out of the loop in mid-batch. Throwing before this point
    // would leave the batch open.
    if (CTNNovaApp::BatchOpenStarted())
        CTNNovaApp::BatchOpenEnd(nullptr);
    if (failure)
        ThrowOSErr(failure);
}

void CSApplication::handleQuitApplicationEvent(const AppleEvent&)
{
    RestoreAlerts();
    // Without a main frame there is nothing to send the command to, and the event counts as done.
    if (!gCMacApp || !gCMacApp->GetMainFrame())
        return;
    try {
        // Whatever the command throws is swallowed below, so the sender does not learn of a quit
        // that failed.
        AppExecuteCommand(nullptr, cmd::kQuitTablinumNova, Scripted::No, Confirm::Yes);
    } catch (...) {
    }
}

void CSApplication::handleSaveEvent(const AppleEvent&)
{
    Vireo::TNWindowModel* window = FrontDocumentWindow();
    if (!window)
        ThrowOSErr(errAEEventFailed);
    // Codes 0 and 3000 both count as a finished save; other results reach the sender as a TNError.
    ThrowUnlessSuccess(window->GetDataEntryModel().CommitRecord(), { 0, 3000 });
}

void CSApplication::handleEditMenuEvent(const AppleEvent& event)
{
    UAppleEventsMgr::CheckForMissedParams(event);
    // Undo is the starting value, and the switch replaces it for copy, cut and paste. A new edit
    // event sent here without its own case would run as undo.
    unsigned command = cmd::kUndoOrRedo;
    switch (AEEventKeyOf(event)) {
    case kCopy:
        command = cmd::kCopy;
        break;
    case kPaste:
        command = cmd::kPaste;
        break;
    case kCut:
        command = cmd::kCut;
        break;
    default:
        break;
    }
    // A disabled command is reported as errAEEventFailed, so the sender can tell that nothing was
    // done.
    if (!AppCommandEnabled(nullptr, command, Scripted::No))
        ThrowOSErr(errAEEventFailed);
    AppExecuteCommand(nullptr, command, Scripted::No, Confirm::Yes);
}

void CSApplication::handleDoScriptEvent(const AppleEvent& event)
{
    StAEDescriptor name;
    name.GetOptionalParamDesc(event, keyDirectObject, typeWildCard);
    // The script has to be given by name; an object specifier is refused like a missing parameter.
    if (name.IsNull() || name.DescriptorType() == typeObjectSpecifier)
        ThrowOSErr(errAENoSuchObject);
    Vireo::TNWindowModel* window = FrontDocumentWindow();
    // With no window, no runtime or a file that refuses scripts by event, the handler returns
    // without an error and no script runs.
    if (!window || !gpScriptRuntime || OSLDBScript::RefuseScriptsByEvent(window->GetFileUser()))
        return;
    Vireo::unistring text;
    ExtractUniStringFromAEDesc(name, text);
    auto script = window->GetFileUser().GetScriptCatalog().FindScriptByName(text);
    if (!script)
        ThrowOSErr(errAENoSuchObject);
    // The script is queued unless another one is paused at the moment.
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
    // Only the presence of the parameter matters; its value is not read.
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
            // An item that yields no URL is passed over, and the rest of the list is still opened.
            continue;
        }
        const Vireo::Error result = handleOpenFileURLEventAsGuest(url, guest);
        // These codes are shown to the user as well. They still fail the event in the test below,
        // which also ends the work on the remaining URLs.
        for (int shown : { 104, 802, 806, 20405, 20604 })
            if (result.Code() == shown)
                TNError::HandleError(TNError(result));
        if (result.Code() != 0 && result.Code() != Vireo::DBErr::kCancelled)
            ThrowOSErr(errAEEventFailed);
    }
}

Vireo::Error CSApplication::handleOpenFileURLEventAsGuest(const Vireo::unistring& url, bool guest)
{
    TNURL address;
    // An address of another kind is reported as cancelled, which handleGetURLEvent does not treat
    // as a failure, so the next URL gets its turn.
    if (!address.SetWithURLString(url) || !address.IsTNURL())
        return Vireo::Error(Vireo::DBErr::kCancelled);
    if (guest)
        address.SetToOpenAsGuest();
    return address.HandleOpen();
}

void CSApplication::handleFindEvent(const AppleEvent&)
{
    Vireo::TNWindowModel* window = FrontDocumentWindow();
    if (!window)
        ThrowOSErr(errAEEventFailed);
    // Accepts 401 in addition to the two codes that a save accepts.
    ThrowUnlessSuccess(window->GetDataEntryModel().FindRecords(), { 0, 401, 3000 });
}

void CSApplication::handleSortEvent(const AppleEvent& event)
{
    // Only a "null" direct object stands for the front document window's
    // current layout.
    AEDesc direct;
    // A missing direct object is refused just like one that names something; it is not taken to
    // mean the current layout.
    if (AEGetParamDesc(&event, keyDirectObject, typeWildCard, &direct) != noErr || direct.descriptorType != typeNull)
        ThrowOSErr(errAEEventNotHandled);
    // Each step yields null if the one before it did, so a missing application object, window or
    // layout ends in the same errAENoSuchObject.
    auto* application = dynamic_cast<OSLApplication*>(oslModelObject());
    OSLModelObject* window = application ? application->GetDefaultWindow() : nullptr;
    auto* layout = window ? dynamic_cast<OSLLayout*>(window->GetModelProperty(FourCharCode("pCLY"))) : nullptr;
    if (!layout)
        ThrowOSErr(errAENoSuchObject);
    layout->DoAESort(event);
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
    // An idle function returns true to stop waiting for a reply, hence the negation: waiting goes
    // on as long as the task handler lets work continue.
    return !TNTaskHandler::ContinueWork();
}

// Handles events for a record object on that object's behalf. It acts on objects of class 'crow'
// and quietly ignores others, a null peer included.
void CSApplication::parentHandleSubModelObjectEventWithReplyAndResult(CSModelObject* peer, const AppleEvent& event,
    AppleEvent*, AEDesc*)
{
    auto* record = dynamic_cast<OSLDBRecord*>(peer ? peer->oslModelObject() : nullptr);
    if (!record || record->GetClass() != FourCharCode("crow"))
        return;
    Vireo::DBRowSetPtr rows = record->GetRowSet();
    switch (AEEventKeyOf(event)) {
    case kShow:
        // Shows the rows in the first window of the record's own file, whereas going to a row uses
        // the front document window, whichever file that shows.
        OSLRecord::ShowRows(OMDocument::GetIndexedWindow(record->GetFile(), 1), record->GetTableKeyOfInterest(), rows,
            uint32_t(record->GetLayoutKeyOfInterest()), record->IsRequest(), record->GetFirstRow(),
            record->GetLastRow());
        return;
    case kGoTo:
        // With no document window open the event ends without an error.
        if (Vireo::TNWindowModel* window = FrontDocumentWindow())
            OSLRecord::GoToRow(*window, uint32_t(record->GetLayoutKeyOfInterest()), record->GetTableKeyOfInterest(),
                record->GetFirstRow(), record->IsRequest());
        return;
    default:
        return;
    }
}

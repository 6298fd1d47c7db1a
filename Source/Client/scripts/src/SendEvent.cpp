/*
 * Sends Apple events to other programs for a script, and opens files or starts programs with
 * arguments. AESendExternal chooses a document and a target signature, has AEMakeAppleEvent build
 * the event, and then either sends it to a running process or passes it to AELaunch, which asks
 * the user first. It carries one error value through these stages, so that later stages are
 * skipped after a failure while the event is still disposed of at the end. SendOpenEvent is a
 * separate path that uses no Apple event.
 */
#include "scripts/SendEvent.h"

#include "dialogs/TNError.h"
#include "framework/CocoaAssists.h"
#include "framework/CocoaBridge.h"
#include "framework/XResString.h"
#include "framework/XURL.h"
#include "text/XScrap.h"

#include "Carbon/AppleEvents.h"
#include "Carbon/LaunchServices.h"
#include "Stratum/DBError.h"

#include <algorithm>
#include <system_error>

namespace {

constexpr int16_t kErrNoParameters = 5;
constexpr int16_t kErrNotFound = 100;
constexpr int16_t kErrCancelled = 1;
constexpr int16_t kErrCannotOpen = 802;
constexpr int16_t kErrNoURL = 826;
constexpr OSErr kLaunchFailed = -10810;
constexpr uint32_t kFinder = FourCharCode("MACS");
// Ticks are sixtieths of a second, so 3000 of them make a wait of 50 seconds.
constexpr long kTimeOutTicks = 3000;

constexpr int16_t kAlertList = 329;
constexpr int16_t kConfirmTitle = 3164;
constexpr int16_t kConfirmMessage = 3165;
constexpr int16_t kConfirmStart = 3166;
constexpr int16_t kConfirmCancel = 3163;

// For these signatures the document is itself the program: AESendExternal looks for the document
// among the running programs and launches it directly, and AEMakeAppleEvent does not add it to the
// event as a parameter.
constexpr uint32_t gSignatureList[] = { FourCharCode("aplt"), FourCharCode("dplt"), FourCharCode("Self"),
    FourCharCode("BILL"), FourCharCode("DRPa"), FourCharCode("MrMD"), FourCharCode("MMPB"), FourCharCode("EXTR"),
    FourCharCode("aust"), FourCharCode("SIT!"), FourCharCode("DSEA"), FourCharCode("NCse"), FourCharCode("kajr"),
    FourCharCode("bbkr"), FourCharCode("VIS3"), FourCharCode("STi0") };

Vireo::unistring PathText(const std::filesystem::path& path)
{
    return Vireo::unistring::FromUTF8(path.string());
}

Vireo::Error FileError(int16_t code, const std::filesystem::path& path)
{
    return Vireo::DBFileError::Make(code, Vireo::DBFileError(0, PathText(path)));
}

Vireo::Error FromOS(OSErr os)
{
    return Vireo::Error(TNError::OSErrorToTNError(os).Code());
}

bool Exists(const std::filesystem::path& path)
{
    // The error_code form does not throw, so a path that cannot be examined counts as not
    // existing.
    std::error_code ec;
    return !path.empty() && std::filesystem::exists(path, ec);
}

// The user agrees to start the program: a step's file can be anything.
bool UserConfirmsStart(const std::filesystem::path& program)
{
    Vireo::unistring title = XGetResString(kAlertList, kConfirmTitle);
    Vireo::unistring message = XGetResString(kAlertList, kConfirmMessage);
    message.ReplaceAll(u"\u007F0", PathText(program).str());
    Vireo::unistring start = XGetResString(kAlertList, kConfirmStart);
    Vireo::unistring cancel = XGetResString(kAlertList, kConfirmCancel);
    const Vireo::unistring* buttons[] = { &start, &cancel };
    return CocoaStandardAlert(0, title, message, nullptr, buttons, nullptr, 2) == 1;
}

// The reply's direct parameter as text onto the clipboard, unless the
// reply carries an error number.
void CopyReplyResult(const AppleEvent& reply)
{
    int32_t number = 0;
    // A reply without an error number, or with the number 0, counts as success. Only a nonzero
    // number leaves the clipboard as it was.
    if (AEGetParamPtr(&reply, keyErrorNumber, typeSInt32, nullptr, &number, sizeof number, nullptr) == noErr
        && number != 0)
        return;
    AEDesc text;
    if (AEGetParamDesc(&reply, keyDirectObject, typeChar, &text) != noErr)
        return;
    std::string bytes(AEGetDescDataSize(&text), '\0');
    AEGetDescData(&text, bytes.data(), bytes.size());
    // The reply replaces the whole clipboard: a styled copy left there would paste instead.
    XScrap::Clear();
    XScrap::PutText(Vireo::unistring::FromUTF8(bytes));
}

}

// Marks that no target program is known. AESendExternal replaces it with the document's preferred
// application, and GetPreferredApp returns it when there is none.
const uint32_t gDummy = FourCharCode("NUTD");

bool AEIsAppletSignature(uint32_t signature)
{
    return std::find(std::begin(gSignatureList), std::end(gSignatureList), signature) != std::end(gSignatureList);
}

// Creates the event with an empty address, which AESendExternal fills in once it knows the
// process. Kinds 1 and 2 carry the step's text as the direct parameter; other kinds carry the
// document as a file URL. Empty text, an applet signature or a document that does not exist gives
// an event without a direct parameter, which is not an error.
Vireo::Error AEMakeAppleEvent(TNDocWindow*, const AEExecType& exec, AppleEvent* event, uint32_t signature,
    const std::filesystem::path& document)
{
    AEAddressDesc none;
    if (OSErr e = AECreateAppleEvent(exec.eventClass, exec.eventID, &none, 0, 0, event))
        return FromOS(e);
    if (exec.kind == 1 || exec.kind == 2) {
        if (exec.text.empty())
            return {};
        const std::u16string& text = exec.text.str();
        // The size is in bytes and a UTF-16 unit takes two, so "abc" is passed as 6.
        return FromOS(AEPutParamPtr(event, keyDirectObject, typeUnicodeText, text.data(), text.size() * 2));
    }
    if (AEIsAppletSignature(signature) || !Exists(document))
        return {};
    const std::string url = "file://" + XURLAddPercentEscapes(std::filesystem::absolute(document).string());
    return FromOS(AEPutParamPtr(event, keyDirectObject, typeBookmarkData, url.data(), url.size()));
}

Vireo::Error AELaunch(const std::filesystem::path* application, const AppleEvent& event, bool bringToFront)
{
    if (!application)
        return FromOS(fnfErr);
    // Consent is asked before anything starts. A refusal returns the cancelled code, so the caller
    // can tell it from a failed launch.
    if (!UserConfirmsStart(*application))
        return Vireo::Error(kErrCancelled);
    return LaunchAppURLWithAEDesc(*application, event, bringToFront) ? Vireo::Error() : FromOS(kLaunchFailed);
}

uint32_t GetPreferredApp(const std::filesystem::path& document)
{
    std::filesystem::path application;
    if (LSGetApplicationForURL(document, kLSRolesAll, application) != noErr)
        return gDummy;
    const OSType creator = LSSignatureOfApplication(application);
    return creator ? creator : gDummy;
}

Vireo::Error AESendExternal(TNDocWindow* window, const AEExecType& exec, const std::vector<std::filesystem::path>& paths)
{
    uint32_t signature = exec.signature;
    std::filesystem::path document;
    Vireo::Error error;
    if (!paths.empty()) {
        // The first regular file wins, so with a missing path, a folder and then a.txt the choice
        // is a.txt. If no path qualifies, the first is kept so that the final error can name it.
        auto found = std::find_if(paths.begin(), paths.end(), [](const std::filesystem::path& p) {
            std::error_code ec;
            return std::filesystem::is_regular_file(p, ec);
        });
        if (found == paths.end()) {
            document = paths.front();
            error = Vireo::Error(kErrNotFound);
        } else {
            document = *found;
            // A signature set in the step is kept; the preferred application is looked up only
            // when none was given.
            if (signature == gDummy)
                signature = GetPreferredApp(document);
        }
    }
    AppleEvent event;
    if (!error)
        error = AEMakeAppleEvent(window, exec, &event, signature, document);
    if (!error) {
        const bool applet = AEIsAppletSignature(signature);
        std::filesystem::path application;
        const bool found = LSFindApplicationForInfo(signature, application) == noErr;
        int32_t pid = -1;
        // An applet is matched by its document, so this check is made even when Launch Services
        // finds no application for the signature.
        const bool running = (found || applet) && AppURLIsOpen(application, applet ? &document : nullptr, applet, &pid);
        if (running) {
            if (exec.bringToFront)
                BringAppProcessToFront(pid);
            AEAddressDesc address;
            OSErr os = AECreateDesc(typeKernelProcessID, &pid, sizeof pid, &address);
            // The chain of "if (!os)" tests keeps the first failure and skips the steps after it,
            // while both descriptors are still disposed of below.
            if (!os)
                os = AEPutAttributeDesc(&event, keyAddressAttr, &address);
            AppleEvent reply;
            const AESendMode mode = kAECanInteract | kAECanSwitchLayer | (exec.waitForReply ? kAEWaitReply : kAENoReply);
            if (!os)
                os = AESend(&event, &reply, mode, kAENormalPriority, kTimeOutTicks, {});
            if (!os && exec.copyResult && exec.waitForReply)
                CopyReplyResult(reply);
            AEDisposeDesc(&reply);
            AEDisposeDesc(&address);
            error = FromOS(os);
        } else if (signature == kFinder) {
            error = Vireo::Error(kErrNoParameters);
        } else if (applet) {
            error = Exists(document) ? AELaunch(&document, event, exec.bringToFront) : Vireo::Error(kErrNotFound);
        } else {
            error = found ? AELaunch(&application, event, exec.bringToFront) : Vireo::Error(kErrNotFound);
        }
    }
    AEDisposeDesc(&event);
    // Every not-found result above meets here, where the bare code is replaced by a file error
    // that names the document.
    if (error.Code() == kErrNotFound)
        return FileError(kErrNotFound, document);
    return error;
}

Vireo::Error SendOpenEvent(const std::filesystem::path& path, const std::optional<std::vector<Vireo::unistring>>& arguments)
{
    // Having arguments at all selects this branch. An empty list still runs the path as a program,
    // while an absent one opens the path as a document.
    if (arguments) {
        std::vector<std::string> list;
        for (const Vireo::unistring& a : *arguments)
            list.push_back(a.ToUTF8());
        return LanchAppWithArgs(path.string(), list) ? Vireo::Error() : FileError(kErrNotFound, path);
    }
    if (path.empty())
        return FileError(kErrNoURL, path);
    const std::string url = "file://" + XURLAddPercentEscapes(std::filesystem::absolute(path).string());
    return XURLRunOpener(url) == 0 ? Vireo::Error() : FileError(kErrCannotOpen, path);
}

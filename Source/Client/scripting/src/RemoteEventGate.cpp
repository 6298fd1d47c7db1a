/*
 * Decides whether an Apple event from another program may run, and dispatches it if so. Dispatch
 * calls Check first and reaches the installed handler only on noErr. Check lets reading events
 * through, then identifies the sender by its executable path, and for a path without a stored
 * answer asks the user and stores the reply through RemoteProgramConsents.
 */
#include "scripting/RemoteEventGate.h"

#include "Carbon/AERemoteListener.h"
#include "dialogs/CTNAlert.h"
#include "framework/XResString.h"

#include "Plinth/ParamText.h"

#include <unistd.h>

namespace {

constexpr short kOKCancelAlert = 10003, kCaution = 1;
constexpr int16_t kQuestion = 1134;

// An absolute path of one line: anything else cannot be named to the user.
bool IsPlainPath(const std::string& path)
{
    if (path.empty() || path[0] != '/')
        return false;
    // The bytes are read as unsigned, so UTF-8 bytes from 0x80 up pass instead of turning negative
    // and counting as control characters.
    for (unsigned char c : path)
        if (c < 0x20 || c == 0x7F)
            return false;
    return true;
}

// This program's own executable: a second start of it hands over its files.
const std::string& OwnPath()
{
    static const std::string path = [] {
        char buffer[4096];
        // readlink cuts a long path without an error, so a completely filled buffer counts as
        // failure. The empty result matches no sender, because Check has already turned away empty
        // paths.
        const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer);
        return n > 0 && size_t(n) < sizeof buffer ? std::string(buffer, size_t(n)) : std::string();
    }();
    return path;
}

std::string SenderPath(const AppleEvent& event)
{
    AEDesc path;
    // A missing attribute gives an empty path, which Check refuses.
    if (AEGetAttributeDesc(&event, AERemoteListener::keySenderPathAttr, typeUTF8Text, &path) != noErr)
        return {};
    std::string text(AEGetDescDataSize(&path), '\0');
    AEGetDescData(&path, text.data(), text.size());
    return text;
}

}

bool RemoteEventGate::IsReadingEvent(AEEventClass eventClass, AEEventID eventID)
{
    if (eventClass != FourCharCode("core"))
        return false;
    static constexpr AEEventID kReading[] = { FourCharCode("getd"), FourCharCode("cnte"), FourCharCode("doex"),
        FourCharCode("gtei"), FourCharCode("qobj") };
    // For example core/getd passes here, while core/setd goes on to the consent check.
    for (AEEventID id : kReading)
        if (eventID == id)
            return true;
    return false;
}

RemoteEventGate::Consent RemoteEventGate::GetConsent(const std::string& program)
{
    return RemoteProgramConsents::Get(program);
}

bool RemoteEventGate::SetConsent(const std::string& program, Consent consent)
{
    return RemoteProgramConsents::Set(program, consent);
}

OSErr RemoteEventGate::Check(const AppleEvent& event)
{
    AEEventClass eventClass = 0;
    AEEventID eventID = 0;
    if (OSErr e = AEGetEventClassAndID(&event, &eventClass, &eventID))
        return e;
    if (IsReadingEvent(eventClass, eventID))
        return noErr;
    const std::string program = SenderPath(event);
    if (!IsPlainPath(program))
        return errAEEventNotPermitted;
    if (program == OwnPath())
        return noErr;
    Consent consent = GetConsent(program);
    if (consent == Consent::kNotAsked) {
        Vireo::unistring question = XGetResString(329, kQuestion);
        Vireo::Unicode::ParamText(question, Vireo::unistring::FromUTF8(program), {}, {}, {});
        sAlert.ParamText(question, {}, {}, {});
        // Any answer but button 1 becomes a refusal, and it is stored too, so the question is not
        // repeated while that answer is kept.
        consent = sAlert.RequestAlert(kOKCancelAlert, kCaution) == 1 ? Consent::kAllowed : Consent::kRefused;
        SetConsent(program, consent);
    }
    return consent == Consent::kAllowed ? noErr : errAEEventNotPermitted;
}

OSErr RemoteEventGate::Dispatch(const AppleEvent& event, AppleEvent& reply)
{
    if (OSErr e = Check(event))
        return e;
    return AEDispatchInstalledHandler(event, reply);
}

#pragma once

#include "Carbon/AppleEvents.h"
#include "app/RemoteProgramConsents.h"

#include <string>

// Which events from other programs run. Reading ("getd", "cnte", "doex",
// "gtei", "qobj") needs no consent; anything else runs only once the user
// allowed the sending program, named by its executable's path. The user is
// asked once a program; the answer is kept in the preferences until it is
// withdrawn. Refused events fail with errAEEventNotPermitted. A second
// start of this program itself needs no consent.
class RemoteEventGate {
public:
    static constexpr OSErr errAEEventNotPermitted = -1743;
    using Consent = RemoteProgramConsents::Consent;

    static bool IsReadingEvent(AEEventClass eventClass, AEEventID eventID);
    static Consent GetConsent(const std::string& program);
    // kNotAsked withdraws the answer.
    static bool SetConsent(const std::string& program, Consent consent);
    // noErr when the event may run, asking the user when the program was
    // never asked. A sender without a plain path is refused unasked.
    static OSErr Check(const AppleEvent& event);
    // The check, then the program's handlers.
    static OSErr Dispatch(const AppleEvent& event, AppleEvent& reply);
};

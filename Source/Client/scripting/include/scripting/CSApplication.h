#pragma once

#include "Plinth/Error.h"
#include "Plinth/unistring.h"
#include "scripting/CSModelObject.h"

// The peer base of the application: refuses the data events.
class CSDBApplication : public CSModelObject {
    NS_DECLARE_CLASS(CSDBApplication)

public:
    void handleEventWithReplyAndResult(const AppleEvent& event, AppleEvent* reply, AEDesc* result) override;
};

// The application's peer: answers the events that name no object. Those it
// does not answer clear the director's canHandleEvent, so that the direct
// object's resolution error is reported in their place.
class CSApplication : public CSDBApplication {
    NS_DECLARE_CLASS(CSApplication)

public:
    void handleEventWithReplyAndResult(const AppleEvent& event, AppleEvent* reply, AEDesc* result) override;

    // Shows (the found set of the file's first window becomes them) or goes
    // to (in the front window) the records of a table's peer.
    void parentHandleSubModelObjectEventWithReplyAndResult(CSModelObject* peer, const AppleEvent& event,
        AppleEvent* reply, AEDesc* result) override;

    void handleOpenApplicationEvent(const AppleEvent& event);
    void handleOpenPrintDocumentsEvent(const AppleEvent& event);
    // Each list's items are the documents and, for them, the accounts and
    // passwords to log in with.
    void openOrPrintDocumentsAccountsPasswordsForEvent(const AEDescList& documents, const AEDescList& accounts,
        const AEDescList& passwords, const AppleEvent& event);
    void handleQuitApplicationEvent(const AppleEvent& event);
    void handleSaveEvent(const AppleEvent& event);
    void handleEditMenuEvent(const AppleEvent& event);
    void handleDoScriptEvent(const AppleEvent& event);
    void handleGetURLEvent(const AppleEvent& event);
    void handleFindEvent(const AppleEvent& event);
    void handleSortEvent(const AppleEvent& event);
    // Open Remote: the user picks a hosted file, which opens; the reply
    // names it by host address and file name (nothing after a cancel).
    void handleOpenRemoteURLEvent(const AppleEvent& event, AppleEvent* reply);
    // An engine error value; 1 when the address is not one of the product's.
    Vireo::Error handleOpenFileURLEventAsGuest(const Vireo::unistring& url, bool guest);
};

namespace Vireo {
class DBSession;
}

// Prepares scripting for a database session: the handlers (once), the
// session, the idle function and the interaction level.
void CocoaScriptingConfigureSession(Vireo::DBSession* session);
// True while waiting must stop: the current work may not go on.
bool AE_IdleFunction();
extern AEIdleProc gAE_IdleFunctionUPP;

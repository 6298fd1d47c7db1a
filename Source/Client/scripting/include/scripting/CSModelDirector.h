#pragma once

#include "AppKit/NSObject.h"
#include "Carbon/AppleEvents.h"

#include <memory>
#include <vector>

class CSModelDirectorData;
class CSModelObject;

// Every event the program answers enters here: the handler table, the
// admission of events, the resolution of the direct object, the hand-over
// to the peers, the reply and its errors, and the end of the lazy nodes
// after each event.
class CSModelDirector : public NSObject {
    NS_DECLARE_CLASS(CSModelDirector)

public:
    CSModelDirector();
    ~CSModelDirector() override;

    // Made on first use; lives for the process.
    static CSModelDirector* sharedModelDirector();
    static void checkAppInitialized();

    CSModelObject* defaultModelObject() const;
    void setDefaultModelObject(CSModelObject* peer);

    void configureAppleEventHandlers();
    void configureScriptSuiteRegistry();
    bool isConfigured() const { return mConfigured; }

    void handleAppleEventWithReplyEvent(const AppleEvent& event, AppleEvent* reply);
    void handleModelAppleEventWithReplyEvent(const AppleEvent& event, AppleEvent* reply);
    void handleDirectObjectTokenEventWithReplyAndResultForward(const AEDesc& token, const AppleEvent& event,
        AppleEvent* reply, AEDesc* result, bool forward);
    void handleGetClassInfoAppleEventWithReplyEvent(const AppleEvent& event, AppleEvent* reply);
    void handleCountElementsAppleEventWithReplyEvent(const AppleEvent& event, AppleEvent* reply);
    void handleCreateElementAppleEventWithReplyEvent(const AppleEvent& event, AppleEvent* reply);
    void handleDoObjectsExistAppleEventWithReplyEvent(const AppleEvent& event, AppleEvent* reply);

    bool canHandleEvent() const { return mCanHandleEvent; }
    void setCanHandleEvent(bool can) { mCanHandleEvent = can; }
    const std::vector<uint8_t>& aeteData() const { return mAeteData; }
    CSModelDirectorData* directorData() const { return mDirectorData.get(); }

private:
    bool mConfigured = false;
    bool mCanHandleEvent = true;
    std::vector<uint8_t> mAeteData;
    std::unique_ptr<CSModelDirectorData> mDirectorData;
};

#pragma once

#include "cocoa/TNDialogControllerMac.h"

#include "AppKit/NSTimer.h"

class NetworkResilienceModel;

// The connection-lost dialog: retries the reconnect on a lengthening
// schedule while the user decides. Yes asks the session to reconnect
// itself, No gives up; a retry that works closes the dialog by itself.
class NetworkResilienceControllerMac : public TNDialogControllerMac {
    NS_DECLARE_CLASS(NetworkResilienceControllerMac)
public:
    // Seconds between tries: three tries at each, the last for good.
    static constexpr double kRetryIntervals[] = { 30, 60, 180, 300, 600 };
    static constexpr int kTitleTag = 10;

    void setModel(void* model) override;
    void windowDidLoad() override;
    Vireo::unistring titleString() const;
    void onYesButton(NSObject* sender);
    void onNoButton(NSObject* sender);
    void tryToReconnect();
    void addRetryTimer();
    void clearRetryTimer();

private:
    NetworkResilienceModel* m_model = nullptr;
    unsigned m_reconnectAttempt = 0;
    unsigned m_timeSchemaIndex = 0;
    NSRef<NSTimer> m_retry;
};

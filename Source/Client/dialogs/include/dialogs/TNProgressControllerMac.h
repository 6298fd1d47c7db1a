#pragma once

#include "AppKit/NSKeyValueObservable.h"
#include "cocoa/TNDialogControllerMac.h"

#include <memory>
#include <string>

class NSButton;
struct NSModalSessionRecord;
class NSTextField;
class NSView;
class NotificationObserverBridge;
class ProgressModel;

// The window of a progress dialog: shows the model's range, status lines
// and stop button, and turns the stop and log-file buttons into the
// model's requests. Its status fields carry the tags 11 to 13.
class TNProgressControllerMac : public TNDialogControllerMac, public NSKeyValueObservable {
    NS_DECLARE_CLASS(TNProgressControllerMac)
public:
    TNProgressControllerMac();
    ~TNProgressControllerMac() override;

    static std::string nibName(const ProgressModel& model);
    // The model is not owned and outlives the controller's window.
    void initWithModel(ProgressModel* model);

    double minValue() const;
    double maxValue() const;
    double currentValue() const;
    bool isIndeterminate() const;
    std::string status1() const;
    std::string status2() const;
    std::string status3() const;
    bool isAbortBtnHidden() const;

    void updateProgress(NSObject* sender = nullptr);
    void updateIndeterminate(NSObject* sender = nullptr);
    void updateStatus(NSObject* sender = nullptr);
    void onAbort(NSObject* sender);
    void onOpenLogFile(NSObject* sender);
    void setAbortBtn(NSObject* button);
    void setProgressIndicator(NSObject* view);

    void windowDidLoad() override;
    void close() override;

    void beginModalSession();
    void endModalSession();
    void runModalSession();
    NSModalSessionRecord* modalSession() const { return m_session; }

    NSButton* abortBtn() const { return m_abortBtn; }
    NSView* progressIndicator() const { return m_progressIndicator; }

private:
    void ShowStatusLines();

    ProgressModel* m_model = nullptr;
    std::unique_ptr<NotificationObserverBridge> m_nobP;
    NSButton* m_abortBtn = nullptr;
    NSView* m_progressIndicator = nullptr;
    NSModalSessionRecord* m_session = nullptr;
};

#pragma once

#include "AppKit/NSWindow.h"

#include <vector>

class TNDocWindow;
class TNDocWindowControllerCocoa;

// The native window of every document window. A closed window drops its
// events; its sheets make it application-modal; it becomes key and main
// only when its controller allows, and refuses clicks while a script runs.
class TNDocWindowCocoa : public NSWindow {
    NS_DECLARE_CLASS(TNDocWindowCocoa)
public:
    TNDocWindowCocoa();

    // The close-button and kiosk style of the next window the nib makes.
    static void SetDefaultHasGoAwayButtonMakeKioskStyle(bool closeButton, bool kiosk);
    static bool DefaultMakesKioskStyle();
    // Applies the defaults to the style mask.
    void initWithDefaults();

    TNDocWindowControllerCocoa* docWindowControllerCocoa() const { return m_controller; }
    void setDocWindowControllerCocoa(TNDocWindowControllerCocoa* controller) { m_controller = controller; }
    TNDocWindow* documentWindow() const;

    bool isClosed() const { return m_closed; }
    void setClosed(bool closed) { m_closed = closed; }
    void makeKeyAndOrderFront(NSObject* sender = nullptr) override;
    void makeKeyAndOrderFrontSkipCheck(bool skip);
    bool canBecomeKeyWindow() const override;
    bool canBecomeMainWindow() const override;

    // Sheets coming and going, told by the window's sheet notifications
    // once observeSheets ran.
    void sheetUp();
    void sheetDown();
    bool isModal() const { return m_modalCount > 0; }
    void observeSheets();
    void stopObservingSheets();
    // The window becoming or ceasing to be key and main, however that came
    // (a click in it, the desktop's focus, a menu), told to its controller
    // once observeActivation ran: the document window follows it.
    void observeActivation();
    void stopObservingActivation();
    // The controller places the sheets: a card below the window's bars.
    CGRect willPositionSheetUsingRect(NSWindow* sheet, CGRect rect) override;
    void windowWillMove() override;
    void windowDidMove() override;
    void windowWillExitFullScreen() override;
    void windowDidExitFullScreen() override;
    // Only the active document window goes into or out of full screen.
    void toggleFullScreen(NSObject* sender = nullptr) override;
    // Minimising takes any attached sheet down first.
    void miniaturize();

    void sendEvent(NSEvent& event) override;
    // A wheel the window's views pass on scrolls what lies under the pointer.
    void scrollWheel(NSEvent& event) override;
    // Keeps the window's top edge inside the screen's visible frame and the
    // window no taller than it.
    CGRect constrainFrameRectToScreen(CGRect proposed) const;
    void toggleToolbarShown();
    // Counts the beeps of refused clicks.
    int refusedClickCount() const { return m_refusedClicks; }

private:
    TNDocWindowControllerCocoa* m_controller = nullptr;
    bool m_closed = false;
    int m_modalCount = 0;
    int m_lastClickCount = 0;
    double m_lastClickTime = 0;
    // Whether the last press came while another window was key, so that it
    // only made this one key.
    bool m_lastClickActivated = false;
    bool m_canBecomeKeyAndMain = false;
    int m_refusedClicks = 0;
    NSRef<NSObject> m_sheetUpToken;
    NSRef<NSObject> m_sheetDownToken;
    std::vector<NSRef<NSObject>> m_activationTokens;
};

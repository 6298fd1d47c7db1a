#pragma once

#include "AppKit/NSNib.h"
#include "AppKit/NSTabView.h"
#include "AppKit/NSTableView.h"

#include <functional>
#include <map>
#include <string>

class CMacCmdTarget;
class CMacDialog;
class CMacPropertyPage;
class NSEvent;
class NSTimer;
class NSView;
class NSWindow;

// Registers the dialog layer's window and control classes by name.
void CocoaRegisterDialogClasses();

// The Cocoa object of one dialog window: owner of the nib, target of every
// control's action, delegate of the window's tab view and list tables. A
// non-zero result ends a modal run at the next control event or timer tick.
class CocoaDialog : public NSObject, public NSTabViewDelegate, public NSTableViewDelegate {
    NS_DECLARE_CLASS(CocoaDialog)
public:
    CocoaDialog() = default;
    ~CocoaDialog() override;

    NSWindow* loaddialogCmdtargetToplevelobjects(const std::string& nibName, CMacDialog* dialog);
    NSView* loadpaneCpppane(unsigned templateId, CMacPropertyPage* page);
    NSWindow* getwindow() const { return m_window.get(); }
    void setresult(int code) { m_result = code; }
    int getresult() const { return m_result; }
    CMacPropertyPage* getactivepane() const;
    void setpanebyident(unsigned templateId);
    void hidetabcontrols();
    CMacCmdTarget* commandTarget(NSView* control) const;
    CMacDialog* cmdTarget() const { return m_cmdTarget; }
    const std::string& nibName() const { return m_nibName; }
    bool isDialogClosing() const { return m_closing; }

    // Actions.
    void controlevent(NSObject* sender);
    void dblclickevent(NSObject* sender);
    void colorButtonEvent(NSObject* sender);
    void timerevent(NSObject* timer);
    void hooktableviewdblclick(NSTableView* table);
    NSRef<NSTimer> scheduledtimerUserdata(double seconds, unsigned long id);
    bool keyDown(NSEvent& event);
    // True when the event was the help key (the dialog's help is shown).
    bool wasHelpKey(NSEvent& event);
    void showContextualHelp(NSObject* sender);

    // Keeps the dialog from being used while a script runs: the dialog
    // layer above supplies the object that watches the script and disables
    // the view's controls meanwhile.
    using DisablerFactory = std::function<NSRef<NSObject>(NSView* viewToDisable)>;
    static void setDisablerFactory(DisablerFactory factory);
    void allowDialogToBeDisabled();
    NSObject* subjectWrapper() const { return m_subjectWrapper.get(); }

    // Window life.
    void windowDidBecomeMain();
    void windowWillClose();
    void setFocusToOnClose(NSWindow* window);
    NSWindow* focusToOnClose() const { return m_focusOnClose.get(); }

    // The zoom toggle.
    bool windowShouldZoomToFrame(NSWindow& window, CGRect frame);
    CGRect windowWillUseStandardFrameDefaultFrame(NSWindow& window, CGRect defaultFrame);

    // Tab view delegate: a page that refuses to be left is selected again.
    void tabViewWillSelectTabViewItem(NSTabView& tabView, NSTabViewItem* item) override;
    void tabViewDidSelectTabViewItem(NSTabView& tabView, NSTabViewItem* item) override;

    // Table view delegate.
    bool tableViewShouldSelectRow(NSTableView& table, NSInteger row) override;
    bool selectionShouldChangeInTableView(NSTableView& table) override;
    void tableViewSelectionDidChange(NSTableView& table) override;
    void tableViewDidClickTableColumn(NSTableView& table, NSTableColumn* column) override;

private:
    void stopIfEnded();
    CMacPropertyPage* pageOfItem(NSTabViewItem* item) const;

    NSRef<NSWindow> m_window;
    NSRef<NSObject> m_subjectWrapper;
    std::string m_nibName;
    int m_result = 0;
    CMacDialog* m_cmdTarget = nullptr;
    NSTabView* m_tabView = nullptr;
    std::map<std::string, CMacPropertyPage*> m_tabLookup;
    bool m_didCallOnShow = false;
    bool m_closing = false;
    // Held, so a window closed and let go during the run is still an object
    // to ask whether it shows.
    NSRef<NSWindow> m_focusOnClose;
    NSTabViewItem* m_forceTabViewItem = nullptr;
    CGRect m_previousZoomFrame {};
    NSNibContents m_topLevelObjects;
};

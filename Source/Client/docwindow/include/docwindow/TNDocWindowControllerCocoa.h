#pragma once

#include "AppKit/NSToolbarView.h"
#include "AppKit/NSWindowController.h"
#include "CoreGraphics/CGGeometry.h"

#include <memory>

class DocWinControllerMac;
class IView;
class NSToolbar;
class NSWindow;
class NSView;
class TNBrowseToolbar;
class TNDocWindow;
class TNDocWindowCocoa;
class TNDocWindowStatusController;
class TNDocWindowStatusModel;
class TNDocWindowTopLevelView;
class TNFindToolbar;
class TNLayoutToolbar;
class TNFormattingViewControllerCocoa;
class TNOuterStatusViewCocoa;
class TNPreviewToolbar;
class TNPropertyModelMac;

// The Cocoa controller of a document window, loaded from the nib
// "DocWindow". It builds the window's top-level view, the formatting bar and
// the status toolbar of the mode, is the window's delegate and turns the
// toolbar's layout-mode actions into command ids. It lives until its window
// closes.
class TNDocWindowControllerCocoa : public NSWindowController {
    NS_DECLARE_CLASS(TNDocWindowControllerCocoa)
public:
    // Tag of the outer status view in the nib.
    static constexpr NSInteger kOuterStatusViewTag = 1;
    static constexpr float kFormattingBarHeight = 28.0f;
    // The toolbar's height above the content, headless.
    static constexpr float kToolbarHeight = 38.0f;

    TNDocWindowControllerCocoa();
    ~TNDocWindowControllerCocoa() override;

    // Connects (and loads the window) or, with null, disconnects.
    void ConnectToDocWinControllerMac(DocWinControllerMac* controller);
    DocWinControllerMac* GetDocWinControllerMac() const { return m_owner; }
    TNDocWindowCocoa* docWindow();
    void windowDidLoad() override;

    IView* getTopLevelView() const;
    TNDocWindowTopLevelView* getTopLevelCocoaView() const { return m_topLevelView.get(); }
    void disconnectTopLevelView();
    TNOuterStatusViewCocoa* GetOuterStatusView() const { return m_outerStatusView; }
    NSView* GetFormattingBarView() const { return m_formattingBar.get(); }
    TNFormattingViewControllerCocoa* formattingController() const { return m_formattingController.get(); }
    TNPropertyModelMac* propertyModel() const { return m_propertyModel.get(); }
    // Shows the window's toolbar above the status area.
    NSToolbarView* GetToolbarView() const { return m_toolbarView.get(); }
    float statusToolbarHeight();

    bool needNewToolbar() const { return m_needNewToolbar; }
    void setNeedNewToolbar(bool needs) { m_needNewToolbar = needs; }
    bool doingLiveResize() const { return m_liveResize; }
    bool isKioskStyleWindow() const { return m_kiosk; }
    bool hasConstrainedFrameAfterFullscreenExit() const { return m_constrainedAfterFullScreen; }
    void setHasConstrainedFrameAfterFullscreenExit(bool done) { m_constrainedAfterFullScreen = done; }
    bool isExitingFullScreen() const { return m_exitingFullScreen; }
    void windowWillExitFullScreen() { m_exitingFullScreen = true; }
    // Leaving full screen: the next constraint may move the window again.
    void windowDidExitFullScreen()
    {
        m_exitingFullScreen = false;
        m_constrainedAfterFullScreen = false;
    }
    // Where a card window shown as a sheet over this window goes, in window
    // coordinates: below the status area and the formatting bar, centred or
    // offset as the card asks.
    CGRect positionChildCardWindow(CGRect proposed);
    // A sheet attaches where the card goes, hanging from that rectangle's top.
    CGRect windowWillPositionSheetUsingRect(NSWindow* sheet, CGRect rect);
    void setKioskStyleWindow(bool kiosk) { m_kiosk = kiosk; }

    // The status toolbar: asks for a new one when the mode's differs, and
    // builds a fresh one for the mode (none in layout mode).
    void checkIfNeedNewToobar();
    NSRef<NSToolbar> createToolbar();
    TNBrowseToolbar* browseToolbar() const { return m_browse.get(); }
    TNFindToolbar* findToolbar() const { return m_find.get(); }
    TNPreviewToolbar* previewToolbar() const { return m_preview.get(); }
    TNLayoutToolbar* layoutToolbar() const { return m_layout.get(); }
    int toolbarsBuilt() const { return m_toolbarsBuilt; }

    // Full screen for a closable, resizable document window once the
    // session has run its queued functions; auxiliary until then.
    void determineCollectionBehavior();

    // The observable status model the toolbars bind to; null in kiosk style.
    TNDocWindowStatusModel* statusModel() const { return m_statusModel.get(); }
    TNDocWindowStatusController* statusController() const { return m_statusController.get(); }
    void userModeChanged();
    void menuStateChanged();

    void focusQuickFind();
    void focusNavigation();
    // Runs the window toolbar's customisation palette, when there is a toolbar.
    void customizeStatusArea();

    // Window delegate.
    bool windowShouldClose();
    void windowWillClose();
    void windowDidBecomeKey();
    void windowDidResignKey();
    void windowDidBecomeMain();
    void windowDidResignMain();
    void windowWillStartLiveResize();
    void windowDidEndLiveResize();
    // An open value list or calendar does not move with the window: it closes.
    void windowWillMove();
    // A card that moved with its parent lets the script it held go on.
    void windowDidMove();
    CGSize windowWillResizeToSize(CGSize proposed);
    void windowDidMiniaturize();
    void windowDidDeminiaturize();
    // Zoom button: Option and Control held zoom to full size.
    void onZoom(bool full);
    void contentViewFrameDidChange();
    void close() override;

    // Toolbar and menu actions of layout mode, by selector: the command id
    // they execute, or 0.
    static unsigned LayoutActionCommand(SEL action);

    // With the user default on, a window named after its file shows the file.
    static constexpr const char* kRepresentedFileDefault = "TNDocWindowEnableWindowRepresentedFile";
    void setRepresentedFileIfWanted();

private:
    void releaseToolbars();
    int16_t currentMode() const;
    void stopListeningToModel();

    DocWinControllerMac* m_owner = nullptr;
    TNOuterStatusViewCocoa* m_outerStatusView = nullptr;
    NSRef<NSView> m_formattingBar;
    NSRef<TNPropertyModelMac> m_propertyModel;
    NSRef<TNFormattingViewControllerCocoa> m_formattingController;
    NSRef<NSToolbarView> m_toolbarView;
    // Hears the content view's frame change (the window resized).
    NSRef<NSObject> m_contentFrameToken;
    NSRef<TNDocWindowTopLevelView> m_topLevelView;
    std::unique_ptr<TNBrowseToolbar> m_browse;
    std::unique_ptr<TNFindToolbar> m_find;
    std::unique_ptr<TNPreviewToolbar> m_preview;
    std::unique_ptr<TNLayoutToolbar> m_layout;
    std::unique_ptr<TNDocWindowStatusModel> m_statusModel;
    NSRef<TNDocWindowStatusController> m_statusController;
    // The mode the toolbar was last chosen for.
    int m_shownMode = -1;
    int m_toolbarsBuilt = 0;
    bool m_needNewToolbar = false;
    bool m_liveResize = false;
    bool m_kiosk = false;
    bool m_constrainedAfterFullScreen = true;
    bool m_exitingFullScreen = false;
};

#pragma once

#include "AppKit/NSModalAnswers.h"
#include "AppKit/NSNotification.h"
#include "AppKit/NSResponder.h"
#include "CoreGraphics/CGContext.h"
#include "CoreGraphics/CGGeometry.h"

#include <functional>
#include <string>
#include <vector>

class NSEvent;
class NSToolbar;
class NSView;

// Window levels: the normal level is 0; lower levels stay behind it.
inline constexpr NSInteger NSNormalWindowLevel = 0;
inline constexpr NSUInteger NSWindowStyleMaskBorderless = 0;
inline constexpr NSUInteger NSWindowStyleMaskFullScreen = 1u << 14;
// The collection behaviour that lets a window take a screen of its own.
inline constexpr NSUInteger NSWindowCollectionBehaviorFullScreenPrimary = 0x80;
inline constexpr NSInteger NSStatusWindowLevel = 25;
// Key 9 names the status-window level; every other key the normal one.
inline NSInteger CGWindowLevelForKey(int key) { return key == 9 ? NSStatusWindowLevel : NSNormalWindowLevel; }
// The level above every other window (the screen's shield).
inline NSInteger CGShieldingWindowLevel() { return 2147483628; }

// Posted with the parent window as object when a sheet is attached to it
// and after one has ended.
extern const NSNotificationName NSWindowWillBeginSheetNotification;
extern const NSNotificationName NSWindowDidEndSheetNotification;
// Posted with the window as object around its entering and leaving full screen.
extern const NSNotificationName NSWindowWillEnterFullScreenNotification;
extern const NSNotificationName NSWindowDidEnterFullScreenNotification;
extern const NSNotificationName NSWindowWillExitFullScreenNotification;
extern const NSNotificationName NSWindowDidExitFullScreenNotification;

// A window, headless: its frame is in screen coordinates, its content view
// fills it, and display() renders the views into the window's own image.
class NSWindowController;

class NSWindow : public NSResponder {
    NS_DECLARE_CLASS(NSWindow)
public:
    NSWindow();
    explicit NSWindow(CGRect frame);
    ~NSWindow() override;

    NSInteger windowNumber() const { return m_windowNumber; }
    CGRect frame() const { return m_frame; }
    void setFrame(CGRect frame);
    // The frame's top-left corner (screen coordinates run up) stays put.
    void setContentSize(CGSize size);
    void setFrameTopLeftPoint(CGPoint point);
    // Between the window's base coordinates (origin lower left of the
    // content, which fills the frame) and the screen's.
    CGPoint convertBaseToScreen(CGPoint point) const;
    CGPoint convertScreenToBase(CGPoint point) const;
    double alphaValue() const { return m_alpha; }
    void setAlphaValue(double alpha) { m_alpha = alpha; }
    bool isOpaque() const { return m_opaque; }
    void setOpaque(bool opaque) { m_opaque = opaque; }
    bool hasShadow() const { return m_hasShadow; }
    void setHasShadow(bool shadow) { m_hasShadow = shadow; }
    const std::string& title() const { return m_title; }
    void setTitle(std::string title) { m_title = std::move(title); }
    // The file the window stands for, and the image of its title-bar
    // document icon by name (empty: none); a presenter shows them.
    const std::string& representedFilename() const { return m_representedFilename; }
    void setRepresentedFilename(std::string path) { m_representedFilename = std::move(path); }
    const std::string& documentIconImageName() const { return m_documentIcon; }
    void setDocumentIconImageName(std::string name) { m_documentIcon = std::move(name); }

    NSView* contentView() const { return m_contentView.get(); }
    void setContentView(NSRef<NSView> view);

    bool isVisible() const { return m_visible; }
    bool isKeyWindow() const;
    bool isMainWindow() const;
    virtual void makeKeyAndOrderFront(NSObject* sender = nullptr);
    // makeKeyAndOrderFront makes the window key and main only when it may.
    virtual bool canBecomeKeyWindow() const { return true; }
    // Whether the window takes input while another window runs modally.
    virtual bool worksWhenModal() const { return false; }
    virtual bool canBecomeMainWindow() const { return true; }
    void makeKeyWindow();
    void makeMainWindow();
    void orderFront(NSObject* sender = nullptr);
    void orderOut(NSObject* sender = nullptr);
    // Shows the window behind every other visible window.
    void orderBack(NSObject* sender = nullptr);

    NSUInteger styleMask() const { return m_styleMask; }
    void setStyleMask(NSUInteger mask) { m_styleMask = mask; }
    NSInteger level() const { return m_level; }
    void setLevel(NSInteger level) { m_level = level; }
    // The colour display() fills the window with before its views.
    void setBackgroundColor(double red, double green, double blue) { m_background = { red, green, blue }; }
    void getBackgroundColor(double& red, double& green, double& blue) const
    {
        red = m_background.red;
        green = m_background.green;
        blue = m_background.blue;
    }
    virtual void close();

    // The toolbar, standard title-bar buttons (0 close, 1 minimise, 2 zoom)
    // and the minimised state.
    NSToolbar* toolbar() const { return m_toolbar.get(); }
    void setToolbar(NSRef<NSToolbar> toolbar);
    bool isStandardWindowButtonEnabled(int button) const;
    void setStandardWindowButtonEnabled(int button, bool enabled);
    bool isMiniaturized() const { return m_miniaturized; }
    void setMiniaturized(bool miniaturized) { m_miniaturized = miniaturized; }
    // Full-screen and space behaviour bits (0x80 primary, 0x100 auxiliary, 0x2 move to active space).
    NSUInteger collectionBehavior() const { return m_collectionBehavior; }
    void setCollectionBehavior(NSUInteger behavior) { m_collectionBehavior = behavior; }
    // Full screen, for a window whose collection behaviour is primary
    // full screen (leaving is always possible). A presenter showing the
    // window asks the desktop, which answers through setFullScreenState;
    // otherwise the window covers its screen at once and gets its frame
    // back when it leaves.
    virtual void toggleFullScreen(NSObject* sender = nullptr);
    // The window is in full screen now, or no longer: the style bit changes
    // between the will and did notifications, with the frame when one is
    // given. The same state again changes nothing.
    void setFullScreenState(bool fullScreen, const CGRect* frame = nullptr);
    // Whether a display pass has something to draw. Set by a view marking
    // an area; set here, the whole window is drawn again.
    bool viewsNeedDisplay() const { return m_viewsNeedDisplay; }
    void setViewsNeedDisplay(bool needs) { m_viewsNeedDisplay = m_displaysAll = needs; }

    NSResponder* firstResponder() const { return m_firstResponder ? m_firstResponder : const_cast<NSWindow*>(this); }
    // False when the responder is not this window or one of its views.
    // Subclasses may refuse a change of first responder.
    virtual bool makeFirstResponder(NSResponder* responder);

    // Key events go to the first responder, mouse events to the view under
    // the point.
    virtual void sendEvent(NSEvent& event);

    // Renders the content view into the window's image and returns it. The
    // image has backingScaleFactor pixels a point (1, 2 on a dense screen).
    CGContext& display();
    // Draws again only the areas the views marked, into the image of the
    // last display, and returns what was drawn since the last call, in the
    // image's pixels (origin top left). Nothing marked draws nothing; a new
    // size or scale, or a whole window marked, draws all of it.
    std::vector<CGRect> displayIfNeeded();
    // Draws the marked areas now; the next displayIfNeeded reports them.
    void displayMarkedAreas();
    double backingScaleFactor() const { return m_backingScale; }
    void setBackingScaleFactor(double scale);
    CGContext* image() const { return m_image.get(); }

    // Sheets. A sheet hangs from the top of the window's content, centred,
    // and while any is attached the window takes no mouse-down or key
    // events. Sheets begun over one another stay attached until each ends;
    // the handler gets the code endSheet was given.
    void beginSheet(NSWindow* sheet, std::function<void(NSModalResponse)> completion = {});
    void endSheet(NSWindow* sheet, NSModalResponse code = NSModalResponseStop);
    // The sheet on top, or null.
    NSWindow* attachedSheet() const;
    size_t attachedSheetCount() const { return m_sheets.size(); }
    NSWindow* sheetParent() const { return m_sheetParent; }
    bool isSheet() const { return m_sheetParent != nullptr; }
    // Where a sheet attaches, in window coordinates: it hangs from the
    // rectangle's bottom edge, centred on its width. The window's delegate
    // moves it by overriding this.
    virtual CGRect willPositionSheetUsingRect(NSWindow* sheet, CGRect rect);
    // The frame's origin is about to change, and changed; the window's
    // delegate hears of it by overriding these.
    virtual void windowWillMove() {}
    virtual void windowDidMove() {}
    // Full screen is about to end, and ended; told after the notifications.
    virtual void windowWillExitFullScreen() {}
    virtual void windowDidExitFullScreen() {}

    // The cursors of the window's views; while disabled, the cursor stays
    // as it was set last. A reset sets them up again.
    void disableCursorRects() { m_cursorRectsEnabled = false; }
    void enableCursorRects() { m_cursorRectsEnabled = true; }
    bool areCursorRectsEnabled() const { return m_cursorRectsEnabled; }
    void resetCursorRects() { ++m_cursorRectResets; }
    int cursorRectResetCount() const { return m_cursorRectResets; }

    // The controller that loaded the window, or null (not owned).
    NSWindowController* windowController() const { return m_windowController; }
    void setWindowController(NSWindowController* controller) { m_windowController = controller; }

    // The windows that exist, front to back (visible ones first).
    static std::vector<NSWindow*> allWindows();
    static NSWindow* windowWithNumber(NSInteger number);

private:
    friend class NSView;
    void noteViewNeedsDisplay() { m_viewsNeedDisplay = true; }
    // Draws the views into the image, within a rectangle of its pixels
    // (origin lower left) when one is given.
    void drawInto(CGContext& context, const CGRect* pixelClip);
    void detachFirstResponder();
    void trackMouse(NSView* hit, NSEvent& event);

    NSInteger m_windowNumber;
    CGRect m_frame;
    std::string m_title;
    std::string m_representedFilename;
    std::string m_documentIcon;
    NSRef<NSView> m_contentView;
    bool m_visible = false;
    NSResponder* m_firstResponder = nullptr;
    NSRef<NSView> m_mouseInside; // the tracking view the mouse is over
    bool m_cursorRectsEnabled = true;
    int m_cursorRectResets = 0;
    CGContextRef m_image;
    NSUInteger m_styleMask = 15;
    NSWindowController* m_windowController = nullptr;
    double m_alpha = 1;
    bool m_opaque = true;
    NSInteger m_level = NSNormalWindowLevel;
    NSRef<NSToolbar> m_toolbar;
    bool m_buttonsEnabled[3] = { true, true, true };
    bool m_miniaturized = false;
    bool m_viewsNeedDisplay = false;
    bool m_displaysAll = false;
    NSUInteger m_collectionBehavior = 0;
    // The frame full screen gives back, when the window itself took the screen.
    CGRect m_frameBeforeFullScreen {};
    struct { double red, green, blue; } m_background { 0.93, 0.93, 0.93 };
    double m_backingScale = 1;
    // The scale the image was last drawn at in full.
    double m_imageScale = 0;
    std::vector<CGRect> m_drawnPixels;
    bool m_hasShadow = true;
    struct Sheet {
        NSRef<NSWindow> window;
        std::function<void(NSModalResponse)> completion;
    };
    std::vector<Sheet> m_sheets;
    NSWindow* m_sheetParent = nullptr;
};

#pragma once

#include "AppKit/NSDragging.h"
#include "AppKit/NSNotification.h"
#include "AppKit/NSResponder.h"
#include "CoreGraphics/CGGeometry.h"

#include <functional>
#include <string>
#include <vector>

class CGContext;
class NSEvent;
class NSImage;
class NSPasteboard;
class NSMenuItem;
class NSWindow;

// Options of a tracking area.
enum NSTrackingAreaOptions : NSUInteger {
    NSTrackingMouseEnteredAndExited = 0x01,
    NSTrackingMouseMoved = 0x02,
    NSTrackingActiveInKeyWindow = 0x20,
    NSTrackingActiveAlways = 0x80,
    NSTrackingInVisibleRect = 0x200,
};

enum NSAutoresizingMaskOptions : NSUInteger {
    NSViewMinXMargin = 1,
    NSViewWidthSizable = 2,
    NSViewMaxXMargin = 4,
    NSViewMinYMargin = 8,
    NSViewHeightSizable = 16,
    NSViewMaxYMargin = 32,
};

extern const NSNotificationName NSViewFrameDidChangeNotification;

// A rectangle of a window. The frame is in the superview's coordinates,
// origin lower left; a view owns its subviews.
class NSView : public NSResponder {
    NS_DECLARE_CLASS(NSView)
public:
    NSView() = default;
    explicit NSView(CGRect frame) : m_frame(frame) {}
    ~NSView() override;

    CGRect frame() const { return m_frame; }
    // With frame notifications on, a change of the frame posts
    // NSViewFrameDidChangeNotification with the view as its object.
    void setFrame(CGRect frame);
    // A new frame size is passed to resizeSubviewsWithOldSize, which gives
    // each subview resizeWithOldSuperviewSize. Neither lays anything out by
    // the autoresizing masks here: views that follow their superview's size
    // do so in their own override.
    virtual void resizeSubviewsWithOldSize(CGSize oldSize);
    virtual void resizeWithOldSuperviewSize(CGSize oldSize) { (void)oldSize; }
    bool postsFrameChangedNotifications() const { return m_postsFrameChanged; }
    void setPostsFrameChangedNotifications(bool posts) { m_postsFrameChanged = posts; }
    CGRect bounds() const { return { {}, m_frame.size }; }

    // Which margins and sizes follow the superview (NSViewMinXMargin ...).
    NSUInteger autoresizingMask() const { return m_autoresizingMask; }
    void setAutoresizingMask(NSUInteger mask) { m_autoresizingMask = mask; }
    NSInteger tag() const { return m_tag; }
    void setTag(NSInteger tag) { m_tag = tag; }
    bool isHidden() const { return m_hidden; }
    // Showing or hiding marks the view's area of the superview to redraw.
    void setHidden(bool hidden);
    bool isHiddenOrHasHiddenAncestor() const;
    // A flipped view's y runs down from its top.
    virtual bool isFlipped() const { return false; }
    // The part of the bounds that the superviews do not clip away.
    CGRect visibleRect() const;
    // What the next display has to redraw, in the view's coordinates; a
    // marked area tells the window it has something to draw.
    void setNeedsDisplay(bool needs);
    void setNeedsDisplayInRect(CGRect rect);
    CGRect dirtyRect() const { return m_dirty; }
    bool needsDisplay() const { return m_dirty.size.width > 0 && m_dirty.size.height > 0; }
    // Draws the window's marked areas now, this view's among them.
    void displayIfNeeded();
    // Rectangles held back for a later display: none are, so nothing to do.
    void flushDeferredDisplayRects() {}
    const std::string& toolTip() const { return m_toolTip; }
    void setToolTip(std::string text) { m_toolTip = std::move(text); }

    // The menu item that shows this view or one of its superviews; null
    // outside menus.
    NSMenuItem* enclosingMenuItem() const;
    void setEnclosingMenuItem(NSMenuItem* item) { m_menuItem = item; }

    NSView* superview() const { return m_superview; }
    NSWindow* window() const { return m_window; }
    const std::vector<NSRef<NSView>>& subviews() const { return m_subviews; }
    void addSubview(NSRef<NSView> view);
    // Adds the view just below or above another subview (on top or at the
    // bottom when that is not a subview).
    enum OrderingMode : NSInteger { NSWindowBelow = -1, NSWindowAbove = 1 };
    void addSubviewPositionedRelativeTo(NSRef<NSView> view, OrderingMode place, const NSView* other);
    void removeFromSuperview();
    bool isDescendantOf(const NSView* view) const;

    // This view or the first descendant, depth first, with the tag.
    NSView* viewWithTag(NSInteger tag);

    // The deepest visible view under the point (in the superview's
    // coordinates), or null.
    NSView* hitTest(CGPoint point);
    CGPoint convertPointFromWindow(CGPoint point) const;
    // Between this view and another of its window, or the window's base
    // coordinates (origin lower left of the content) for a null view.
    CGPoint convertPointToView(CGPoint point, const NSView* view) const;
    CGPoint convertPointFromView(CGPoint point, const NSView* view) const;
    CGRect convertRectToView(CGRect rect, const NSView* view) const;

    // Draws the view's own content in its bounds; the context's origin is the
    // view's lower left corner.
    // Told before the view (or an ancestor) enters or leaves a window.
    virtual void viewWillMoveToWindow(NSWindow* window) { (void)window; }

    virtual void drawRect(CGContext& context, CGRect dirtyRect);
    // Draws this view and its subviews; views wholly outside the context's
    // clip are passed by.
    void displayInContext(CGContext& context);

    bool acceptsFirstResponder() const override { return false; }
    // Whether the click that makes the window key reaches the view too.
    virtual bool acceptsFirstMouse(NSEvent* event)
    {
        (void)event;
        return false;
    }

    // A tracking area over the view's visible rectangle: the window sends
    // the view mouse-entered and -exited events and, with
    // NSTrackingMouseMoved, mouse moves.
    void addTrackingArea(NSUInteger options) { m_trackingOptions |= options; }
    NSUInteger trackingAreaOptions() const { return m_trackingOptions; }

    // The pasteboard types a drag must carry for the view to hear it; a
    // view that registered none hears no drag.
    void registerForDraggedTypes(std::vector<std::string> types) { m_draggedTypes = std::move(types); }
    const std::vector<std::string>& registeredDraggedTypes() const { return m_draggedTypes; }
    void unregisterDraggedTypes() { m_draggedTypes.clear(); }

    // Starts a drag of the pasteboard's data with the image at the point
    // (the view's coordinates): the drag follows the events of the run loop
    // over the view's window and drops where the button goes up.
    virtual void dragImage(NSImage* image, CGPoint at, CGSize offset, NSEvent* event, NSPasteboard& pasteboard,
        NSObject* source, bool slideBack);
    // A drag promising files of the extensions: the drag pasteboard offers
    // the promise, and dragImage starts the drag from the rectangle's
    // origin. False when the view has no window.
    bool dragPromisedFilesOfTypes(const std::vector<std::string>& extensions, CGRect rect, NSObject* source,
        bool slideBack, NSEvent* event);
    // How dragImage runs the drag once it starts; empty restores the
    // session over the run loop's events. Tests drive drags themselves.
    using DragRunner = std::function<void(NSView& view, NSPasteboard& pasteboard, NSObject* source)>;
    static void setDragRunner(DragRunner runner);

    // A drag session over the window calls these on the view under the
    // pointer that registered a type the drag carries; a view answering
    // none on entry is passed by for its superview.
    virtual NSDragOperation draggingEntered(NSDraggingInfo&) { return NSDragOperationNone; }
    virtual NSDragOperation draggingUpdated(NSDraggingInfo& info) { return draggingEntered(info); }
    virtual void draggingExited(NSDraggingInfo*) {}
    // Before the drop: false refuses it.
    virtual bool prepareForDragOperation(NSDraggingInfo&) { return true; }
    virtual bool performDragOperation(NSDraggingInfo&) { return false; }

private:
    friend class NSWindow;
    void setWindow(NSWindow* window);
    // Marks the view's frame in its superview, as it was or has become.
    void invalidateFrameInSuperview();

    CGRect m_frame;
    NSInteger m_tag = -1;
    NSUInteger m_autoresizingMask = 0;
    bool m_hidden = false;
    bool m_postsFrameChanged = false;
    CGRect m_dirty {};
    NSUInteger m_trackingOptions = 0;
    std::vector<std::string> m_draggedTypes;
    std::string m_toolTip;
    NSView* m_superview = nullptr;
    NSMenuItem* m_menuItem = nullptr;
    NSWindow* m_window = nullptr;
    std::vector<NSRef<NSView>> m_subviews;
};

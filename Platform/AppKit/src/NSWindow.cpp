/*
 * Runs a window from creation to closing: its place in the front-to-back list, its frame and
 * content view, sheets, full screen, the first responder, event delivery and drawing. Events enter
 * at sendEvent(), which picks a receiver by first responder or hit test and lets an attached sheet
 * hold back clicks and keys. Views only mark areas; displayMarkedAreas() collects the marks and
 * draws them into a kept image, and displayIfNeeded() hands over which pixels changed. The
 * presenter and the application are told of ordering and destruction. Handlers may close windows
 * or drop views, so several methods hold a reference while they call out.
 */
#include "AppKit/NSWindow.h"
#include "AppKit/NSNotificationCenter.h"
#include "AppKit/NSPanel.h"
#include "AppKit/NSWindowNotifications.h"

#include "AppKit/NSApplication.h"
#include "AppKit/NSBeep.h"
#include "AppKit/NSControl.h"
#include "AppKit/NSEvent.h"
#include "AppKit/NSPresenter.h"
#include "AppKit/NSScreen.h"
#include "AppKit/NSScrollView.h"
#include "AppKit/NSSplitView.h"
#include "AppKit/NSTabView.h"
#include "AppKit/NSTextView.h"
#include "AppKit/NSToolbar.h"
#include "AppKit/NSView.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <utility>

NS_DEFINE_CLASS_FACTORY(NSWindow, NSResponder, nullptr)

const NSNotificationName NSWindowWillBeginSheetNotification = "NSWindowWillBeginSheetNotification";
const NSNotificationName NSWindowDidEndSheetNotification = "NSWindowDidEndSheetNotification";
const NSNotificationName NSWindowWillEnterFullScreenNotification = "NSWindowWillEnterFullScreenNotification";
const NSNotificationName NSWindowDidEnterFullScreenNotification = "NSWindowDidEnterFullScreenNotification";
const NSNotificationName NSWindowWillExitFullScreenNotification = "NSWindowWillExitFullScreenNotification";
const NSNotificationName NSWindowDidExitFullScreenNotification = "NSWindowDidExitFullScreenNotification";

namespace {

// Front to back.
std::vector<NSWindow*>& WindowList()
{
    // Plain pointers without ownership: the constructor adds a window and the destructor takes it
    // out.
    static std::vector<NSWindow*> list;
    return list;
}

// Counts up only, so the number of a destroyed window is not given to a new one.
NSInteger gNextWindowNumber = 1;

// The frame of the screen holding most of the rectangle; the main screen's
// when none does.
CGRect ScreenFrameOf(CGRect rect)
{
    // Without any screen the rectangle itself is the answer.
    CGRect best = NSScreen::mainScreen() ? NSScreen::mainScreen()->frame() : rect;
    double bestArea = 0;
    for (const auto& screen : NSScreen::screens()) {
        const CGRect shared = CGRectIntersection(rect, screen->frame());
        // An equal area does not replace the best one, so the earlier screen wins a tie. 300 by
        // 200 on one screen beats 100 by 200 on the next, 60000 to 20000.
        if (shared.size.width * shared.size.height > bestArea) {
            best = screen->frame();
            bestArea = shared.size.width * shared.size.height;
        }
    }
    return best;
}

void MoveToFront(NSWindow* window)
{
    auto& list = WindowList();
    // Taken out first, so the window is never listed twice.
    std::erase(list, window);
    list.insert(list.begin(), window);
}

}

NSWindow::NSWindow() : NSWindow(CGRectMake(0, 0, 400, 300)) {}

NSWindow::NSWindow(CGRect frame)
    : m_windowNumber(gNextWindowNumber++)
    , m_frame(frame)
{
    // A new window starts at the back of the list; ordering it front or back moves it.
    WindowList().push_back(this);
    setContentView(NSMake<NSView>(CGRectMake(0, 0, frame.size.width, frame.size.height)));
}

NSWindow::~NSWindow()
{
    // A sheet holds no reference on its parent; the parent holds its sheets.
    for (Sheet& sheet : m_sheets)
        sheet.window->m_sheetParent = nullptr;
    // Dropped only after the parent links are cleared: a sheet held elsewhere lives on and would
    // keep a pointer to this window.
    m_sheets.clear();
    if (NSPresenter* presenter = NSPresenter::current())
        presenter->windowWillBeDestroyed(*this);
    std::erase(WindowList(), this);
    // The content view may outlive the window, and its whole subtree points here.
    if (m_contentView)
        m_contentView->setWindow(nullptr);
    // True tells the application that the window is being destroyed; orderOut() passes false.
    if (NSApp)
        NSApp->windowWillGo(this, true);
}

void NSWindow::setFrame(CGRect frame)
{
    const CGPoint from = m_frame.origin;
    // Called while m_frame still has the old origin. A change of size alone counts as no move.
    if (from.x != frame.origin.x || from.y != frame.origin.y)
        windowWillMove();
    m_frame = frame;
    // The content view fills the whole frame, at origin (0, 0).
    if (m_contentView)
        m_contentView->setFrame(CGRectMake(0, 0, frame.size.width, frame.size.height));
    if (from.x == frame.origin.x && from.y == frame.origin.y)
        return;
    // Sheets hang from their window and move with it.
    const double dx = frame.origin.x - from.x;
    const double dy = frame.origin.y - from.y;
    // Walks a copy, as moving a sheet can run code that begins or ends sheets. From (100, 100) to
    // (130, 90) each sheet shifts by 30 and -10.
    for (const Sheet& sheet : std::vector<Sheet>(m_sheets)) {
        CGRect f = sheet.window->frame();
        f.origin.x += dx;
        f.origin.y += dy;
        sheet.window->setFrame(f);
    }
    windowDidMove();
}

void NSWindow::setContentSize(CGSize size)
{
    // The top edge stays in place: at y 100 and 300 high the top is 400, so a new height of 200
    // puts the origin at y 200.
    const CGFloat top = m_frame.maxY();
    setFrame(CGRectMake(m_frame.origin.x, top - size.height, size.width, size.height));
}

void NSWindow::setFrameTopLeftPoint(CGPoint point)
{
    // The origin is the lower-left corner: a top left of (50, 700) with height 300 gives y 400.
    setFrame(CGRectMake(point.x, point.y - m_frame.size.height, m_frame.size.width, m_frame.size.height));
}

CGPoint NSWindow::convertBaseToScreen(CGPoint point) const
{
    return { point.x + m_frame.origin.x, point.y + m_frame.origin.y };
}

CGPoint NSWindow::convertScreenToBase(CGPoint point) const
{
    return { point.x - m_frame.origin.x, point.y - m_frame.origin.y };
}

void NSWindow::setContentView(NSRef<NSView> view)
{
    // The first responder may be a view of the old content, so it is let go before that content
    // leaves.
    detachFirstResponder();
    if (m_contentView) {
        m_contentView->setWindow(nullptr);
        m_contentView->setNextResponder(nullptr);
    }
    m_contentView = std::move(view);
    if (!m_contentView)
        return;
    // This clears the view's window and next responder, so it has to come before both are set
    // below.
    m_contentView->removeFromSuperview();
    m_contentView->setFrame(CGRectMake(0, 0, m_frame.size.width, m_frame.size.height));
    m_contentView->setWindow(this);
    m_contentView->setNextResponder(this);
}

bool NSWindow::isKeyWindow() const { return NSApp && NSApp->keyWindow() == this; }
bool NSWindow::isMainWindow() const { return NSApp && NSApp->mainWindow() == this; }

void NSWindow::orderFront(NSObject*)
{
    m_visible = true;
    MoveToFront(this);
    if (NSPresenter* presenter = NSPresenter::current())
        presenter->windowDidOrderFront(*this);
}

void NSWindow::makeKeyWindow()
{
    if (NSApp)
        NSApp->setKeyWindow(this);
}

void NSWindow::makeMainWindow()
{
    if (NSApp)
        NSApp->setMainWindow(this);
}

void NSWindow::makeKeyAndOrderFront(NSObject* sender)
{
    orderFront(sender);
    // Each role is taken only if the window allows it; a window that refuses both is still brought
    // to the front.
    if (canBecomeKeyWindow())
        makeKeyWindow();
    if (canBecomeMainWindow())
        makeMainWindow();
}

void NSWindow::orderOut(NSObject*)
{
    m_visible = false;
    auto& list = WindowList();
    std::erase(list, this);
    // Hidden windows go to the end of the list, where orderBack() expects them.
    list.push_back(this);
    if (NSApp)
        NSApp->windowWillGo(this, false);
    if (NSPresenter* presenter = NSPresenter::current())
        presenter->windowDidOrderOut(*this);
}

void NSWindow::orderBack(NSObject*)
{
    m_visible = true;
    auto& list = WindowList();
    std::erase(list, this);
    // The rearmost visible place is just before the first hidden window: ordering A back in A, B,
    // hidden C gives B, A, C. The search follows the erase, which invalidates iterators.
    auto firstHidden = std::find_if(list.begin(), list.end(), [](NSWindow* w) { return !w->isVisible(); });
    list.insert(firstHidden, this);
    if (NSPresenter* presenter = NSPresenter::current())
        presenter->windowDidOrderFront(*this);
}

void NSWindow::close()
{
    // Observers, or the parent letting go of its sheet, may drop the last reference before the
    // method is done.
    NSRef<NSWindow> keepAlive(this);
    NSNotificationCenter::defaultCenter().postNotificationName(NSWindowWillCloseNotification, this);
    if (m_sheetParent) {
        NSRef<NSWindow> self(this);
        // A sheet that is closed directly ends with the abort code, so its completion still runs.
        m_sheetParent->endSheet(this, NSModalResponseAbort);
    }
    orderOut(nullptr);
    if (NSApp)
        NSApp->modalWindowDidClose(this);
}

void NSWindow::toggleFullScreen(NSObject*)
{
    const bool enter = (m_styleMask & NSWindowStyleMaskFullScreen) == 0;
    // Only entering needs the collection behavior; a window can leave full screen without it.
    if (enter && !(m_collectionBehavior & NSWindowCollectionBehaviorFullScreenPrimary))
        return;
    // A presenter that returns true has taken the change on itself, so neither state nor frame is
    // touched here.
    if (NSPresenter* presenter = NSPresenter::current(); presenter && presenter->windowToggleFullScreen(*this, enter))
        return;
    // Kept so that leaving full screen can put the window back where it was.
    if (enter)
        m_frameBeforeFullScreen = m_frame;
    const CGRect frame = enter ? ScreenFrameOf(m_frame) : m_frameBeforeFullScreen;
    setFullScreenState(enter, &frame);
}

void NSWindow::setFullScreenState(bool fullScreen, const CGRect* frame)
{
    // Asking for the state the window already has posts nothing.
    if (fullScreen == ((m_styleMask & NSWindowStyleMaskFullScreen) != 0))
        return;
    NSRef<NSWindow> keepAlive(this);
    auto& center = NSNotificationCenter::defaultCenter();
    center.postNotificationName(fullScreen ? NSWindowWillEnterFullScreenNotification : NSWindowWillExitFullScreenNotification, this);
    if (!fullScreen)
        windowWillExitFullScreen();
    // The style changes between the "will" and "did" notifications and before the frame, so code
    // that setFrame() calls sees the new state. Without a frame only the style changes.
    m_styleMask = fullScreen ? m_styleMask | NSWindowStyleMaskFullScreen : m_styleMask & ~NSWindowStyleMaskFullScreen;
    if (frame)
        setFrame(*frame);
    center.postNotificationName(fullScreen ? NSWindowDidEnterFullScreenNotification : NSWindowDidExitFullScreenNotification, this);
    if (!fullScreen)
        windowDidExitFullScreen();
}

CGRect NSWindow::willPositionSheetUsingRect(NSWindow*, CGRect rect) { return rect; }

void NSWindow::beginSheet(NSWindow* sheet, std::function<void(NSModalResponse)> completion)
{
    // A window can be the sheet of one parent at a time. When the request is refused, the
    // completion is not called.
    if (!sheet || sheet == this || sheet->m_sheetParent)
        return;
    NSNotificationCenter::defaultCenter().postNotificationName(NSWindowWillBeginSheetNotification, this);
    sheet->m_sheetParent = this;
    // The entry holds the reference that keeps the sheet alive while it is attached.
    m_sheets.push_back({ NSRef<NSWindow>(sheet), std::move(completion) });
    const double contentHeight = m_contentView ? m_contentView->frame().size.height : m_frame.size.height;
    // The proposed rectangle is a line of no height along the top of the content; the hook may
    // return another.
    const CGRect at = willPositionSheetUsingRect(sheet, CGRectMake(0, contentHeight, m_frame.size.width, 0));
    CGRect frame = sheet->frame();
    // Centred on that line, with the sheet's top edge touching it. For a parent at (100, 100), 600
    // wide with content 500 high, a 400 by 200 sheet goes to x 100 + 200 / 2 = 200 and y 100 + 500
    // - 200 = 400.
    frame.origin.x = m_frame.origin.x + at.origin.x + (at.size.width - frame.size.width) / 2;
    frame.origin.y = m_frame.origin.y + at.origin.y - frame.size.height;
    sheet->setFrame(frame);
    sheet->makeKeyAndOrderFront();
}

void NSWindow::endSheet(NSWindow* sheet, NSModalResponse code)
{
    auto it = std::find_if(m_sheets.begin(), m_sheets.end(), [sheet](const Sheet& s) { return s.window.get() == sheet; });
    if (it == m_sheets.end())
        return;
    // Taken out of the list before anything is called, so a completion can begin or end other
    // sheets without upsetting this one. The local entry keeps the sheet alive until the
    // completion has returned.
    Sheet ended = std::move(*it);
    m_sheets.erase(it);
    ended.window->m_sheetParent = nullptr;
    ended.window->orderOut(nullptr);
    NSNotificationCenter::defaultCenter().postNotificationName(NSWindowDidEndSheetNotification, this);
    if (ended.completion)
        ended.completion(code);
}

// With several sheets the one begun last counts.
NSWindow* NSWindow::attachedSheet() const { return m_sheets.empty() ? nullptr : m_sheets.back().window.get(); }

// Unlike makeFirstResponder() with null, this marks nothing for drawing.
void NSWindow::detachFirstResponder() { m_firstResponder = nullptr; }

namespace {

// The kit's own controls change their look on their events and when they
// take or lose the keyboard; they are drawn again after each.
void RedrawKitControl(NSResponder* responder)
{
    auto* view = NSDynamicCast<NSView>(responder);
    if (view && (NSDynamicCast<NSControl>(view) || NSDynamicCast<NSTextView>(view) || NSDynamicCast<NSTabView>(view)
            || NSDynamicCast<NSSplitView>(view)))
        view->setNeedsDisplay(true);
}

// A scroll view with a margin rings what inside it has the keyboard: it is
// drawn again when a view inside takes or loses it.
void RedrawEnclosingRing(NSResponder* responder)
{
    for (NSView* up = NSDynamicCast<NSView>(responder); up; up = up->superview())
        if (auto* scroll = NSDynamicCast<NSScrollView>(up); scroll && scroll->outerMargin() > 0)
            scroll->setNeedsDisplay(true);
}

// Its destructor marks the control on every way out of sendEvent(), after the handler has run; the
// reference keeps the control alive should the handler remove it.
struct RedrawAfterEvent {
    NSRef<NSResponder> control;
    ~RedrawAfterEvent() { RedrawKitControl(control.get()); }
};

}

bool NSWindow::makeFirstResponder(NSResponder* responder)
{
    // Null or the window itself means that no view has the keyboard.
    if (!responder || responder == this) {
        RedrawKitControl(m_firstResponder);
        RedrawEnclosingRing(m_firstResponder);
        m_firstResponder = nullptr;
        return true;
    }
    auto* view = NSDynamicCast<NSView>(responder);
    // A responder that is no view, or a view of another window, is refused and the current one
    // stays.
    if (!view || view->window() != this)
        return false;
    // Both the view losing the keyboard and the one taking it are marked, while m_firstResponder
    // still names the old one.
    if (m_firstResponder != responder) {
        RedrawKitControl(m_firstResponder);
        RedrawKitControl(responder);
        RedrawEnclosingRing(m_firstResponder);
        RedrawEnclosingRing(responder);
    }
    m_firstResponder = responder;
    return true;
}

void NSWindow::sendEvent(NSEvent& event)
{
    const NSEventType kind = event.type();
    const bool keyed = kind == NSEventTypeKeyDown || kind == NSEventTypeKeyUp || kind == NSEventTypeFlagsChanged;
    NSResponder* receiver = keyed ? firstResponder()
                                  : (m_contentView ? m_contentView->hitTest(event.locationInWindow()) : nullptr);
    // Mouse moves are left out, or the control under the mouse would be drawn again at each of
    // them.
    RedrawAfterEvent redraw { NSRef<NSResponder>(kind == NSEventTypeMouseMoved ? nullptr : receiver) };
    if (NSWindow* sheet = attachedSheet()) {
        // The sheet's parent takes nothing a person starts.
        const NSEventType type = event.type();
        if (type == NSEventTypeLeftMouseDown || type == NSEventTypeRightMouseDown || type == NSEventTypeKeyDown) {
            NSBeep();
            // Only presses are held back; releases, drags, scrolling and moves go on to the
            // parent's views.
            sheet->makeKeyAndOrderFront();
            return;
        }
    }
    switch (event.type()) {
    case NSEventTypeKeyDown:
        firstResponder()->keyDown(event);
        return;
    case NSEventTypeKeyUp:
        firstResponder()->keyUp(event);
        return;
    case NSEventTypeFlagsChanged:
        firstResponder()->flagsChanged(event);
        return;
    default:
        break;
    }
    NSView* hit = m_contentView ? m_contentView->hitTest(event.locationInWindow()) : nullptr;
    // Where no view is hit, the window itself takes the event.
    NSResponder* target = hit ? static_cast<NSResponder*>(hit) : this;
    switch (event.type()) {
    case NSEventTypeLeftMouseDown: {
        // A click that activates the window reaches the view only when the
        // view accepts the first mouse, or when the window is a panel: its
        // controls act on the window under it at the first click.
        NSWindow* key = NSApp ? NSApp->keyWindow() : nullptr;
        if (key && key != this && canBecomeKeyWindow()) {
            // The view is asked while the other window is still key; asking
            // whether it takes first responder comes first, as views may
            // decide their answer from the key window then.
            bool through = dynamic_cast<const NSPanel*>(this) != nullptr;
            if (hit) {
                hit->acceptsFirstResponder();
                // The view stands first in the expression so that it is asked even in a panel,
                // where the answer is already true.
                through = hit->acceptsFirstMouse(&event) || through;
            }
            makeKeyAndOrderFront(nullptr);
            // The click has done its work by activating the window; the view does not see it.
            if (!through)
                return;
        }
        // The keyboard moves before the view handles the press, so mouseDown() already finds it as
        // first responder.
        if (hit && hit->acceptsFirstResponder())
            makeFirstResponder(hit);
        target->mouseDown(event);
        break;
    }
    case NSEventTypeLeftMouseUp:
        target->mouseUp(event);
        break;
    case NSEventTypeLeftMouseDragged:
        // Enter and exit events come before the drag event itself.
        trackMouse(hit, event);
        target->mouseDragged(event);
        break;
    case NSEventTypeRightMouseDown:
        target->rightMouseDown(event);
        break;
    case NSEventTypeRightMouseUp:
        target->rightMouseUp(event);
        break;
    case NSEventTypeRightMouseDragged:
        trackMouse(hit, event);
        target->rightMouseDragged(event);
        break;
    case NSEventTypeOtherMouseDown:
        target->otherMouseDown(event);
        break;
    case NSEventTypeOtherMouseUp:
        target->otherMouseUp(event);
        break;
    case NSEventTypeOtherMouseDragged:
        trackMouse(hit, event);
        target->otherMouseDragged(event);
        break;
    case NSEventTypeMouseMoved:
        trackMouse(hit, event);
        // Goes to the tracking view that trackMouse() has just settled on, which may be an
        // ancestor of the view hit.
        if (m_mouseInside && (m_mouseInside->trackingAreaOptions() & NSTrackingMouseMoved))
            m_mouseInside->mouseMoved(event);
        break;
    case NSEventTypeMouseExited:
        // The mouse left the window.
        if (NSRef<NSView> left = std::move(m_mouseInside); left && left->window() == this)
            left->mouseExited(event);
        break;
    case NSEventTypeScrollWheel:
        target->scrollWheel(event);
        break;
    case NSEventTypeBeginGesture:
        target->beginGestureWithEvent(event);
        break;
    case NSEventTypeEndGesture:
        target->endGestureWithEvent(event);
        break;
    case NSEventTypeMagnify:
        target->magnifyWithEvent(event);
        break;
    case NSEventTypeSwipe:
        target->swipeWithEvent(event);
        break;
    default:
        break;
    }
}

// Enter and exit events for the views with a tracking area: the nearest one
// under the mouse is the one the mouse is in.
void NSWindow::trackMouse(NSView* hit, NSEvent& event)
{
    // Moving between plain subviews of one tracking view finds the same view each time and sends
    // nothing.
    NSView* tracking = hit;
    while (tracking && !(tracking->trackingAreaOptions() & NSTrackingMouseEnteredAndExited))
        tracking = tracking->superview();
    // In a window that is not key, a view tracked only in the key window counts as not there, so a
    // view entered earlier gets its exit event.
    if (tracking && (tracking->trackingAreaOptions() & NSTrackingActiveInKeyWindow)
        && !(tracking->trackingAreaOptions() & NSTrackingActiveAlways) && !isKeyWindow())
        tracking = nullptr;
    if (tracking == m_mouseInside.get())
        return;
    // The new state is stored before any handler runs, so a handler that leads back here compares
    // with the right view. The old view is kept alive for its exit event, which goes out before
    // the enter event.
    NSRef<NSView> left = std::move(m_mouseInside);
    m_mouseInside = NSRef<NSView>(tracking);
    auto crossing = [&event](NSEventType type) {
        // Carries the place, modifiers and time of the event that caused the crossing.
        return NSEvent::mouseEvent(type, event.locationInWindow(), event.modifierFlags(), event.timestamp(),
            event.windowNumber(), 0);
    };
    if (left && left->window() == this)
        left->mouseExited(*crossing(NSEventTypeMouseExited));
    if (tracking)
        tracking->mouseEntered(*crossing(NSEventTypeMouseEntered));
}

void NSWindow::setBackingScaleFactor(double scale)
{
    // Clamping would let a NaN through, so values that are not finite are ignored. 0.5 becomes 1
    // and 6 becomes 4.
    if (std::isfinite(scale))
        m_backingScale = std::clamp(scale, 1.0, 4.0);
}

namespace {

// Rounded to the nearest pixel, so 300.4 points at 1.5 give 451. An empty window still gets one
// pixel, as an image needs a size.
int ImageExtent(CGFloat points, double scale) { return std::clamp(int(std::lround(points * scale)), 1, 16384); }

// The marked areas of the view and its visible subviews, in the window's
// base coordinates, clipped by their superviews; the marks are cleared.
// Views are placed as they are drawn: at their frame's origin, a flipped
// view turning only its own content upside down.
void CollectDirtyRects(NSView& view, CGPoint origin, CGRect clip, std::vector<CGRect>& rects)
{
    origin = { origin.x + view.frame().origin.x, origin.y + view.frame().origin.y };
    const CGSize size = view.frame().size;
    // An empty clip passes down from a hidden view, so its subtree adds no areas, yet the walk
    // goes on and clears the marks there.
    clip = view.isHidden() ? CGRect {} : CGRectIntersection(clip, CGRectMake(origin.x, origin.y, size.width, size.height));
    if (view.needsDisplay()) {
        CGRect r = view.dirtyRect();
        // Marks are in the view's own coordinates: in a flipped view 100 high, a mark at y 10 and
        // 20 high lies at y 70 from the bottom.
        if (view.isFlipped())
            r.origin.y = size.height - r.maxY();
        r = CGRectIntersection(clip, CGRectMake(origin.x + r.origin.x, origin.y + r.origin.y, r.size.width, r.size.height));
        if (r.size.width > 0 && r.size.height > 0)
            rects.push_back(r);
        view.setNeedsDisplay(false);
    }
    for (const NSRef<NSView>& v : view.subviews())
        CollectDirtyRects(*v, origin, clip, rects);
}

// Whole pixels, lower-left origin, covering the rectangle at the scale.
CGRect PixelRect(CGRect r, double scale, int width, int height)
{
    // Rounded outward so that partly covered pixels are included: x 1 to 3 at scale 1.5 is 1.5 to
    // 4.5 and becomes 1 to 5. Clamping to the image can leave no width or height, and the caller
    // drops such areas.
    const double l = std::clamp(std::floor(r.minX() * scale), 0.0, double(width));
    const double b = std::clamp(std::floor(r.minY() * scale), 0.0, double(height));
    const double rt = std::clamp(std::ceil(r.maxX() * scale), 0.0, double(width));
    const double t = std::clamp(std::ceil(r.maxY() * scale), 0.0, double(height));
    return CGRectMake(l, b, rt - l, t - b);
}

// Overlapping or touching rectangles become their union; many small ones
// become one box, as clipping to each costs a pass over the views.
std::vector<CGRect> Coalesce(std::vector<CGRect> rects)
{
    constexpr size_t kMostPasses = 8;
    bool merged = true;
    // Starts over after each merge, as the larger union may now reach a rectangle already passed.
    // With spans 0 to 10, 20 to 30 and 8 to 22, the first and third make 0 to 22, which then meets
    // the second. Each merge removes one entry, so the loop ends.
    while (merged) {
        merged = false;
        for (size_t i = 0; i < rects.size() && !merged; ++i) {
            for (size_t j = i + 1; j < rects.size(); ++j) {
                const CGRect& a = rects[i];
                const CGRect& b = rects[j];
                // Strict comparisons, so rectangles that share just an edge are merged as well.
                if (a.maxX() < b.minX() || b.maxX() < a.minX() || a.maxY() < b.minY() || b.maxY() < a.minY())
                    continue;
                rects[i] = CGRectUnion(a, b);
                rects.erase(rects.begin() + std::ptrdiff_t(j));
                merged = true;
                break;
            }
        }
    }
    // Eight separate areas stay as they are; nine turn into one box.
    if (rects.size() > kMostPasses) {
        CGRect box = rects.front();
        for (const CGRect& r : rects)
            box = CGRectUnion(box, r);
        rects.assign(1, box);
    }
    return rects;
}

}

void NSWindow::drawInto(CGContext& context, const CGRect* pixelClip)
{
    context.SaveGState();
    // The clip is in pixels, so it is set before the scale applies.
    if (pixelClip)
        context.ClipToRect(*pixelClip);
    if (m_backingScale != 1)
        cairo_scale(context.cairo(), m_backingScale, m_backingScale);
    context.SetRGBFillColor(m_background.red, m_background.green, m_background.blue);
    // The size is in pixels but filled under the scale; as the scale is at least 1, this covers
    // the whole image.
    context.FillRect(CGRectMake(0, 0, context.Width(), context.Height()));
    if (m_contentView)
        m_contentView->displayInContext(context);
    // The image is used again for later passes, which must not inherit this clip or scale.
    context.RestoreGState();
}

CGContext& NSWindow::display()
{
    const int width = ImageExtent(m_frame.size.width, m_backingScale);
    const int height = ImageExtent(m_frame.size.height, m_backingScale);
    // The image is kept while its pixel size stays the same.
    if (!m_image || m_image->Width() != width || m_image->Height() != height)
        m_image = CGContext::CreateImage(width, height);
    drawInto(*m_image, nullptr);
    m_imageScale = m_backingScale;
    // The whole image replaces the areas noted before, as it covers them all.
    m_drawnPixels.assign(1, CGRectMake(0, 0, width, height));
    return *m_image;
}

void NSWindow::displayMarkedAreas()
{
    const int width = ImageExtent(m_frame.size.width, m_backingScale);
    const int height = ImageExtent(m_frame.size.height, m_backingScale);
    // The scale is compared as well as the size: 400 points at scale 2 and 800 at scale 1 both
    // give 800 pixels, but the drawing differs.
    const bool all = m_displaysAll || !m_image || m_image->Width() != width || m_image->Height() != height
        || m_imageScale != m_backingScale;
    // Marks made while drawing wait for the next pass.
    std::vector<CGRect> marked;
    // Collected even when everything is drawn, since this also clears the marks.
    if (m_contentView)
        CollectDirtyRects(*m_contentView, CGPoint {}, CGRectMake(0, 0, m_frame.size.width, m_frame.size.height),
            marked);
    // Cleared before drawing, so that a view marked during it can set the flag again.
    m_viewsNeedDisplay = m_displaysAll = false;
    if (all) {
        display();
        return;
    }
    std::vector<CGRect> pixels;
    for (const CGRect& r : marked) {
        const CGRect p = PixelRect(r, m_backingScale, width, height);
        if (p.size.width > 0 && p.size.height > 0)
            pixels.push_back(p);
    }
    // Merged first, so that overlapping marks are not drawn twice.
    for (const CGRect& p : Coalesce(std::move(pixels))) {
        drawInto(*m_image, &p);
        // Turned to count from the top edge: in an image 600 high, an area at y 100 and 50 high is
        // noted at y 450.
        m_drawnPixels.push_back(CGRectMake(p.origin.x, height - p.maxY(), p.size.width, p.size.height));
    }
    // What was drawn since the last hand-over, several passes perhaps.
    if (m_drawnPixels.size() > 1)
        m_drawnPixels = Coalesce(std::move(m_drawnPixels));
}

std::vector<CGRect> NSWindow::displayIfNeeded()
{
    displayMarkedAreas();
    // Hands over the areas and leaves the list empty, so each is reported once. Areas drawn
    // earlier through NSView::displayIfNeeded() are among them.
    return std::exchange(m_drawnPixels, {});
}

// A copy, so the caller can order or create windows while walking it; the pointers hold no
// references.
std::vector<NSWindow*> NSWindow::allWindows() { return WindowList(); }

NSWindow* NSWindow::windowWithNumber(NSInteger number)
{
    // Hidden windows are found too, as they stay in the list until destroyed.
    for (NSWindow* w : WindowList()) {
        if (w->m_windowNumber == number)
            return w;
    }
    return nullptr;
}

void NSWindow::setToolbar(NSRef<NSToolbar> toolbar)
{
    m_toolbar = std::move(toolbar);
}

bool NSWindow::isStandardWindowButtonEnabled(int button) const
{
    // Buttons are numbered 0 to 2; another number reads as disabled, and the setter ignores it.
    return button >= 0 && button < 3 && m_buttonsEnabled[button];
}

void NSWindow::setStandardWindowButtonEnabled(int button, bool enabled)
{
    if (button >= 0 && button < 3)
        m_buttonsEnabled[button] = enabled;
}

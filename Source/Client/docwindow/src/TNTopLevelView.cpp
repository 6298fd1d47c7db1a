/*
 * The view joins AppKit to a tree of IViews whose root is _tlview. Mouse, gesture, key, focus,
 * drawing and accessibility calls arrive here as NSView messages and are passed to the root or to
 * the IME support object. Both are made in commonInit and dropped in disconnectTopLevelView, after
 * which most handlers return early. Drags share mDragRef and the drag system's current drop
 * target, which draggingEntered sets up, draggingUpdated moves along, and draggingExited or
 * performDragOperation clears. When this view is the source, the promised-file members carry the
 * item data from dragImageWithDragInfo to dragImage.
 */
#include "docwindow/TNTopLevelView.h"

#include "docwindow/TNTopLevelViewHost.h"
#include "framework/XResString.h"
#include "text/XScrap.h"

#include "cocoa/MacDD.h"
#include "cocoa/XCocoaDragReference.h"
#include "cocoa/XDrag.h"
#include "docwindow/DragPromisedFiles.h"
#include "docwindow/DragSystem.h"
#include "DesignSurface/DotPanelLayoutObjectView.h"
#include "DesignSurface/SegmentedBarLayoutObjectView.h"
#include "DesignSurface/TabPanelLayoutObjectView.h"

#include "AppKit/NSApplication.h"
#include "AppKit/NSPasteboard.h"
#include "AppKit/NSPasteboardTypes.h"
#include "AppKit/NSUserDefaults.h"
#include "AppKit/NSWindow.h"
#include "CoreGraphics/CGContext.h"
#include "Lattice/AccessibilityObject.h"
#include "Lattice/EventSystem.h"
#include "Lattice/IGraphics.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>

NS_DEFINE_CLASS(TNTopLevelView, TNBaseTopLevelView, nullptr)

namespace {

constexpr NSUInteger kCommandKeyFlag = 0x100000;
constexpr NSUInteger kControlKeyFlag = 0x40000;
// Both swipe limits are fractions of the trackpad, since normalized touch positions run from 0 to
// 1.
constexpr double kSwipeMaxVerticalDrift = 0.2;
constexpr double kSwipeMinHorizontalTravel = 0.33;

// What every root view hears dragged: the system's named types, then the
// program's own and the raw forms of the stored data types.
std::vector<std::string> RootDraggedTypes()
{
    using Vireo::QuadChar;
    // The highest byte becomes the first character, so 0x41424344 gives 'A', 'B', 'C', 'D'. The
    // first shift leaves only eight bits and needs no mask.
    auto quad = [](uint32_t code) {
        return QuadChar(char(code >> 24), char(code >> 16 & 0xFF), char(code >> 8 & 0xFF), char(code & 0xFF));
    };
    std::vector<std::string> types { NSStringPboardType, NSFilenamesPboardType, NSPostScriptPboardType,
        NSTIFFPboardType, NSRTFPboardType, NSTabularTextPboardType, NSFontPboardType, NSRulerPboardType,
        NSFileContentsPboardType, NSColorPboardType, NSRTFDPboardType, NSHTMLPboardType, NSURLPboardType,
        NSPDFPboardType, NSVCardPboardType, NSFilesPromisePboardType, NSInkTextPboardType,
        MacDD_GetUTIPasteboardType(XScrap::kType_FPth), MacDD_GetUTIPasteboardType(QuadChar::kType_snd),
        MacDD_GetRawPasteboardType(QuadChar::kType_FILE), MacDD_GetRawPasteboardType(QuadChar::kType_ZLIB),
        MacDD_GetRawPasteboardType(QuadChar::kType_snd) };
    // These types are registered twice, once by UTI and once by raw name, so that a drag offering
    // either form is noticed.
    for (uint32_t code : { XScrap::kType_LIST, XScrap::kType_XMLO2, XScrap::kType_XMLD }) {
        types.push_back(MacDD_GetUTIPasteboardType(code));
        types.push_back(MacDD_GetRawPasteboardType(quad(code)));
    }
    return types;
}

}

// The setup runs on a finished object that a reference already holds, because commonInit hands the
// view's pointer to the objects it creates.
NSRef<TNTopLevelView> TNTopLevelView::create(CGRect frame)
{
    NSRef<TNTopLevelView> view(new TNTopLevelView(frame));
    view->commonInit();
    return view;
}

void TNTopLevelView::commonInit()
{
    // The root has to come first, as the IME support is built on the pointer that getTopLevelView
    // returns.
    _tlview = createTopLevelView();
    _tlviewIMESupport = newTopLevelVIewIMESupport(getTopLevelView());
    // With the visible-rect option AppKit keeps the area in step with the view, so no rectangle is
    // given. Tracking works only while the window is key.
    addTrackingArea(NSTrackingMouseEnteredAndExited | NSTrackingMouseMoved | NSTrackingActiveInKeyWindow
        | NSTrackingInVisibleRect);
    mWasLMouseDown = false;
    mWasRMouseDown = false;
    mTouchDictionary.clear();
    registerForDraggedTypes(RootDraggedTypes());
    CGSize size = frame().size;
    // An empty frame sets neither the bounds nor mLastFrameSize. ourFrameDidChange deals with the
    // size the view gets later.
    if (_tlview && size.width > 0 && size.height > 0) {
        _tlview->SetExplicitBounds({ 0, 0, size.width, size.height });
        mLastFrameSize = size;
    }
}

// The root was given a plain pointer to this view, so it has to be detached before the view goes.
TNTopLevelView::~TNTopLevelView()
{
    disconnectTopLevelView();
}

NSRef<TopLevelViewMac> TNTopLevelView::createTopLevelView()
{
    return NSRef<TopLevelViewMac>(new TopLevelViewMac(this));
}

NSRef<TopLevelViewMacIMESupport> TNTopLevelView::newTopLevelVIewIMESupport(IView* root)
{
    return NSRef<TopLevelViewMacIMESupport>(new TopLevelViewMacIMESupport(this, root, IView::m_pEventSystem));
}

// Null once disconnectTopLevelView has run.
IView* TNTopLevelView::getTopLevelView() const
{
    return _tlview.get();
}

const std::vector<std::string>& TNTopLevelView::accessibilityAttributeNames()
{
    static const std::vector<std::string> kNames { "AXRole", "AXRoleDescription", "AXParent", "AXChildren",
        "AXPosition", "AXSize", "AXWindow", "AXTopLevelUIElement", "AXFocused", "AXDescription", "TNAXZoomLevel" };
    return kNames;
}

// Answers for the role, the description and the zoom level. Other names, and all names once the
// root is gone, give nullopt.
std::optional<std::string> TNTopLevelView::accessibilityAttributeValue(const std::string& attribute) const
{
    if (!_tlview)
        return std::nullopt;
    if (attribute == "AXRole")
        return std::string("AXGroup");
    if (attribute == "AXDescription")
        return _tlview->Automation_GetAutomationDescriptionAsUTF8String();
    if (attribute == "TNAXZoomLevel")
        return std::to_string(_tlview->Automation_GetZoomLevel());
    return std::nullopt;
}

// Native subviews come first, then the children of the root's accessibility wrapper. The wrapper
// itself is left out, so its children appear directly below this view. The last call replaces
// ignored elements with their nearest descendants that are not ignored.
std::vector<NSObject*> TNTopLevelView::accessibilityChildren()
{
    std::vector<NSObject*> children;
    for (const NSRef<NSView>& view : subviews())
        children.push_back(view.get());
    if (AccessibilityObject* object = _tlview ? _tlview->getAccessibilityObject() : nullptr)
        if (auto* element = dynamic_cast<NSAccessibilityElement*>(object->getWrapper()))
            for (NSObject* child : element->accessibilityChildren())
                children.push_back(child);
    return NSAccessibilityUnignoredChildren(children);
}

// The point goes from screen to window to root coordinates, and the tree names the view under it.
// That view may be swapped for the one that speaks for it, whose wrapper then carries on the hit
// test. Wherever this chain breaks, the plain subview search answers instead.
NSObject* TNTopLevelView::accessibilityHitTest(CGPoint screenPoint)
{
    NSWindow* w = window();
    if (!w)
        return this;
    const CGPoint inWindow = w->convertScreenToBase(screenPoint);
    // As any view: the element of the subview under the point, else this one.
    auto inherited = [&]() -> NSObject* {
        // Subview frames are in this view's coordinates, so the window point is converted before
        // it is compared. A subview that is ignored does not end the search.
        const CGPoint local = convertPointFromWindow(inWindow);
        for (const NSRef<NSView>& view : subviews())
            if (view->frame().contains(local))
                if (auto* element = dynamic_cast<NSAccessibilityElement*>(view.get()); element && !element->accessibilityIsIgnored())
                    return element->accessibilityHitTest(screenPoint);
        return this;
    };
    if (!_tlview)
        return inherited();
    const Vireo::CoordPoint point = _tlview->LocationInView(inWindow);
    IView* hit = _tlview->GetViewHit(point);
    if (hit && hit->Automation_IsIgnored())
        hit = hit->GetAccessibilityIView();
    if (!hit)
        return inherited();
    // The edited copy of the active object stands in for its original.
    if (auto* original = dynamic_cast<LayoutObjectView*>(hit); original && original->IsActiveOriginalView())
        if (LayoutObjectView* interactive = original->Automation_GetActiveInteractiveView())
            hit = interactive;
    if (hit == _tlview.get())
        return this;
    // The type number and the class must both match before a view is swapped. A panel without an
    // accessibility view stays the hit, whereas a bar's answer is taken even when null and then
    // leads to the inherited search.
    const int32_t type = hit->Automation_GetViewType();
    if ((type == 4 && dynamic_cast<TabPanelLayoutObjectView*>(hit))
        || (type == 28 && dynamic_cast<DotPanelLayoutObjectView*>(hit))) {
        if (IView* stand = hit->GetAccessibilityIView())
            hit = stand;
    } else if (auto* bar = type == 11 ? dynamic_cast<SegmentedBarLayoutObjectView*>(hit) : nullptr) {
        // A segmented bar answers for the segment under the point.
        hit = bar->GetAccessibleHitView(point);
    }
    AccessibilityObject* object = hit ? AccessibilityObject::objectForView(hit->GetViewID()) : nullptr;
    if (auto* element = object ? dynamic_cast<NSAccessibilityElement*>(object->getWrapper()) : nullptr)
        return element->accessibilityHitTest(screenPoint);
    return inherited();
}

// The IME support goes first because it was built on the root view. Both references end up empty,
// so a second call, such as the destructor's after an earlier disconnect, does nothing.
void TNTopLevelView::disconnectTopLevelView()
{
    if (_tlviewIMESupport)
        _tlviewIMESupport->disconnect();
    _tlviewIMESupport.reset();
    if (_tlview)
        _tlview->DetachTopLevelNSView();
    _tlview.reset();
}

void TNTopLevelView::aWindowDidBecomeKey()
{
    if (_tlview)
        _tlview->OnKeyboardFocusRestored();
}

void TNTopLevelView::aWindowDidResignKey()
{
    if (_tlview)
        _tlview->OnKeyboardFocusKilled();
}

void TNTopLevelView::aWindowWillClose()
{
    if (_tlview)
        _tlview->OnWindowWillClose();
}

// Empty and unchanged sizes are skipped, so a frame that merely moves causes no layout.
void TNTopLevelView::ourFrameDidChange()
{
    CGSize size = frame().size;
    if (!_tlview || size.width <= 0 || size.height <= 0)
        return;
    if (size.width == mLastFrameSize.width && size.height == mLastFrameSize.height)
        return;
    onChangeInHostFrameOrBackingSize(size);
    // Stored after the handler has run, so the handler can still see the previous size here.
    mLastFrameSize = size;
}

void TNTopLevelView::drawRect(CGContext& context, CGRect dirtyRect)
{
    if (!_tlview)
        return;
    // The background is filled before the flip because dirtyRect is in the view's own coordinates,
    // with y running up.
    context.SetRGBFillColor(0.9f, 0.9f, 0.9f, 1);
    context.FillRect(dirtyRect);
    // The context runs y up from the view's lower left; the tree draws
    // flipped.
    cairo_t* cr = context.cairo();
    double height = bounds().size.height;
    cairo_save(cr);
    // Together the two calls map y to height - y. In a view 100 high, y = 0 in the tree lands at
    // 100, the top edge, and y = 30 lands at 70.
    cairo_translate(cr, 0, height);
    cairo_scale(cr, 1, -1);
    {
        // The inner block ends the life of the graphics object before the cairo state it draws
        // with is restored.
        IGraphics graphics(cr, bounds().size.width, height);
        IViewReference keep(_tlview.get());
        // The update step comes before drawing so that its changes are in the picture. The tree is
        // drawn over its full bounds, not just the dirty part, so display requests still pending
        // can then be dropped.
        _tlview->DoPreUpdateBehavior();
        _tlview->DrawTree(graphics, _tlview->GetBounds());
        _tlview->DiscardPendingDisplay();
    }
    cairo_restore(cr);
}

// Says yes to presses and moves alike. With this answer refusedPress does not get as far as the
// beep.
bool TNTopLevelView::allowMouseEvent(bool isPress)
{
    (void)isPress;
    return true;
}

// Besides answering yes, this may arm acceptsFirstMouse for one click, when the key window
// responds to the selector. The selector is only asked about, not called.
bool TNTopLevelView::acceptsFirstResponder() const
{
    NSWindow* key = NSApplication::sharedApplication().keyWindow();
    if (key && key->respondsToSelector(SEL("allowsFirstMouseClickInDocWindow")))
        mAcceptNextFirstMouse = true;
    return true;
}

// Focus is given up only when the root is gone or cannot take keyboard focus. Otherwise false
// keeps this view the first responder, and accessibility clients are told of a focus change.
bool TNTopLevelView::resignFirstResponder()
{
    if (!_tlview || !_tlview->Automation_CanReceiveKeyboardFocus())
        return true;
    NSAccessibilityPostNotification(this, NSAccessibilityFocusedUIElementChangedNotification);
    return false;
}

bool TNTopLevelView::acceptsFirstMouse(NSEvent* event)
{
    if (!mAcceptNextFirstMouse)
        return TNBaseTopLevelView::acceptsFirstMouse(event);
    // The permission is used up here, so the next click falls back to the base class's answer
    // unless it is granted again.
    mAcceptNextFirstMouse = false;
    return true;
}

// Mouse events of all kinds meet here, and the type number tells the root which kind it is. The
// event is stored before dispatch, so it is already the latest one while handlers run. The extra
// reference keeps the root alive should a handler drop it.
void TNTopLevelView::dispatchMouseEvent(NSEvent& event, unsigned type)
{
    if (!_tlview)
        return;
    mLastMouseEvent = NSRef<NSEvent>(&event);
    IViewReference keep(_tlview.get());
    _tlview->DispatchMouseEvent(event, type);
}

// A press is refused, with a beep, only if it is not allowed and mAllowNextMouseEvent grants no
// exception. The press handlers clear that exception, so it covers one press.
bool TNTopLevelView::refusedPress()
{
    if (allowMouseEvent(true) || mAllowNextMouseEvent)
        return false;
    TNTopLevelViewHost::Get().SysBeep();
    return true;
}

void TNTopLevelView::mouseDown(NSEvent& event)
{
    if (!_tlview || refusedPress())
        return;
    // The input context sees the press before the tree does, so a composition in progress can
    // react to it first.
    mInputContext.handleEvent(event);
    dispatchMouseEvent(event, 1);
    // Marks a press that went to the tree. mouseUp passes on a release only while this is set, so
    // the release of a refused press is dropped.
    mWasLMouseDown = true;
    mAllowNextMouseEvent = false;
}

void TNTopLevelView::rightMouseDown(NSEvent& event)
{
    if (!_tlview)
        return;
    NSApplication& app = NSApplication::sharedApplication();
    if (!app.isActive())
        app.activateIgnoringOtherApps(true);
    if (refusedPress())
        return;
    NSWindow* w = window();
    // A right press in a window that is neither key nor main only brings the window forward. It is
    // not dispatched and does not set mWasRMouseDown.
    if (w && !w->isKeyWindow() && !w->isMainWindow()) {
        w->makeKeyAndOrderFront(nullptr);
        mAllowNextMouseEvent = false;
        return;
    }
    dispatchMouseEvent(event, 3);
    mWasRMouseDown = true;
    mAllowNextMouseEvent = false;
}

void TNTopLevelView::otherMouseDown(NSEvent& event) { dispatchMouseEvent(event, 25); }

void TNTopLevelView::mouseUp(NSEvent& event)
{
    if (!mWasLMouseDown)
        return;
    // Cleared before dispatch, because performKeyEquivalent swallows keys while the flag is set
    // and a release handler may run an event loop of its own.
    mWasLMouseDown = false;
    dispatchMouseEvent(event, 2);
}

void TNTopLevelView::rightMouseUp(NSEvent& event)
{
    if (!mWasRMouseDown)
        return;
    mWasRMouseDown = false;
    dispatchMouseEvent(event, 4);
}

void TNTopLevelView::otherMouseUp(NSEvent& event) { dispatchMouseEvent(event, 26); }

// Moves, entries and exits ask allowMouseEvent directly and are dropped without a beep. Drags are
// passed on without asking.
void TNTopLevelView::mouseMoved(NSEvent& event)
{
    if (allowMouseEvent(false))
        dispatchMouseEvent(event, 5);
}

void TNTopLevelView::mouseDragged(NSEvent& event) { dispatchMouseEvent(event, 6); }
void TNTopLevelView::rightMouseDragged(NSEvent& event) { dispatchMouseEvent(event, 7); }
void TNTopLevelView::otherMouseDragged(NSEvent& event) { dispatchMouseEvent(event, 27); }

void TNTopLevelView::mouseEntered(NSEvent& event)
{
    if (allowMouseEvent(false))
        dispatchMouseEvent(event, 8);
}

void TNTopLevelView::mouseExited(NSEvent& event)
{
    if (allowMouseEvent(false))
        dispatchMouseEvent(event, 9);
}

// The handlers that work out no direction pass -1. endGestureWithEvent and scrollWheel dispatch
// for themselves with 0, 1 or 2.
void TNTopLevelView::passGestureToTLV(NSEvent& event, int32_t kind)
{
    if (!_tlview)
        return;
    IViewReference keep(_tlview.get());
    _tlview->DispatchGestureEvent(event, kind);
}

void TNTopLevelView::swipeWithEvent(NSEvent& event) { passGestureToTLV(event, -1); }
void TNTopLevelView::magnifyWithEvent(NSEvent& event) { passGestureToTLV(event, -1); }

void TNTopLevelView::beginGestureWithEvent(NSEvent& event)
{
    std::vector<NSTouch> touches = event.touchesMatchingPhase(NSTouchPhaseAny, nullptr);
    if (twoFingerSwipeGestureEnabled() && touches.size() > 1) {
        // Start positions are stored by touch identity, so that the end of the gesture can match
        // each finger to its own start. Those of an earlier gesture are thrown away first.
        mTouchDictionary.clear();
        for (const NSTouch& touch : touches)
            mTouchDictionary[touch.identity] = touch.normalizedPosition;
    }
    passGestureToTLV(event, -1);
}

// A swipe is judged by the average travel of the fingers between beginGestureWithEvent and now.
// The gesture is dispatched in any case, with kind 0 when it is no swipe.
void TNTopLevelView::endGestureWithEvent(NSEvent& event)
{
    int32_t kind = 0;
    std::vector<NSTouch> touches = event.touchesMatchingPhase(NSTouchPhaseAny, nullptr);
    if (twoFingerSwipeGestureEnabled() && touches.size() >= 2) {
        double sumX = 0, sumY = 0;
        int n = 0;
        for (const NSTouch& touch : touches) {
            auto it = mTouchDictionary.find(touch.identity);
            // A finger that joined later has no start position and is left out of the average. If
            // none has one, n stays 0 and the division below is skipped.
            if (it == mTouchDictionary.end())
                continue;
            sumX += touch.normalizedPosition.x - it->second.x;
            sumY += touch.normalizedPosition.y - it->second.y;
            ++n;
        }
        if (n > 0 && std::fabs(sumY / n) < kSwipeMaxVerticalDrift) {
            // Fingers that travel 0.4 and 0.5 to the right average 0.45, which is over 0.33. That
            // gives kind 2 with natural scrolling and kind 1 without. An average of 0.3 leaves
            // kind at 0.
            double m = sumX / n;
            bool natural = NSUserDefaults::standardUserDefaults().boolForKey("com.apple.swipescrolldirection");
            if (m > kSwipeMinHorizontalTravel)
                kind = natural ? 2 : 1;
            else if (m < -kSwipeMinHorizontalTravel)
                kind = natural ? 1 : 2;
        }
    }
    if (_tlview) {
        IViewReference keep(_tlview.get());
        _tlview->DispatchGestureEvent(event, kind);
    }
}

void TNTopLevelView::scrollWheel(NSEvent& event)
{
    // Equal deltas count as vertical. Only a phased, mainly horizontal scroll with swipe tracking
    // enabled goes on; the rest is ordinary scrolling for the base class.
    bool horizontal = std::fabs(event.scrollingDeltaX()) > std::fabs(event.scrollingDeltaY());
    if (event.phase() == NSEventPhaseNone || !horizontal
        || !TNTopLevelViewHost::Get().IsSwipeTrackingFromScrollEventsEnabled()) {
        TNBaseTopLevelView::scrollWheel(event);
        return;
    }
    // Tracked as a swipe: it counts once the gesture has ended, in the
    // direction the fingers went.
    if (event.phase() == NSEventPhaseEnded && _tlview) {
        // The sign of the ending event's own delta decides: -3 gives kind 1 and 3 gives kind 2.
        // Earlier events of the gesture are consumed without effect.
        double amount = event.scrollingDeltaX();
        int32_t kind = amount < 0 ? 1 : amount > 0 ? 2 : 0;
        IViewReference keep(_tlview.get());
        _tlview->DispatchGestureEvent(event, kind);
    }
}

void TNTopLevelView::keyDown(NSEvent& event)
{
    if (!_tlview || !_tlviewIMESupport)
        return;
    // The local reference keeps the IME support alive if the key closes the window and
    // disconnectTopLevelView drops the member meanwhile.
    NSRef<TopLevelViewMacIMESupport> client = _tlviewIMESupport;
    client->keyDown(event);
    TNTopLevelViewHost::Get().ScriptRuntimeOnIdle();
}

void TNTopLevelView::keyUp(NSEvent& event)
{
    if (_tlview && _tlviewIMESupport)
        _tlviewIMESupport->keyUp(event);
}

void TNTopLevelView::flagsChanged(NSEvent& event)
{
    if (_tlview && _tlviewIMESupport)
        _tlviewIMESupport->flagsChanged(event);
}

// Returning true means the key is used up, even where nothing was done with it. That holds while a
// button pressed in this view is down, and for Command or Control keys in kiosk mode.
bool TNTopLevelView::performKeyEquivalent(NSEvent& event)
{
    TNTopLevelViewHost& host = TNTopLevelViewHost::Get();
    if (mWasLMouseDown || mWasRMouseDown)
        return true;
    if ((event.modifierFlags() & (kCommandKeyFlag | kControlKeyFlag)) && host.IsKioskModeEnabled())
        return true;
    // Menu shortcuts are tried only when no text is being composed, so that keys meant for the
    // input method do not set off a command.
    if (event.type() == NSEventTypeKeyDown && _tlviewIMESupport && !_tlviewIMESupport->hasMarkedText()
        && host.DispatchAcceleratorMenu(event))
        return true;
    return false;
}

namespace {

constexpr NSUInteger kShiftKeyFlag = 0x20000;
constexpr NSUInteger kOptionKeyFlag = 0x80000;
constexpr Vireo::QuadChar kRTFFlavor { 'R', 'T', 'F', ' ' };
constexpr uint32_t kBMPSpaceFlavor = 0x424D5020;

// Runs the step with the drag as the drag layer's current drag, then puts
// the one before back.
template <typename Step>
auto WhileCurrent(const std::shared_ptr<XInternalDragReference>& drag, Step&& step)
{
    // The destructor puts the old drag back on every way out, after the step's result has been
    // computed. The saved reference is weak, so it does not keep a finished drag alive.
    struct Restore {
        std::weak_ptr<XInternalDragReference> saved;
        ~Restore() { XDrag::SetCurrentDragReference(saved); }
    } restore { XDrag::GetCurrentDragReference() };
    XDrag::SetCurrentDragReference(drag);
    return step();
}

// Null when no internal drag is being tracked or the tracked one is already gone.
std::shared_ptr<XInternalDragReference> TrackedDrag()
{
    return DragSystem::GetInternalTrackDragRef().lock();
}

}

// The action stays 0 when there is no drag. The result depends on both the target's action and
// what the source allows.
NSDragOperation TNTopLevelView::dragOperation(NSDraggingInfo& info) const
{
    unsigned long action = 0;
    if (mDragRef)
        mDragRef->GetDragDropAction(&action);
    return NSDragOperation(DragSystem::OperationForDropAction(info.draggingSourceOperationMask(), action));
}

// Finds the view that would take a drop at the drag's location, or null. The point in that view's
// terms goes to localPoint if the caller wants it. Only an update tells the root that the pointer
// moved.
IView* TNTopLevelView::targetIViewForDrop(NSDraggingInfo& info, Vireo::CoordPoint* localPoint, bool forDragUpdate)
{
    if (!_tlview)
        return nullptr;
    const Vireo::CoordPoint point = _tlview->LocationInView(info.draggingLocation());
    if (forDragUpdate)
        _tlview->UpdateMousePointOnDrag(point);
    IView* target = nullptr;
    Vireo::CoordPoint transformed = point;
    _tlview->GetDropTargetViewAndTransformedPoint(target, transformed, point);
    if (localPoint)
        *localPoint = transformed;
    return target;
}

std::vector<size_t> TNTopLevelView::fetchPromiseFileIndexes() const
{
    std::vector<size_t> indexes;
    for (size_t i = 0; i < mPromiseFileDragInfo.size(); ++i)
        if (!mPromiseFileDragInfo[i].promiseFileExtension.empty())
            indexes.push_back(i);
    return indexes;
}

// The arguments are kept in members for the length of the drag, because a promised-file drag
// reaches dragImage by way of AppKit and without the item list.
void TNTopLevelView::dragImageWithDragInfo(NSImage* image, CGPoint at, CGSize offset, NSEvent* event,
    NSPasteboard& pasteboard, NSObject* source, bool slideBack, const std::vector<XDragItemInfo>& items)
{
    // The drag may run event loops in which the window closes, so the view holds on to itself
    // until the members are cleared.
    NSRef<NSView> keep(this);
    mDragImage = NSRef<NSImage>(image);
    mPromiseFileDragInfo = items;
    mDragImageLoc = at;
    mDragMouseOffset = offset;
    mPromiseFilePasteboardItems = fetchPromiseFileIndexes();
    bool started = false;
    if (!mPromiseFilePasteboardItems.empty()) {
        // One extension is collected for each promised item. The start rectangle is 32 by 32
        // around the drag point: (100, 50) gives an origin of (84, 34).
        std::vector<std::string> extensions;
        for (size_t i : mPromiseFilePasteboardItems)
            extensions.push_back(mPromiseFileDragInfo[i].promiseFileExtension);
        // The drag comes back through dragImage with the drag pasteboard.
        started = dragPromisedFilesOfTypes(extensions, CGRectMake(at.x - 16, at.y - 16, 32, 32), source, slideBack, event);
    }
    // This also catches a promised drag that could not start. The index list is still filled then,
    // so dragImage takes its promised-file path.
    if (!started)
        dragImage(image, at, offset, event, pasteboard, source, slideBack);
    // Cleared when the drag is over; a leftover index list would make the next plain drag offer
    // these items again.
    mDragImage = nullptr;
    mPromiseFileDragInfo.clear();
    mPromiseFilePasteboardItems.clear();
}

void TNTopLevelView::dragImage(NSImage* image, CGPoint at, CGSize offset, NSEvent* event, NSPasteboard& pasteboard,
    NSObject* source, bool slideBack)
{
    // mStartDrag holds only while the drag runs, and the guard resets it on both ways out.
    // updateDragDataFromSender reads it to recognise a drag begun in this view.
    struct Starting {
        bool& flag;
        ~Starting() { flag = false; }
    } starting { mStartDrag };
    mStartDrag = true;
    if (mPromiseFilePasteboardItems.empty()) {
        TNBaseTopLevelView::dragImage(image, at, offset, event, pasteboard, source, slideBack);
        return;
    }
    // Each item offers its type and its flavour type, with its data when it has some.
    for (const XDragItemInfo& item : mPromiseFileDragInfo) {
        for (const std::string& type : { item.pasteboardUTI, item.pasteboardCarbonFlavorType }) {
            if (type.empty())
                continue;
            // Types are added, not declared anew, so those already on the pasteboard stay. A type
            // without data is only announced.
            pasteboard.addTypes({ type });
            if (item.pasteboardData)
                pasteboard.setDataForType(*item.pasteboardData, type);
        }
    }
    // The stored image, position and offset are used here in place of the arguments, which may be
    // those of the promised-file call.
    TNBaseTopLevelView::dragImage(mDragImage.get(), mDragImageLoc, mDragMouseOffset, event, pasteboard, source,
        slideBack);
}

// Refreshes the drag's pointer, modifiers and origin before a target is told anything, since
// targets read these from the drag. Drags of another class are left as they are.
void TNTopLevelView::updateDragDataFromSender(NSDraggingInfo& info, IView* view)
{
    auto* drag = dynamic_cast<XCocoaDragReference*>(mDragRef.get());
    if (!drag || !_tlview)
        return;
    drag->SetCocoaDraggingInfoObject(&info);
    NSWindow* sourceWindow = nullptr;
    // When the source is not a view, a drag started here still counts as coming from this window.
    // With no source window known it counts as coming from outside.
    if (auto* sourceView = dynamic_cast<NSView*>(info.draggingSource()))
        sourceWindow = sourceView->window();
    else if (mStartDrag)
        sourceWindow = window();
    drag->SetInsideSenderWindow(sourceWindow && sourceWindow == window());
    // The location is in root coordinates, or in those of the given view. Hence the update is
    // repeated for each view that is notified.
    Vireo::CoordPoint point = _tlview->LocationInView(info.draggingLocation());
    if (view)
        point = view->ConvertPointFromView(point, _tlview.get());
    drag->SetDragMousePoint(point);
    const NSUInteger flags = info.draggingModifierFlags();
    uint16_t modifiers = 0;
    if (flags & kCommandKeyFlag)
        modifiers |= kXDragCmdKey;
    if (flags & kShiftKeyFlag)
        modifiers |= kXDragShiftKey;
    if (flags & kOptionKeyFlag)
        modifiers |= kXDragOptionKey;
    drag->SetModifiers(modifiers);
}

// A drag tracked by this program keeps its own reference, while one from elsewhere gets a new
// reference around its pasteboard. It is set even when no view is under the pointer, so that
// draggingUpdated can go on with it once one is.
NSDragOperation TNTopLevelView::draggingEntered(NSDraggingInfo& info)
{
    if (!_tlview)
        return NSDragOperationNone;
    IViewReference target(targetIViewForDrop(info, nullptr, false));
    DragSystem::SetCurrentDropTarget(target.get());
    if (DragSystem::DefinitelyInsideTrackDrag())
        mDragRef = TrackedDrag();
    else
        mDragRef = XCocoaDragReference::Create(this, &info.draggingPasteboard(), true);
    if (!target || !mDragRef)
        return NSDragOperationNone;
    return WhileCurrent(mDragRef, [&] {
        if (!target->CanBeDragTarget())
            return NSDragOperationNone;
        updateDragDataFromSender(info, target.get());
        target->OnDragTargetEntered(mDragRef.get());
        return dragOperation(info);
    });
}

NSDragOperation TNTopLevelView::draggingUpdated(NSDraggingInfo& info)
{
    if (!mDragRef || !_tlview)
        return NSDragOperationNone;
    IViewReference target(targetIViewForDrop(info, nullptr, true));
    IViewReference old(DragSystem::GetCurrentDropTarget());
    // A move from view A to view B tells A it was exited, then B it was entered and updated.
    // Within one view only the update is sent. A move to no view ends after A's exit.
    const bool entering = target.get() != old.get();
    if (entering) {
        DragSystem::SetCurrentDropTarget(target.get());
        if (old) {
            WhileCurrent(mDragRef, [&] {
                if (!old->CanBeDragTarget())
                    return;
                // The point is converted for the old target first; the new target gets its own
                // conversion below.
                updateDragDataFromSender(info, old.get());
                old->OnDragTargetExited(mDragRef.get());
            });
        }
    }
    if (!target)
        return NSDragOperationNone;
    return WhileCurrent(mDragRef, [&] {
        if (!target->CanBeDragTarget())
            return NSDragOperationNone;
        updateDragDataFromSender(info, target.get());
        if (entering)
            target->OnDragTargetEntered(mDragRef.get());
        target->OnDragTargetUpdated(mDragRef.get());
        return dragOperation(info);
    });
}

// The info may be null, in which case the base class handles the exit. The drop target and the
// drag are let go either way.
void TNTopLevelView::draggingExited(NSDraggingInfo* info)
{
    IViewReference target(DragSystem::GetCurrentDropTarget());
    DragSystem::SetCurrentDropTarget(nullptr);
    if (_tlview && target && mDragRef && info && target->CanBeDragTarget()) {
        updateDragDataFromSender(*info, target.get());
        target->OnDragTargetExited(mDragRef.get());
    } else {
        TNBaseTopLevelView::draggingExited(info);
    }
    endDrag();
}

// Returning false makes AppKit cancel the drop before performDragOperation. The extra update gives
// the target the final pointer and modifiers.
bool TNTopLevelView::prepareForDragOperation(NSDraggingInfo& info)
{
    IViewReference target(DragSystem::GetCurrentDropTarget());
    if (!_tlview || !target || !mDragRef || !target->CanBeDragTarget())
        return false;
    updateDragDataFromSender(info, target.get());
    target->OnDragTargetUpdated(mDragRef.get());
    return true;
}

// The target is looked up by ID on each try, because it may have been destroyed since the last
// one; a missing view counts as a failed drop.
bool TNTopLevelView::tryDrop(IView::ViewID target)
{
    IViewReference view(IView::ViewByIDIfExists(target));
    return view && mDragRef && view->OnDragTargetDrop(mDragRef.get());
}

// A drop that failed while the source still writes its promised files is
// tried again until a file is there, the target goes or the wait runs out;
// the run loop keeps going meanwhile. The files land in a private folder.
bool TNTopLevelView::dropPromisedFiles(NSDraggingInfo& info, IView::ViewID target)
{
    const std::filesystem::path folder = DRAG_MakePrivatePromiseFolder();
    if (folder.empty())
        return false;
    const std::vector<std::string> names = info.namesOfPromisedFilesDroppedAtDestination(folder);
    // Only the first promised file is used, and no usable name ends the attempt.
    const std::string name = names.empty() ? std::string() : DRAG_SafeBaseName(names.front());
    if (name.empty())
        return false;
    // The path has to be on the drag before the first retry, since that is where the drop can find
    // the file.
    mDragRef->SetFilePromisePath(folder / name);
    // The run loop may end the drag during the wait. This reference keeps the object alive until
    // then, and the empty mDragRef tells the wait to stop.
    const std::shared_ptr<XInternalDragReference> keep = mDragRef;
    return DRAG_WaitForPromisedDrop([&] { return tryDrop(target); }, [&] { return !IView::Exists(target) || !mDragRef; });
}

bool TNTopLevelView::performDragOperation(NSDraggingInfo& info)
{
    bool result = false;
    IViewReference target(DragSystem::GetCurrentDropTarget());
    if (_tlview && target && mDragRef && target->CanBeDragTarget()) {
        const IView::ViewID id = target->GetViewID();
        updateDragDataFromSender(info, target.get());
        // The reference is released so the drop itself may destroy the view. From here on the
        // target is known by its ID alone.
        target = nullptr;
        result = tryDrop(id);
        // The promised files are asked for only if the plain drop failed and the drag uses a file
        // promise.
        if (!result && mDragRef->GetUseFilePromise())
            result = dropPromisedFiles(info, id);
        // A target that survived the drop is told of the exit whether or not the drop succeeded.
        IViewReference still(IView::ViewByIDIfExists(id));
        if (still && mDragRef)
            still->OnDragTargetExited(mDragRef.get());
    }
    DragSystem::SetCurrentDropTarget(nullptr);
    endDrag();
    return result;
}

void TNTopLevelView::endDrag()
{
    // Only a drag reference made in draggingEntered is disposed of here. The tracked one belongs
    // to the drag system, which still needs it after the pointer leaves this view.
    if (mDragRef && mDragRef != TrackedDrag())
        XDrag::DisposeDrag(mDragRef.get());
    mDragRef.reset();
}

// Moving is offered only inside the program; other programs may only copy, so the source data
// stays.
NSDragOperation TNTopLevelView::draggingSourceOperationMaskForLocal(bool local) const
{
    return local ? NSDragOperation(NSDragOperationCopy | NSDragOperationGeneric | NSDragOperationMove)
                 : NSDragOperationCopy;
}

void TNTopLevelView::draggedImageEndedAt(CGPoint point, NSDragOperation operation)
{
    (void)point;
    // AppKit reports a drop on the Trash as a delete operation. The source's drag records it so
    // that the code that began the drag can act on it.
    if (operation == NSDragOperationDelete) {
        if (auto* tracked = dynamic_cast<XCocoaDragReference*>(TrackedDrag().get()))
            tracked->SetTargetIsTrash(true);
    }
    // Data still promised is dropped with the types.
    NSPasteboard::pasteboardWithName(NSDragPboard).declareTypes({});
}

// Supplies data late, when a receiver asks for a type. The type name is turned into a
// four-character code, first by the known names, then by the flavor string, then as a UTI, and the
// drag sends that flavor.
void TNTopLevelView::pasteboardProvideDataForType(NSPasteboard& pasteboard, const std::string& type)
{
    const std::shared_ptr<XInternalDragReference> drag = DragSystem::DefinitelyInsideTrackDrag() ? TrackedDrag() : mDragRef;
    auto* cocoa = dynamic_cast<XCocoaDragReference*>(drag.get());
    if (!cocoa)
        return;
    uint32_t code = 0;
    if (type == NSTIFFPboardType)
        code = Vireo::QuadChar::kType_TIFF.Value();
    else if (type == NSRTFPboardType)
        code = kRTFFlavor.Value();
    else if (type == NSPDFPboardType)
        code = Vireo::QuadChar::kType_PDF.Value();
    else
        code = GetOSTypeFromCorePasteboardFlavorTypeString(type);
    // A dynamic UTI does not name its code directly. Each code offered on the pasteboard is
    // converted to a UTI in turn, and the one that gives the same string is taken.
    if (code == 0 && type.starts_with("dyn.")) {
        for (const std::string& offered : pasteboard.types()) {
            const uint32_t candidate = GetOSTypeFromCorePasteboardFlavorTypeString(offered);
            if (candidate != 0 && MacDD_GetUTIPasteboardType(candidate) == type) {
                code = candidate;
                break;
            }
        }
    } else if (code == 0 && type.find('.') != std::string::npos) {
        code = UTTypeCopyPreferredOSTypeForIdentifier(type);
    }
    // Two codes stand for the same bitmap data, and the drag is asked for it under one of them.
    if (code == kBMPSpaceFlavor)
        code = Vireo::QuadChar::kType_BMP.Value();
    cocoa->SendFlavor(Vireo::QuadChar(code));
}

// Writes the first item that promises a file into the folder and returns its name. Every failure
// gives an empty list, which dropPromisedFiles takes as no file.
std::vector<std::string> TNTopLevelView::namesOfPromisedFilesDroppedAtDestination(const std::filesystem::path& folder)
{
    const std::shared_ptr<XInternalDragReference> drag = DragSystem::DefinitelyInsideTrackDrag() ? TrackedDrag() : mDragRef;
    auto* cocoa = dynamic_cast<XCocoaDragReference*>(drag.get());
    NSPasteboard* pasteboard = cocoa ? cocoa->Pasteboard() : nullptr;
    if (!pasteboard || folder.empty())
        return {};
    const std::vector<XDragItemInfo>& items = cocoa->Items();
    const auto item = std::find_if(items.begin(), items.end(), [](const XDragItemInfo& i) { return !i.promiseFileExtension.empty(); });
    if (item == items.end())
        return {};
    // Copied because supplying the data below runs code that could change the drag's item list.
    const XDragItemInfo promised = *item;
    const std::string* data = pasteboard->dataForType(promised.pasteboardUTI);
    if (!data) {
        // Data not yet on the pasteboard is produced on demand, and then looked up again because
        // the first lookup gave null.
        pasteboardProvideDataForType(*pasteboard, promised.pasteboardUTI);
        data = pasteboard->dataForType(promised.pasteboardUTI);
    }
    if (!data)
        return {};
    constexpr int16_t kStrings = 329, kDraggedDataName = 1837;
    const std::string name = DRAG_WritePromisedFile(folder, XGetResString(kStrings, kDraggedDataName).ToUTF8(),
        promised.promiseFileExtension, std::vector<uint8_t>(data->begin(), data->end()));
    if (name.empty())
        return {};
    return { name };
}

#pragma once

#include "cocoa/XCocoaDragReference.h"
#include "docwindow/TNBaseTopLevelView.h"
#include "docwindow/TNTextInputContext.h"
#include "docwindow/TopLevelViewMac.h"
#include "docwindow/TopLevelViewMacIMESupport.h"

#include "AppKit/NSAccessibility.h"
#include "AppKit/NSDragging.h"
#include "AppKit/NSImage.h"
#include "AppKit/NSTextInputClient.h"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The native root view: the one entry of the window's mouse, gesture,
// keyboard and text-input events into its view tree, through its back end
// (which is the tree's root view) and its text-input client.
class XInternalDragReference;

class TNTopLevelView : public TNBaseTopLevelView, public XCocoaDragSourceView, public NSTextInputClient,
                       public NSAccessibilityElement, public NSDraggingSource {
    NS_DECLARE_CLASS(TNTopLevelView)
public:
    // A root view with its back end and text-input client.
    static NSRef<TNTopLevelView> create(CGRect frame);
    ~TNTopLevelView() override;

    IView* getTopLevelView() const override;
    TopLevelViewMac* backEnd() const { return _tlview.get(); }

    // Accessibility: the attributes the root view answers, one list for the
    // process; none is settable.
    static const std::vector<std::string>& accessibilityAttributeNames();
    bool accessibilityIsIgnored() const override { return false; }
    bool accessibilityIsAttributeSettable(const std::string&) const override { return false; }
    // Role, description and zoom level; nothing for the others and without a root view.
    std::optional<std::string> accessibilityAttributeValue(const std::string& attribute) const override;
    // The elements of the subviews, then those of the tree's root element,
    // ignored ones replaced by their own children.
    std::vector<NSObject*> accessibilityChildren() override;
    // The element of the tree's view under the point; this view for the
    // root itself or where the tree has no element.
    NSObject* accessibilityHitTest(CGPoint screenPoint) override;
    TopLevelViewMacIMESupport* textInputClient() const { return _tlviewIMESupport.get(); }
    // The input method's view of the text, through the client.
    bool hasMarkedText() const override { return _tlviewIMESupport && _tlviewIMESupport->hasMarkedText(); }
    NSRange markedRange() const override { return _tlviewIMESupport ? _tlviewIMESupport->markedRange() : NSRange {}; }
    NSRange selectedRange() const override
    {
        return _tlviewIMESupport ? _tlviewIMESupport->selectedRange() : NSRange {};
    }
    CGRect firstRectForCharacterRange(NSRange range) const override
    {
        return _tlviewIMESupport ? _tlviewIMESupport->firstRectForCharacterRange(range) : CGRect {};
    }
    TNTextInputContext& inputContext() { return mInputContext; }
    // Drops the client and the back end; every event method then does nothing.
    void disconnectTopLevelView();

    void aWindowDidBecomeKey();
    void aWindowDidResignKey();
    void aWindowWillClose();
    void ourFrameDidChange();

    void drawRect(CGContext& context, CGRect dirtyRect) override;
    // Lets the next first click through while a panel that asks for it is
    // the key window.
    bool acceptsFirstResponder() const override;
    // A root that takes the keyboard itself keeps it and tells assistive
    // applications the focus moved inside it.
    bool resignFirstResponder();

    // Whether the window takes mouse events now; a press asks with true.
    virtual bool allowMouseEvent(bool isPress);
    void setAllowNextMouseEvent() { mAllowNextMouseEvent = true; }
    void setAcceptNextFirstMouse(bool accept) { mAcceptNextFirstMouse = accept; }
    bool acceptNextFirstMouse() const { return mAcceptNextFirstMouse; }
    bool acceptsFirstMouse(NSEvent* event) override;
    NSEvent* getLastMouseEvent() const { return mLastMouseEvent.get(); }

    void mouseDown(NSEvent& event) override;
    void rightMouseDown(NSEvent& event) override;
    void otherMouseDown(NSEvent& event) override;
    void mouseUp(NSEvent& event) override;
    void rightMouseUp(NSEvent& event) override;
    void otherMouseUp(NSEvent& event) override;
    void mouseMoved(NSEvent& event) override;
    void mouseDragged(NSEvent& event) override;
    void rightMouseDragged(NSEvent& event) override;
    void otherMouseDragged(NSEvent& event) override;
    void mouseEntered(NSEvent& event) override;
    void mouseExited(NSEvent& event) override;

    void swipeWithEvent(NSEvent& event) override;
    void magnifyWithEvent(NSEvent& event) override;
    void beginGestureWithEvent(NSEvent& event) override;
    void endGestureWithEvent(NSEvent& event) override;
    // A horizontal trackpad scroll is tracked as a swipe; every other scroll
    // goes up the responder chain.
    void scrollWheel(NSEvent& event) override;
    bool twoFingerSwipeGestureEnabled() const { return true; }
    bool wantsScrollEventsForSwipeTrackingOnHorizontalAxis() const { return true; }

    void keyDown(NSEvent& event) override;
    void keyUp(NSEvent& event) override;
    void flagsChanged(NSEvent& event) override;
    bool performKeyEquivalent(NSEvent& event);

    // Drags over the view: the view of the tree under the pointer that
    // takes drops hears them, through one drag reference per drag.
    bool wantsPeriodicDraggingUpdates() const { return _tlview != nullptr; }
    NSDragOperation draggingEntered(NSDraggingInfo& info) override;
    NSDragOperation draggingUpdated(NSDraggingInfo& info) override;
    void draggingExited(NSDraggingInfo* info) override;
    bool prepareForDragOperation(NSDraggingInfo& info) override;
    bool performDragOperation(NSDraggingInfo& info) override;
    // The view of the tree for a drop at the dragging location, and the
    // location in its coordinates; an update also reaches the back end.
    IView* targetIViewForDrop(NSDraggingInfo& info, Vireo::CoordPoint* localPoint, bool forDragUpdate);
    void updateDragDataFromSender(NSDraggingInfo& info, IView* view);
    XInternalDragReference* dragReference() const { return mDragRef.get(); }

    // Drags from the view: copy, generic and move inside the program, copy
    // outside it.
    NSDragOperation draggingSourceOperationMaskForLocal(bool local) const;
    void draggedImageEndedAt(CGPoint point, NSDragOperation operation);
    // Supplies the data of a promised type through the drag's send procedure.
    void pasteboardProvideDataForType(NSPasteboard& pasteboard, const std::string& type) override;
    // Starts a drag whose items put their types on the pasteboard; items
    // with a file extension make it a drag of promised files.
    void dragImageWithDragInfo(NSImage* image, CGPoint at, CGSize offset, NSEvent* event, NSPasteboard& pasteboard,
        NSObject* source, bool slideBack, const std::vector<XDragItemInfo>& items) override;
    void dragImage(NSImage* image, CGPoint at, CGSize offset, NSEvent* event, NSPasteboard& pasteboard,
        NSObject* source, bool slideBack) override;
    // The indexes of the items that promise a file.
    std::vector<size_t> fetchPromiseFileIndexes() const;
    bool isStartingDrag() const { return mStartDrag; }
    // Writes the drag's first promised file as a new file in the folder;
    // answers its name there, none when nothing was written.
    std::vector<std::string> namesOfPromisedFilesDroppedAtDestination(const std::filesystem::path& folder) override;

protected:
    // Subclasses make themselves, then call commonInit so that their own
    // back end and client are created.
    explicit TNTopLevelView(CGRect frame) : TNBaseTopLevelView(frame) {}
    virtual NSRef<TopLevelViewMac> createTopLevelView();
    virtual NSRef<TopLevelViewMacIMESupport> newTopLevelVIewIMESupport(IView* root);
    void commonInit();

private:
    void dispatchMouseEvent(NSEvent& event, unsigned type);
    void passGestureToTLV(NSEvent& event, int32_t kind);
    bool refusedPress();
    NSDragOperation dragOperation(NSDraggingInfo& info) const;
    bool tryDrop(IView::ViewID target);
    bool dropPromisedFiles(NSDraggingInfo& info, IView::ViewID target);
    void endDrag();

    NSRef<TopLevelViewMac> _tlview;
    NSRef<TopLevelViewMacIMESupport> _tlviewIMESupport;
    TNTextInputContext mInputContext;
    bool mAllowNextMouseEvent = false;
    bool mWasLMouseDown = false;
    bool mWasRMouseDown = false;
    NSRef<NSEvent> mLastMouseEvent;
    std::map<std::string, CGPoint> mTouchDictionary;
    CGSize mLastFrameSize;
    mutable bool mAcceptNextFirstMouse = false;
    std::shared_ptr<XInternalDragReference> mDragRef;
    bool mStartDrag = false;
    // Held only while a drag starts.
    NSRef<NSImage> mDragImage;
    CGPoint mDragImageLoc {};
    CGSize mDragMouseOffset {};
    std::vector<XDragItemInfo> mPromiseFileDragInfo;
    std::vector<size_t> mPromiseFilePasteboardItems;
};

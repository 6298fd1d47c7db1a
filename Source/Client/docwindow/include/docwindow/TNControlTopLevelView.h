#pragma once

#include "docwindow/ControlTopLevelView.h"
#include "docwindow/TNBaseTopLevelView.h"

#include "AppKit/NSObject.h"

// A view tree of the view system in an ordinary window or control, made
// from an interface file that names this class. Keys the tree does not
// take go up the responder chain; while a mouse button is down the
// window's cursor rectangles are off, so the tree's own cursors stay.
class TNControlTopLevelView : public TNBaseTopLevelView {
    NS_DECLARE_CLASS(TNControlTopLevelView)
public:
    TNControlTopLevelView() : TNControlTopLevelView(CGRect {}) {}
    explicit TNControlTopLevelView(CGRect frame);
    ~TNControlTopLevelView() override;

    IView* getTopLevelView() const override;
    ControlTopLevelView* backEnd() const { return m_topLevelView.get(); }
    virtual bool trackingActiveAlways() const { return false; }
    // Subclasses set themselves up here; the interface file's load sends it.
    virtual void initializeView() {}
    void awakeFromNib() { initializeView(); }

    bool isFlipped() const override { return true; }
    bool acceptsFirstMouse(NSEvent*) override { return true; }
    igColor windowBackgroundColor() const;
    void drawRect(CGContext& context, CGRect dirtyRect) override;

    void grabExclusiveCursorControl();
    void releaseExclusiveCursorControl();
    long cursorGrabLevel() const { return m_cursorGrabLevel; }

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
    void scrollWheel(NSEvent& event) override;
    void mouseEntered(NSEvent& event) override;
    void mouseExited(NSEvent& event) override;
    void keyDown(NSEvent& event) override;
    void keyUp(NSEvent& event) override;
    void flagsChanged(NSEvent& event) override;

    void setTopLevelViewFrame(CGRect rect);
    void onFrameDidChange(NSObject* notification);

private:
    void dispatchMouse(NSEvent& event, unsigned type);

    NSRef<ControlTopLevelView> m_topLevelView;
    long m_cursorGrabLevel = 0;
};

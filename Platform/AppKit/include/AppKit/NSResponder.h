#pragma once

#include "AppKit/NSObject.h"

class NSEvent;

// A link of the responder chain. Events a responder does not handle go to
// its next responder; the chain does not own its links.
class NSResponder : public NSObject {
    NS_DECLARE_CLASS(NSResponder)
public:
    NSResponder* nextResponder() const { return m_nextResponder; }
    void setNextResponder(NSResponder* next) { m_nextResponder = next; }

    // Performs the action on the first responder of the chain, from this
    // one, that answers it; false when none does.
    virtual bool tryToPerformWith(SEL action, NSObject* argument);

    virtual void keyDown(NSEvent& event);
    virtual void keyUp(NSEvent& event);
    virtual void flagsChanged(NSEvent& event);
    virtual void mouseDown(NSEvent& event);
    virtual void mouseUp(NSEvent& event);
    virtual void mouseDragged(NSEvent& event);
    virtual void rightMouseDown(NSEvent& event);
    virtual void rightMouseUp(NSEvent& event);
    virtual void scrollWheel(NSEvent& event);
    virtual void rightMouseDragged(NSEvent& event);
    virtual void otherMouseDown(NSEvent& event);
    virtual void otherMouseUp(NSEvent& event);
    virtual void otherMouseDragged(NSEvent& event);
    virtual void mouseMoved(NSEvent& event);
    virtual void mouseEntered(NSEvent& event);
    virtual void mouseExited(NSEvent& event);
    virtual void swipeWithEvent(NSEvent& event);
    virtual void magnifyWithEvent(NSEvent& event);
    virtual void beginGestureWithEvent(NSEvent& event);
    virtual void endGestureWithEvent(NSEvent& event);

    virtual bool acceptsFirstResponder() const { return false; }

private:
    NSResponder* m_nextResponder = nullptr;
};

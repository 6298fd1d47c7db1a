#include "AppKit/NSResponder.h"
#include "AppKit/NSString.h"

NS_DEFINE_CLASS(NSResponder, NSObject, nullptr)
NS_DEFINE_CLASS(NSString, NSObject, nullptr)

bool NSResponder::tryToPerformWith(SEL action, NSObject* argument)
{
    for (NSResponder* r = this; r; r = r->m_nextResponder) {
        if (r->respondsToSelector(action))
            return r->performSelector(action, argument);
    }
    return false;
}

#define NS_FORWARD(method)                        \
    void NSResponder::method(NSEvent& event)      \
    {                                             \
        if (m_nextResponder)                      \
            m_nextResponder->method(event);       \
    }

NS_FORWARD(keyDown)
NS_FORWARD(keyUp)
NS_FORWARD(flagsChanged)
NS_FORWARD(mouseDown)
NS_FORWARD(mouseUp)
NS_FORWARD(mouseDragged)
NS_FORWARD(rightMouseDown)
NS_FORWARD(rightMouseUp)
NS_FORWARD(scrollWheel)
NS_FORWARD(rightMouseDragged)
NS_FORWARD(otherMouseDown)
NS_FORWARD(otherMouseUp)
NS_FORWARD(otherMouseDragged)
NS_FORWARD(mouseMoved)
NS_FORWARD(mouseEntered)
NS_FORWARD(mouseExited)
NS_FORWARD(swipeWithEvent)
NS_FORWARD(magnifyWithEvent)
NS_FORWARD(beginGestureWithEvent)
NS_FORWARD(endGestureWithEvent)

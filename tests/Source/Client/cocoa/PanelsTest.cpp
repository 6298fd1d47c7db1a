#include "HeadlessApp.h"

#include "cocoa/MFDebuggerPanel.h"
#include "cocoa/TNXDebuggerPanel.h"
#include "cocoa/TNXPanel.h"

#include "AppKit/NSApplication.h"
#include "AppKit/NSEvent.h"
#include "AppKit/NSView.h"

#include <gtest/gtest.h>

namespace {

// A panel kept from becoming key stays behind the key window when shown
// and when clicked; without the flag a click makes it key.
TEST(PanelsTest, APanelThatMayNotBecomeKeyNeverDoes)
{
    for (const bool disallow : { true, false }) {
        SCOPED_TRACE(disallow);
        tn::test::HeadlessApp app(60);
        NSApplication::sharedApplication();
        auto other = NSMake<NSWindow>(CGRectMake(400, 100, 200, 200));
        other->makeKeyAndOrderFront();
        auto panel = NSMake<TNXPanel>(CGRectMake(0, 0, 200, 200));
        panel->setDisallowWindowBecomeKey(disallow);
        panel->makeKeyAndOrderFront();
        EXPECT_EQ(panel->isKeyWindow(), !disallow);
        other->makeKeyAndOrderFront();
        NSApp->sendEvent(*NSEvent::mouseEvent(NSEventTypeLeftMouseDown, { 50, 50 }, 0, 0, panel->windowNumber(), 1));
        NSApp->sendEvent(*NSEvent::mouseEvent(NSEventTypeLeftMouseUp, { 50, 50 }, 0, 0, panel->windowNumber(), 1));
        EXPECT_EQ(panel->isKeyWindow(), !disallow) << "after a click";
        EXPECT_EQ(other->isKeyWindow(), disallow);
        panel->close();
        other->close();
    }
}

// The debugger panels let the first click into a document window through
// while they are key; other panels do not.
TEST(PanelsTest, OnlyTheDebuggerPanelsLetTheFirstClickIntoADocumentWindow)
{
    const SEL allows("allowsFirstMouseClickInDocWindow");
    EXPECT_TRUE(NSMake<MFDebuggerPanel>()->respondsToSelector(allows));
    EXPECT_TRUE(NSMake<TNXDebuggerPanel>()->respondsToSelector(allows));
    EXPECT_TRUE(NSMake<TNXDebuggerPanel>()->acceptsFirstMouse(nullptr));
    EXPECT_FALSE(NSMake<MFPanel>()->respondsToSelector(allows));
    EXPECT_FALSE(NSMake<TNXPanel>()->respondsToSelector(allows));
}

}

/*
 * Sends numbered commands through the responder chain of headless windows and checks who receives
 * them. A command becomes an action such as copy:, a responder that answers it is searched for,
 * and the action is performed there; during a modal session only the modal window is searched. The
 * last test covers the private data attached to a window.
 */
#include "cocoa/CocoaResponderChain.h"
#include "cocoa/TNXPrivateDataAdditions.h"
#include "framework/CMacCmdUI.h"

#include "AppKit/NSApplication.h"
#include "AppKit/NSView.h"
#include "AppKit/NSWindow.h"
#include "HeadlessApp.h"

#include <gtest/gtest.h>

namespace {

// A view that answers copy: and counts the calls.
class CopyView : public NSView {
    NS_DECLARE_CLASS(CopyView)
public:
    using NSView::NSView;
    // The view has to accept this role, or the copy command would not start its search there.
    bool acceptsFirstResponder() const override { return true; }
    int copies = 0;
};

void CopyViewActions(NSClass& cls)
{
    // The cast is unchecked and holds because the action is added to CopyView only.
    cls.addAction("copy:", [](NSObject& self, NSObject*) { ++static_cast<CopyView&>(self).copies; });
}

NS_DEFINE_CLASS(CopyView, NSView, CopyViewActions)

struct Window {
    NSRef<NSWindow> window = NSMake<NSWindow>(CGRect { { 0, 0 }, { 200, 100 } });
    NSRef<CopyView> view = NSMake<CopyView>(CGRect { { 0, 0 }, { 50, 20 } });
    Window()
    {
        // The view joins the window before it is made first responder, so the chain leads from it
        // to the window.
        window->contentView()->addSubview(view);
        window->makeKeyAndOrderFront();
        window->makeFirstResponder(view.get());
    }
};

TEST(ResponderChainTest, CommandsGoToTheFirstResponderThatAnswers)
{
    tn::test::HeadlessApp headless;
    NSApplication::sharedApplication();
    Window w;
    EXPECT_TRUE(CocoaResponderChain::TryToPerformCommand(57634));
    EXPECT_EQ(w.view->copies, 1);
    // Paste: nobody answers paste:.
    EXPECT_FALSE(CocoaResponderChain::TryToPerformCommand(57637));
    // Undo is offered only to a text field or text view.
    SEL action;
    EXPECT_EQ(TNXTargetAndActionForCommand(&action, 49320), nullptr);
    // With nowhere to store the action the lookup answers null, even though the view would answer
    // this command.
    EXPECT_EQ(TNXTargetAndActionForCommand(nullptr, 57634), nullptr);
    CMacTestCmdUI ui;
    ui.m_nID = 57634;
    EXPECT_TRUE(CocoaResponderChain::TryToUpdateCommand(&ui));
    EXPECT_TRUE(ui.m_bEnabled);
}

TEST(ResponderChainTest, AModalWindowAloneIsSearched)
{
    tn::test::HeadlessApp headless;
    NSApplication::sharedApplication();
    Window behind;
    auto modal = NSMake<NSWindow>(CGRect { { 0, 0 }, { 200, 100 } });
    NSModalSession session = NSApp->beginModalSessionForWindow(modal.get());
    // Nothing in the modal window answers copy:, and the search does not go on to the view behind
    // it.
    EXPECT_FALSE(CocoaResponderChain::TryToPerformCommand(57634));
    EXPECT_EQ(behind.view->copies, 0);
    NSApp->endModalSession(session);
    EXPECT_TRUE(CocoaResponderChain::TryToPerformCommand(57634));
}

TEST(ResponderChainTest, WindowPrivateDataIsMadeOnlyByWriting)
{
    tn::test::HeadlessApp headless;
    NSApplication::sharedApplication();
    auto a = NSMake<NSWindow>(CGRect { { 0, 0 }, { 10, 10 } });
    EXPECT_EQ(tnxGetWindowKind(a.get()), 0);
    EXPECT_EQ(tnxGetWRefCon(a.get()), nullptr);
    // The two reads above gave 0 and null without creating an entry.
    EXPECT_FALSE(tnxHasPrivateData(a.get()));
    int value = 0;
    tnxSetWindowKind(a.get(), 10);
    tnxSetWRefCon(a.get(), &value);
    EXPECT_EQ(tnxGetWindowKind(a.get()), 10);
    EXPECT_EQ(tnxGetWRefCon(a.get()), &value);
    auto b = NSMake<NSWindow>(CGRect { { 0, 0 }, { 10, 10 } });
    EXPECT_EQ(tnxGetWindowKind(b.get()), 0);
}

}

#include "AppKit/NSApplication.h"
#include "AppKit/NSDraggingSession.h"
#include "AppKit/NSEvent.h"
#include "AppKit/NSPasteboard.h"
#include "AppKit/NSPasteboardTypes.h"
#include "AppKit/NSView.h"
#include "AppKit/NSWindow.h"
#include "HeadlessApp.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Records what it hears; takes drags only while it has an operation to give.
class DropView : public NSView {
public:
    DropView(CGRect frame, std::string name, std::string& log, NSDragOperation op)
        : NSView(frame), m_name(std::move(name)), m_log(log), m_op(op)
    {
    }
    NSDragOperation draggingEntered(NSDraggingInfo& info) override
    {
        m_log += m_name + ":enter ";
        m_entryPoint = convertPointFromWindow(info.draggingLocation());
        return m_op;
    }
    NSDragOperation draggingUpdated(NSDraggingInfo& info) override
    {
        m_log += m_name + ":update ";
        return (info.draggingModifierFlags() & NSEventModifierFlagOption) ? NSDragOperationCopy : m_op;
    }
    void draggingExited(NSDraggingInfo*) override { m_log += m_name + ":exit "; }
    bool performDragOperation(NSDraggingInfo& info) override
    {
        const std::string* text = info.draggingPasteboard().dataForType("public.utf8-plain-text");
        m_log += m_name + ":drop(" + (text ? *text : "-") + ") ";
        return true;
    }

    CGPoint m_entryPoint {};

private:
    std::string m_name;
    std::string& m_log;
    NSDragOperation m_op;
};

class NSDraggingSessionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_window = NSMake<NSWindow>(CGRectMake(0, 0, 200, 100));
        m_left = NSMake<DropView>(CGRectMake(0, 0, 100, 100), "L", m_log, NSDragOperationMove);
        m_right = NSMake<DropView>(CGRectMake(100, 0, 100, 100), "R", m_log, NSDragOperationNone);
        m_inner = NSMake<NSView>(CGRectMake(10, 10, 20, 20));
        m_left->registerForDraggedTypes({ NSStringPboardType });
        m_right->registerForDraggedTypes({ "public.utf8-plain-text" });
        m_left->addSubview(m_inner);
        m_window->contentView()->addSubview(m_left);
        m_window->contentView()->addSubview(m_right);
        m_pasteboard.declareTypes({ "public.utf8-plain-text" });
        m_pasteboard.setDataForType("Kiel", "public.utf8-plain-text");
    }

    tn::test::HeadlessApp m_app;
    NSPasteboard& m_pasteboard = NSPasteboard::pasteboardWithName("drag");
    NSRef<NSWindow> m_window;
    NSRef<DropView> m_left, m_right;
    NSRef<NSView> m_inner;
    std::string m_log;
};

TEST_F(NSDraggingSessionTest, TheViewUnderThePointerHearsEnterUpdateExitAndDrop)
{
    NSDraggingSession session(*m_window, m_pasteboard);
    // The inner view takes no drags: its superview is the target.
    EXPECT_EQ(session.moveTo(CGPointMake(15, 15)), NSDragOperationMove);
    EXPECT_EQ(session.target(), m_left.get());
    EXPECT_DOUBLE_EQ(m_left->m_entryPoint.x, 15);
    EXPECT_EQ(session.moveTo(CGPointMake(50, 50), NSEventModifierFlagOption), NSDragOperationCopy);
    // A view refusing entry is passed by; the old target hears it leave.
    EXPECT_EQ(session.moveTo(CGPointMake(150, 50)), NSDragOperationNone);
    EXPECT_EQ(session.target(), nullptr);
    EXPECT_FALSE(session.perform()) << "no target takes the drop";
    EXPECT_EQ(m_log, "L:enter L:update L:exit R:enter ");
}

TEST_F(NSDraggingSessionTest, ADropReachesTheTargetOnceAndEndsTheSession)
{
    NSDraggingSession session(*m_window, m_pasteboard);
    session.moveTo(CGPointMake(50, 50));
    EXPECT_TRUE(session.perform());
    EXPECT_TRUE(session.ended());
    EXPECT_FALSE(session.perform());
    EXPECT_EQ(session.moveTo(CGPointMake(60, 50)), NSDragOperationNone);
    EXPECT_EQ(m_log, "L:enter L:drop(Kiel) ");
}

TEST_F(NSDraggingSessionTest, LeavingTheWindowOrTheSessionEndingExitsTheTarget)
{
    {
        NSDraggingSession session(*m_window, m_pasteboard);
        session.moveTo(CGPointMake(50, 50));
        session.exit();
        EXPECT_EQ(session.moveTo(CGPointMake(50, 50)), NSDragOperationMove) << "the pointer may come back";
    }
    EXPECT_EQ(m_log, "L:enter L:exit L:enter L:exit ");
    // The source's mask limits what a target can answer.
    NSDraggingSession copyOnly(*m_window, m_pasteboard, nullptr, NSDragOperationCopy);
    EXPECT_EQ(copyOnly.moveTo(CGPointMake(50, 50)), NSDragOperationNone);
}

// Only a view registered for a type the drag carries hears it; a named type
// and its identifier are one type.
TEST_F(NSDraggingSessionTest, AViewHearsOnlyDragsOfTypesItRegistered)
{
    auto plain = NSMake<DropView>(CGRectMake(5, 5, 30, 30), "P", m_log, NSDragOperationCopy);
    m_left->addSubview(plain);
    const struct {
        std::vector<std::string> registered;
        std::vector<std::string> offered;
        const char* heard;
    } cases[] = {
        { {}, { "public.utf8-plain-text" }, "L:enter " },
        { { "public.png" }, { "public.utf8-plain-text" }, "L:enter " },
        { { "public.png", "public.tiff" }, { "public.utf8-plain-text", "public.tiff" }, "P:enter " },
        { { NSTIFFPboardType }, { "public.tiff" }, "P:enter " },
        { { NSStringPboardType }, { "public.utf8-plain-text" }, "P:enter " },
        { { NSFilenamesPboardType }, { "public.file-url" }, "P:enter " },
        { { NSStringPboardType }, {}, "" },
    };
    for (const auto& c : cases) {
        plain->registerForDraggedTypes(c.registered);
        m_pasteboard.declareTypes(c.offered);
        m_log.clear();
        NSDraggingSession session(*m_window, m_pasteboard);
        session.moveTo(CGPointMake(15, 15));
        session.exit();
        // The first view to hear the entry (none: an empty log).
        EXPECT_EQ(m_log.substr(0, m_log.find(' ') + 1), c.heard)
            << (c.registered.empty() ? "-" : c.registered.front()) << " / " << c.offered.size();
    }
}

}

// Tracking the events of the window the drag began in, the pointer carries
// the drag into another window of the program: its view hears the drag at
// the pointer's place there and takes the drop; a hidden window is passed
// over, and a drag let go between the windows drops nowhere.
TEST_F(NSDraggingSessionTest, TheDragFollowsThePointerIntoAnotherWindowOfTheProgram)
{
    auto other = NSMake<NSWindow>(CGRectMake(300, 0, 200, 100));
    auto target = NSMake<DropView>(CGRectMake(0, 0, 200, 100), "O", m_log, NSDragOperationCopy);
    target->registerForDraggedTypes({ "public.utf8-plain-text" });
    other->contentView()->addSubview(target);
    auto hidden = NSMake<NSWindow>(CGRectMake(600, 0, 200, 100));
    auto unseen = NSMake<DropView>(CGRectMake(0, 0, 200, 100), "H", m_log, NSDragOperationCopy);
    unseen->registerForDraggedTypes({ "public.utf8-plain-text" });
    hidden->contentView()->addSubview(unseen);
    m_window->orderFront();
    other->orderFront();
    ASSERT_TRUE(other->isVisible());
    ASSERT_FALSE(hidden->isVisible());
    const NSInteger home = m_window->windowNumber();
    const struct {
        std::vector<CGPoint> path; // in the first window's base coordinates
        bool dropped;
        const char* heard;
        const char* what;
    } cases[] = {
        { { { 50, 50 }, { 350, 40 }, { 360, 45 } }, true, "L:enter L:exit O:enter O:update O:drop(Kiel) ", "into the other window" },
        { { { 50, 50 }, { 350, 40 }, { 50, 50 } }, true, "L:enter L:exit O:enter O:exit L:enter L:drop(Kiel) ", "and back" },
        { { { 50, 50 }, { 250, 40 } }, false, "L:enter L:exit ", "let go between them" },
        { { { 50, 50 }, { 650, 40 } }, false, "L:enter L:exit ", "over a hidden window" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_log.clear();
        for (size_t i = 0; i < c.path.size(); ++i)
            m_app.inject(NSEvent::mouseEvent(i + 1 < c.path.size() ? NSEventTypeLeftMouseDragged : NSEventTypeLeftMouseUp,
                c.path[i], 0, 0, home, 1));
        NSDraggingSession session(*m_window, m_pasteboard);
        EXPECT_EQ(session.trackEvents(*NSApp), c.dropped);
        EXPECT_EQ(m_log, c.heard);
    }
    // The entry point in the other window is the pointer's place there.
    EXPECT_EQ(target->m_entryPoint.x, 50);
    EXPECT_EQ(target->m_entryPoint.y, 40);
}

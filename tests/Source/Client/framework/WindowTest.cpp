/*
 * Follows a frame window from creation to destruction through the messages it logs, then checks
 * the walks over the application's windows, their properties and the iterators. Handlers append to
 * one shared log, so its order is the order of the calls. The tests on real windows declare the
 * headless application first, so that it outlives the windows made after it.
 */
#include "framework/CMacFrameWnd.h"
#include "framework/XMLWindow.h"
#include "framework/XNWindowListIter.h"
#include "framework/XNWindowListSnapshotIter.h"

#include "AppKit/NSWindow.h"
#include "HeadlessApp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> gLog;

class LoggingWnd : public CMacFrameWnd {
    MAC_DECLARE_MESSAGE_MAP()
public:
    // Returned from OnCreate; -1 makes LoadFrame fail.
    int64_t createResult = 0;
    uint32_t lastCommand = 0;
    int64_t OnCreate(MAC_CREATESTRUCT*) { gLog.push_back("create"); return createResult; }
    void OnDestroy() { gLog.push_back("destroy"); }
    // Logs before passing on to the base class, so that this name stays ahead of whatever is
    // logged from there.
    void OnNcDestroyMsg() { gLog.push_back("ncdestroy"); CMacWnd::OnNcDestroy(); }
    void OnCommand(uint32_t id) { lastCommand = id; }
    // Leaves out the base class version. The window is a local variable that is used again after
    // DestroyWindow, so nothing may delete it here.
    void PostNcDestroy() override { gLog.push_back("post"); }
};

MAC_BEGIN_MESSAGE_MAP(LoggingWnd, CMacFrameWnd)
    MAC_ON_MESSAGE_L(MAC_WM_CREATE, OnCreate)
    MAC_ON_MESSAGE_VV(MAC_WM_DESTROY, OnDestroy)
    MAC_ON_MESSAGE_VV(MAC_WM_NCDESTROY, OnNcDestroyMsg)
    MAC_ON_CONTROL_RANGE(7, 40000, 40010, OnCommand)
MAC_END_MESSAGE_MAP()

TEST(WindowTest, CreationDestructionAndCommandMessages)
{
    gLog.clear();
    LoggingWnd wnd;
    // The low 16 bits are kept as the resource id: 0x10005 gives 5.
    EXPECT_TRUE(wnd.LoadFrame(0x10005, nullptr));
    EXPECT_EQ(wnd.GetResourceID(), 5);
    // The refused creation still reaches OnCreate, hence two "create" entries in the log but a
    // single round of destruction.
    wnd.createResult = -1;
    EXPECT_FALSE(wnd.LoadFrame(5, nullptr));
    // Message 273: the id in the low half of wParam, the code in the high.
    uintptr_t wParam = (uintptr_t(7) << 16) | 40003;
    EXPECT_EQ(wnd.SendWndMsg(MAC_WM_COMMAND, reinterpret_cast<void*>(wParam), nullptr), 1);
    EXPECT_EQ(wnd.lastCommand, 40003u);
    // The same id with code 0 does not match the map's code 7, so the message goes unhandled and
    // gives 0.
    EXPECT_EQ(wnd.SendWndMsg(MAC_WM_COMMAND, reinterpret_cast<void*>(uintptr_t(40003)), nullptr), 0);
    EXPECT_TRUE(wnd.DestroyWindow());
    EXPECT_EQ(gLog, (std::vector<std::string> { "create", "create", "destroy", "ncdestroy", "post" }));
    // The second destruction finds the entries in the message cache.
    gLog.clear();
    wnd.DestroyWindow();
    EXPECT_EQ(gLog, (std::vector<std::string> { "destroy", "ncdestroy", "post" }));
}

TEST(WindowTest, WindowListWalksWithAndWithoutWrap)
{
    tn::test::HeadlessApp headless;
    EXPECT_EQ(XMLWindow::GetWindowList(), nullptr);
    auto a = NSMake<NSWindow>(CGRect { { 0, 0 }, { 100, 100 } });
    auto b = NSMake<NSWindow>(CGRect { { 0, 0 }, { 100, 100 } });
    a->orderFront();
    b->orderFront();
    // Either window may be in front, so the checks that follow start from whichever is reported.
    NSWindow* front = XMLWindow::GetWindowList();
    ASSERT_NE(front, nullptr);
    NSWindow* back = front == a.get() ? b.get() : a.get();
    EXPECT_EQ(XMLWindow::GetNextWindowPtr(front, false, false), back);
    EXPECT_EQ(XMLWindow::GetNextWindowPtr(back, false, false), nullptr);
    // The last argument asks for wrapping: without it the walk ends in null after the back window,
    // with it the front window comes next. The middle one reverses the direction.
    EXPECT_EQ(XMLWindow::GetNextWindowPtr(back, false, true), front);
    EXPECT_EQ(XMLWindow::GetNextWindowPtr(front, true, true), back);
    EXPECT_EQ(XMLWindow::GetNextWindowPtrInCreationOrder(a.get(), false, false), b.get());
    // A window taken off the screen drops out of the walk in creation order too.
    b->orderOut();
    EXPECT_EQ(XMLWindow::GetNextWindowPtrInCreationOrder(a.get(), false, false), nullptr);
}

TEST(WindowTest, WindowPropertiesAndMinimising)
{
    tn::test::HeadlessApp headless;
    auto a = NSMake<NSWindow>(CGRect { { 0, 0 }, { 100, 100 } });
    a->orderFront();
    EXPECT_TRUE(XMLWindow::WindowHasTitleBar(a.get()));
    EXPECT_TRUE(XMLWindow::WindowHasCloseBox(a.get()));
    EXPECT_TRUE(XMLWindow::WindowIsResizable(a.get()));
    EXPECT_FALSE(XMLWindow::WindowIsPanel(a.get()));
    // This mask leaves the title bar but takes away the close box, resizing and zooming.
    a->setStyleMask(1);
    EXPECT_TRUE(XMLWindow::WindowHasTitleBar(a.get()));
    EXPECT_FALSE(XMLWindow::WindowHasCloseBox(a.get()));
    EXPECT_FALSE(XMLWindow::WindowIsResizable(a.get()));
    EXPECT_FALSE(XMLWindow::WindowIsZoomable(a.get()));
    EXPECT_FALSE(XMLWindow::WindowIsResizable(nullptr));

    // A minimised window counts as visible.
    XMLWindow::PlatformMinimizeWindow(a.get(), true);
    // Taken off the screen while minimised, the window still counts as visible. That ends with the
    // minimising, which does not bring it back.
    a->orderOut();
    EXPECT_TRUE(XMLWindow::GetMinimized(a.get()));
    EXPECT_TRUE(XMLWindow::GetVisible(a.get()));
    XMLWindow::PlatformMinimizeWindow(a.get(), false);
    EXPECT_FALSE(XMLWindow::GetVisible(a.get()));
}

TEST(WindowTest, IteratorsAndSnapshots)
{
    tn::test::HeadlessApp headless;
    EXPECT_EQ(*XNWindowListBegin(), nullptr);
    auto a = NSMake<NSWindow>(CGRect { { 0, 0 }, { 100, 100 } });
    auto b = NSMake<NSWindow>(CGRect { { 0, 0 }, { 100, 100 } });
    a->orderFront();
    b->orderFront();
    int n = 0;
    // A null window marks the end, so an empty list is at its end from the start.
    for (XNWindowListIter it = XNWindowListBegin(); *it; ++it)
        ++n;
    EXPECT_EQ(n, 2);

    std::vector<NSWindow*> list { a.get(), b.get() };
    // Starts at b, the last entry, so one step reaches the end and a further step stays there.
    // Going backward from the end gives b, then a, then wraps round to b.
    XNWindowListSnapshotIter it = XNWindowListSnapshot(&list, b.get());
    EXPECT_EQ(*it, b.get());
    ++it;
    EXPECT_EQ(*it, nullptr);
    ++it;
    EXPECT_EQ(*it, nullptr);
    it.CycleBackward();
    EXPECT_EQ(*it, b.get());
    it.CycleBackward();
    EXPECT_EQ(*it, a.get());
    it.CycleBackward();
    EXPECT_EQ(*it, b.get());
    auto c = NSMake<NSWindow>(CGRect { { 0, 0 }, { 10, 10 } });
    // A start window that is not in the list puts the iterator at the end at once, whereas a null
    // start means the first entry.
    EXPECT_EQ(*XNWindowListSnapshot(&list, c.get()), nullptr);
    EXPECT_EQ(*XNWindowListSnapshot(&list, nullptr), a.get());
}

}

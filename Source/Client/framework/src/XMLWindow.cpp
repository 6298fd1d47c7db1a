#include "framework/XMLWindow.h"

#include "AppKit/NSApplication.h"
#include "AppKit/NSWindow.h"

#include <algorithm>
#include <vector>

namespace {

// Style bits of a window.
constexpr NSUInteger kTitled = 1, kClosable = 2, kResizable = 8;

std::vector<NSWindow*> FrontToBack() { return NSWindow::allWindows(); }

std::vector<NSWindow*> CreationOrder()
{
    std::vector<NSWindow*> all = NSWindow::allWindows();
    std::sort(all.begin(), all.end(), [](NSWindow* a, NSWindow* b) { return a->windowNumber() < b->windowNumber(); });
    return all;
}

}

void XMLWindow::GetWTitle(CocoaWindowType* window, Vireo::unistring& title)
{
    title = window ? Vireo::unistring::FromUTF8(window->title()) : Vireo::unistring();
}

void XMLWindow::SelectWindow(CocoaWindowType* window)
{
    if (window)
        window->makeKeyAndOrderFront(nullptr);
}

CocoaWindowType* XMLWindow::GetWindowList()
{
    std::vector<NSWindow*> list = FrontToBack();
    return list.empty() ? nullptr : list.front();
}

CocoaWindowType* XMLWindow::GetNextWindowPtr(CocoaWindowType* window, bool backwards, bool wrap)
{
    std::vector<NSWindow*> list = FrontToBack();
    size_t n = list.size();
    if (n == 0)
        return nullptr;
    size_t at = window ? size_t(std::find(list.begin(), list.end(), window) - list.begin()) : 0;
    if (backwards) {
        if (at == 0 || at >= n)
            return wrap ? list.back() : nullptr;
        return list[at - 1];
    }
    if (at >= n)
        return wrap ? list.front() : nullptr;
    if (at + 1 >= n)
        return wrap ? list.front() : nullptr;
    return list[at + 1];
}

CocoaWindowType* XMLWindow::GetNextWindowPtrInCreationOrder(CocoaWindowType* window, bool backwards, bool panelsToo)
{
    if (!window)
        return nullptr;
    std::vector<NSWindow*> list = CreationOrder();
    size_t n = list.size();
    if (n == 0)
        return nullptr;
    auto found = std::find(list.begin(), list.end(), window);
    size_t start = found == list.end() ? 0 : size_t(found - list.begin());
    size_t at = start;
    for (size_t step = 0; step < n; ++step) {
        at = backwards ? (at + n - 1) % n : (at + 1) % n;
        if (list[at] == window)
            return nullptr;
        // Headless windows are all opaque.
        if (list[at]->isVisible() && (panelsToo || !WindowIsPanel(list[at])))
            return list[at];
    }
    return nullptr;
}

bool XMLWindow::GetVisible(CocoaWindowType* window) { return window && (window->isVisible() || window->isMiniaturized()); }
bool XMLWindow::GetMinimized(CocoaWindowType* window) { return window && window->isMiniaturized(); }

void XMLWindow::PlatformMinimizeWindow(CocoaWindowType* window, bool minimize)
{
    if (window)
        window->setMiniaturized(minimize);
}

void XMLWindow::BringAllToFront()
{
    // Back to front, so the order among them stays.
    std::vector<NSWindow*> list = FrontToBack();
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if ((*it)->isVisible())
            (*it)->orderFront(nullptr);
}

void XMLWindow::CloseWindow(CocoaWindowType* window)
{
    if (window)
        window->close();
}

CocoaWindowType* XMLWindow::GetModalWindow() { return NSApp ? NSApp->modalWindow() : nullptr; }
CocoaWindowType* XMLWindow::GetMainWindow() { return NSApp ? NSApp->mainWindow() : nullptr; }
CocoaWindowType* XMLWindow::GetKeyWindow() { return NSApp ? NSApp->keyWindow() : nullptr; }

bool XMLWindow::IsTablinumModalDialogDisplayed()
{
    NSWindow* modal = GetModalWindow();
    return modal && modal->className() == "MFWindow";
}

bool XMLWindow::WindowIsMain(CocoaWindowType* window) { return window && window->isMainWindow(); }
bool XMLWindow::WindowIsKey(CocoaWindowType* window) { return window && window->isKeyWindow(); }

bool XMLWindow::WindowIsPanel(CocoaWindowType* window)
{
    const NSClass* panel = NSClassFromString("NSPanel");
    return window && panel && window->isKindOfClass(*panel);
}

bool XMLWindow::WindowIsZoomable(CocoaWindowType* window)
{
    return WindowIsResizable(window) && window->isStandardWindowButtonEnabled(2);
}

bool XMLWindow::WindowIsResizable(CocoaWindowType* window) { return window && (window->styleMask() & kResizable); }
bool XMLWindow::WindowHasCloseBox(CocoaWindowType* window) { return window && (window->styleMask() & kClosable); }
bool XMLWindow::WindowHasTitleBar(CocoaWindowType* window) { return window && (window->styleMask() & kTitled); }

#pragma once

#include "Plinth/unistring.h"

class NSWindow;
using CocoaWindowType = NSWindow;

// Platform-neutral access to the application's Cocoa windows.
class XMLWindow {
public:
    static void GetWTitle(CocoaWindowType* window, Vireo::unistring& title);
    static void SelectWindow(CocoaWindowType* window);
    // The frontmost window, null when there is none.
    static CocoaWindowType* GetWindowList();
    // The window after (backwards: before) a window front to back; wrap
    // walks round the ends.
    static CocoaWindowType* GetNextWindowPtr(CocoaWindowType* window, bool backwards, bool wrap);
    // The next visible window in creation order, round the ends; panels
    // only with panelsToo. Null when none other qualifies.
    static CocoaWindowType* GetNextWindowPtrInCreationOrder(CocoaWindowType* window, bool backwards, bool panelsToo);
    // Visible or minimised.
    static bool GetVisible(CocoaWindowType* window);
    static bool GetMinimized(CocoaWindowType* window);
    static void CloseWindow(CocoaWindowType* window);
    static void PlatformMinimizeWindow(CocoaWindowType* window, bool minimize);
    static void BringAllToFront();
    static CocoaWindowType* GetModalWindow();
    static CocoaWindowType* GetMainWindow();
    static CocoaWindowType* GetKeyWindow();
    // The modal window is one of the program's own dialogs.
    static bool IsTablinumModalDialogDisplayed();

    static bool WindowIsMain(CocoaWindowType* window);
    static bool WindowIsKey(CocoaWindowType* window);
    static bool WindowIsPanel(CocoaWindowType* window);
    static bool WindowIsZoomable(CocoaWindowType* window);
    static bool WindowIsResizable(CocoaWindowType* window);
    static bool WindowHasCloseBox(CocoaWindowType* window);
    static bool WindowHasTitleBar(CocoaWindowType* window);
};

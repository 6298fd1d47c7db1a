#pragma once

#include "docwindow/DocWindowController.h"

#include <memory>
#include <string>
#include <vector>

class FormattingViewControllerMac;
class StatusViewControllerMac;
class TNDocWindowCocoa;
class TNDocWindowControllerCocoa;
class TNDocWindowTopLevelView;

// The controller of every document window's Cocoa window. It builds the
// Cocoa controller and window, the status area and formatting bar
// controllers and the top-level view, lays them out in the content view,
// swaps the status toolbar with the mode and decides when the window may
// become key.
class DocWinControllerMac : public DocWindowController {
public:
    class DocWindowArrangerMac;

    DocWinControllerMac(TNDocWindow& window, const Vireo::unistring& title, bool closeButton, bool kiosk);
    ~DocWinControllerMac() override;

    void UserModeHasChangedNotification() override;
    void ReconfigureWindowViews() override;
    void LayoutTextObjectChangeNotification() { WindowViewChangeNotification(false); }
    void DoFocusNavigation() override;
    void DoCustomizeStatusArea() override;
    // Whether the window's status toolbar takes its palette now.
    bool CanCustomizeStatusArea() const;
    bool IsQuickFindControlVisible() const override;
    float GetStatusViewHeight() const override;
    float GetFormattingBarHeight() const override;
    float GetStatusToolbarHeight() const override;
    // While the native window has the full-screen style.
    bool IsFullScreen() const override;
    void ToggleFullScreen() override;
    bool IsStatusAreaCustomizing() const;
    void DismissAttachedSheet() override;
    void DoQuickFindKeyboardActivate();
    void DoQuickFindMouseActivate();
    static constexpr float HeightOfTitleBar() { return 22.0f; }
    // The part of the window's frame above its content: the title bar,
    // where the frame holds one (here the window manager draws it outside).
    double TitleBarInFrame() const;

    TNDocWindowCocoa* GetTNDocWindowCocoa() const;
    TNDocWindowControllerCocoa* GetCocoaController() const;
    StatusViewControllerMac* GetStatusViewController() const { return m_status.get(); }
    FormattingViewControllerMac* GetFormattingViewController() const { return m_formatting.get(); }

    static DocWinControllerMac* GetMainWindowController();
    static void SetAppModalWindowController(DocWinControllerMac* controller);
    static TNDocWindowControllerCocoa* GetAppModalCocoaController();

    bool InDocumentModalState() const;
    bool OKToBecomeKeyWindow() const;
    bool OKToBecomeMainWindow() const { return OKToBecomeKeyWindow(); }
    bool OnWindowShouldClose() const;
    void OnActivate(bool active) const;
    void OnContentViewFrameDidChange() const;
    void RestoreWindowPosition();
    bool ShouldMiniaturize() const;
    // Whether the pointer is over this window and over no document window
    // in front of it.
    bool EventBelongsToDocWindow() const;
    // Called on a card window's controller: shows its window as a sheet
    // over the parent's window, with the card's close button.
    void CreateCardStyleWindow(TNDocWindow* parent);
    void CreateCloseButtonForCardWindow();
    bool HasCardCloseButton() const { return m_cardCloseButtonCreated; }
    // A point of the content (top-left origin) on the desktop: below the
    // menu bar unless the window is full screen.
    Vireo::CoordPoint ConvertPointToDeskTop(const Vireo::CoordPoint& point) const;

    // Installs a new status toolbar when the Cocoa controller asks for one;
    // true when it did.
    bool SyncStatusAreaToolbar();
    void UpdateStatusAreaToolbar();
    void UpdateTitlebarButtons();
    void ValidateVisibleToolbarItems() const;
    // Above 0 while the controller brings the toolbar in line with the window.
    int GetToolbarUpdateDepth() const { return m_toolbarUpdateDepth; }

    // The scripting interface's window bounds: the content below the title
    // bar, the toolbar, the status area and the formatting bar.
    void SetWindowBoundsWithLegacyContentRect(const Vireo::XRect& rect);

    // Screen placement, in top-left coordinates: the bounding box of the
    // rectangle's parts on the screens' visible areas; whether all of it,
    // or its title strip for more than half its width, is on a screen.
    static Vireo::CoordRect IntersectRectWithAllScreens(const Vireo::CoordRect& rect);
    static bool IsWindowRectCompletelyOnScreen(const Vireo::CoordRect& rect);
    static bool IsWindowRectMostlyOnScreen(const Vireo::CoordRect& rect);
    // Moves the rectangle to the top left of the menu-bar screen's visible
    // area, no larger than it.
    static void ConfineWindowRectToMenuScreen(Vireo::CoordRect& rect);
    void ConfineWindowToMenuScreen(const Vireo::CoordPoint& offset);
    // A frame not mostly on a screen is confined to the menu-bar screen and
    // the user state follows it.
    virtual void EnsureWindowRectsAreOnScreen(Vireo::XRect& frame, Vireo::XRect& userState) const;
    Vireo::XRect GetLegacyContentBounds() const;

    // Rectangles in global coordinates: the zoomed one and the user's own.
    Vireo::XRect& StandardRect() { return m_standardRect; }
    Vireo::XRect& UserStateRect() { return m_userStateRect; }

    // When set, construction and destruction of the window's controller
    // chain are noted here, in order.
    static std::vector<std::string>* sLifeLog;
    static void NoteLife(const std::string& what)
    {
        if (sLifeLog)
            sLifeLog->push_back(what);
    }

protected:
    void NativeFrameDidChange() override { OnContentViewFrameDidChange(); }

private:
    Vireo::XRect m_standardRect;
    Vireo::XRect m_userStateRect;
    std::unique_ptr<StatusViewControllerMac> m_status;
    std::unique_ptr<FormattingViewControllerMac> m_formatting;
    int m_toolbarUpdateDepth = 0;
    bool m_kiosk = false;
    bool m_cardCloseButtonCreated = false;
};

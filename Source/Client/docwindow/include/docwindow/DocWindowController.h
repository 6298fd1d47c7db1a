#pragma once

#include "docwindow/WinControllerMac.h"

#include "Lattice/IView.h"

#include <cstdint>
#include <memory>

class DocViewController;
class ScrollerViewController;
class TNDocWindow;
class TranslucentLayer;

// The document-window layer of a window controller: it owns the scroller
// view controller of the window's top-level view and forwards mode and view
// changes to it.
class DocWindowController : public WinControllerMac {
public:
    // How the Window menu arranges the document windows: side-by-side
    // tiles (columns), stacked tiles (rows), cascaded, or back onto the
    // screens after they changed.
    enum WindowArrangement : int { kSideBySide = 0, kStacked = 1, kCascade = 2, kScreensChanged = 3 };
    class DocWindowArranger {
    public:
        virtual ~DocWindowArranger() = default;
        virtual void Arrange(WindowArrangement arrangement) const = 0;
        virtual int16_t GetCascadeDelta(const DocWindowController& controller) const = 0;
    };
    static void ArrangeDocWindows(WindowArrangement arrangement);
    static void ScreenParametersDidChange();

    explicit DocWindowController(TNDocWindow& window);
    ~DocWindowController() override;

    virtual void UserModeHasChangedNotification();
    virtual void ReconfigureWindowViews() = 0;
    virtual void WindowViewChangeNotification(bool skipToggleArea);
    virtual float GetStatusViewHeight() const = 0;
    virtual float GetFormattingBarHeight() const = 0;
    virtual float GetStatusToolbarHeight() const = 0;
    virtual bool IsFullScreen() const { return false; }
    virtual void ToggleFullScreen() {}
    virtual void DoFocusNavigation() = 0;
    virtual void DoCustomizeStatusArea() = 0;
    virtual bool IsQuickFindControlVisible() const = 0;
    virtual void DismissAttachedSheet() = 0;
    virtual float GetUserSpaceScaleFactor() const { return 1.0f; }

    // Replaces the tree's root; a new root gets a new scroller view controller.
    void SetTopLevelView(IView* view, bool kiosk);
    void InstallViewsIntoTopLevelView(bool kiosk);
    IView* GetTopLevelView() const { return m_topLevelView.get(); }
    ScrollerViewController* GetScrollerViewController() const { return m_scroller.get(); }
    DocViewController* GetDocViewController() const;
    // The layer that dims this window while a card window is shown over it;
    // a second create does nothing.
    void CreateCardParentTranslucentLayer();
    void RemoveCardParentTranslucentLayer();
    TranslucentLayer* GetTranslucentLayer() const { return m_translucentLayer.get(); }
    TNDocWindow& GetDocWindow() const { return m_window; }

protected:
    TNDocWindow& m_window;

private:
    IViewReference m_topLevelView;
    std::unique_ptr<ScrollerViewController> m_scroller;
    Vireo::RefCountedObjPtr<TranslucentLayer> m_translucentLayer;
};

#pragma once

#include "Lattice/IView.h"
#include "Plinth/CoordGeometry.h"

#include <memory>

class LayoutView;
class NDSDocumentView;
class NovaLayoutViewController;
class ScrollerViewController;
class TNDocWindow;

// The controller of a window's document view: it owns the layout view
// controller and rebuilds the layout view lazily, at most once per request
// and never from inside a rebuild.
class DocViewController {
public:
    DocViewController(TNDocWindow& window, NDSDocumentView* documentView, ScrollerViewController* scroller);
    ~DocViewController();
    DocViewController(const DocViewController&) = delete;
    DocViewController& operator=(const DocViewController&) = delete;

    LayoutView* GetLayoutView() const;
    NovaLayoutViewController* GetLayoutViewController() const { return m_layoutController.get(); }
    NDSDocumentView* GetDocumentView() const { return m_documentView.get(); }

    // True also asks for a full rebuild of the views around the layout;
    // false never cancels that.
    void LayoutViewNeedsUpdate(bool needs);
    bool GetLayoutViewNeedsUpdate() const;
    void RebuildLayoutViewIfNeeded();
    void WindowViewChangeNotification();
    void UserModeHasChangedNotification(int16_t) {}
    void SetScaleFactor(float scale);
    Vireo::CoordPoint CalcDocViewOffset() const;
    int GetRebuildCount() const { return m_rebuilds; }

private:
    TNDocWindow& m_window;
    Vireo::RefCountedObjPtr<NDSDocumentView> m_documentView;
    ScrollerViewController* m_scroller;
    std::unique_ptr<NovaLayoutViewController> m_layoutController;
    bool m_needsUpdate = false;
    bool m_rebuildAuxFully = false;
    bool m_rebuilding = false;
    float m_scale = 1.0f;
    int m_rebuilds = 0;
};

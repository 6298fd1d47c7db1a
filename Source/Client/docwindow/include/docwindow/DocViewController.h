#pragma once

#include "docwindow/IActiveTextViewDelegate.h"

#include "Lattice/IView.h"
#include "Plinth/CoordGeometry.h"

#include <memory>

class BackgroundViewController;
class FooterViewController;
class GutterViewController;
class HeaderViewController;
class TableHeaderViewController;
class LayoutView;
class NavPartViewController;
class NDSDocumentView;
class NovaLayoutViewController;
class ScrollerViewController;
class TNDocWindow;

// The controller of a window's document view: it owns the layout view
// controller and rebuilds the layout view lazily, at most once per request
// and never from inside a rebuild. The window's active text view sends
// its text input here, and it goes on to the window.
class DocViewController final : public IActiveTextViewDelegate {
public:
    DocViewController(TNDocWindow& window, NDSDocumentView* documentView, ScrollerViewController* scroller);
    ~DocViewController();
    DocViewController(const DocViewController&) = delete;
    DocViewController& operator=(const DocViewController&) = delete;

    LayoutView* GetLayoutView() const;
    TNDocWindow& GetWindow() const { return m_window; }
    NovaLayoutViewController* GetLayoutViewController() const { return m_layoutController.get(); }
    NDSDocumentView* GetDocumentView() const { return m_documentView.get(); }

    // True also asks for a full rebuild of the views around the layout;
    // false never cancels that.
    void LayoutViewNeedsUpdate(bool needs);
    bool GetLayoutViewNeedsUpdate() const;
    void RebuildLayoutViewIfNeeded();
    void WindowViewChangeNotification();
    void UserModeHasChangedNotification(int16_t) { ReconfigureViewsIfNeeded(); }
    void SetScaleFactor(float scale);
    float GetScaleFactor() const { return m_scale; }
    Vireo::CoordPoint CalcDocViewOffset() const;
    int GetRebuildCount() const { return m_rebuilds; }

    // The list areas, made on first request.
    HeaderViewController* GetListHeaderViewController();
    FooterViewController* GetListFooterViewController();
    GutterViewController* GetGutterViewController();
    TableHeaderViewController* GetTableHeaderViewController();
    NavPartViewController* GetNavPartViewController(bool top);
    BackgroundViewController* GetBackgroundViewController();
    bool IsListViewGutterViewInstalled() const;
    // Installs and removes the areas around the document for the mode and view style.
    void ReconfigureViewsIfNeeded();
    // The rows leave out the header part while its own area shows it.
    void UpdateHeaderShownApart();

    // IActiveTextViewDelegate
    bool TextEditingIsAvailable() const override;
    void OnIMECompositionStart() override;
    void OnIMECompositionEnd() override;
    bool ShouldRepositionIMECompositionWindows() override;
    void OnPositionableIMECandidateWindowOpen(int window) override;
    void OnPositionableIMECandidateWindowClose(int window) override;
    int32_t GetTextContentInRange(Vireo::unistring& text, int32_t first, int32_t last) const override;
    bool HasMarkedText() const override;
    void GetMarkedTextRange(int32_t& first, int32_t& last) const override;
    void GetSelectedTextRange(int32_t& first, int32_t& second) const override;
    Vireo::CoordRect GetRectForFirstLineInCharacterRange(int32_t start, int32_t last) const override;
    int32_t CharacterIndexAtPoint(const Vireo::CoordPoint& point) const override;
    bool OnTextInsertion(const ITextInputInsertEvent* event) override;
    bool OnSetMarkedText(const ITextInputSetMarkedTextEvent* event) override;
    bool OnUnmarkText(const ITextInputUnmarkTextEvent* event) override;
    bool OnIViewKeyDown(const IKeyDownEvent* event) override;
    bool WillDisplayTextInputCandidates() const override;

private:
    TNDocWindow& m_window;
    Vireo::RefCountedObjPtr<NDSDocumentView> m_documentView;
    ScrollerViewController* m_scroller;
    std::unique_ptr<NovaLayoutViewController> m_layoutController;
    std::unique_ptr<HeaderViewController> m_header;
    std::unique_ptr<FooterViewController> m_footer;
    std::unique_ptr<GutterViewController> m_gutter;
    std::unique_ptr<TableHeaderViewController> m_tableHeader;
    std::unique_ptr<NavPartViewController> m_topNav;
    std::unique_ptr<NavPartViewController> m_bottomNav;
    std::unique_ptr<BackgroundViewController> m_background;
    bool m_needsUpdate = false;
    bool m_rebuildAuxFully = false;
    bool m_rebuilding = false;
    float m_scale = 1.0f;
    int m_rebuilds = 0;
};

/*
 * Keeps the layout view of one document window up to date, together with the areas around it:
 * background, headers, footer, gutter and navigation parts. LayoutViewNeedsUpdate only marks the
 * view; RebuildLayoutViewIfNeeded later reloads the layout if asked, settles the areas, rebuilds
 * the rows and tiles the result. Area controllers are created when first requested and live until
 * the destructor, while ReconfigureViewsIfNeeded adds them to the scroller or takes them out as
 * mode and view style change. The document view's transform is shared by two methods, one setting
 * its offset and the other its scale.
 */
#include "docwindow/DocViewController.h"

#include "docwindow/BackgroundViewController.h"
#include "docwindow/DocWinControllerMac.h"
#include "docwindow/FooterViewController.h"
#include "docwindow/GutterViewController.h"
#include "docwindow/HeaderViewController.h"
#include "docwindow/TableHeaderViewController.h"
#include "docwindow/NavPartViewController.h"
#include "docwindow/NDSDocumentView.h"
#include "docwindow/NotificationConsolidator.h"
#include "docwindow/NovaLayoutViewController.h"
#include "docwindow/ScrollerViewController.h"
#include "docwindow/TNDocWindow.h"
#include "DesignSurface/LayoutView.h"
#include "Lattice/ScrollView.h"
#include "DesignSurface/NovaLayoutObjectRenderProxyManager.h"
#include "layoutmode/PartManager.h"
#include "layoutmode/SelectionViewManager.h"
#include "Trellis/TNLayout.h"

// The document view and the scroller are plain pointers that are not deleted here, and either may
// be null. The document view gets a pointer back to this object, which the destructor has to
// clear.
DocViewController::DocViewController(TNDocWindow& window, NDSDocumentView* documentView,
    ScrollerViewController* scroller)
    : m_window(window), m_documentView(documentView), m_scroller(scroller),
      m_layoutController(std::make_unique<NovaLayoutViewController>(window))
{
    DocWinControllerMac::NoteLife("new DocViewController");
    m_layoutController->Init(documentView);
    if (documentView)
        documentView->ConnectToDocViewController(this);
}

DocViewController::~DocViewController()
{
    // The areas leave the scroller before their controllers are destroyed below, so it is not left
    // with pointers to deleted objects.
    if (m_scroller) {
        m_scroller->RemoveAuxRulerView(m_header.get());
        m_scroller->RemoveAuxRulerView(m_tableHeader.get());
        m_scroller->RemoveAuxRulerView(m_footer.get());
        m_scroller->RemoveAuxRulerView(m_gutter.get());
        m_scroller->RemoveAuxRulerView(m_topNav.get());
        m_scroller->RemoveAuxRulerView(m_bottomNav.get());
        m_scroller->RemoveAuxRulerView(m_background.get());
    }
    m_background.reset();
    m_topNav.reset();
    m_bottomNav.reset();
    m_header.reset();
    m_tableHeader.reset();
    m_footer.reset();
    m_gutter.reset();
    if (m_documentView)
        m_documentView->ConnectToDocViewController(nullptr);
    m_layoutController.reset();
    m_documentView = nullptr;
    DocWinControllerMac::NoteLife("delete DocViewController");
}

LayoutView* DocViewController::GetLayoutView() const
{
    return m_layoutController ? m_layoutController->GetView() : nullptr;
}

void DocViewController::LayoutViewNeedsUpdate(bool needs)
{
    // Passing false clears only the mark. A full rebuild of the outer areas, once asked for, stays
    // due until a rebuild has carried it out.
    m_needsUpdate = needs;
    if (needs)
        m_rebuildAuxFully = true;
}

bool DocViewController::GetLayoutViewNeedsUpdate() const
{
    // A layout reload requested on the window counts as well, even when nothing was marked here.
    return m_needsUpdate || m_window.NeedLayoutReload();
}

void DocViewController::RebuildLayoutViewIfNeeded()
{
    const bool reload = m_window.NeedLayoutReload();
    if (!reload && !m_needsUpdate)
        return;
    // Should one of the steps below ask for a rebuild again, the inner call ends here instead of
    // recursing.
    if (m_rebuilding)
        return;
    m_rebuilding = true;
    // The result is dropped on purpose: the rebuild goes on even if the layout could not be loaded
    // again.
    if (reload)
        (void)m_window.GotoLayout(m_window.GetLayoutKey());
    // The rows to build depend on the areas shown around them.
    ReconfigureViewsIfNeeded();
    // Must come before WindowViewChangeNotification, which does nothing while an update is due. A
    // mark set by the steps above is dropped here; one set by the steps below stays for the next
    // call.
    m_needsUpdate = false;
    WindowViewChangeNotification();
    m_window.GetConsolidator().OnLayoutViewRebuild();
    if (auto* proxies = m_window.GetLayoutObjectRenderProxyManager())
        proxies->InvalidateAllStyles();
    // A new layout view has new display bounds.
    m_window.LayoutDisplayBoundsNeedsUpdate();
    m_window.RecalcLayoutDisplayBoundsIfNeeded(false);
    // Without a scroll view to measure, a height of 600 stands in for the visible area.
    const double viewport = m_scroller && m_scroller->GetScrollView() ? m_scroller->GetScrollView()->GetContentFrame().height : 600;
    m_layoutController->Rebuild(viewport);
    if (m_scroller) {
        // The flag is read here and cleared only afterwards, so a full rebuild of the areas
        // happens once for each request.
        m_scroller->RebuildAuxRulerViews(m_rebuildAuxFully);
        m_scroller->AdjustScrollbars();
        m_scroller->TileAuxRulerViewsWithContentFrame();
    }
    m_rebuildAuxFully = false;
    ++m_rebuilds;
    m_rebuilding = false;
}

void DocViewController::WindowViewChangeNotification()
{
    // A due rebuild calls this method itself after clearing the mark, so working on the outdated
    // view now would be wasted.
    if (GetLayoutViewNeedsUpdate())
        return;
    if (m_scroller)
        m_scroller->AdjustScrollbars();
    if (!m_documentView)
        return;
    Vireo::CoordPoint offset = CalcDocViewOffset();
    Vireo::Coord3x3Matrix t = m_documentView->GetAffineTransform();
    // Only the translation is replaced; the scale put there by SetScaleFactor stays.
    t.e = offset.x;
    t.f = offset.y;
    m_documentView->SetAffineTransform(t);
    if (SelectionViewManager* selection = m_window.GetSelectionViewManager())
        selection->GetPartManager().UpdateLabelLayer();
}

void DocViewController::SetScaleFactor(float scale)
{
    // Stored even without a document view to apply it to.
    m_scale = scale;
    if (!m_documentView)
        return;
    const Vireo::Coord3x3Matrix t = m_documentView->GetAffineTransform();
    // The counterpart of WindowViewChangeNotification: the scale is new and the translation is
    // carried over. The two remaining terms are set to 0.
    m_documentView->SetAffineTransform({ scale, 0, 0, scale, t.e, t.f });
    if (SelectionViewManager* selection = m_window.GetSelectionViewManager())
        selection->GetPartManager().UpdateLabelLayer();
}

Vireo::CoordPoint DocViewController::CalcDocViewOffset() const
{
    if (m_window.GetUserMode() != Vireo::DataEntryView::kLayoutMode)
        return { 0, 0 };
    // Flat labels take no column.
    const uint32_t flags = m_window.GetLayout() ? m_window.GetLayout()->GetPrintFlags() : 0;
    // Flags of 0 count as having the column. So 0, or any value containing kPartLabelColumn,
    // shifts the view by the part width, while other non-zero flags give no shift.
    if (flags != 0 && !(flags & Vireo::TNLayout::kPartLabelColumn))
        return { 0, 0 };
    return { m_window.GetPartWidth(), 0 };
}

// The first call creates the controller, and the same holds for the getters that follow. Code that
// only wants to know whether one exists must test the member instead, as
// IsListViewGutterViewInstalled does.
HeaderViewController* DocViewController::GetListHeaderViewController()
{
    if (!m_header)
        m_header = std::make_unique<HeaderViewController>(m_window);
    return m_header.get();
}

FooterViewController* DocViewController::GetListFooterViewController()
{
    if (!m_footer)
        m_footer = std::make_unique<FooterViewController>(m_window);
    return m_footer.get();
}

TableHeaderViewController* DocViewController::GetTableHeaderViewController()
{
    if (!m_tableHeader)
        m_tableHeader = std::make_unique<TableHeaderViewController>(m_window);
    return m_tableHeader.get();
}

GutterViewController* DocViewController::GetGutterViewController()
{
    if (!m_gutter)
        m_gutter = std::make_unique<GutterViewController>(m_window);
    return m_gutter.get();
}

NavPartViewController* DocViewController::GetNavPartViewController(bool top)
{
    auto& controller = top ? m_topNav : m_bottomNav;
    if (!controller)
        controller = std::make_unique<NavPartViewController>(m_window, top);
    return controller.get();
}

BackgroundViewController* DocViewController::GetBackgroundViewController()
{
    if (!m_background)
        m_background = std::make_unique<BackgroundViewController>(m_window);
    return m_background.get();
}

bool DocViewController::IsListViewGutterViewInstalled() const
{
    return m_gutter && m_scroller && m_scroller->IsAuxRulerViewInstalled(m_gutter.get());
}

void DocViewController::ReconfigureViewsIfNeeded()
{
    if (!m_scroller)
        return;
    const int16_t mode = m_window.GetUserMode();
    const int16_t style = m_window.GetViewStyle();
    const bool entry = mode == Vireo::DataEntryView::kBrowseMode || mode == Vireo::DataEntryView::kFindMode;
    const bool list = entry && style == Vireo::DataEntryView::kListView;
    const bool table = entry && style == Vireo::DataEntryView::kTableView;
    // True for list and table view alike, in fact for every style except form view.
    const bool rows = entry && style != Vireo::DataEntryView::kFormView;
    // Takes an unwanted area out; a wanted one is added only if it is not installed yet and has
    // something to display.
    auto place = [&](AuxRulerViewController* controller, bool wanted) {
        if (!wanted) {
            m_scroller->RemoveAuxRulerView(controller);
            return;
        }
        if (!m_scroller->IsAuxRulerViewInstalled(controller) && controller->ShouldDisplay())
            m_scroller->AddAuxRulerView(controller, nullptr);
    };
    // The background lies behind every other area.
    BackgroundViewController* background = GetBackgroundViewController();
    if (background->ShouldDisplay() && !m_scroller->IsAuxRulerViewInstalled(background)) {
        m_scroller->AddAuxRulerView(background, nullptr);
        // Has to follow the add, as the view must already be a child of the scroll view to be
        // moved behind the others.
        m_scroller->GetScrollView()->SendChildViewToBack(background->GetScrollableContent());
    } else if (!background->ShouldDisplay()) {
        m_scroller->RemoveAuxRulerView(background);
    }
    // Outside browse and find mode the getter is called only if the controller already exists, so
    // none is created merely to be removed. The tests for the areas below work the same way.
    if (entry || m_topNav) {
        NavPartViewController* top = GetNavPartViewController(true);
        if (!entry)
            m_scroller->RemoveAuxRulerView(top);
        else if (!m_scroller->IsAuxRulerViewInstalled(top) && top->ShouldDisplay())
            m_scroller->AddAuxRulerView(top,
                m_header && m_scroller->IsAuxRulerViewInstalled(m_header.get()) ? m_header.get() : nullptr);
    }
    // A list keeps its header area even without a header to show: 1 × 1 then.
    if (list)
        m_scroller->AddAuxRulerView(GetListHeaderViewController(), nullptr);
    else if (m_header)
        m_scroller->RemoveAuxRulerView(m_header.get());
    if (table || m_tableHeader)
        place(GetTableHeaderViewController(), table);
    if (entry || m_bottomNav)
        place(GetNavPartViewController(false), entry);
    if (rows || m_footer)
        place(GetListFooterViewController(), rows);
    if (rows || m_gutter) {
        GutterViewController* gutter = GetGutterViewController();
        // An installed gutter is added anew on each pass, after the other areas have settled; a
        // missing or unwanted one goes through place().
        if (m_scroller->IsAuxRulerViewInstalled(gutter) && rows)
            m_scroller->ReAddAuxRulerView(gutter);
        else
            place(gutter, rows);
    }
    // Tiling comes last, when the set of areas is final.
    m_scroller->TileAuxRulerViewsWithContentFrame();
}

void DocViewController::UpdateHeaderShownApart()
{
    // Being installed is not enough, because a list keeps its header area even with nothing to
    // show; ShouldDisplay tells the two cases apart.
    const bool apart = m_header && m_scroller && m_scroller->IsAuxRulerViewInstalled(m_header.get())
        && m_header->ShouldDisplay();
    // Without this test every call would mark the layout view for another rebuild.
    if (apart == m_window.IsHeaderShownApart())
        return;
    m_window.SetHeaderShownApart(apart);
    LayoutViewNeedsUpdate(true);
}

// The text input methods from here on keep no state of their own. The window answers them all, so
// a change in behaviour belongs there.
bool DocViewController::TextEditingIsAvailable() const { return m_window.TextEditingIsAvailable(); }

void DocViewController::OnIMECompositionStart() { m_window.OnIMECompositionStart(); }

void DocViewController::OnIMECompositionEnd() { m_window.OnIMECompositionEnd(); }

bool DocViewController::ShouldRepositionIMECompositionWindows() { return m_window.ShouldRepositionIMECompositionWindows(); }

void DocViewController::OnPositionableIMECandidateWindowOpen(int window)
{
    m_window.OnPositionableIMECandidateWindowOpen(window);
}

void DocViewController::OnPositionableIMECandidateWindowClose(int window)
{
    m_window.OnPositionableIMECandidateWindowClose(window);
}

int32_t DocViewController::GetTextContentInRange(Vireo::unistring& text, int32_t first, int32_t last) const
{
    return m_window.GetTextContentInRange(text, first, last);
}

bool DocViewController::HasMarkedText() const { return m_window.HasMarkedText(); }

void DocViewController::GetMarkedTextRange(int32_t& first, int32_t& last) const { m_window.GetMarkedTextRange(first, last); }

void DocViewController::GetSelectedTextRange(int32_t& first, int32_t& second) const
{
    m_window.GetSelectedTextRange(first, second);
}

Vireo::CoordRect DocViewController::GetRectForFirstLineInCharacterRange(int32_t start, int32_t last) const
{
    return m_window.GetRectForFirstLineInCharacterRange(start, last);
}

int32_t DocViewController::CharacterIndexAtPoint(const Vireo::CoordPoint& point) const
{
    return m_window.CharacterIndexAtPoint(point);
}

bool DocViewController::OnTextInsertion(const ITextInputInsertEvent* event) { return m_window.OnTextInsertion(event); }

bool DocViewController::OnSetMarkedText(const ITextInputSetMarkedTextEvent* event) { return m_window.OnSetMarkedText(event); }

bool DocViewController::OnUnmarkText(const ITextInputUnmarkTextEvent* event) { return m_window.OnUnmarkText(event); }

bool DocViewController::OnIViewKeyDown(const IKeyDownEvent* event) { return m_window.OnIViewKeyDown(event); }

bool DocViewController::WillDisplayTextInputCandidates() const { return m_window.WillDisplayTextInputCandidates(); }

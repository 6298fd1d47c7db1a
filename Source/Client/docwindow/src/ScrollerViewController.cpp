/*
 * Arranges the scroll view, the document view, the toggle area and the strips around the content,
 * such as rulers, for one document window. The strips are raw pointers in m_auxViews, and their
 * order is the tiling order: each displayed strip takes its height or width off the rectangle left
 * for the next. A new scale or a change of rulers ends in a tiling pass, while plain scrolling
 * only synchronizes the strips with the document view. The scroll view has this class as its
 * delegate, so some methods must cope with calls that arrive while members are still missing.
 */
#include "docwindow/ScrollerViewController.h"

#include "docwindow/AuxRulerViewController.h"
#include "docwindow/CVAuxRulerView.h"
#include "docwindow/CVToggleArea.h"
#include "docwindow/GutterViewController.h"
#include "NativeScrollerView.h"
#include "docwindow/DocViewController.h"
#include "docwindow/DocWinControllerMac.h"
#include "docwindow/NDSDocumentView.h"
#include "docwindow/NotificationConsolidator.h"
#include "docwindow/RulerViewController.h"
#include "docwindow/UnitTileViewController.h"
#include "docwindow/TNDocWindow.h"
#include "docwindow/ToggleViewController.h"
#include "DesignSurface/LayoutView.h"
#include "DesignSurface/NovaLayoutObjectRenderProxyManager.h"

#include <algorithm>
#include <cmath>

namespace {

// Vertical scroll values travel as 16.16 fixed point in an int32_t: 1.5 becomes 98304, and the
// range ends just under 32768.
constexpr double kFixedOne = 65536.0;

}

// The order matters: the document view hangs below the scroll view's own document view, and the
// toggle controller needs its area first. A delegate call during construction can find m_docView
// or m_toggle still null, which the tiling and inset methods check for.
ScrollerViewController::ScrollerViewController(TNDocWindow& window, IView* parent, bool kiosk)
    : m_window(window), m_scrollView(Vireo::MakeRefCounted<ScrollView>()), m_kiosk(kiosk)
{
    DocWinControllerMac::NoteLife("new ScrollerViewController");
    // Without a parent the views are still built, with zero bounds and attached to nothing.
    const Vireo::CoordRect bounds = parent ? parent->GetBounds() : Vireo::CoordRect {};
    m_scrollView->Init(this, true, nullptr, true);
    m_scrollView->SetFrame({ 0, 0, bounds.width, bounds.height });
    m_scrollView->SetAutoresizingMask(IView::kWidthSizable | IView::kHeightSizable);
    if (parent)
        parent->AddChild(m_scrollView.get());

    auto documentView = Vireo::MakeRefCounted<NDSDocumentView>();
    m_scrollView->GetDocumentView()->AddChild(documentView.get());
    m_docView = std::make_unique<DocViewController>(window, documentView.get(), this);

    const double scroller = ScrollView::kScrollerSize;
    m_toggleArea = Vireo::MakeRefCounted<CVToggleArea>(window);
    m_toggleArea->InitWithPositionAndSize({ bounds.left, bounds.height - scroller }, { bounds.width, scroller });
    if (parent)
        parent->AddChild(m_toggleArea.get());
    m_toggle = std::make_unique<ToggleViewController>(window, m_toggleArea.get());
    m_toggleArea->UpdateToggleAreaForPlatformPreferredScrollerStyle(m_scrollView.get());
    m_toggle->UserModeHasChangedNotification(window.GetUserMode());
    m_toggle->WindowViewChangeNotification();
    // In kiosk mode the horizontal scroller gets no inset for the toggle area, here or in later
    // layout callbacks.
    if (!kiosk)
        AdjustScrollersAccordingToToggleView();
    m_scrollView->SetKiosk(kiosk);
    m_scrollView->RepositionSubviews();
    m_toggle->SetKioskMode(kiosk);
}

// The delegate is cleared first, so that taking views apart can't call back into a half destroyed
// controller. The strips go next, while their controllers still exist, because removing one calls
// methods on it.
ScrollerViewController::~ScrollerViewController()
{
    m_scrollView->SetDelegate(nullptr);
    // The last entry is found by RemoveAuxRulerView and erased, so each turn shortens the list by
    // one and the loop ends.
    while (!m_auxViews.empty())
        RemoveAuxRulerView(m_auxViews.back());
    // The two rulers and the unit tile are owned here; other strips were only unlinked above.
    m_horizontalRuler.reset();
    m_verticalRuler.reset();
    m_unitTile.reset();
    m_toggle.reset();
    m_docView.reset();
    if (m_toggleArea)
        m_toggleArea->RemoveFromParent();
    m_scrollView->RemoveFromParent();
    DocWinControllerMac::NoteLife("delete ScrollerViewController");
}

CVToggleArea* ScrollerViewController::GetToggleArea() const
{
    return m_toggleArea.get();
}

// Creates the ruler on first use but doesn't install it; ReinstallRulersIfNeeded decides that.
RulerViewController* ScrollerViewController::GetHorizontalRuler()
{
    if (!m_horizontalRuler)
        m_horizontalRuler = std::make_unique<RulerViewController>(m_window, true);
    return m_horizontalRuler.get();
}

RulerViewController* ScrollerViewController::GetVerticalRuler()
{
    if (!m_verticalRuler)
        m_verticalRuler = std::make_unique<RulerViewController>(m_window, false);
    return m_verticalRuler.get();
}

UnitTileViewController* ScrollerViewController::GetUnitTileController()
{
    // Only the first request forces an update; later ones return the same controller as it stands.
    if (!m_unitTile) {
        m_unitTile = std::make_unique<UnitTileViewController>(m_window);
        m_unitTile->Update(true);
    }
    return m_unitTile.get();
}

// Compares the rulers wanted with those in m_auxViews and touches only the ones that differ. With
// the text ruler alone, wanted is { true, false }: a horizontal ruler and no vertical one. Returns
// whether anything changed, in which case tiling has already been done.
bool ScrollerViewController::ReinstallRulersIfNeeded()
{
    const bool graphic = m_window.ShouldShowGraphicRulers();
    const bool wanted[2] = { graphic || m_window.ShouldShowTextRuler(), graphic };
    // The rulers come first, outside every other area.
    AuxRulerViewController* before = nullptr;
    // If the list holds nothing but rulers, before stays null and AddAuxRulerView appends. When
    // both rulers are missing they go in front of the same entry, horizontal first, so the
    // horizontal one is tiled before the vertical one.
    for (AuxRulerViewController* controller : m_auxViews)
        if (!dynamic_cast<RulerViewController*>(controller)) {
            before = controller;
            break;
        }
    bool changed = false;
    for (int i = 0; i < 2; ++i) {
        // The members are tested directly because the getters would create a ruler just to find
        // out that it isn't installed.
        const bool installed = i == 0 ? m_horizontalRuler && IsAuxRulerViewInstalled(m_horizontalRuler.get())
                                      : m_verticalRuler && IsAuxRulerViewInstalled(m_verticalRuler.get());
        if (installed == wanted[i])
            continue;
        RulerViewController* ruler = i == 0 ? GetHorizontalRuler() : GetVerticalRuler();
        if (wanted[i])
            AddAuxRulerView(ruler, before);
        else
            RemoveAuxRulerView(ruler);
        changed = true;
    }
    if (changed) {
        TileAuxRulerViewsWithContentFrame();
        InvalidateGraphicRuler();
    }
    return changed;
}

void ScrollerViewController::InvalidateTextRuler()
{
    // The text ruler is only ever the horizontal one, so the vertical ruler needs no update.
    if (m_horizontalRuler && m_horizontalRuler->IsInstalled())
        m_horizontalRuler->UpdateRuler();
}

void ScrollerViewController::InvalidateGraphicRuler()
{
    for (RulerViewController* ruler : { m_horizontalRuler.get(), m_verticalRuler.get() })
        if (ruler && ruler->IsInstalled())
            ruler->UpdateRuler();
}

void ScrollerViewController::InvalidateUnitTile()
{
    if (m_unitTile)
        m_unitTile->Update(true);
}

int32_t ScrollerViewController::GetMinVertScrollValue() const
{
    return int32_t(std::lround(m_scrollView->GetMinScrollPosition().y * kFixedOne));
}

int32_t ScrollerViewController::GetMaxVertScrollValue() const
{
    return int32_t(std::lround(m_scrollView->GetMaxScrollPosition().y * kFixedOne));
}

int32_t ScrollerViewController::GetCurVertScrollValue() const
{
    return int32_t(std::lround(m_scrollView->GetScrollPosition().y * kFixedOne));
}

void ScrollerViewController::SetCurVertScrollValue(int32_t value)
{
    // The horizontal position is passed back unchanged, so only the vertical one moves; 98304
    // scrolls to 1.5.
    m_scrollView->ScrollTo({ m_scrollView->GetScrollPosition().x, value / kFixedOne }, true);
}

// Horizontal values are plain floats in the scroll view's units, without the fixed point scaling
// of the vertical ones.
float ScrollerViewController::GetMinHorzScrollValue() const
{
    return float(m_scrollView->GetMinScrollPosition().x);
}

float ScrollerViewController::GetMaxHorzScrollValue() const
{
    return float(m_scrollView->GetMaxScrollPosition().x);
}

float ScrollerViewController::GetCurHorzScrollValue() const
{
    return float(m_scrollView->GetScrollPosition().x);
}

void ScrollerViewController::SetCurHorzScrollValue(float value)
{
    m_scrollView->ScrollTo({ value, m_scrollView->GetScrollPosition().y }, true);
}

void ScrollerViewController::UserModeHasChangedNotification(int16_t mode)
{
    // The width is read before the toggle controller learns of the mode, to see whether the change
    // resized the area. The same width needs only the inset set again; a different one needs the
    // scroll view's subviews placed anew.
    const double width = m_toggle->GetToggleAreaWidth();
    m_toggle->UserModeHasChangedNotification(mode);
    if (width == m_toggle->GetToggleAreaWidth())
        AdjustScrollersAccordingToToggleView();
    else
        m_scrollView->RepositionSubviews();
    m_docView->UserModeHasChangedNotification(mode);
    ReinstallRulersIfNeeded();
}

// Both orientations get the same kind of bar, so the argument is unused.
// WindowViewChangeNotification relies on this class when it casts the bars to hand them a new
// theme.
Vireo::RefCountedObjPtr<CVScrollBar> ScrollerViewController::CreateScroller(bool)
{
    auto bar = Vireo::MakeRefCounted<NativeScrollerView>(m_window);
    bar->TakeLayoutTheme();
    return bar;
}

void ScrollerViewController::WindowViewChangeNotification(bool skipToggleArea)
{
    // Another layout may have another theme.
    for (CVScrollBar* bar : { m_scrollView->GetVerticalScroller(), m_scrollView->GetHorizontalScroller() })
        if (auto* themed = dynamic_cast<NativeScrollerView*>(bar))
            themed->TakeLayoutTheme();
    m_docView->WindowViewChangeNotification();
    if (!skipToggleArea)
        m_toggle->WindowViewChangeNotification();
}

// Brings the scrollable extent in line with the layout. The document view is sized first, then the
// extent is set, and the strips follow last because they depend on both. Without a layout nothing
// changes.
void ScrollerViewController::AdjustScrollbars()
{
    LayoutView* layout = m_docView->GetLayoutView();
    if (!layout)
        return;
    FitDocumentViewToLayout();
    // A list's layout view spans its rows; the rows in sight follow at the
    // next pass.
    if (m_window.IsMultiRowView())
        m_window.GetConsolidator().NeedsToUpdateMultiRowView(false);
    const Vireo::CoordRect f = layout->GetFrame();
    const double scale = m_window.GetScaleSetting();
    // A layout frame of 500 by 700 at scale 1.5 gives an extent of 750 by 1050.
    Vireo::Coord width = f.width * scale;
    Vireo::Coord height = f.height * scale;
    // A multi row view keeps the scaled layout frame as its extent; GetViewMax isn't consulted for
    // it.
    if (!m_window.IsMultiRowView())
        m_window.GetViewMax(width, height, true, false);
    m_scrollView->SetDocumentBounds({ 0, 0, width, height });
    UpdateAuxRulerViewsScrollableBounds();
    SynchronizeAuxRulerViewsWithDocView();
}

// The frame is in scaled units and the bounds are in layout units. At scale 2 a layout of 500 by
// 700 gets a frame of 1000 by 1400 with bounds of 500 by 700, so a point at 100 in the layout
// appears at 200.
void ScrollerViewController::FitDocumentViewToLayout()
{
    LayoutView* layout = m_docView->GetLayoutView();
    NDSDocumentView* doc = m_docView->GetDocumentView();
    if (!layout || !doc)
        return;
    const Vireo::CoordRect f = layout->GetFrame();
    const double scale = m_window.GetScaleSetting();
    // Its transform scales the layout into place.
    doc->SetFrame({ 0, 0, f.width * scale, f.height * scale });
    doc->SetExplicitBounds({ 0, 0, f.width, f.height });
}

// AdjustScrollbars takes the scale from the window and not from the argument, so the window's
// setting must already hold the new value. Tiling comes last because the strips' own sizes may
// change with the scale.
void ScrollerViewController::SetScaleFactor(float scale)
{
    m_docView->SetScaleFactor(scale);
    ApplyScaleToAuxRulerViews(scale);
    AdjustScrollbars();
    TileAuxRulerViewsWithContentFrame();
}

void ScrollerViewController::SetFrame(const Vireo::CoordRect& frame)
{
    m_scrollView->SetFrame(frame);
    if (m_toggleArea) {
        m_toggleArea->InitWithPositionAndSize({ frame.left, frame.height - ScrollView::kScrollerSize },
            { frame.width, ScrollView::kScrollerSize });
        m_toggleArea->UpdateToggleAreaForPlatformPreferredScrollerStyle(m_scrollView.get());
    }
    if (!m_kiosk)
        AdjustScrollersAccordingToToggleView();
}

void ScrollerViewController::OnAboutToScrollInteractively()
{
    m_window.OnAboutToScrollInteractively();
}

bool ScrollerViewController::AllowInteractiveScrolling() const
{
    return m_window.IsValidActiveDocWindow();
}

void ScrollerViewController::ScrollPositionHasChanged()
{
    SynchronizeAuxRulerViewsWithDocView();
    // The rows shown follow the viewport at the next notification pass.
    if (m_window.IsMultiRowView())
        m_window.GetConsolidator().NeedsToUpdateMultiRowView(false);
}

// Tiling runs in kiosk mode too; only the inset for the toggle area is skipped there.
void ScrollerViewController::DidRepositionSubviews()
{
    TileAuxRulerViewsWithContentFrame();
    if (!m_kiosk)
        AdjustScrollersAccordingToToggleView();
}

void ScrollerViewController::AdjustScrollersAccordingToToggleView()
{
    // The horizontal scroller starts where the toggle area ends.
    m_scrollView->SetHorizontalScrollerInset(m_toggle ? m_toggle->GetToggleAreaWidth() : 0);
    if (m_toggleArea && m_toggleArea->GetParent())
        m_toggleArea->NeedsDisplay();
}

// Null and already installed controllers are refused, so m_auxViews holds no null and no
// duplicate. A null before is therefore never found and means append. No tiling happens here: the
// caller has to run TileAuxRulerViewsWithContentFrame to give the strip its room.
void ScrollerViewController::AddAuxRulerView(AuxRulerViewController* controller, AuxRulerViewController* before)
{
    if (!controller || IsAuxRulerViewInstalled(controller))
        return;
    auto at = std::find(m_auxViews.begin(), m_auxViews.end(), before);
    m_auxViews.insert(at, controller);
    controller->WillBeInstalledToParentView(m_scrollView.get());
    m_scrollView->AddChild(controller->GetScrollableContent());
    controller->SetInstalled(true);
    // The scale is set before the parts are built, so that they are built at the window's current
    // scale.
    controller->SetScaleFactor(float(m_window.GetScaleSetting()));
    controller->RebuildPartsView();
}

// Undoes AddAuxRulerView and ignores a controller that isn't in the list. The room it took is
// given back only at the next tiling.
void ScrollerViewController::RemoveAuxRulerView(AuxRulerViewController* controller)
{
    auto at = std::find(m_auxViews.begin(), m_auxViews.end(), controller);
    if (at == m_auxViews.end())
        return;
    controller->WillBeInstalledToParentView(nullptr);
    controller->GetScrollableContent()->RemoveFromParent();
    m_auxViews.erase(at);
    controller->SetInstalled(false);
}

// A hidden strip stays in m_auxViews and counts as installed, so it keeps its place in the order
// for ShowAuxRulerView.
void ScrollerViewController::HideAuxRulerView(AuxRulerViewController* controller)
{
    if (controller)
        controller->GetScrollableContent()->SetVisible(false);
}

void ScrollerViewController::ShowAuxRulerView(AuxRulerViewController* controller)
{
    if (controller)
        controller->GetScrollableContent()->SetVisible(true);
}

// Moves an installed strip to the end of the order, which makes it the innermost at the next
// tiling. Its view stays attached and its installed state is untouched.
void ScrollerViewController::ReAddAuxRulerView(AuxRulerViewController* controller)
{
    auto at = std::find(m_auxViews.begin(), m_auxViews.end(), controller);
    if (at == m_auxViews.end())
        return;
    m_auxViews.erase(at);
    m_auxViews.push_back(controller);
}

bool ScrollerViewController::IsAuxRulerViewInstalled(const AuxRulerViewController* controller) const
{
    return std::find(m_auxViews.begin(), m_auxViews.end(), controller) != m_auxViews.end();
}

void ScrollerViewController::RebuildAuxRulerViews(bool)
{
    // A new layout may show the text ruler or not.
    ReinstallRulersIfNeeded();
    // Controllers that report kNoPart have no layout part to rebuild from and are left as they
    // are.
    for (AuxRulerViewController* controller : m_auxViews)
        if (controller->GetViewPartType() != AuxRulerViewController::kNoPart)
            controller->RebuildPartsView();
}

// Walks the strips from the outside in and gives the scroll view what remains. From 800 by 600, a
// top strip 20 high leaves 800 by 580 starting 20 lower, and a left strip 30 wide then leaves 770
// by 580. With the order reversed the left strip would get the full height instead.
void ScrollerViewController::TileAuxRulerViewsWithContentFrame()
{
    // If setting frames below leads back here through DidRepositionSubviews, the flag ends the
    // inner call at once, so passes don't nest.
    if (m_tiling)
        return;
    m_tiling = true;
    // The scrollers keep their rows: the zoom and mode bar's among them.
    Vireo::CoordRect content = m_scrollView->GetAreaInsideScrollers();
    IView* documentView = m_scrollView->GetDocumentView();
    for (AuxRulerViewController* controller : m_auxViews) {
        // The strip gets a copy, so whatever it does to the rectangle can't disturb the running
        // remainder. The size taken off is read from its view's frame, which must be current after
        // PrepareForEmbedding.
        Vireo::CoordRect rect = content;
        controller->PrepareForEmbedding(rect);
        if (controller->ShouldDisplay()) {
            const Vireo::CoordRect area = controller->GetScrollableContent()->GetFrame();
            switch (controller->GetPocketLocation()) {
            case AuxRulerViewController::kTop:
                content.top += area.height;
                content.height -= area.height;
                break;
            case AuxRulerViewController::kBottom:
                // Only the height shrinks, since a bottom strip doesn't move the top of the
                // content.
                content.height -= area.height;
                break;
            case AuxRulerViewController::kLeft:
                content.left += area.width;
                content.width -= area.width;
                break;
            default:
                break;
            }
        }
        controller->SynchronizeToView(documentView);
    }
    // Strips can ask for more than there is: 15 of height less a strip of 20 gives -5, which
    // becomes 0.
    content.width = std::max(0.0, content.width);
    content.height = std::max(0.0, content.height);
    // The strips were synchronized in the loop against the old content frame. Their scrollable
    // bounds and positions are worked out again once the new frame is set.
    m_scrollView->SetContentFrame(content);
    for (AuxRulerViewController* controller : m_auxViews)
        controller->UpdateScrollableBounds();
    SynchronizeAuxRulerViewsWithDocView();
    if (m_docView)
        m_docView->UpdateHeaderShownApart();
    m_tiling = false;
}

void ScrollerViewController::SynchronizeAuxRulerViewsWithDocView()
{
    IView* documentView = m_scrollView->GetDocumentView();
    for (AuxRulerViewController* controller : m_auxViews)
        controller->SynchronizeToView(documentView);
}

void ScrollerViewController::UpdateAuxRulerViewsScrollableBounds()
{
    for (AuxRulerViewController* controller : m_auxViews)
        controller->UpdateScrollableBounds();
}

void ScrollerViewController::UpdateGutterView()
{
    // Only gutters that are in the list are reached; one that isn't installed gets no update.
    for (AuxRulerViewController* controller : m_auxViews)
        if (auto* gutter = dynamic_cast<GutterViewController*>(controller))
            gutter->UpdateGutterView();
}

void ScrollerViewController::ApplyScaleToAuxRulerViews(float scale)
{
    for (AuxRulerViewController* controller : m_auxViews)
        controller->SetScaleFactor(scale);
}

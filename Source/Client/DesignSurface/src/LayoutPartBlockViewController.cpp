/*
 * Hosts the block view of one layout part and supplies it with state, bounds and render styles. A
 * style request gathers window, theme and part settings into a context and passes them to the
 * shared render style manager, which picks the style for the normal or alternate look. The
 * constructor makes this controller the host of the block view, and the destructor still needs
 * that view to undo the link.
 */
#include "DesignSurface/LayoutPartBlockViewController.h"

#include "DesignSurface/DSResources.h"
#include "DesignSurface/LayoutObjectRenderProxyManager.h"
#include "DesignSurface/LayoutPartBlockView.h"
#include "DesignSurface/LayoutView.h"
#include "DesignSurface/PartsView.h"
#include "DesignSurface/RenderStyleManager.h"
#include "DesignSurface/StyleValues.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TNWindowModel.h"

LayoutPartBlockViewController::LayoutPartBlockViewController(int16_t partIndex, PartsView& partsView,
    LayoutPartBlockView& blockView, const Vireo::CoordRect& bounds)
    : m_partIndex(partIndex), m_partsView(partsView), m_blockView(&blockView), m_bounds(bounds)
{
    m_blockView->SetHostView(this);
}

LayoutPartBlockViewController::~LayoutPartBlockViewController()
{
    m_blockView->SetHostView(nullptr);
    // Child blocks may name this controller as their host too. They are unlinked as well, or they
    // would keep a dangling pointer; children with another host keep it.
    for (const auto& child : m_blockView->GetChildren())
        if (auto* block = dynamic_cast<CSSBlockView*>(child.get()); block && block->GetHostView() == this)
            block->SetHostView(nullptr);
}

IBlockHostView::State LayoutPartBlockViewController::GetState() const
{
    return m_partsView.GetPartState(m_partIndex);
}

void LayoutPartBlockViewController::ScheduleComponentLayout(bool layoutNeeded, bool styleChanged)
{
    const Vireo::TNWindowModel& window = m_partsView.GetWindow();
    const int16_t mode = window.GetUserMode();
    const bool forPreview = mode == Vireo::DataEntryView::kPreviewMode || mode == Vireo::DataEntryView::kPrintingMode;
    // The bounds are read again just for a layout change, and stay as they were when the index no
    // longer resolves. This happens before the block is marked, so they are current when it lays
    // out.
    if (layoutNeeded)
        if (const Vireo::LayoutPart* part = m_partsView.GetLayoutPart(m_partIndex))
            m_bounds = m_partsView.GetPartBounds(*part, forPreview);
    m_blockView->SetNeedsLayout(layoutNeeded, true);
    if (styleChanged) {
        m_blockView->ObjectStyleChanged();
        m_blockView->UpdateObjectStyleInfoIfNeeded(false);
    }
}

RenderStyle* LayoutPartBlockViewController::GetWritableStyle(const Vireo::CoordRect& rect, Component component,
    State state)
{
    const Vireo::TNWindowModel& window = m_partsView.GetWindow();
    const auto& layout = window.GetLayout();
    const Vireo::ObjectStyle* style = m_partsView.GetPartStyle(m_partIndex);
    const Vireo::LayoutPart* part = m_partsView.GetLayoutPart(m_partIndex);
    if (!layout || !style || !part)
        return nullptr;
    const Vireo::TNTheme& theme = layout->GetTheme();
    RenderStyleContext context;
    context.userMode = window.GetUserMode();
    context.viewStyle = window.GetViewStyle();
    context.stateFlags = window.GetStateFlags();
    context.hasView = true;
    context.isObjectStyle = false;
    context.isPart = true;
    context.isHeaderPart = part->GetType() == Vireo::LayoutPart::kHeader;
    context.isFooterPart = part->GetType() == Vireo::LayoutPart::kFooter;
    context.classicTheme = layout->IsClassicTheme();
    context.imageData = DSImageDataOf(&window.GetFileUser());
    if (const LayoutView* lv = m_partsView.GetLayoutView())
        context.layoutViewFlags = lv->GetPrintFlags();
    // The look is told by address, not by content: a style with equal values that is not the
    // part's own alternate style object counts as normal.
    const bool alt = style == &part->GetAlternateStyle();
    // Named part styles are kept by the part's style type.
    const uint8_t type = alt ? Vireo::TNStyle::kBodyPartAlt : Vireo::TNStyle::kPart;
    auto source = [style, &theme, type](Component c, State s) { return StyleValues::FromStyle(*style, theme, type, c, s); };
    context.innerBorderComponent = source(Vireo::TNStyle::kInnerBorder, state);
    auto shared = m_partsView.GetRenderProxyManager().GetRenderStyleManager().GetPartStyleFor(m_partIndex, alt, source,
        component, state, &rect, context);
    // The caller borrows the style and must not delete it; the local reference ends with this
    // return.
    return shared.get();
}

const RenderStyle* LayoutPartBlockViewController::GetStyle(const Vireo::CoordRect& rect, Component component,
    State state) const
{
    // GetWritableStyle reads the members of this controller without changing them, so both
    // accessors can share one lookup.
    return const_cast<LayoutPartBlockViewController*>(this)->GetWritableStyle(rect, component, state);
}

bool LayoutPartBlockViewController::HasBackgroundColorOverride(Component component, State state, igColor* out) const
{
    const Vireo::TNWindowModel& window = m_partsView.GetWindow();
    const auto& layout = window.GetLayout();
    const LayoutView* lv = m_partsView.GetLayoutView();
    const Vireo::LayoutPart* part = m_partsView.GetLayoutPart(m_partIndex);
    // The override is confined to printing with a classic theme, and to parts without alternate
    // rows. A false result leaves out untouched, so it may be read just after true.
    if (!out || !layout || !layout->IsClassicTheme() || !lv || !lv->IsPrinting() || !part
        || (part->GetFlags() & Vireo::LayoutPart::kAlternateRows))
        return false;
    const RenderStyle* style = GetStyle(m_bounds, component, state);
    // The match with white is exact, so a near white keeps its own color.
    if (!style || !(style->Background().color == igColor::kWhite))
        return false;
    // White part backgrounds stay off printed classic pages.
    *out = { 1, 1, 1, 0 };
    return true;
}

bool LayoutPartBlockViewController::IsInHeaderOrFooterOrNav() const
{
    const Vireo::LayoutPart* part = m_partsView.GetLayoutPart(m_partIndex);
    return part && (part->GetType() == Vireo::LayoutPart::kHeader || part->GetType() == Vireo::LayoutPart::kFooter);
}

bool LayoutPartBlockViewController::IsLayoutMode() const
{
    return m_partsView.GetWindow().GetUserMode() == Vireo::DataEntryView::kLayoutMode;
}

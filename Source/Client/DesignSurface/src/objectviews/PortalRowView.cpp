/*
 * Shows one row of a portal: it builds views for the portal's child objects, ties them to a record
 * and draws the row's background box. Setup is the entry point and can run again with another
 * index; existing child views are kept and marked with the new record. The mouse handlers record
 * pressed and hover flags, which ComputeComponent and ComputeState turn into a style choice when
 * DrawView runs. Mode, shown row count and style are read from m_portal at each use, so a redraw
 * follows the portal's present state.
 */
#include "DesignSurface/PortalRowView.h"

#include "DesignSurface/CSSBoxRenderer.h"
#include "DesignSurface/ImageCacheEntryBuilder.h"
#include "DesignSurface/LayoutObjectBehavior.h"
#include "DesignSurface/LayoutObjectRenderProxy.h"
#include "DesignSurface/LayoutObjectRenderProxyManager.h"
#include "DesignSurface/LayoutView.h"
#include "DesignSurface/LayoutViewBuilder.h"
#include "DesignSurface/LayoutViewController.h"
#include "DesignSurface/PortalLayoutObjectView.h"
#include "DesignSurface/PortalRowViewImageCacheEntryDelegate.h"
#include "DesignSurface/RenderStyle.h"
#include "Lattice/IEvent.h"
#include "Lattice/ImageCacheEntry.h"
#include "Trellis/DataEntryView.h"
#include "Trellis/LayoutObjectStore.h"
#include "Trellis/PortalLayoutObject.h"
#include "Trellis/ScriptRuntimeBase.h"
#include "Trellis/ScriptTrigger.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TNTheme.h"
#include "Trellis/TNWindowModel.h"

namespace {

using DEV = Vireo::DataEntryView;

bool DefinesState(const Vireo::TNStyle* style, Vireo::TNStyle::State state)
{
    // The callback cannot stop the walk early, so the flag is or-ed to keep an earlier match. A
    // null style defines no state.
    bool defined = false;
    if (style)
        style->ForEach([&](Vireo::TNStyle::Component, Vireo::TNStyle::State s, Vireo::TNStyle::Property, const auto&) {
            defined = defined || s == state;
        });
    return defined;
}

}

int64_t PortalRowView::GetRowOffset() const
{
    // Browse mode counts from the portal's initial row: with initial row 4, index 2 gives 6. Other
    // modes ignore scrolling and count from 1, so index 2 gives 3.
    return m_portal.GetMode() == DEV::kBrowseMode ? m_index + m_portal.GetInitialRow() : m_index + 1;
}

void PortalRowView::Setup(int64_t index)
{
    m_index = index;
    m_generation = m_portal.GetGeneration();
    m_record = m_portal.GetRelatedRowFromRowIndex(index);
    const int16_t mode = m_portal.GetMode();
    const LayoutView* lv = m_portal.GetLayoutView();
    // Find mode, layout mode and blank forms have no related records to count, so just the first
    // row is filled there.
    if (mode == DEV::kFindMode || mode == DEV::kLayoutMode || (lv && (lv->GetPrintFlags() & LayoutView::kBlankForm)))
        m_populated = index == 0;
    else
        m_populated = index < m_portal.GetShownRowCount();
    // Child views are made the first time the row is populated and reused afterwards. This must
    // come before the visibility loop and MarkChildViews, or new views would miss both.
    if (m_populated && !HasChildObjectViews())
        BuildChildViews();
    // Only object views are hidden; other children of the row keep their visibility.
    for (const auto& child : GetChildren())
        if (dynamic_cast<LayoutObjectView*>(child.get()))
            child->SetVisible(m_populated);
    MarkChildViews();
    if (m_populated)
        if (LayoutObjectRenderProxyManager* manager = m_portal.GetProxyManager())
            manager->NotifyChangeInRepresentedRowForView(this);
    NeedsDisplay();
}

bool PortalRowView::HasChildObjectViews() const
{
    for (const auto& child : GetChildren())
        if (dynamic_cast<LayoutObjectView*>(child.get()))
            return true;
    return false;
}

void PortalRowView::BuildChildViews()
{
    const LayoutObjectBehavior* behavior = m_portal.GetBehavior();
    const Vireo::PortalLayoutObject* portal = m_portal.GetPortalObject();
    LayoutView* lv = m_portal.GetLayoutView();
    LayoutViewController* controller = lv ? lv->GetController() : nullptr;
    LayoutViewBuilder* builder = controller ? controller->GetLayoutViewBuilder() : nullptr;
    // The conditional yields a temporary smart pointer, and binding it to a const reference
    // extends its life to the end of the function.
    const auto& layout = behavior ? behavior->GetWindow().GetLayout() : nullptr;
    if (!portal || !builder || !layout)
        return;
    const Vireo::LayoutObjectStore& store = layout->GetObjectStore();
    // Popovers among the portal's children get no view in the row.
    for (auto key : store.GetChildren(portal->GetKey()))
        if (const Vireo::LayoutObject* object = store.GetObject(key); object && object->GetKind() != Vireo::LayoutObject::kPopover)
            builder->CreateViewsForObject(*this, *object, false);
}

void PortalRowView::MarkChildViews()
{
    // An unpopulated row hands out record 0, so its views do not keep the record they showed
    // before.
    const uint64_t record = m_populated ? m_record : 0;
    const int64_t offset = GetRowOffset();
    for (const auto& child : GetChildren())
        IView::TraverseViewAndDescendants(child.get(), [&](IView* v) {
            if (auto* object = dynamic_cast<LayoutObjectView*>(v))
                object->SetPortalRow(record, offset);
        });
}

void PortalRowView::SetRetiredToPool(bool retired)
{
    m_retired = retired;
    const LayoutView* lv = m_portal.GetLayoutView();
    // While printing, a retired row leaves the view tree at once; otherwise it stays attached and
    // only the flag changes.
    if (retired && lv && lv->IsPrinting())
        RemoveFromParent();
}

bool PortalRowView::UseAltRowStyle() const
{
    const Vireo::PortalLayoutObject* portal = m_portal.GetPortalObject();
    // Parity is taken from the row's place in the whole portal, so the banding moves with the
    // records when scrolling: initial row 1 with index 1 and initial row 2 with index 0 both give
    // 2, an alternate row.
    return portal && portal->GetStyleFlag(Vireo::TNStyle::kPortalAltBackground)
        && (m_portal.GetInitialRow() + m_index) % 2 == 0;
}

bool PortalRowView::DrawInteractiveStates() const
{
    const Vireo::PortalLayoutObject* portal = m_portal.GetPortalObject();
    return portal && m_portal.GetMode() == DEV::kBrowseMode && m_index < m_portal.GetShownRowCount()
        && !portal->GetOwningGroupButton();
}

bool PortalRowView::DrawCustomHighlight() const
{
    return m_portal.ActiveRowStyleDefined() && m_portal.RowContainsActiveObject(m_index);
}

bool PortalRowView::StyleDefinesState(Vireo::TNStyle::State state) const
{
    const Vireo::PortalLayoutObject* portal = m_portal.GetPortalObject();
    const LayoutObjectBehavior* behavior = m_portal.GetBehavior();
    if (!portal)
        return false;
    // Looks in the object's local style first, then its named theme style, then the theme's
    // default for its kind; one definition at any level is enough.
    if (DefinesState(&portal->GetStyle().local, state))
        return true;
    const auto& layout = behavior ? behavior->GetWindow().GetLayout() : nullptr;
    if (!layout)
        return false;
    const Vireo::TNTheme& theme = layout->GetTheme();
    return DefinesState(theme.GetNamedStyle(portal->GetStyle().styleName, portal->GetKind()), state)
        || DefinesState(&theme.GetKindStyle(portal->GetKind()), state);
}

bool PortalRowView::DrawPressedState() const
{
    // A pressed row shows while the click waits on the portal's entry trigger.
    const Vireo::PortalLayoutObject* portal = m_portal.GetPortalObject();
    const Vireo::ScriptRuntimeBase* runtime = m_portal.GetScriptRuntime();
    return m_pressed && DrawInteractiveStates() && runtime && runtime->IsTriggerPending() && portal
        && portal->GetScriptTrigger(Vireo::ScriptTrigger::kOnObjectEnter, false);
}

bool PortalRowView::DrawHoverState() const
{
    return m_hover && DrawInteractiveStates() && StyleDefinesState(Vireo::TNStyle::kHover);
}

Vireo::TNStyle::Component PortalRowView::ComputeComponent() const
{
    const bool pressed = DrawPressedState();
    // The active row look gives way to a press but not to hover, so kActivePortalRow can be paired
    // with kHover.
    if (DrawCustomHighlight() && !pressed)
        return Vireo::TNStyle::kActivePortalRow;
    // A pressed or hovered row falls back to the plain row component, because those states are
    // looked up there and not on the alternate one.
    if (UseAltRowStyle() && !pressed && !DrawHoverState())
        return Vireo::TNStyle::kPortalRowAlternate;
    return Vireo::TNStyle::kPortalRow;
}

Vireo::TNStyle::State PortalRowView::ComputeState() const
{
    // Pressed is tested before hover, since a row under the pointer can be both.
    if (DrawPressedState())
        return Vireo::TNStyle::kPressed;
    if (DrawHoverState())
        return Vireo::TNStyle::kHover;
    return Vireo::TNStyle::kNormal;
}

void PortalRowView::DrawView(IGraphics& graphics, const Vireo::CoordRect& dirty)
{
    LayoutObjectRenderProxy* proxy = m_portal.GetProxy();
    if (!m_portal.GetPortalObject() || !proxy) {
        BaseBackedView::DrawView(graphics, dirty);
        return;
    }
    // The row's box stops at the portal's border.
    const Vireo::CoordRect inPortal = ConvertRectToView(GetBounds(), &m_portal).Intersect(m_portal.GetInnerRect());
    // The clipped box is converted back because drawing happens in the row's own coordinates. A
    // row scrolled fully out of the portal gives an empty box and draws no background.
    const Vireo::CoordRect box = m_portal.ConvertRectToView(inPortal, this);
    auto style = box.width > 0 && box.height > 0 ? proxy->GetRenderStyle(&box, ComputeComponent(), ComputeState()) : nullptr;
    if (style) {
        CSSBoxRenderer renderer(graphics, *style, false, false, false, false);
        renderer.RenderBox(box);
    }
    BaseBackedView::DrawView(graphics, dirty);
}

void PortalRowView::OnMouseDown(const IMouseButtonDownEvent* event)
{
    if (m_portal.GetMode() == DEV::kBrowseMode) {
        // The clicked row is stored before the event is passed on, so the portal already knows it
        // when it handles the click.
        m_portal.SetLastClickedRowOffset(GetRowOffset());
        m_pressed = true;
        NeedsDisplay();
    }
    if (event)
        PassEventToView(&m_portal, *event);
}

void PortalRowView::OnMouseUp(const IMouseButtonUpEvent* event)
{
    // Cleared in every mode, so a mode change during a press cannot leave the row pressed.
    m_pressed = false;
    NeedsDisplay();
    if (event && m_portal.GetMode() == DEV::kLayoutMode)
        PassEventToView(&m_portal, *event);
}

void PortalRowView::OnMouseEnter(const IMouseEnterEvent*)
{
    if (m_portal.GetMode() != DEV::kBrowseMode)
        return;
    m_hover = true;
    NeedsDisplay();
}

void PortalRowView::OnMouseLeave(const IMouseLeaveEvent*)
{
    m_hover = false;
    NeedsDisplay();
}

std::unique_ptr<ImageCacheEntry> PortalRowView::CreateImageCacheForView()
{
    PortalRowViewImageCacheEntryDelegate delegate(*this);
    // When the builder makes no entry, a fallback with zero insets is returned, at the window's
    // scale or at 1 if that is missing or not positive.
    if (auto entry = ImageCacheEntryBuilder(delegate).CreateImageCacheEntry())
        return entry;
    const Vireo::TNWindowModel* window = delegate.GetDocWindow();
    const double scale = window && window->GetDataEntryScaleFactor() > 0 ? window->GetDataEntryScaleFactor() : 1;
    return std::make_unique<ImageCacheEntry>(*this, 0, 0, 0, 0, float(scale), kCenterFixed, true);
}

std::string PortalRowView::DebugStr() const
{
    return BaseBackedView::DebugStr() + " row-index: " + std::to_string(m_index);
}

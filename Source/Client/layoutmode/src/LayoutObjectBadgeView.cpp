/*
 * Shows small badge icons over a layout object and answers hit tests and tooltips for them.
 * AttachTo creates the view, has Init tie it to the object and to a badge manager, and keeps it
 * only if there is something to show. Drawing, hit tests and tooltips all take their rectangles
 * from that one manager. While the object's text is being edited, IsEditing turns off both the
 * drawing and HasToolTip.
 */
#include "layoutmode/LayoutObjectBadgeView.h"

#include "DesignSurface/IActiveObjectView.h"
#include "DesignSurface/LayoutObjectBehavior.h"
#include "DesignSurface/LayoutObjectRenderProxyManager.h"
#include "DesignSurface/LayoutObjectView.h"
#include "DesignSurface/LayoutView.h"
#include "DesignSurface/TabPanelLayoutObjectView.h"

#include "Lattice/IGraphics.h"
#include "Lattice/IImage.h"
#include "Trellis/LayoutObject.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TNWindowModel.h"

namespace {

using Mgr = LayoutBadgeMgr;
using Vireo::CoordPoint;
using Vireo::CoordRect;

// Left and top edges belong to a rectangle, right and bottom ones do not.
bool InRect(const CoordRect& r, const CoordPoint& p)
{
    // Two badges that share an edge never both claim a point on it, and an empty rectangle holds
    // no point at all.
    return p.x >= r.left && p.x < r.Right() && p.y >= r.top && p.y < r.Bottom();
}

// Later badges paint over earlier ones where their rectangles overlap. The two slide arrows are
// absent because DrawView paints them in a loop of its own; a corner badge left out here would not
// be drawn.
constexpr uint16_t kDrawOrder[] = { Mgr::kQuickFind, Mgr::kConditionalFormatting, Mgr::kProgrammaticAppearance,
    Mgr::kTooltip, Mgr::kScriptTrigger, Mgr::kNoPrint, Mgr::kButton, Mgr::kPopover, Mgr::kPlaceholder };

void DrawIcon(IGraphics& graphics, const char* name, const CoordRect& rect)
{
    // A badge without an icon name, or whose image is not found, is skipped without stopping the
    // others.
    if (!name)
        return;
    if (IImage* image = LayoutBadgeMgr::GetImage(name))
        graphics.DrawImage(*image, rect);
}

}

LayoutObjectView* LayoutObjectBadgeView::GetObjectView() const { return m_objectView.get(); }

void LayoutObjectBadgeView::Init(LayoutObjectView& objectView)
{
    m_objectView = &objectView;
    // m_manager is empty until this line, which is why the other methods test it before use.
    m_manager = std::make_unique<LayoutBadgeMgr>(objectView);
    SetVisible(true);
    // Badges reach 10 units beyond the object and stand in front of its parts.
    SetClippedByParent(false);
}

void LayoutObjectBadgeView::AttachTo(LayoutObjectView& objectView)
{
    auto badges = Vireo::MakeRefCounted<LayoutObjectBadgeView>();
    badges->Init(objectView);
    // Without badges the view is not added to the object, and returning gives up the reference
    // held here.
    if (badges->m_manager->GetCornerCount() + badges->m_manager->GetArrowCount() == 0)
        return;
    // Adding comes before sizing because Resize looks at the parent to choose the frame's
    // coordinates.
    objectView.AddChild(badges.get());
    badges->Resize();
}

void LayoutObjectBadgeView::Resize()
{
    LayoutObjectView* object = GetObjectView();
    if (!object || !m_manager || m_manager->GetCornerCount() + m_manager->GetArrowCount() == 0)
        return;
    const CoordRect b = object->GetBounds();
    CoordRect frame { -10, -10, b.left + b.width + 10, b.top + b.height + 10 };
    // The frame is worked out in the object's coordinates, which serve as they are when the object
    // is the parent. Under another parent they must be converted, or the badges would land in the
    // wrong place.
    IView* parent = GetParent();
    if (parent && parent != object)
        frame = object->ConvertRectToView(frame, parent);
    SetFrame(frame);
}

bool LayoutObjectBadgeView::HitTest(const CoordPoint& point) const
{
    const Vireo::TNWindowModel* window = m_manager ? m_manager->GetWindowModel() : nullptr;
    // Badges can be hit only in a layout with full access; a missing manager, window model or
    // layout counts as no hit.
    if (!window || !window->GetLayout() || window->GetLayout()->GetLayoutAccess() != Vireo::TNLayout::kFullAccess)
        return false;
    // The corner badges are tested as one rectangle here, while the tooltip tests them one by one,
    // so a hit does not promise a tooltip text.
    if (m_manager->GetCornerCount() > 0 && InRect(m_manager->GetRectForAllCornerBadges(), point))
        return true;
    uint16_t shown = 0;
    for (uint16_t arrow : { Mgr::kSlideLeft, Mgr::kSlideUp })
        if (m_manager->Has(arrow) && InRect(m_manager->GetRectForOtherBadge(arrow, shown), point))
            return true;
    return false;
}

Vireo::unistring LayoutObjectBadgeView::GetToolTipUnistring(const CoordPoint& point) const
{
    if (!m_manager)
        return {};
    const Mgr& m = *m_manager;
    uint16_t shown = 0;
    auto at = [&](uint16_t badge) {
        if (!m.Has(badge))
            return false;
        const bool arrow = badge == Mgr::kSlideLeft || badge == Mgr::kSlideUp;
        return InRect(arrow ? m.GetRectForOtherBadge(badge, shown) : m.GetRectForBadge(badge), point);
    };
    // The first match wins, so this order settles which text appears where rectangles overlap: a
    // point in both the tooltip and the button badge gives the tooltip's text. The order is
    // independent of kDrawOrder.
    if (at(Mgr::kTooltip))
        return m.GetTooltipTooltip();
    if (at(Mgr::kQuickFind))
        return m.GetQuickFindTooltip();
    if (at(Mgr::kScriptTrigger))
        return m.GetObjectScriptTriggerTooltip();
    if (at(Mgr::kNoPrint))
        return Mgr::GetPlainTooltip(Mgr::kNoPrint);
    if (at(Mgr::kButton))
        return m.GetButtonTooltip();
    if (at(Mgr::kPopover))
        return Mgr::GetPlainTooltip(Mgr::kPopover);
    if (at(Mgr::kSlideLeft))
        return Mgr::GetPlainTooltip(Mgr::kSlideLeft);
    if (at(Mgr::kSlideUp))
        return Mgr::GetPlainTooltip(Mgr::kSlideUp);
    if (at(Mgr::kProgrammaticAppearance))
        return m.GetHideConditionTooltip();
    if (at(Mgr::kPlaceholder))
        return m.GetPlaceholderTextTooltip();
    if (at(Mgr::kConditionalFormatting))
        return m.GetConditionalFormattingTooltip();
    return {};
}

bool LayoutObjectBadgeView::HasToolTip() const
{
    // DrawView paints no badges during editing, so a tooltip would then describe something that is
    // not on screen.
    return m_manager && !IsEditing() && m_manager->GetCornerCount() + m_manager->GetArrowCount() > 0;
}

namespace {

// The object view being edited with interactive text, if any.
LayoutObjectView* EditedView(const LayoutObjectView& view)
{
    const LayoutView* layoutView = view.GetLayoutView();
    auto* host = layoutView ? dynamic_cast<IActiveObjectView*>(layoutView->GetActiveObjectView()) : nullptr;
    LayoutObjectView* interactive = host ? host->GetInteractiveView() : nullptr;
    if (!interactive || !interactive->GetTextView())
        return nullptr;
    // Callers compare the result with the view that carries the badges; the host's original view
    // is preferred to the interactive one when there is one.
    return host->GetOriginalView() ? host->GetOriginalView() : interactive;
}

bool IsGroupButtonOf(const LayoutObjectView& edited, const Vireo::LayoutObject* object)
{
    const Vireo::LayoutObject* editedObject = edited.GetLayoutObject();
    const Vireo::LayoutObject* owner = editedObject ? editedObject->GetOwningGroupButton() : nullptr;
    return owner && object && owner->GetKey() == object->GetKey();
}

}

bool LayoutObjectBadgeView::IsEditing() const
{
    LayoutObjectView* view = GetObjectView();
    LayoutObjectView* edited = view ? EditedView(*view) : nullptr;
    if (!edited)
        return false;
    const Vireo::LayoutObject* object = view->GetLayoutObject();
    const Vireo::LayoutObject* editedObject = edited->GetLayoutObject();
    // Besides the view itself, a view nested in it counts, and so does another view of the same
    // object in the same repetition. Editing repetition 2 through such a view leaves the badges of
    // repetition 1 in place.
    const bool same = edited == view || edited->IsDescendantOf(view)
        || (object && editedObject && object->GetKey() == editedObject->GetKey()
            && edited->GetRepetition() == view->GetRepetition());
    return same || IsGroupButtonOf(*edited, object);
}

void LayoutObjectBadgeView::DrawView(IGraphics& graphics, const CoordRect& dirty)
{
    (void)dirty;
    LayoutObjectView* view = GetObjectView();
    if (!view || !m_manager)
        return;
    if (IsEditing()) {
        LayoutObjectView* edited = EditedView(*view);
        const Vireo::LayoutObject* object = view->GetLayoutObject();
        // Only the group button that owns the edited object reports a rendering change; in the
        // other editing cases the badges are simply not drawn.
        if (edited && object && IsGroupButtonOf(*edited, object) && view->GetProxyManager())
            view->GetProxyManager()->NotifyChangeInObjectRendering(object->GetKey());
        return;
    }
    const Mgr& m = *m_manager;
    const bool tab = dynamic_cast<TabPanelLayoutObjectView*>(view) != nullptr;
    if (m.GetCornerCount() > 0) {
        for (uint16_t badge : kDrawOrder) {
            if (!m.Has(badge))
                continue;
            // On a tab panel these four badges ask for the other form of their icon; in all other
            // cases the flag is false.
            const bool atLabel = badge == Mgr::kConditionalFormatting || badge == Mgr::kProgrammaticAppearance
                || badge == Mgr::kTooltip || badge == Mgr::kPlaceholder;
            DrawIcon(graphics, m.GetIconResName(badge, tab && atLabel), m.GetRectForBadge(badge));
        }
    }
    if (m.GetArrowCount() > 0) {
        for (uint16_t arrow : { Mgr::kSlideLeft, Mgr::kSlideUp }) {
            if (!m.Has(arrow))
                continue;
            // shown goes into the rectangle call and picks the icon afterwards, so the rectangle
            // has to be asked for first.
            uint16_t shown = arrow;
            const CoordRect rect = m.GetRectForOtherBadge(arrow, shown);
            DrawIcon(graphics, m.GetIconResName(shown, false), rect);
        }
    }
}

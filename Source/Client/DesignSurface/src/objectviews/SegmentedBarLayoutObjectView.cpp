/*
 * Splits a bar into equal segments, draws the dividers between them, tracks the active segment and
 * lets segments be reordered by dragging. Button children go into a container view, and
 * LayoutSegments rebuilds m_segments from them, then computes frames, shifts them for a drag,
 * places the views, and refreshes dividers and checked state in that order. The order of segments
 * comes from the layout's object store, while m_activeKey names the active one by key, with 0 for
 * none. Messages either refresh the active segment or schedule a new layout, and a refresh that
 * arrives during a press is put off.
 */
#include "DesignSurface/SegmentedBarLayoutObjectView.h"

#include "DesignSurface/ButtonLayoutObjectView.h"
#include "DesignSurface/CSSBlockView.h"
#include "DesignSurface/ILayoutObjectViewDelegate.h"
#include "DesignSurface/ImageCacheEntryStore.h"
#include "LayoutObjectImageCacheEntryDelegate.h"
#include "DesignSurface/LayoutObjectBehavior.h"
#include "DesignSurface/LayoutObjectRenderProxyManager.h"
#include "DesignSurface/PopoverLayoutObjectView.h"
#include "DesignSurface/RenderStyle.h"
#include "DesignSurface/SegmentsOverlayView.h"
#include "Lattice/IEvent.h"
#include "Lattice/IGraphics.h"
#include "Lattice/ImageCacheEntry.h"
#include "Trellis/BaseStyleConverter.h"
#include "Trellis/LayoutObjectStore.h"
#include "Trellis/SegmentedBarLayoutObject.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TNWindowModel.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <cstdlib>

namespace {

// Holds the segment views and the dividers above them; never hit itself.
class SegmentsContainerView : public IView {
public:
    bool HitTest(const Vireo::CoordPoint&) const override { return false; }
    std::string DebugStr() const override { return "SegmentsContainerView"; }
};

// How the dividers between segments are drawn: the left edge's line of
// the bar's divider component, inset by its left and right padding.
struct DividerStyle {
    int lineStyle = 1; // 1 none, 3 dotted, 4 dashed, any other solid
    Vireo::Coord width = 0, paddingLeft = 0, paddingRight = 0;
    igColor color { 0, 0, 0, 0 };
};

DividerStyle DividerStyleOf(const LayoutObjectView& bar)
{
    DividerStyle d;
    const LayoutObjectBehavior* behavior = bar.GetBehavior();
    const Vireo::LayoutObject* object = bar.GetLayoutObject();
    const auto& layout = behavior ? behavior->GetWindow().GetLayout() : nullptr;
    // Without an object or layout the default style stands, whose line style 1 means no dividers.
    if (!object || !layout)
        return d;
    using S = Vireo::TNStyle;
    const Vireo::BaseStyleConverter c(object->GetStyle(), layout->GetTheme(), object->GetKind(), S::kButtonBarDividers,
        S::kNormal);
    // Text that is not a number gives 0, which counts as solid like every value other than 1, 3
    // and 4.
    d.lineStyle = std::atoi(c.GetText(S::kBorderLeftStyle).c_str());
    d.width = std::max(0.f, c.GetLength(S::kBorderLeftWidth).value);
    d.paddingLeft = c.GetLength(S::kPaddingLeft).value;
    d.paddingRight = c.GetLength(S::kPaddingRight).value;
    const S::Color color = c.GetColor(S::kBorderLeftColor);
    // With no colour set, the default stays, which is fully transparent.
    if (!color.none)
        d.color = { color.red, color.green, color.blue, color.alpha };
    return d;
}

// One divider line between two segments, drawn through its middle.
class SegmentDividerLineView : public IView {
public:
    SegmentDividerLineView(bool vertical, const DividerStyle& style) : m_vertical(vertical), m_style(style) {}
    void SetStyle(bool vertical, const DividerStyle& style)
    {
        m_vertical = vertical;
        m_style = style;
    }
    bool HitTest(const Vireo::CoordPoint&) const override { return false; }
    void DrawView(IGraphics& g, const Vireo::CoordRect&) override
    {
        // The shared image is tried first; DrawLine is the fallback whenever DrawFromImage could
        // not draw.
        if (m_style.lineStyle == 1 || DrawFromImage(g))
            return;
        DrawLine(g);
    }
    // Every divider of one bar and look shares one image, stretched along the line.
    std::string GetImageCacheKey() const
    {
        // The lookup takes a mutable view because it can return one; nothing is changed through it
        // here.
        const SegmentedBarLayoutObjectView* bar
            = SegmentedBarLayoutObjectView::GetSegmentedBarLOVFromDescendent(const_cast<SegmentDividerLineView*>(this));
        const std::string key = bar ? bar->GetImageCacheKey() : std::string();
        // An empty key means the bar cannot be cached, and DrawFromImage then gives up on the
        // image.
        if (key.empty())
            return {};
        // Only direction and dashing are added, as in "...vert0dash1". Width and colour have to be
        // told apart by the bar's own key.
        return key + "vert" + (m_vertical ? "1" : "0") + "dash" + (IsDashed() ? "1" : "0");
    }
    std::unique_ptr<ImageCacheEntry> CreateImageCacheForView()
    {
        // A solid line can be stretched without changing its look, but dashes cannot. A dashed
        // line takes the tile type of its own direction, which is horizontal in a vertical bar.
        const CenterTileType tile = !IsDashed() ? kCenterStretch : m_vertical ? kCenterHorizontal : kCenterVertical;
        auto entry = std::make_unique<ImageCacheEntry>(*this, 0, 0, 0, 0, float(ScaleFactor()), tile, true);
        // The renderer calls DrawLine directly, since DrawView would look for the image that is
        // just being made. The cast requires that the view passed in is a divider.
        entry->SetRenderer([](IView& view, IGraphics& g) { static_cast<SegmentDividerLineView&>(view).DrawLine(g); });
        return entry;
    }

private:
    // The width test matters beyond looks: DrawLine divides by the width when it works out the
    // dashes.
    bool IsDashed() const { return m_style.width > 0 && (m_style.lineStyle == 3 || m_style.lineStyle == 4); }
    double ScaleFactor() const
    {
        const SegmentedBarLayoutObjectView* bar
            = SegmentedBarLayoutObjectView::GetSegmentedBarLOVFromDescendent(const_cast<SegmentDividerLineView*>(this));
        const double scale = bar && bar->GetBehavior() ? bar->GetBehavior()->GetWindow().GetDataEntryScaleFactor() : 1;
        return scale > 0 ? scale : 1;
    }
    bool DrawFromImage(IGraphics& g)
    {
        SegmentedBarLayoutObjectView* bar = SegmentedBarLayoutObjectView::GetSegmentedBarLOVFromDescendent(this);
        LayoutObjectRenderProxyManager* manager = bar ? bar->GetProxyManager() : nullptr;
        // Printing skips the cached image and strokes the line itself.
        if (!manager || g.IsPrinting())
            return false;
        const std::string key = GetImageCacheKey();
        if (key.empty())
            return false;
        const std::shared_ptr<ImageCacheEntry> entry = manager->GetImageCacheEntryStore().FindOrMake(
            key, [this] { return CreateImageCacheForView(); }, bar->GetImageCacheObjectKeys());
        const Vireo::CoordRect b = GetBounds();
        // The image is used only if it falls on the device's pixel grid; otherwise the caller
        // strokes the line.
        return entry && entry->IsOnPixelGrid(g, { b.left, b.top }) && entry->Draw(g, b);
    }
    void DrawLine(IGraphics& g)
    {
        const Vireo::CoordRect b = GetBounds();
        const double w = m_style.width;
        g.SaveState();
        // Without antialiasing each pixel is either painted or left alone, which keeps thin lines
        // from blurring. The saved state is restored at the end, so later drawing is not affected.
        cairo_set_antialias(g.GetCairoContext(), CAIRO_ANTIALIAS_NONE);
        g.SetStrokeColor(m_style.color);
        g.SetLineWidth(w);
        if (IsDashed()) {
            // Equal dashes and gaps that fit the line's length exactly.
            const double unit = m_style.lineStyle == 3 ? 1 : 3;
            const double length = m_vertical ? b.width : b.height;
            // The added half period makes the pattern both start and end with a dash. For a dashed
            // line of width 1 and length 100, n is floor(100 / 6) + 0.5 = 16.5 and d is 100 / 16.5
            // / 2, about 3.03, so 33 pieces fill the line. The minimum of 1.5 leaves dash, gap,
            // dash on very short lines.
            const double n = std::max(1.5, std::floor(length / (2 * unit * w)) + 0.5);
            const double d = length / n / 2;
            // Widths below 1 and odd widths shift the pattern by half a unit; the width is
            // truncated first, so 2.5 counts as 2 and gets no shift.
            const double phase = (w < 1 || (int64_t(w) % 2) == 1) ? 0.5 : 0;
            g.SetLineDash(phase, std::vector<double> { d, d });
        }
        // A stroke spreads equally to both sides of its path, so a path through the middle fills
        // the frame's thickness.
        if (m_vertical)
            g.StrokeLine({ b.left, b.top + b.height / 2 }, { b.Right(), b.top + b.height / 2 });
        else
            g.StrokeLine({ b.left + b.width / 2, b.top }, { b.left + b.width / 2, b.Bottom() });
        g.RestoreState();
    }

public:
    // Decoration only: assistive technologies skip it.
    bool Automation_IsIgnored() const override { return true; }
    std::string DebugStr() const override { return "SegmentDividerLineView"; }

private:
    // Direction of the bar, not of the line: in a vertical bar the segments are stacked and the
    // divider runs horizontally.
    bool m_vertical;
    DividerStyle m_style;
};

constexpr uint32_t kOptionModifier = 1u << 8;

// In place: the child stays in the tree (it may hold the mouse).
void BringToFront(IView& parent, IView& child)
{
    // The pointers are copied first because sending a child to the back reorders the list being
    // read.
    std::vector<IView*> others;
    for (const auto& c : parent.GetChildren())
        if (c.get() != &child)
            others.push_back(c.get());
    // Going backwards keeps the others in order. With A, B, C, D and B to raise, D, C and A are
    // sent back in turn, leaving A, C, D, B.
    for (auto it = others.rbegin(); it != others.rend(); ++it)
        parent.SendChildViewToBack(*it);
}

// Snapped to whole points so that neighbours abut.
Vireo::CoordRect Snap(const Vireo::CoordRect& r)
{
    // The edges are rounded, not the width. Three segments sharing 100 points get edges 0, 33, 67
    // and 100, so widths are 33, 34 and 33 with no gap or overlap.
    const double left = std::round(r.left), top = std::round(r.top);
    return { left, top, std::round(r.Right()) - left, std::round(r.Bottom()) - top };
}

bool IsPopoverButton(const ButtonLayoutObjectView& view)
{
    const Vireo::LayoutObject* object = view.GetLayoutObject();
    return object && object->GetKind() == Vireo::LayoutObject::kPopoverButton;
}

bool PopoverShown(ButtonLayoutObjectView& view)
{
    const PopoverLayoutObjectView* popover = IsPopoverButton(view) ? view.GetPopoverView(false) : nullptr;
    return popover && popover->IsVisible();
}

}

SegmentedBarLayoutObjectView::SegmentedBarLayoutObjectView() = default;

SegmentedBarLayoutObjectView::~SegmentedBarLayoutObjectView() = default;

SegmentedBarLayoutObjectView* SegmentedBarLayoutObjectView::GetSegmentedBarLOVFromDescendent(IView* view)
{
    // The search starts at the view itself, so a bar returns itself, and with nested bars the
    // nearest one wins.
    for (IView* v = view; v; v = v->GetParent())
        if (auto* bar = dynamic_cast<SegmentedBarLayoutObjectView*>(v))
            return bar;
    return nullptr;
}

bool SegmentedBarLayoutObjectView::IsVertical() const
{
    const auto* bar = dynamic_cast<const Vireo::SegmentedBarLayoutObject*>(GetLayoutObject());
    // An object of another kind, or none, counts as horizontal.
    return bar && bar->IsVertical();
}

void SegmentedBarLayoutObjectView::AddChild(IView* child)
{
    // Only button views are segments; other children stay directly under the bar.
    if (!dynamic_cast<ButtonLayoutObjectView*>(child)) {
        LayoutObjectView::AddChild(child);
        return;
    }
    if (!m_container) {
        auto container = Vireo::MakeRefCounted<SegmentsContainerView>();
        m_container = container;
        // Calls the IView version by name, which bypasses both this override and the one in
        // LayoutObjectView.
        IView::AddChild(container.get());
        container->SetFrame({ 0, 0, GetBounds().width, GetBounds().height });
        // Runs once, when the container is made, so m_activeKey is set before the first layout
        // applies it to the segments.
        InitActiveSegment();
    }
    m_container->AddChild(child);
    // Called after each added segment, but it stops early until the last one has arrived.
    LayoutSegments();
}

std::vector<uint32_t> SegmentedBarLayoutObjectView::SegmentKeys() const
{
    const LayoutObjectBehavior* behavior = GetBehavior();
    const auto& layout = behavior ? behavior->GetWindow().GetLayout() : nullptr;
    const Vireo::LayoutObject* bar = GetLayoutObject();
    if (!layout || !bar)
        return {};
    // This order defines the segments' positions; frames, dividers, the stored active index and
    // reordering all rely on it.
    return layout->GetObjectStore().GetChildren(bar->GetKey());
}

std::vector<ButtonLayoutObjectView*> SegmentedBarLayoutObjectView::SegmentViews() const
{
    std::vector<ButtonLayoutObjectView*> views;
    if (m_container)
        for (const auto& child : m_container->GetChildren())
            if (auto* button = dynamic_cast<ButtonLayoutObjectView*>(child.get()))
                views.push_back(button);
    return views;
}

void SegmentedBarLayoutObjectView::LayoutComponentsIfNeeded(bool force)
{
    LayoutObjectView::LayoutComponentsIfNeeded(force);
    LayoutSegments();
}

void SegmentedBarLayoutObjectView::LayoutSegments()
{
    if (m_container)
        m_container->SetFrame({ 0, 0, GetBounds().width, GetBounds().height });
    // Until every segment's view exists there is nothing to lay out.
    if (!UpdateVisibleSegmentsViewInfo())
        return;
    // The frame steps build on each other: equal shares first, then the shift for a dragged
    // segment, then moving the views. An empty map must not get here, because the share is divided
    // by its size.
    if (!m_segments.empty()) {
        UpdateVisibleSegmentsFrameInfo();
        UpdateDraggedSegmentFrame();
        PositionSegments();
    }
    // Divider positions are read from the frames just computed, including those shifted by a drag.
    UpdateDividerViews();
    UpdateActiveSegmentState();
    // Outside layout mode a bar with no visible segment hides itself; nothing in this function
    // shows it again.
    if (IsVisible() && m_segments.empty() && !IsLayoutMode())
        SetVisible(false);
}

bool SegmentedBarLayoutObjectView::UpdateVisibleSegmentsViewInfo()
{
    // Rebuilt from scratch so that no pointer to a removed view stays behind. Frames are empty
    // until UpdateVisibleSegmentsFrameInfo fills them.
    m_segments.clear();
    size_t count = 0;
    for (ButtonLayoutObjectView* view : SegmentViews()) {
        ++count;
        const Vireo::LayoutObject* object = view->GetLayoutObject();
        // Layout mode lists hidden segments as well, so that they can still be edited.
        if (object && (IsLayoutMode() || view->IsVisible()))
            m_segments[object->GetKey()] = { view, {} };
    }
    // Hidden segments are counted too: the test is whether each stored child has its view, not
    // whether it is shown.
    return count == SegmentKeys().size();
}

Vireo::CoordRect SegmentedBarLayoutObjectView::InnerArea() const
{
    // Inside the bar's border; the bar's padding is the segments' own.
    Vireo::CoordRect area = GetBounds();
    if (auto style = GetRenderStyle()) {
        const BorderData& b = style->Borders();
        // A bar of 200 by 30 with a border of 1 on each side leaves 198 by 28, starting at 1, 1.
        area = { area.left + b.BorderLeftWidth(), area.top + b.BorderTopWidth(),
            area.width - b.BorderLeftWidth() - b.BorderRightWidth(), area.height - b.BorderTopWidth() - b.BorderBottomWidth() };
    }
    // Borders wider than the bar would give a negative size, so it stops at zero.
    area.width = std::max<Vireo::Coord>(0, area.width);
    area.height = std::max<Vireo::Coord>(0, area.height);
    return area;
}

void SegmentedBarLayoutObjectView::UpdateVisibleSegmentsFrameInfo()
{
    const bool vertical = IsVertical();
    const Vireo::CoordRect area = InnerArea();
    Vireo::CoordRect next = area;
    if (vertical)
        next.height /= double(m_segments.size());
    else
        next.width /= double(m_segments.size());
    for (uint32_t key : SegmentKeys()) {
        auto it = m_segments.find(key);
        // A hidden segment takes no space, and the shown ones share the whole area: three shown
        // out of four get a third each.
        if (it == m_segments.end())
            continue;
        // Only the stored frame is rounded. The running position keeps its fraction, so rounding
        // errors do not add up along the bar.
        it->second.frame = Snap(next);
        (vertical ? next.top : next.left) += vertical ? next.height : next.width;
    }
}

void SegmentedBarLayoutObjectView::UpdateDraggedSegmentFrame()
{
    const Vireo::LayoutObject* dragged = m_dragged ? m_dragged->GetLayoutObject() : nullptr;
    auto it = dragged ? m_segments.find(dragged->GetKey()) : m_segments.end();
    // Nothing is shifted when no drag is under way or the dragged segment is not among those laid
    // out.
    if (it == m_segments.end())
        return;
    const bool vertical = IsVertical();
    // Copied, not referenced: the tests below need the position from before the drag.
    const Vireo::CoordRect f = it->second.frame;
    // Movement across the bar is ignored; only the part along its direction counts.
    const Vireo::Coord delta = vertical ? m_dragCurrent.y - m_dragStart.y : m_dragCurrent.x - m_dragStart.x;
    const Vireo::Coord lead = Lead(f, vertical), size = vertical ? f.height : f.width;
    for (auto& [key, info] : m_segments) {
        if (&info == &it->second)
            continue;
        // Take segments 60 wide at 0, 60 and 120, with the first dragged by 40. Its far edge
        // reaches 100 and passes the second's middle at 90, so the second moves to 0. The third's
        // middle at 150 is not reached, so it stays. Dragging backwards compares the near edge
        // instead.
        const Vireo::Coord mid = Lead(info.frame, vertical) + (vertical ? info.frame.height : info.frame.width) / 2;
        Vireo::Coord& pos = vertical ? info.frame.top : info.frame.left;
        // The neighbours whose middle the dragged segment passed make room for it.
        if (mid >= lead + delta && mid < lead)
            pos += size;
        else if (mid <= lead + size + delta && mid > lead + size)
            pos -= size;
    }
    Vireo::Coord moved = lead + delta;
    // The dragged segment stays between the ends recorded when the drag began. The upper limit is
    // applied last, so it wins if both cannot be met.
    moved = std::max(moved, m_lowerBound);
    moved = std::min(moved, m_upperBound - size);
    (vertical ? it->second.frame.top : it->second.frame.left) = moved;
}

void SegmentedBarLayoutObjectView::PositionSegments()
{
    for (uint32_t key : SegmentKeys()) {
        auto it = m_segments.find(key);
        if (it == m_segments.end() || !it->second.view)
            continue;
        ButtonLayoutObjectView& view = *it->second.view;
        // In layout mode the segment stays where its object is kept, but
        // shows where the bar places it (a dragged segment follows the pointer).
        if (IsLayoutMode())
            view.SetFrame(it->second.frame);
        else
            view.UpdateFrame();
        // Forced, because the segment's contents have to follow its new frame.
        view.LayoutComponentsIfNeeded(true);
        // An open popover is moved after its button, since it is tied to the button's position.
        if (PopoverLayoutObjectView* popover = IsPopoverButton(view) ? view.GetPopoverView(false) : nullptr;
            popover && popover->IsVisible())
            popover->UpdateFrame();
    }
}

Vireo::CoordRect SegmentedBarLayoutObjectView::GetSegmentFrame(uint32_t segmentKey) const
{
    auto it = m_segments.find(segmentKey);
    // A key that is not laid out, including 0, gives an empty frame at the origin, so callers need
    // no separate check.
    return it == m_segments.end() ? Vireo::CoordRect {} : it->second.frame;
}

std::vector<Vireo::CoordRect> SegmentedBarLayoutObjectView::GetAllDividerLineFrames() const
{
    std::vector<Vireo::CoordRect> frames;
    const DividerStyle style = DividerStyleOf(*this);
    // A single segment has no neighbour to be divided from, and line style 1 means none.
    if (m_segments.size() < 2 || style.lineStyle == 1)
        return frames;
    const bool vertical = IsVertical();
    const Vireo::CoordRect area = InnerArea();
    // An edge across the segment, in the bar's coordinates, clipped to the
    // inner area; the line is the style's width, inset by its padding.
    const auto add = [&](const Vireo::CoordRect& segment, Vireo::Coord edge) {
        const Vireo::Coord from = std::max(vertical ? segment.left : segment.top, vertical ? area.left : area.top);
        const Vireo::Coord to = std::min(vertical ? segment.Right() : segment.Bottom(), vertical ? area.Right() : area.Bottom());
        if (to <= from)
            return;
        // With an inner area from 1 to 29, padding of 4 at both ends and width 2, an edge at 60
        // gives a frame at 59, 5 of size 2 by 20. Padding larger than the segment gives a span of
        // 0, which UpdateDividerViews skips.
        const Vireo::Coord span = std::max<Vireo::Coord>(0, (to - from) - (style.paddingLeft + style.paddingRight));
        if (vertical)
            frames.push_back({ from + style.paddingLeft, edge - style.width / 2, span, style.width });
        else
            frames.push_back({ edge - style.width / 2, from + style.paddingLeft, style.width, span });
    };
    const Vireo::LayoutObject* draggedObject = m_dragged ? m_dragged->GetLayoutObject() : nullptr;
    // Key 0 stands for no drag, and the tests on it below keep the empty frame that goes with it
    // from being used.
    const uint32_t dragged = draggedObject ? draggedObject->GetKey() : 0;
    const Vireo::CoordRect draggedFrame = GetSegmentFrame(dragged);
    const auto before = [&](const Vireo::CoordRect& r) { return Trail(draggedFrame, vertical) <= Lead(r, vertical); };
    const auto overlapsFromBefore = [&](const Vireo::CoordRect& r) {
        return Lead(draggedFrame, vertical) < Lead(r, vertical) && Trail(draggedFrame, vertical) > Lead(r, vertical);
    };
    const SegmentInfo* previous = nullptr;
    for (uint32_t key : SegmentKeys()) {
        auto it = m_segments.find(key);
        // The dragged segment is skipped; the lines belong to the segments that stay, plus one on
        // the side where it lies clear of them.
        if (it == m_segments.end() || key == dragged)
            continue;
        const Vireo::CoordRect& r = it->second.frame;
        if (!previous) {
            // The first remaining segment normally has no line before it. It gets one only when
            // the dragged segment lies wholly ahead of it.
            if (dragged && before(r))
                add(r, Lead(r, vertical));
        } else if (dragged && overlapsFromBefore(r)) {
            // The dragged segment covers the next one's near edge, so the line moves to the far
            // edge of the one before. With segments 60 wide, the first dragged by 70 spans 70 to
            // 130, the second has moved to 0 and the third is at 120, so the line is drawn at 60.
            add(previous->frame, Trail(previous->frame, vertical));
        } else {
            add(r, Lead(r, vertical));
        }
        previous = &it->second;
    }
    // Mirrors the case at the start: a dragged segment beyond the last remaining one is divided
    // from it at that one's far edge.
    if (dragged && previous && Lead(draggedFrame, vertical) >= Trail(previous->frame, vertical))
        add(previous->frame, Trail(previous->frame, vertical));
    return frames;
}

std::unique_ptr<IImageCacheEntryDelegate> SegmentedBarLayoutObjectView::CreateCacheEntryDelegate()
{
    const Vireo::LayoutObject* object = GetLayoutObject();
    return object ? std::make_unique<LayoutObjectImageCacheEntryDelegate>(*object, *this) : nullptr;
}

void SegmentedBarLayoutObjectView::UpdateDividerViews()
{
    if (!m_container)
        return;
    // The overlay is made on first use and kept. It sits in the container beside the segments, so
    // its place among them has to be maintained.
    if (!m_overlay) {
        m_overlay = Vireo::MakeRefCounted<SegmentsOverlayView>(*this);
        m_container->AddChild(m_overlay.get());
    }
    const Vireo::CoordRect area = InnerArea();
    m_overlay->SetFrame(area);
    const DividerStyle style = DividerStyleOf(*this);
    // All dividers are detached first, while m_dividers still holds references that keep them
    // alive for reuse.
    for (auto& divider : m_dividers)
        divider->RemoveFromParent();
    std::vector<IViewReference> used;
    for (Vireo::CoordRect frame : GetAllDividerLineFrames()) {
        // Zero width or no remaining length means there is nothing to draw, so no view is spent on
        // it.
        if (frame.width <= 0 || frame.height <= 0)
            continue;
        IViewReference view;
        if (!m_dividers.empty()) {
            view = m_dividers.back();
            m_dividers.pop_back();
            // The cast is valid because m_dividers only ever receives views created in this loop.
            static_cast<SegmentDividerLineView*>(view.get())->SetStyle(IsVertical(), style);
        } else {
            view = Vireo::MakeRefCounted<SegmentDividerLineView>(IsVertical(), style);
        }
        m_overlay->AddChild(view.get());
        // The frames are in the bar's coordinates, but the overlay starts at the inner area's
        // corner.
        frame.left -= area.left;
        frame.top -= area.top;
        view->SetFrame(frame);
        used.push_back(view);
    }
    // Replacing the list releases the views that were not reused.
    m_dividers = std::move(used);
    // Segments added since the last call lie above the overlay, so it is raised each time.
    BringToFront(*m_container, *m_overlay);
}

uint32_t SegmentedBarLayoutObjectView::StoredActiveKey() const
{
    const auto* bar = dynamic_cast<const Vireo::SegmentedBarLayoutObject*>(GetLayoutObject());
    const std::vector<uint32_t> keys = SegmentKeys();
    const int16_t index = bar ? bar->GetActiveSegment() : -1;
    // Turns the stored position into a key: with four segments, index 2 gives the third key, while
    // -1 or 5 gives 0. Keys are used from here on because they survive a reorder.
    return index >= 0 && size_t(index) < keys.size() ? keys[size_t(index)] : 0;
}

bool SegmentedBarLayoutObjectView::IsCalculated() const
{
    const auto* bar = dynamic_cast<const Vireo::SegmentedBarLayoutObject*>(GetLayoutObject());
    return bar && bar->HasCalculatedActiveSegment();
}

void SegmentedBarLayoutObjectView::InitActiveSegment()
{
    // Starting over also drops any press being counted and any refresh waiting for it.
    m_actionNesting = 0;
    m_refreshPending = false;
    if (IsLayoutMode())
        return;
    if (IsCalculated())
        EvaluateActiveSegmentCalc();
    else
        m_activeKey = StoredActiveKey();
}

void SegmentedBarLayoutObjectView::EvaluateActiveSegmentCalc()
{
    const auto* bar = dynamic_cast<const Vireo::SegmentedBarLayoutObject*>(GetLayoutObject());
    const LayoutObjectBehavior* behavior = GetBehavior();
    if (IsLayoutMode() || !bar || !bar->HasCalculatedActiveSegment() || !behavior)
        return;
    // The result can depend on the record shown, so both the main and the portal row are passed.
    m_activeKey = bar->EvaluateActiveSegment(behavior->GetWindow(), GetMainRow(), GetPortalRow());
}

bool SegmentedBarLayoutObjectView::UpdateRepresentedRowInfos()
{
    const uint64_t main = GetMainRow(), portal = GetPortalRow();
    const bool changed = main != m_mainRow || portal != m_portalRow;
    // Both rows are stored even if only one differs, so the next comparison starts from the
    // present pair.
    m_mainRow = main;
    m_portalRow = portal;
    return changed;
}

void SegmentedBarLayoutObjectView::HandleDataRefresh()
{
    // While the active segment's popover is open, neither the calculation nor the checked state
    // may change beneath it.
    if (IsPopoverOpen())
        return;
    EvaluateActiveSegmentCalc();
    UpdateActiveSegmentState();
}

void SegmentedBarLayoutObjectView::HandleRepositionNotification()
{
    // A stored position can point to another key after a reorder. Calculated bars are left out,
    // since their active segment does not come from a position.
    if (IsLayoutMode() || IsCalculated() || StoredActiveKey() == m_activeKey)
        return;
    // The new state comes from the stored index, so writing it back is switched off while the
    // segments are updated.
    const bool saved = std::exchange(m_writeBack, false);
    InitActiveSegment();
    UpdateActiveSegmentState();
    m_writeBack = saved;
}

bool SegmentedBarLayoutObjectView::IsPopoverOpen() const
{
    auto it = m_segments.find(m_activeKey);
    // Only the active segment's popover is considered, and the segment must be among those laid
    // out.
    return m_activeKey && it != m_segments.end() && it->second.view && PopoverShown(*it->second.view);
}

void SegmentedBarLayoutObjectView::UpdateActiveSegmentState()
{
    if (IsLayoutMode())
        return;
    // Marks the state changes below as display only: OnSegmentBecomeActive does not store an index
    // while this is set.
    m_displayUpdate = true;
    if (m_openPopoverCheck) {
        // A popover open when the bar is built makes its segment the active one.
        m_openPopoverCheck = false;
        for (ButtonLayoutObjectView* view : SegmentViews())
            if (PopoverShown(*view)) {
                // PopoverShown is true only for a view that has a layout object, so the object
                // needs no check here.
                m_activeKey = view->GetLayoutObject()->GetKey();
                break;
            }
    }
    auto it = m_activeKey ? m_segments.find(m_activeKey) : m_segments.end();
    // No active key, or one whose segment is hidden, leaves the plain segments unchecked. The
    // other branch only checks the active one; unchecking the rest is up to OnSegmentBecomeActive.
    if (it == m_segments.end() || !it->second.view || !it->second.view->GetBehavior())
        ResetSegmentsDisplayState();
    else if (!it->second.view->GetBehavior()->HasStateOn(Vireo::TNStyle::kChecked))
        it->second.view->GetBehavior()->SetState(Vireo::TNStyle::kChecked, true);
    m_displayUpdate = false;
}

void SegmentedBarLayoutObjectView::ResetSegmentsDisplayState()
{
    for (ButtonLayoutObjectView* view : SegmentViews()) {
        LayoutObjectBehavior* b = view->GetBehavior();
        if (!b || !b->HasStateOn(Vireo::TNStyle::kChecked))
            continue;
        // The active popover button keeps its checked state even when the others are cleared.
        if (!IsPopoverButton(*view) || view->GetLayoutObject()->GetKey() != m_activeKey)
            b->SetState(Vireo::TNStyle::kChecked, false);
    }
}

void SegmentedBarLayoutObjectView::OnSegmentBecomeActive(ButtonLayoutObjectView& segment)
{
    LayoutObjectBehavior* behavior = segment.GetBehavior();
    const Vireo::LayoutObject* object = segment.GetLayoutObject();
    // Expects a segment that is already checked; a call after unchecking does nothing, which also
    // ends the round started by the SetState calls below.
    if (!behavior || !object || !behavior->HasStateOn(Vireo::TNStyle::kChecked))
        return;
    if (!IsPopoverButton(segment) && IsPopoverOpen()) {
        // The open popover's segment stays the active one: the plain segment
        // is unchecked again with the others.
        const bool saved = std::exchange(m_displayUpdate, true);
        behavior->SetState(Vireo::TNStyle::kChecked, false);
        m_displayUpdate = saved;
        NeedsDisplay();
        return;
    }
    m_activeKey = object->GetKey();
    for (ButtonLayoutObjectView* other : SegmentViews()) {
        if (other == &segment)
            continue;
        if (LayoutObjectBehavior* b = other->GetBehavior(); b && b->HasStateOn(Vireo::TNStyle::kChecked))
            b->SetState(Vireo::TNStyle::kChecked, false);
    }
    auto* bar = dynamic_cast<Vireo::SegmentedBarLayoutObject*>(const_cast<Vireo::LayoutObject*>(GetLayoutObject()));
    // The model is written only for a real change of choice: not in layout mode, not during a
    // display update or reposition, and not when a calculation decides the active segment.
    if (bar && !IsLayoutMode() && !m_displayUpdate && m_writeBack && !bar->HasCalculatedActiveSegment()) {
        const std::vector<uint32_t> keys = SegmentKeys();
        auto it = std::find(keys.begin(), keys.end(), m_activeKey);
        // The model keeps a position, not a key: if m_activeKey is third in the list, 2 is stored.
        if (it != keys.end())
            bar->SetActiveSegment(int16_t(it - keys.begin()));
    }
    NeedsDisplay();
}

void SegmentedBarLayoutObjectView::HandleMessage(int32_t message)
{
    switch (message) {
    // Press messages are counted and not passed to the base class. Presses can nest, so a refresh
    // waits for the last release.
    case kPressedOn:
        ++m_actionNesting;
        return;
    case kPressedOff:
        // A release without a matching press is ignored. After two presses, a refresh and two
        // releases, HandleDataRefresh runs once, at the second release.
        if (m_actionNesting > 0 && --m_actionNesting == 0 && std::exchange(m_refreshPending, false))
            HandleDataRefresh();
        return;
    default:
        break;
    }
    LayoutObjectView::HandleMessage(message);
    switch (message) {
    case kFieldDataWillChange:
    case kFieldDataChanged:
    case kRefresh:
        // Changing the active segment during a press or under an open popover would disturb the
        // user's action, so the refresh is only noted. Several such messages still lead to one
        // refresh.
        if (m_actionNesting || IsPopoverOpen())
            m_refreshPending = true;
        else
            HandleDataRefresh();
        // Only a full refresh is handed on to the segments; the field data messages stop at the
        // bar.
        if (message == kRefresh)
            for (ButtonLayoutObjectView* segment : SegmentViews())
                segment->HandleMessage(kRefresh);
        break;
    case kPositionChanged:
        HandleRepositionNotification();
        ScheduleComponentLayout(true, false);
        break;
    case kRowChanged:
        // The active segment is read again only if the main or portal row really changed, so a
        // repeated message for the same rows does not reset it.
        if (UpdateRepresentedRowInfos())
            InitActiveSegment();
        ScheduleComponentLayout(true, false);
        break;
    case kVisibilityChanged:
        ScheduleComponentLayout(true, false);
        break;
    default:
        break;
    }
}

bool SegmentedBarLayoutObjectView::CanStartDragReorder(const ButtonLayoutObjectView& segment, uint32_t pressTime,
    uint32_t dragTime) const
{
    const Vireo::LayoutObject* object = segment.GetLayoutObject();
    // Unsigned subtraction stays right when the clock wraps: a press at 0xFFFFFFF0 and a drag at
    // 0x10 give 32. The delay must be exceeded, not just reached.
    return object && object->HasFlag(Vireo::LayoutObject::kSelected) && !object->GetOwningGroup() && !segment.IsLocked()
        && uint32_t(dragTime - pressTime) > kDragDelayMilliseconds;
}

void SegmentedBarLayoutObjectView::StartDragReorder(ButtonLayoutObjectView& segment, const Vireo::CoordPoint& point)
{
    // A second drag cannot replace one under way, and a lone segment has nowhere to go.
    if (m_dragged || m_segments.size() < 2)
        return;
    m_dragged = &segment;
    if (IView* parent = segment.GetParent()) {
        // The dragged segment is raised above its neighbours, then the overlay above it, so the
        // dividers stay on top.
        BringToFront(*parent, segment);
        if (m_overlay)
            BringToFront(*parent, *m_overlay);
    }
    m_dragStart = m_dragCurrent = point;
    const std::vector<uint32_t> keys = SegmentKeys();
    const bool vertical = IsVertical();
    // The limits are taken once, before the drag shifts any frame; later layouts move the end
    // segments and would give false limits.
    m_lowerBound = keys.empty() ? 0 : Lead(GetSegmentFrame(keys.front()), vertical);
    m_upperBound = keys.empty() ? 0 : Trail(GetSegmentFrame(keys.back()), vertical);
}

// A reorder under way is the whole drag: no move of the selection starts.
void SegmentedBarLayoutObjectView::OnMouseDragBegin(const IMouseDragEvent* event)
{
    if (!m_dragged)
        LayoutObjectView::OnMouseDragBegin(event);
}

void SegmentedBarLayoutObjectView::OnMouseDrag(const IMouseDragEvent* event)
{
    // Pressing the option modifier gives up the reorder without changing the stored order. The
    // next layout puts the segments back, and this and later drag events go to the base class.
    if (m_dragged && event && (event->modifiers & kOptionModifier)) {
        m_dragged = nullptr;
        ScheduleComponentLayout(true, false);
        LayoutObjectView::OnMouseDrag(event);
        return;
    }
    if (m_dragged && event) {
        m_dragCurrent = event->location;
        ScheduleComponentLayout(true, false);
        // Laid out at once and not just scheduled, so that the segment keeps up with the pointer.
        LayoutComponentsIfNeeded(false);
        return;
    }
    ScheduleComponentLayout(true, false);
    LayoutObjectView::OnMouseDrag(event);
}

void SegmentedBarLayoutObjectView::OnMouseDragEnd(const IMouseDragEvent* event)
{
    if (m_dragged && event)
        m_dragCurrent = event->location;
    // The reorder is finished before the base class ends its own drag handling.
    EndDragReorder();
    LayoutObjectView::OnMouseDragEnd(event);
}

void SegmentedBarLayoutObjectView::OnEndMouseTracking()
{
    // Covers tracking that stops without a drag end. After a normal end m_dragged is already null
    // and the call does nothing.
    EndDragReorder();
    LayoutObjectView::OnEndMouseTracking();
}

void SegmentedBarLayoutObjectView::EndDragReorder()
{
    if (!m_dragged)
        return;
    // Brings the frames up to the last pointer position, since the new order is read from them.
    LayoutComponentsIfNeeded(true);
    const bool vertical = IsVertical();
    const Vireo::LayoutObject* dragged = m_dragged->GetLayoutObject();
    const uint32_t draggedKey = dragged ? dragged->GetKey() : 0;
    const Vireo::Coord lead = Lead(GetSegmentFrame(draggedKey), vertical);
    size_t from = 0, to = 0, i = 0;
    bool seenDragged = false, seenBeyond = false;
    // Here to becomes the number of segments before the drop place, counting the dragged one if it
    // comes earlier. Take A, B and C, 60 wide, with A dragged by 40: A is at 40, B at 0 and C at
    // 120. A and B are counted and C lies beyond, so from is 0 and to is 2.
    for (uint32_t key : SegmentKeys()) {
        if (key == draggedKey) {
            from = i;
            seenDragged = true;
            if (!seenBeyond)
                ++to;
        } else if (!seenBeyond && Lead(GetSegmentFrame(key), vertical) >= lead) {
            seenBeyond = true;
        } else if (!seenBeyond) {
            ++to;
        }
        ++i;
        if (seenDragged && seenBeyond)
            break;
    }
    // Needs m_dragged's old order, so it runs before the drag state is cleared. If the move is
    // refused, the layout below returns the segment to its old place.
    SwapSegmentsOrder(from, to);
    m_dragged = nullptr;
    m_dragStart = m_dragCurrent = {};
    m_lowerBound = m_upperBound = 0;
    ScheduleComponentLayout(true, false);
    LayoutComponentsIfNeeded(true);
}

void SegmentedBarLayoutObjectView::SwapSegmentsOrder(size_t from, size_t to)
{
    const std::vector<uint32_t> keys = SegmentKeys();
    // An insert position equal to the number of keys is allowed and means after the last one.
    if (from == to || from >= keys.size() || to > keys.size())
        return;
    const LayoutObjectBehavior* behavior = GetBehavior();
    const auto& layout = behavior ? behavior->GetWindow().GetLayout() : nullptr;
    if (!layout)
        return;
    Vireo::LayoutObjectStore& store = layout->GetObjectStore();
    // Going forward, the dragged segment's own removal shifts the later ones down by one. From 0
    // to 2 therefore ends at index 1, and from 0 to 1 is no move at all.
    const size_t i = from < to ? to - 1 : to;
    if (i == from)
        return;
    // The delegate can refuse the change, and it is asked only once a real move is certain.
    if (ILayoutObjectViewDelegate* delegate = GetDelegate(); delegate && !delegate->WillReorderObjects())
        return;
    // Before the segment now at that place, or after the last one.
    if (i >= keys.size() - 1 && from < i)
        store.Reorder(keys[from], keys.back(), false);
    else
        store.Reorder(keys[from], keys[i + (from < i ? 1 : 0)], true);
}

uint32_t SegmentedBarLayoutObjectView::GetFocusSegmentAfter(int step) const
{
    std::vector<ButtonLayoutObjectView*> shown;
    for (ButtonLayoutObjectView* view : SegmentViews())
        if (view->IsVisible())
            shown.push_back(view);
    const int n = int(shown.size());
    // The remainder of a negative number is negative in C++, so n is added before taking it again:
    // with three segments, a step of -1 from index 0 gives 2. Without focus on a visible segment,
    // kNoObjectKey is returned.
    for (int i = 0; i < n; ++i)
        if (SegmentsOverlayView::HasKeyboardFocus(*shown[size_t(i)]))
            return shown[size_t(((i + step) % n + n) % n)]->GetLayoutObject()->GetKey();
    return Vireo::LayoutObject::kNoObjectKey;
}

uint32_t SegmentedBarLayoutObjectView::GetNextFocusSegment() const
{
    return GetFocusSegmentAfter(1);
}

uint32_t SegmentedBarLayoutObjectView::GetPrevFocusSegment() const
{
    return GetFocusSegmentAfter(-1);
}

void SegmentedBarLayoutObjectView::GetSelectedVisibleSegments(std::set<IView::ViewID>& ids) const
{
    // Earlier content is dropped. Every segment that is laid out is then added, whatever its
    // selection state.
    ids.clear();
    for (const auto& [key, info] : m_segments)
        if (info.view)
            ids.insert(info.view->GetViewID());
}

IView* SegmentedBarLayoutObjectView::GetAccessibleHitView(const Vireo::CoordPoint& rootPoint)
{
    if (!m_overlay)
        return this;
    IView* hit = m_overlay->ViewUnder(rootPoint);
    // A bar found under the point is returned as it is. Any other hit is reduced to its segment,
    // and this bar answers when there is none.
    if (dynamic_cast<SegmentedBarLayoutObjectView*>(hit))
        return hit;
    ButtonLayoutObjectView* segment = SegmentsOverlayView::SegmentOf(hit);
    return segment ? static_cast<IView*>(segment) : this;
}

std::string SegmentedBarLayoutObjectView::DebugStr() const
{
    return "SegmentedBarLayoutObjectView " + LayoutObjectView::DebugStr();
}

// Drawing, hit testing and image-cache keys of layout object views.
#include "DesignSurface/LayoutObjectView.h"

#include "DesignSurface/CSSBlockView.h"
#include "DesignSurface/DesignLayoutObjectBehavior.h"
#include "DesignSurface/IActiveObjectView.h"
#include "DesignSurface/InnerShadowMaskView.h"
#include "DesignSurface/IImageCacheEntryDelegate.h"
#include "DesignSurface/ILayoutObjectBadgeView.h"
#include "DesignSurface/ImageCacheEntryStore.h"
#include "DesignSurface/ImageCacheEntryBuilder.h"
#include "DesignSurface/LayoutObjectBehavior.h"
#include "DesignSurface/LayoutObjectRenderProxy.h"
#include "DesignSurface/LayoutObjectRenderProxyManager.h"
#include "DesignSurface/OuterShadowClipView.h"
#include "DesignSurface/PartsView.h"
#include "DesignSurface/RenderStyle.h"
#include "Lattice/IGraphics.h"
#include "Lattice/ImageCacheEntry.h"
#include "Lattice/ShadowView.h"
#include "Trellis/FieldLayoutObject.h"
#include "Trellis/LayoutObject.h"
#include "Trellis/TNWindowModel.h"

#include <cmath>
#include <sstream>
#include <utility>

namespace {

// The test is half open: left and top edges belong to the rectangle, right and bottom do not, so
// two boxes that share an edge never both claim a point. For {0, 0, 10, 10}, (0, 0) is in and (10,
// 5) is out. A zero or negative size contains nothing.
bool InRect(const Vireo::CoordRect& r, const Vireo::CoordPoint& p)
{
    return p.x >= r.left && p.y >= r.top && p.x < r.left + r.width && p.y < r.top + r.height;
}

// A shadow is cast from its block's live drawing and lies partly over the
// box: a view with one draws itself.
bool HasShadowViews(const IView& view)
{
    // The search goes down only through CSSBlockView children; a shadow view below another kind of
    // child is not looked for. DrawFromImageCacheEntry relies on the answer to refuse a cached
    // image.
    for (const auto& child : view.GetChildren()) {
        const IView* c = child.get();
        if (dynamic_cast<const ShadowView*>(c) || dynamic_cast<const OuterShadowClipView*>(c)
            || dynamic_cast<const InnerShadowMaskView*>(c))
            return true;
        if (dynamic_cast<const CSSBlockView*>(c) && HasShadowViews(*c))
            return true;
    }
    return false;
}

// Gives a colour as text for the image cache key. Red, green and blue are rounded to whole steps
// of 255, so 0.333 becomes 85, and colours that differ by less than a step can share a key; alpha
// is written unrounded.
std::string ColorText(const igColor& c)
{
    std::ostringstream s;
    s << "rgba(" << std::lround(c.red * 255) << "," << std::lround(c.green * 255) << ","
      << std::lround(c.blue * 255) << "," << c.alpha << ")";
    return s.str();
}

bool OvalContains(const Vireo::CoordRect& r, const Vireo::CoordPoint& p)
{
    // Must come before the divisions by half the width and height. HitTest also relies on it: a
    // border that fills the oval leaves an inner rectangle without size, which then contains no
    // point.
    if (r.width <= 0 || r.height <= 0)
        return false;
    const double dx = (p.x - (r.left + r.width / 2)) / (r.width / 2);
    const double dy = (p.y - (r.top + r.height / 2)) / (r.height / 2);
    // Distances are measured in half axes, so the edge itself is 1 and counts as inside. In {0, 0,
    // 20, 10} the point (20, 5) gives 1 and is in, while (18, 9) gives 0.64 + 0.64 = 1.28 and is
    // out.
    return dx * dx + dy * dy <= 1.0;
}

// Where a line of the given width is stroked so that it lands on whole pixels.
Vireo::CoordRect AlignLine(Vireo::CoordRect r, double width)
{
    // A stroke is centred on its path, so an odd width needs a half-point shift to cover whole
    // pixels, and an even one needs none. The width is cut to an integer first: 3.7 counts as 3
    // and shifts, 2.5 counts as 2 and does not. Below one point, only the axis across the longer
    // side moves.
    if (width < 1) {
        if (r.width < r.height)
            r.left += 0.5;
        else
            r.top += 0.5;
    } else if (int(width) % 2 == 1) {
        r.left += 0.5;
        r.top += 0.5;
    }
    return r;
}

}

void LayoutObjectView::PrepareToDrawView()
{
    // The self block is told which view hosts it before any drawing; DrawView and DrawGlow both
    // come through here first. Without a self block there is nothing to do.
    if (m_self)
        m_self->SetHostView(this);
}

void LayoutObjectView::DrawView(IGraphics& graphics, const Vireo::CoordRect&)
{
    // Drawn for the first time: the view is on screen now.
    if (m_wantsVisibleNotice)
        ViewVisibleNotification();
    PrepareToDrawView();
    // The result is not needed here, since m_drawnFromImage records it. What follows strokes line
    // objects only and runs whether or not an image was drawn.
    DrawFromImageCacheEntry(graphics);
    if (GetObjectKind() != Vireo::LayoutObject::kLine || !m_proxy)
        return;
    const Vireo::XRect& b = GetLayoutObject()->GetBounds();
    // The style is resolved against the object's own size, not the view's, because the view of a
    // line is larger than the line.
    const Vireo::CoordRect origin { 0, 0, double(b.Width()), double(b.Height()) };
    auto style = m_proxy->GetRenderStyle(&origin, Vireo::TNStyle::kSelf, GetState());
    if (!style)
        return;
    // A line object has no box, so its top border supplies both the stroke width and the colour.
    const double w = style->Borders().BorderTopWidth();
    if (w == 0)
        return;
    // The view is grown around the line by CalculateFrame.
    const Vireo::CoordRect bounds = GetBounds();
    Vireo::CoordRect r = AlignLine(origin, w);
    r.left += (bounds.width - origin.width) / 2;
    r.top += (bounds.height - origin.height) / 2;
    Vireo::CoordPoint start { r.left, r.top }, end { r.left + r.width, r.top + r.height };
    // A side shorter than one point is flattened, so the half-point alignment cannot leave a
    // slight slant. Otherwise the line falls from top left to bottom right, unless the slope flag
    // swaps the y values: for 100 by 50, (0, 0)-(100, 50) becomes (0, 50)-(100, 0).
    if (origin.height < 1)
        end.y = start.y;
    else if (origin.width < 1)
        end.x = start.x;
    else if (Vireo::LayoutObject::IsLineSlopePositive(GetLayoutObject()->GetFlags()))
        std::swap(start.y, end.y);
    graphics.SaveState();
    graphics.SetLineWidth(w);
    graphics.SetStrokeColor(style->Borders().top.color);
    graphics.StrokeLine(start, end);
    graphics.RestoreState();
}

// Refines an earlier rectangle test. It can only turn inside from true to false, so the caller
// must first set it by testing the point against the same rectangle.
void LayoutObjectView::HitRoundedRect(const RenderStyle& style, const Vireo::CoordPoint& p, const Vireo::CoordRect& r,
    bool& inside)
{
    if (!inside)
        return;
    // Radii are kept top left, top right, bottom left, bottom right.
    const Vireo::CoordSize* radii = style.Borders().radii;
    const Vireo::CoordSize tl = radii[0], tr = radii[1], bl = radii[2], br = radii[3];
    if (tl.width == 0 && tl.height == 0 && tr.width == 0 && tr.height == 0 && bl.width == 0 && bl.height == 0
        && br.width == 0 && br.height == 0)
        return;
    const double right = r.left + r.width, bottom = r.top + r.height;
    struct Corner {
        Vireo::CoordSize radius;
        bool inZone;
        Vireo::CoordRect oval;
    };
    // Each corner owns a zone as large as its radius, and an oval twice that size tucked into the
    // corner. With radius 10 at the origin, (2, 2) lies in the zone but outside the oval {0, 0,
    // 20, 20}, as 0.64 + 0.64 exceeds 1, so it misses. The point (15, 2) is in no top left zone
    // and keeps its result.
    const Corner corners[4] = {
        { tl, p.x <= r.left + tl.width && p.y <= r.top + tl.height, { r.left, r.top, 2 * tl.width, 2 * tl.height } },
        { tr, p.x >= right - tr.width && p.y <= r.top + tr.height,
            { right - 2 * tr.width, r.top, 2 * tr.width, 2 * tr.height } },
        { br, p.x >= right - br.width && p.y >= bottom - br.height,
            { right - 2 * br.width, bottom - 2 * br.height, 2 * br.width, 2 * br.height } },
        { bl, p.x <= r.left + bl.width && p.y >= bottom - bl.height,
            { r.left, bottom - 2 * bl.height, 2 * bl.width, 2 * bl.height } },
    };
    for (const Corner& c : corners) {
        // A radius with either side zero makes a square corner. The first zone that holds the
        // point decides, in the order top left, top right, bottom right, bottom left, which
        // matters when large radii make zones overlap.
        if (c.radius.width <= 0 || c.radius.height <= 0 || !c.inZone)
            continue;
        inside = OvalContains(c.oval, p);
        return;
    }
}

// A text is taken where it is drawn, over its whole box.
bool LayoutObjectView::IgnoreClickInFillArea(const RenderStyle& style) const
{
    const uint8_t kind = GetObjectKind();
    // Outside layout mode this is false, so an unfilled box is then hit over its whole area. In
    // layout mode, letting the click through the middle makes objects behind an empty box
    // reachable.
    return IsLayoutMode() && style.GraphicFillType() == 0 && kind != Vireo::LayoutObject::kGraphic
        && kind != Vireo::LayoutObject::kText;
}

bool LayoutObjectView::HitTestBoxShape(const Vireo::CoordPoint& point) const
{
    const Vireo::CoordRect host = GetHostBounds();
    bool inside = IsVisible() && InRect(host, point);
    // Without a proxy, or below without a style, the plain rectangle test stands as the answer.
    if (!inside || !m_proxy)
        return inside;
    auto style = m_proxy->GetRenderStyle(&host, Vireo::TNStyle::kSelf, GetState());
    if (!style)
        return inside;
    HitRoundedRect(*style, point, host, inside);
    if (inside && IgnoreClickInFillArea(*style)) {
        // An unfilled box in layout mode is hit only on its border ring.
        const BorderData& b = style->Borders();
        // The ring is the border plus 2 points on each side, so a thin border can still be
        // clicked. With borders of 1 on a 100 by 50 box at the origin, inner is {3, 3, 94, 44}:
        // (2, 25) hits and (50, 25) does not. A very small box gets an inner size of zero or less,
        // which holds no point, so all of it is hit.
        Vireo::CoordRect inner { host.left + b.BorderLeftWidth() + 2, host.top + b.BorderTopWidth() + 2,
            host.width - b.BorderLeftWidth() - b.BorderRightWidth() - 4,
            host.height - b.BorderTopWidth() - b.BorderBottomWidth() - 4 };
        bool inInner = InRect(inner, point);
        // Cutting the corners off the inner area too adds them to the ring, so a click near a
        // rounded corner still takes the box.
        HitRoundedRect(*style, point, inner, inInner);
        if (inInner)
            return false;
    }
    return inside;
}

bool LayoutObjectView::HitTest(const Vireo::CoordPoint& point) const
{
    // The object is fetched afresh because it may have been deleted since the view was made; a
    // view without one cannot be hit.
    const Vireo::LayoutObject* object = GetLayoutObjectFresh();
    if (!object)
        return false;
    const uint8_t kind = object->GetKind();
    // Every kind but these three shares the box test, which checks visibility itself. The three
    // below need their own check.
    if (kind != Vireo::LayoutObject::kLine && kind != Vireo::LayoutObject::kOval
        && kind != Vireo::LayoutObject::kTabControl)
        return HitTestBoxShape(point);
    if (!IsVisible())
        return false;
    const Vireo::CoordRect bounds = GetBounds();
    if (kind == Vireo::LayoutObject::kOval) {
        if (!OvalContains(bounds, point))
            return false;
        if (IsLayoutMode() && m_proxy) {
            auto style = m_proxy->GetRenderStyle(&bounds, Vireo::TNStyle::kSelf, GetState());
            if (style && style->GraphicFillType() == 0) {
                const BorderData& b = style->Borders();
                const Vireo::CoordRect inner { b.BorderLeftWidth(), b.BorderTopWidth(),
                    bounds.width - b.BorderLeftWidth() - b.BorderRightWidth(),
                    bounds.height - b.BorderTopWidth() - b.BorderBottomWidth() };
                // An unfilled oval is hit only between its outer edge and the ellipse inside its
                // border. Unlike the box ring, this one has no extra 2 points.
                return !OvalContains(inner, point);
            }
        }
        return true;
    }
    if (kind == Vireo::LayoutObject::kLine) {
        // Near the stroke, within half its width and at least two points.
        const Vireo::XRect& ob = object->GetBounds();
        const double gx = (bounds.width - ob.Width()) / 2, gy = (bounds.height - ob.Height()) / 2;
        const Vireo::CoordPoint a { gx, gy };
        Vireo::CoordPoint e { gx + ob.Width(), gy + ob.Height() };
        const double dx = e.x - a.x, dy = e.y - a.y, len2 = dx * dx + dy * dy;
        // Projects the point onto the segment; t is the share of the way from a to e. Clamping it
        // makes the nearest end count for points beyond the line, and a line of zero length falls
        // back to its start instead of dividing by zero.
        double t = len2 > 0 ? ((point.x - a.x) * dx + (point.y - a.y) * dy) / len2 : 0;
        t = std::clamp(t, 0.0, 1.0);
        const double px = a.x + t * dx - point.x, py = a.y + t * dy - point.y;
        // The margin of the view around the line serves as half the stroke width. With a margin of
        // 3 above a level line, a point 2 away is hit. Squares are compared, so no root is needed.
        const double reach = std::max(2.0, std::max(gx, gy));
        return px * px + py * py <= reach * reach;
    }
    return InRect(bounds, point);
}

// Visibility is not tested here. For whollyInside, left and top edges may coincide but right and
// bottom must lie strictly inside, so a rectangle equal to the host bounds does not contain them.
// Otherwise a real overlap is needed: a host from 10 to 20 misses a rectangle from 0 to 10.
bool LayoutObjectView::HitTestRect(const Vireo::CoordRect& rect, bool whollyInside) const
{
    const Vireo::CoordRect h = GetHostBounds();
    if (whollyInside)
        return h.left >= rect.left && h.top >= rect.top && h.left + h.width < rect.left + rect.width
            && h.top + h.height < rect.top + rect.height;
    return h.left < rect.left + rect.width && rect.left < h.left + h.width && h.top < rect.top + rect.height
        && rect.top < h.top + h.height;
}

bool LayoutObjectView::ShouldProvideImageCacheKey() const
{
    // Every view here draws into its window's one surface: none asks for a
    // surface of its own.
    if (!DoesDrawContent() || !GetLayoutObject())
        return false;
    if (!IsActiveView(false))
        return true;
    // For the active view the answer hangs on the original view's self block: it must have a style
    // whose radii were not scaled. A gap anywhere in this chain means no key.
    IActiveObjectView* active = m_behavior ? m_behavior->GetActiveObjectView() : nullptr;
    const LayoutObjectView* original = active ? active->GetOriginalView() : nullptr;
    const CSSBlockView* self = original ? original->GetSelfComponent() : nullptr;
    const RenderStyle* style = self ? self->GetStyle() : nullptr;
    return style && !style->RadiiScaled();
}

std::vector<uint32_t> LayoutObjectView::GetImageCacheObjectKeys() const
{
    // The same number that CreateImageCacheKey writes into its text; 0 stands for a view without a
    // behavior.
    return { m_behavior ? m_behavior->GetObjectKey() : 0 };
}

void LayoutObjectView::DrawBlockViews(IView& view, IGraphics& graphics)
{
    const Vireo::CoordRect bounds = view.GetBounds();
    for (const auto& child : view.GetChildren()) {
        // Children that are not block views are skipped along with everything below them, as are
        // hidden and fully transparent blocks.
        auto* block = dynamic_cast<CSSBlockView*>(child.get());
        if (!block || !block->IsVisible() || block->GetAlphaValue() <= 0)
            continue;
        graphics.SaveState();
        // The parent's bounds are in the parent's coordinates, so this clip has to come before the
        // block's matrix is applied.
        if (block->IsClippedByParent())
            graphics.ClipToRect(bounds);
        graphics.ConcatCTM(block->GetLocalToParentMatrix());
        // The layer stays open over the block and its descendants, so they fade as one picture and
        // overlapping parts do not show through each other.
        if (block->GetAlphaValue() < 1)
            graphics.BeginTransparencyLayer(block->GetAlphaValue());
        // The clip to the block's own bounds gets a save and restore of its own, so it does not
        // cut off child blocks that reach outside.
        if (block->DoesDrawContent()) {
            graphics.SaveState();
            graphics.ClipToRect(block->GetBounds());
            block->DrawView(graphics, block->GetBounds());
            graphics.RestoreState();
        }
        DrawBlockViews(*block, graphics);
        if (block->GetAlphaValue() < 1)
            graphics.EndTransparencyLayer();
        graphics.RestoreState();
    }
}

void LayoutObjectView::RenderImageCacheContent(IGraphics& graphics)
{
    DrawBlockViews(*this, graphics);
}

// Tries to draw the view as one stored image and returns false when the blocks have to draw
// themselves: with no manager, layout still due, printing, shadows in the tree, no key or no
// usable entry.
bool LayoutObjectView::DrawFromImageCacheEntry(IGraphics& graphics)
{
    // Cleared before anything else, so each early return leaves the flag saying that no image was
    // drawn.
    m_drawnFromImage = false;
    if (!m_manager || (m_flags & kComponentsNeedLayout) || graphics.IsPrinting() || IsInPrintingLayoutView()
        || HasShadowViews(*this))
        return false;
    const std::string key = GetImageCacheKey();
    if (key.empty())
        return false;
    const std::shared_ptr<ImageCacheEntry> entry = m_manager->GetImageCacheEntryStore().FindOrMake(key, [this] {
        std::unique_ptr<ImageCacheEntry> made = CreateImageCacheForView();
        // A border image's slices hold the box's border only: such a box draws itself.
        if (!made || !made->IsViewEntry())
            return std::unique_ptr<ImageCacheEntry>();
        // The view that renders may have drawn from an image last time: its blocks draw now.
        made->SetRenderer([](IView& view, IGraphics& g) {
            // The view comes in as an argument and is not captured, because an entry shared by key
            // can be rendered for a view other than the one that made it.
            auto* v = dynamic_cast<LayoutObjectView*>(&view);
            if (!v)
                return;
            const bool was = std::exchange(v->m_drawnFromImage, false);
            v->RenderImageCacheContent(g);
            v->m_drawnFromImage = was;
        });
        return made;
    }, GetImageCacheObjectKeys());
    const Vireo::CoordRect bounds = GetBounds();
    // An image placed between device pixels would be resampled and blurred, so off the grid the
    // blocks draw directly.
    if (!entry || !entry->IsOnPixelGrid(graphics, { bounds.left, bounds.top }) || !entry->Draw(graphics, bounds))
        return false;
    m_drawnFromImage = true;
    return true;
}

// Views with equal keys share one image, so whatever changes the picture has to show up in this
// text. Object 12 in state 0, as the final but not the primary repetition, gives "LOV[12] state:0
// rep:0:1" before the drawing flags and colours are added.
std::string LayoutObjectView::CreateImageCacheKey() const
{
    std::ostringstream s;
    s << "LOV[" << (m_behavior ? m_behavior->GetObjectKey() : 0) << "] state:" << int(GetState());
    if (m_behavior && m_behavior->IsRepetition()) {
        const bool last = m_behavior->IsFinalRepetition(), first = m_behavior->IsPrimaryRepetition();
        // In the repetition marks 0 means yes and 1 means no. Repetitions in between carry their
        // frame size instead, height first, so those of equal size can share an image.
        if (last || first)
            s << " rep:" << (last ? 0 : 1) << ":" << (first ? 0 : 1);
        else
            s << " rep:{" << float(GetFrame().height) << ", " << float(GetFrame().width) << "}";
    }
    if (DrawBordersAndBackground(Vireo::TNStyle::kSelf))
        s << " bordersAndBg";
    if (DrawActiveBorders())
        s << " activeBorders";
    if (DrawIconOrScrollbar())
        s << " iconOrScrollbar";
    igColor color;
    if (HasBackgroundColorOverride(Vireo::TNStyle::kSelf, GetState(), &color))
        s << " backgroundColor:" << ColorText(color);
    if (HasIconColorOverride(Vireo::TNStyle::kIcon, GetState(), &color))
        s << " iconColor:" << ColorText(color);
    return s.str();
}

std::unique_ptr<IImageCacheEntryDelegate> LayoutObjectView::CreateCacheEntryDelegate()
{
    // With no delegate, CreateImageCacheForView goes on to an entry rendered from the view itself.
    return nullptr;
}

std::unique_ptr<ImageCacheEntry> LayoutObjectView::CreateImageCacheForView()
{
    // An image taken before the components are laid out would store a stale arrangement.
    if (m_flags & kComponentsNeedLayout)
        return nullptr;
    // A delegate's entry comes first; if there is no delegate, or the builder returns nothing, the
    // view entry below is used.
    if (std::unique_ptr<IImageCacheEntryDelegate> delegate = CreateCacheEntryDelegate())
        if (auto entry = ImageCacheEntryBuilder(*delegate).CreateImageCacheEntry())
            return entry;
    // The window's scale is used only when it is above zero; otherwise, or without a behavior, it
    // is 1.
    const double scale = m_behavior && m_behavior->GetWindow().GetDataEntryScaleFactor() > 0
        ? m_behavior->GetWindow().GetDataEntryScaleFactor()
        : 1;
    return std::make_unique<ImageCacheEntry>(*this, 0, 0, 0, 0, float(scale), kCenterFixed, true);
}

void LayoutObjectView::InstallShadowView(IView* shadow, CSSBlockView* block)
{
    // Given null, the block takes its old shadow view out itself.
    IView* parent = block ? block->GetParent() : nullptr;
    if (!shadow || !parent)
        return;
    // Placed below the block so the block paints over it. A shadow that already has a parent keeps
    // its place and only has its clipping and visibility set again.
    if (!shadow->GetParent())
        parent->InsertChildViewBelowChildView(shadow, block);
    // An outer shadow reaches beyond the view's bounds.
    shadow->SetClippedByParent(false);
    shadow->SetVisible(DrawBordersAndBackground(Vireo::TNStyle::kSelf));
}

Vireo::CoordRect LayoutObjectView::ShadowRectForComponent(Component component, const Vireo::CoordRect& rect) const
{
    if (!m_proxy)
        return rect;
    const Vireo::CoordRect host = GetHostBounds();
    auto style = m_proxy->GetRenderStyle(&host, component, GetState());
    // An inset shadow stays within the box, so like a missing or disabled one it leaves the
    // rectangle as it was.
    if (!style || !style->HasShadow() || style->Shadow().inset || !IsShadowEnabled(m_self.get()))
        return rect;
    const ShadowData& shadow = style->Shadow();
    Vireo::CoordRect reach = host;
    // Blur and spread widen the host on every side, then the offset moves it. For a 100 by 50
    // host, a growth of 10 and offsets 3 and 4, reach is {-7, -6, 120, 70}. The union keeps the
    // given rectangle covered even if a negative spread makes reach smaller.
    const double grow = GetPaddingRequiredForConvolvedIImageWithCSSGausianBlur(float(shadow.blur)) + shadow.spread;
    reach.Inset(-grow, -grow);
    reach.left += shadow.offsetX;
    reach.top += shadow.offsetY;
    return rect.Union(reach);
}

Vireo::CoordRect LayoutObjectView::GetShadowRect() const
{
    return ShadowRectForComponent(Vireo::TNStyle::kSelf, GetHostBounds());
}

Vireo::CoordRect LayoutObjectView::GetDisplayRect() const
{
    if (!GetLayoutObject())
        return GetBounds();
    // Starts with the computed shadow, then adds what lies outside the bounds as views: the shadow
    // view, if it is in the tree, and the badges. A badge's frame is already in this view's
    // coordinates.
    Vireo::CoordRect rect = GetShadowRect();
    if (const ShadowView* shadow = m_self ? m_self->GetShadowView() : nullptr; shadow && shadow->GetParent())
        rect = rect.Union(shadow->ConvertRectToView(shadow->GetBounds(), this));
    for (const auto& child : GetChildren())
        if (dynamic_cast<const ILayoutObjectBadgeView*>(child.get()))
            rect = rect.Union(child->GetFrame());
    return rect;
}

const igColor LayoutObjectView::kGlowColor { 0.333f, 0.612f, 0.949f, 0.5f };
const igColor LayoutObjectView::kLockedGlowColor { 0.616f, 0.706f, 1.0f, 0.3f };

Vireo::CoordRect LayoutObjectView::GetSelectionKnobFrame() const
{
    auto* design = dynamic_cast<DesignLayoutObjectBehavior*>(m_behavior.get());
    if (!design)
        return GetFrame();
    // An empty cached frame means none is stored yet, so the first call stores the current one.
    // Later calls return the stored frame even if the view has moved, until it is emptied or set
    // anew.
    if (design->GetCachedSelectionFrame().IsEmpty())
        design->SetCachedSelectionFrame(GetFrame());
    return design->GetCachedSelectionFrame();
}

Vireo::CoordRect LayoutObjectView::GetDynamicGuideFrame(bool) const
{
    return m_behavior && GetParent() ? GetSelectionKnobFrame() : Vireo::CoordRect {};
}

Vireo::CoordRect LayoutObjectView::GetGlowInvalRect() const
{
    Vireo::CoordRect glow = GetSelectionGlowFrame();
    if (glow.width <= 0 || glow.height <= 0)
        return glow;
    if (const IView* parent = GetParent())
        glow = parent->ConvertRectToView(glow, this);
    // The glow frame comes in the parent's coordinates and is converted first. The 2 points match
    // the growth in DrawGlow; change both together, or part of the glow is not repainted.
    glow.Inset(-2, -2);
    return glow;
}

void LayoutObjectView::DrawGlow(IGraphics& graphics, const IView& layer)
{
    const Vireo::LayoutObject* object = GetLayoutObject();
    const IView* parent = GetParent();
    if (!object || !parent)
        return;
    PrepareToDrawView();
    Vireo::CoordRect frame = GetSelectionGlowFrame();
    // Gives up only if both sides are empty, so a flat frame of 100 by 0 still gets a glow, 104 by
    // 4.
    if (frame.width <= 0 && frame.height <= 0)
        return;
    frame = parent->ConvertRectToView(frame, &layer);
    frame.Inset(-2, -2);
    graphics.SaveState();
    graphics.SetStrokeColor(IsLocked() ? kLockedGlowColor : kGlowColor);
    graphics.SetLineWidth(2);
    // Stroked just inside the grown frame.
    Vireo::CoordRect inner = frame;
    // Half of the 2-point stroke falls on each side of its path. A frame from 10 to 110 grows to 8
    // to 112, the path runs from 9 to 111, and the ink on the left covers 8 to 10, right up to the
    // object.
    inner.Inset(1, 1);
    switch (object->GetKind()) {
    case Vireo::LayoutObject::kGraphic:
    case Vireo::LayoutObject::kTabControl:
    case Vireo::LayoutObject::kTabPanel:
        graphics.BeginPath();
        graphics.EmitRoundedRectPath(inner, { 2, 2 }, { 2, 2 }, { 2, 2 }, { 2, 2 });
        graphics.StrokePath();
        break;
    case Vireo::LayoutObject::kOval:
        inner.Inset(1, 1);
        graphics.BeginPath();
        graphics.AddEllipseInRect(inner);
        graphics.StrokePath();
        break;
    default: {
        Vireo::CoordSize radii[4] {};
        if (m_proxy) {
            const Vireo::CoordRect host = GetHostBounds();
            if (auto style = m_proxy->GetRenderStyle(&host, Vireo::TNStyle::kSelf, GetState()))
                for (int i = 0; i < 4; ++i)
                    radii[i] = style->Borders().radii[i];
        }
        // Rounded corners get a larger radius because the glow runs outside the box: 8 becomes
        // 9.99. Zero radii stay zero, so square corners keep a square glow.
        for (auto& r : radii)
            if (r.width > 0 || r.height > 0)
                r = { r.width + 1.99, r.height + 1.99 };
        graphics.BeginPath();
        graphics.EmitRoundedRectPath(inner, radii[0], radii[1], radii[2], radii[3]);
        graphics.StrokePath();
        break;
    }
    }
    graphics.RestoreState();
}

Vireo::CoordPoint LayoutObjectView::GetLayoutBadgeCorner() const
{
    Vireo::CoordPoint corner { 0, 0 };
    if (const IView* parent = GetParent()) {
        // The lower right corner of the glow frame, in this view's own coordinates. For a glow of
        // 100 by 20 at the origin the result is (98, 18), or (80, 18) for a field with an icon.
        // Without a parent it is (-2, -2), less the icon's 18.
        const Vireo::CoordRect glow = parent->ConvertRectToView(GetSelectionGlowFrame(), this);
        corner = { glow.left + glow.width, glow.top + glow.height };
    }
    corner.x -= 2;
    corner.y -= 2;
    // Fields with a control icon at their right end keep their badges clear of it.
    if (const auto* field = dynamic_cast<const Vireo::FieldLayoutObject*>(GetLayoutObject()); field && field->HasIcon())
        corner.x -= 18;
    return corner;
}

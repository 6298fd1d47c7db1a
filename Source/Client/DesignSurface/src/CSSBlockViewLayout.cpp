// Sizing and flow layout of CSSBlockView.
#include "DesignSurface/CSSBlockView.h"

#include "DesignSurface/RenderStyle.h"

#include <algorithm>

using Vireo::Coord;
using Vireo::CoordRect;

namespace {

bool IsAuto(const RenderLength& l) { return l.type == RenderLength::kAuto; }
bool IsPercent(const RenderLength& l) { return l.type == RenderLength::kPercent; }
bool IsFixed(const RenderLength& l) { return l.type == RenderLength::kFixed; }

// Resolves a length for which auto means nothing to add: auto, and any type other than percent or
// fixed, gives 0. With a base of 400, 25 percent gives 100.
Coord PercentOrFixed(const RenderLength& l, Coord base)
{
    if (IsPercent(l))
        return l.value * base / 100;
    return IsFixed(l) ? l.value : 0;
}

// Unlike PercentOrFixed, auto resolves to the whole of max and an unlisted type to -1. Callers
// that want auto to count as zero must test for it first or use the other helper.
Coord CalcValue(const RenderLength& l, Coord max)
{
    switch (l.type) {
    case RenderLength::kAuto: return max;
    case RenderLength::kPercent: return l.value * max / 100;
    case RenderLength::kFixed: return l.value;
    default: return -1;
    }
}

Coord CalcMinValue(const RenderLength& l, Coord max) { return PercentOrFixed(l, max); }

// Percentages count as zero here because preferred widths are worked out before any container
// width is known to resolve them against.
Coord FixedOrZero(const RenderLength& l) { return IsFixed(l) ? l.value : 0; }

} // namespace

// ---- Widths ----

Coord CSSBlockView::ComputeBorderBoxWidth(Coord w) const
{
    Coord bp = BorderAndPaddingWidth();
    // With sizing mode 0 the value is the content alone, so 100 with 20 of border and padding
    // becomes 120. Otherwise the value already includes them and is merely kept from going below
    // them: 100 stays 100, but 10 becomes 20.
    return BoxSizing() == 0 ? w + bp : std::max(w, bp);
}

Coord CSSBlockView::ComputeContentBoxWidth(Coord w) const
{
    // The reverse conversion: border and padding come off just in mode 1, where the value
    // contained them. The result stops at 0 when they are larger than the value.
    if (BoxSizing() == 1)
        w -= BorderAndPaddingWidth();
    return std::max<Coord>(w, 0);
}

Coord CSSBlockView::ComputeBorderBoxHeight(Coord h) const
{
    Coord bp = BorderAndPaddingHeight();
    return BoxSizing() == 0 ? h + bp : std::max(h, bp);
}

Coord CSSBlockView::ComputeContentBoxHeight(Coord h) const
{
    if (BoxSizing() == 1)
        h -= BorderAndPaddingHeight();
    return std::max<Coord>(h, 0);
}

// Sets m_frame.width as a border-box width along with the used left and right margins. Positioned
// blocks take a separate path, which also sets the left edge. Children size themselves against
// this result, so it must run before they are laid out.
void CSSBlockView::ComputeWidth()
{
    if (m_positioned) {
        ComputePositionedWidth();
        return;
    }
    CSSBlockView* cb = ContainingBlock(false);
    Coord cw = cb ? std::max<Coord>(cb->ContentWidth(), 0) : HostBounds().width;
    RenderLength wl = WidthLength(), ml = MarginLeftLength(), mr = MarginRightLength();
    Coord w;
    switch (wl.type) {
    case RenderLength::kAuto:
        // An in-flow auto width fills what the margins leave: in a container of 400 with margins
        // 30 and 10 the border box is 360. Border and padding are not added, since they lie inside
        // that space.
        w = m_floating ? ComputeBorderBoxWidth(cw) : cw - PercentOrFixed(ml, cw) - PercentOrFixed(mr, cw);
        break;
    case RenderLength::kPercent: w = ComputeBorderBoxWidth(wl.value * cw / 100); break;
    case RenderLength::kFixed: w = ComputeBorderBoxWidth(wl.value); break;
    default: w = ComputeBorderBoxWidth(-1); break;
    }
    m_frame.width = std::max<Coord>(w, 0);
    // Auto margins can absorb free space just when an in-flow block has a width of its own. For
    // floats and auto widths they count as zero. Used margins are indexed 0 top, 1 right, 2
    // bottom, 3 left.
    if (!IsAuto(wl) && !m_floating) {
        ComputeInlineDirectionMargins(cw, m_frame.width);
    } else {
        SetUsedMargin(3, PercentOrFixed(ml, cw));
        SetUsedMargin(1, PercentOrFixed(mr, cw));
    }
    // Makes width and margins add up to the container by overriding the right margin. In a
    // container of 400, width 300 with margins 50 and 20 ends with a right margin of 50; a width
    // wider than the container gives a negative one.
    if (cw != 0 && !m_floating && cw != m_frame.width + MarginLeft() + MarginRight())
        SetUsedMargin(1, cw - m_frame.width - MarginLeft());
}

// Resolves auto margins against the free space cw - width. A box as wide as the container or wider
// has none to share, so it falls through to the last branch, where auto is zero.
void CSSBlockView::ComputeInlineDirectionMargins(Coord cw, Coord width)
{
    RenderLength L = MarginLeftLength(), R = MarginRightLength();
    if (IsAuto(L) && IsAuto(R) && width < cw) {
        // Centres the box: a width of 300 in 400 gets 50 on both sides. The right margin is found
        // by subtraction, so the two add up exactly whatever the division did.
        SetUsedMargin(3, std::max<Coord>((cw - width) / 2, 0));
        SetUsedMargin(1, cw - width - MarginLeft());
    } else if (IsAuto(L) && width < cw) {
        // The right margin has to be stored first, because the next line reads it back through
        // MarginRight().
        SetUsedMargin(1, CalcValue(R, cw));
        SetUsedMargin(3, cw - width - MarginRight());
    } else if (IsAuto(R) && width < cw) {
        Coord left = CalcValue(L, cw);
        SetUsedMargin(3, left);
        SetUsedMargin(1, cw - width - left);
    } else {
        SetUsedMargin(3, PercentOrFixed(L, cw));
        SetUsedMargin(1, PercentOrFixed(R, cw));
    }
}

// Solves left + margins + border and padding + content + right = container width for whichever
// terms are auto. It writes the left edge as well as the width, so a position stored earlier in
// m_frame.left is replaced.
void CSSBlockView::ComputePositionedWidth()
{
    CSSBlockView* cb = ContainingBlock(false);
    Coord containerLeft, cw;
    if (cb) {
        containerLeft = cb->BorderLeft();
        cw = cb->ContentWidth();
    } else {
        containerLeft = HostBounds().left;
        cw = HostBounds().width;
    }
    Coord bp = BorderAndPaddingWidth();
    RenderLength width = WidthLength(), ml = MarginLeftLength(), mr = MarginRightLength();
    RenderLength left = LeftLength(), right = RightLength();
    Coord marginLeft = MarginLeft(), marginRight = MarginRight();
    // From here on left and right are never both auto, so the branches below have at least one
    // edge to anchor the box to.
    if (IsAuto(left) && IsAuto(right))
        left = { containerLeft, RenderLength::kFixed };

    Coord contentWidth = 0, leftValue = 0;
    if (!IsAuto(width) && !IsAuto(left) && !IsAuto(right)) {
        leftValue = CalcValue(left, cw);
        contentWidth = ComputeContentBoxWidth(CalcValue(width, cw));
        // The space left for the margins once everything else is specified. With a container of
        // 500, left and right 50, content 200 and 20 of border and padding, it is 180, so two auto
        // margins get 90 each.
        Coord space = cw - (CalcValue(right, cw) + leftValue + contentWidth + bp);
        if (IsAuto(ml) && IsAuto(mr)) {
            if (space >= 0) {
                marginLeft = space / 2;
                marginRight = space - marginLeft;
            } else {
                // When the box does not fit, the left edge stays where left puts it and the right
                // margin takes the whole negative remainder, so the overflow goes to the right.
                marginLeft = 0;
                marginRight = space;
            }
        } else if (IsAuto(ml)) {
            marginRight = CalcValue(mr, cw);
            marginLeft = space - marginRight;
        } else if (IsAuto(mr)) {
            marginLeft = CalcValue(ml, cw);
            marginRight = space - marginLeft;
        } else {
            // Over-constrained: all terms are given, so the leftover space is ignored and right
            // has no influence on where the box lands.
            marginLeft = CalcValue(ml, cw);
            marginRight = CalcValue(mr, cw);
        }
    } else {
        // With at least one of left, width and right auto, auto margins are zero, and the space
        // computed next is shared by left, content and right.
        marginLeft = CalcMinValue(ml, cw);
        marginRight = CalcMinValue(mr, cw);
        Coord space = cw - (marginLeft + marginRight + bp);
        // An auto right yields the full container width here, which is meaningless as an offset.
        // The branches that read rightValue all require right to be non-auto; keep that condition
        // when changing them.
        Coord rightValue = CalcValue(right, cw);
        // Clamps the available width between the preferred minimum and maximum. Both include
        // border and padding, which are taken off first. With 80 and 300 and 20 of border and
        // padding, an available 150 stays 150, 30 becomes 60 and 400 becomes 280.
        auto shrinkToFit = [&](Coord avail) {
            if (m_prefWidthsDirty)
                ComputePreferredWidths();
            return std::min(std::max(m_minPrefWidth - bp, avail), m_maxPrefWidth - bp);
        };
        if (IsAuto(left) && IsAuto(width) && !IsAuto(right)) {
            contentWidth = shrinkToFit(space - rightValue);
            // Anchored to the right edge: left is whatever remains after the content and right
            // have taken their share.
            leftValue = space - (contentWidth + rightValue);
        } else if (IsAuto(width) && IsAuto(right) && !IsAuto(left)) {
            leftValue = CalcValue(left, cw);
            contentWidth = shrinkToFit(space - leftValue);
        } else if (IsAuto(left) && !IsAuto(width) && !IsAuto(right)) {
            contentWidth = ComputeContentBoxWidth(CalcValue(width, cw));
            leftValue = space - (rightValue + contentWidth);
        } else if (IsAuto(width) && !IsAuto(left) && !IsAuto(right)) {
            leftValue = CalcValue(left, cw);
            // Both edges are fixed, so the content stretches between them, with no regard to the
            // preferred widths. A negative result is raised to 0 below.
            contentWidth = space - (rightValue + leftValue);
        } else if (IsAuto(right) && !IsAuto(left) && !IsAuto(width)) {
            leftValue = CalcValue(left, cw);
            contentWidth = ComputeContentBoxWidth(CalcValue(width, cw));
        } else {
            leftValue = 0;
        }
    }
    SetUsedMargin(3, marginLeft);
    SetUsedMargin(1, marginRight);
    // The content width is floored before border and padding are added, so a negative content
    // width cannot eat into them.
    m_frame.width = std::max<Coord>(contentWidth, 0);
    m_frame.left = leftValue + marginLeft + containerLeft;
    m_frame.width = std::max<Coord>(m_frame.width + bp, 0);
}

// ---- Heights ----

void CSSBlockView::ComputeHeight()
{
    // Turns the height gathered from the children into the final one. For auto heights the current
    // m_frame.height is an input, so this has to run after the children have been placed.
    if (m_positioned) {
        ComputePositionedHeight();
        return;
    }
    ComputeBlockDirectionMargins(ContainingBlock(true));
    Coord h = ComputeHeightUsing(HeightLength());
    // -1 means that the style gives no usable height, either because it is auto or because a
    // percentage has nothing definite to refer to. The content height already in m_frame.height
    // then stands.
    if (h == -1)
        h = m_frame.height;
    m_frame.height = std::max<Coord>(h, 0);
}

// Returns a border-box height, or -1 when none can be derived. The marker is tested before the
// conversion, since adding border and padding to -1 would make it look like a real height.
Coord CSSBlockView::ComputeHeightUsing(const RenderLength& l)
{
    Coord h = -1;
    if (IsPercent(l))
        h = ComputePercentageHeight(l);
    else if (IsFixed(l))
        h = l.value;
    return h == -1 ? -1 : ComputeBorderBoxHeight(h);
}

// Percentages for the top and bottom margins refer to the container's width, not its height: 10
// percent in a container 300 wide and 100 high is 30. The container is dereferenced unchecked, so
// cb must not be null.
void CSSBlockView::ComputeBlockDirectionMargins(const CSSBlockView* cb)
{
    Coord base = ShrinksToAvoidFloats() ? cb->AvailableWidthForLine(m_frame.top) : cb->ContentWidth();
    SetUsedMargin(0, PercentOrFixed(MarginTopLength(), base));
    SetUsedMargin(2, PercentOrFixed(MarginBottomLength(), base));
}

// Resolves a percentage against the containing block's content height, or returns -1 if that
// height depends on its content. For example, 50 percent inside a fixed content height of 200
// gives 100, while inside an ordinary auto-height block it gives -1.
Coord CSSBlockView::ComputePercentageHeight(const RenderLength& l)
{
    Coord result = -1;
    CSSBlockView* cb = ContainingBlock(false);
    if (!cb) {
        result = ComputeContentBoxHeight(HostBounds().height);
    } else {
        RenderLength ch = cb->HeightLength();
        // A positioned container has a definite height even when its height is auto, provided top
        // and bottom are both set and it stretches between them.
        bool specifiedPositioned = cb->m_positioned
            && (!IsAuto(ch) || (!IsAuto(cb->TopLength()) && !IsAuto(cb->BottomLength())));
        if (IsFixed(ch)) {
            result = cb->ComputeContentBoxHeight(ch.value);
        } else if (IsPercent(ch) && !specifiedPositioned) {
            // Percentages chain upwards through the containers until one has a definite height. A
            // -1 anywhere on the way makes the whole chain unresolved.
            Coord r = cb->ComputePercentageHeight(ch);
            if (r != -1)
                result = cb->ComputeContentBoxHeight(r);
        } else if (!cb->ParentBlock() || specifiedPositioned) {
            // ComputeHeight() overwrites the container's height, which may be a running total
            // while its children are being laid out. The old value is therefore saved and put back
            // once the content height has been read.
            Coord previous = cb->m_frame.height;
            cb->ComputeHeight();
            result = cb->m_frame.height - cb->BorderTop() - cb->BorderBottom() - cb->PaddingTop() - cb->PaddingBottom();
            cb->m_frame.height = std::max<Coord>(previous, 0);
        }
    }
    return result == -1 ? -1 : CalcValue(l, result);
}

// The vertical counterpart of ComputePositionedWidth, with one difference in its input: an auto
// height uses the height the content has already produced, so the children must be laid out before
// it runs.
void CSSBlockView::ComputePositionedHeight()
{
    CSSBlockView* cb = ContainingBlock(false);
    Coord containerTop, ch;
    if (cb) {
        containerTop = cb->BorderTop();
        ch = cb->Height() - cb->BorderTop() - cb->BorderBottom() - cb->PaddingTop() - cb->PaddingBottom();
    } else {
        containerTop = HostBounds().top;
        ch = HostBounds().height;
    }
    Coord bp = BorderAndPaddingHeight();
    RenderLength height = HeightLength(), mt = MarginTopLength(), mb = MarginBottomLength();
    RenderLength top = TopLength(), bottom = BottomLength();
    if (IsAuto(top) && IsAuto(bottom))
        top = { containerTop, RenderLength::kFixed };
    // Starts from the laid-out height less border and padding. The branches with an auto height
    // and a single fixed edge keep this value.
    Coord marginTop = 0, marginBottom = 0, topValue = 0, contentHeight = m_frame.height - bp;
    Coord bottomValue = CalcValue(bottom, ch);
    if (!IsAuto(height) && !IsAuto(top) && !IsAuto(bottom)) {
        topValue = CalcValue(top, ch);
        contentHeight = ComputeContentBoxHeight(CalcValue(height, ch));
        Coord space = ch - (bottomValue + topValue + contentHeight + bp);
        if (IsAuto(mt) && IsAuto(mb)) {
            // The halves are equal even when the space is negative: -40 gives -20 and -20, so the
            // box sticks out at both ends. The horizontal case pins the left edge instead.
            marginTop = space / 2;
            marginBottom = space - marginTop;
        } else if (IsAuto(mt)) {
            marginBottom = CalcValue(mb, ch);
            marginTop = space - marginBottom;
        } else if (IsAuto(mb)) {
            marginTop = CalcValue(mt, ch);
            marginBottom = space - marginTop;
        } else {
            marginTop = CalcValue(mt, ch);
            marginBottom = CalcValue(mb, ch);
        }
    } else {
        marginTop = CalcMinValue(mt, ch);
        marginBottom = CalcMinValue(mb, ch);
        Coord space = ch - (marginTop + marginBottom + bp);
        if (IsAuto(top) && IsAuto(height) && !IsAuto(bottom)) {
            // Anchored to the bottom edge. In a container of 400 with bottom 10, content 100 and
            // 20 of border and padding, top becomes 270, and 270 + 120 + 10 is 400 again.
            topValue = space - (bottomValue + contentHeight);
        } else if (IsAuto(height) && IsAuto(bottom) && !IsAuto(top)) {
            topValue = CalcValue(top, ch);
        } else if (IsAuto(top) && !IsAuto(height) && !IsAuto(bottom)) {
            contentHeight = ComputeContentBoxHeight(CalcValue(height, ch));
            topValue = space - (bottomValue + contentHeight);
        } else if (IsAuto(height) && !IsAuto(top) && !IsAuto(bottom)) {
            topValue = CalcValue(top, ch);
            // Stretches between the two edges and replaces the content height. In a container of
            // 400 with top 10, bottom 30 and 20 of border and padding, the content gets 340 even
            // if the children need more.
            contentHeight = std::max<Coord>(space - (bottomValue + topValue), 0);
        } else if (IsAuto(bottom) && !IsAuto(top) && !IsAuto(height)) {
            topValue = CalcValue(top, ch);
            contentHeight = ComputeContentBoxHeight(CalcValue(height, ch));
        } else {
            topValue = 0;
        }
    }
    SetUsedMargin(0, marginTop);
    SetUsedMargin(2, marginBottom);
    m_frame.top = topValue + marginTop + containerTop;
    m_frame.height = std::max<Coord>(bp + contentHeight, 0);
}

// ---- Preferred widths ----

Coord CSSBlockView::MinPreferredWidth()
{
    // The result is cached and includes border and padding. A change that affects the widths must
    // set m_prefWidthsDirty, or the old numbers are returned.
    if (m_prefWidthsDirty)
        ComputePreferredWidths();
    return m_minPrefWidth;
}

Coord CSSBlockView::MaxPreferredWidth()
{
    if (m_prefWidthsDirty)
        ComputePreferredWidths();
    return m_maxPrefWidth;
}

// Finds the narrowest and widest useful widths from the children, recursing through their cached
// values. The minimum is the widest single child; the maximum also lets neighbouring floats stand
// side by side.
void CSSBlockView::ComputePreferredWidths()
{
    RenderLength wl;
    if (const RenderStyle* s = GetStyle())
        wl = s->Width();
    if (IsFixed(wl) && wl.value > 0) {
        // A fixed positive width leaves nothing to measure, so both limits are the same. The
        // content width is stored because border and padding are added at the end for both
        // branches.
        m_minPrefWidth = m_maxPrefWidth = ComputeContentBoxWidth(wl.value);
    } else {
        // leftRun and rightRun hold the total widths of the floats that could share the current
        // line. They are folded into maxW whenever something ends that line.
        Coord minW = 0, maxW = 0, leftRun = 0, rightRun = 0;
        ForEachChildBlock([&](CSSBlockView* child) {
            // Positioned children take no room in the flow and so do not widen the block.
            if (child->m_positioned)
                return;
            int32_t clear = child->ClearValue();
            if (child->m_floating || child->AvoidsFloats()) {
                // Clear values 2, 3 and 4 stand for left, right and both. A cleared child starts a
                // new line on that side: after left floats of 100 and 100, one of 80 that clears
                // left records 200 and restarts the run at 80.
                if (clear == 2 || clear == 4) {
                    maxW = std::max(maxW, leftRun + rightRun);
                    leftRun = 0;
                }
                if (clear == 3 || clear == 4) {
                    maxW = std::max(maxW, leftRun + rightRun);
                    rightRun = 0;
                }
            }
            Coord l = FixedOrZero(child->MarginLeftLength()), r = FixedOrZero(child->MarginRightLength());
            Coord m = l + r;
            minW = std::max(minW, child->MinPreferredWidth() + m);
            Coord w = child->MaxPreferredWidth() + m;
            if (!child->m_floating) {
                if (child->AvoidsFloats()) {
                    // A positive margin may lie underneath the floats, so the larger of the two
                    // counts. A negative margin pulls the child towards them and is added to the
                    // run instead.
                    Coord leftRoom = l > 0 ? std::max(leftRun, l) : leftRun + l;
                    Coord rightRoom = r > 0 ? std::max(rightRun, r) : rightRun + r;
                    // A block that avoids floats sits between them. With runs of 100 on the left
                    // and 50 on the right and a child that wants 200, the line needs 350.
                    w = std::max(child->MaxPreferredWidth() + leftRoom + rightRoom, leftRun + rightRun);
                } else {
                    // An ordinary block does not sit beside the floats for this purpose, so the
                    // line of floats is measured by itself before the runs are reset.
                    maxW = std::max(maxW, leftRun + rightRun);
                }
                leftRun = rightRun = 0;
                maxW = std::max(maxW, w);
            } else if (child->FloatValue() == 1) {
                leftRun += w;
            } else {
                rightRun += w;
            }
        });
        minW = std::max<Coord>(minW, 0);
        maxW = std::max<Coord>(maxW, 0);
        // Floats at the end of the child list have no later block to close their line, so their
        // runs are counted here.
        maxW = std::max(maxW, leftRun + rightRun);
        // Keeps the maximum from falling below the minimum, which shrink-to-fit relies on when it
        // clamps between them.
        maxW = std::max(maxW, minW);
        m_minPrefWidth = minW;
        m_maxPrefWidth = maxW;
    }
    Coord bp = BorderAndPaddingWidth();
    m_minPrefWidth += bp;
    m_maxPrefWidth += bp;
    m_prefWidthsDirty = false;
}

// ---- Flow layout ----

struct CSSBlockView::MarginInfo {
    // Tracks the margin that is still pending between the last placed child and whatever comes
    // next. It is held back rather than added to the height, because the next child's top margin
    // may collapse with it.
    bool canCollapseWithChildren = false, canCollapseTop = false, canCollapseBottom = false;
    bool atTopOfBlock = true, atBottomOfBlock = false;
    // Both parts are stored as magnitudes, the largest positive and the largest negative margin
    // seen. Collapsing takes their difference: 20 and -5 give 15.
    Coord positive = 0, negative = 0;

    MarginInfo(const CSSBlockView* block, Coord top, Coord bottom)
    {
        // Clipping blocks, floats, positioned blocks and blocks with no parent block keep their
        // children's margins inside themselves.
        canCollapseWithChildren = !(block->m_overflowClip || block->m_floating || block->m_positioned
            || !block->ParentBlock());
        // Border or padding at an edge separates the child's margin from the parent's, so
        // collapsing needs a zero there. The bottom edge also needs an auto height, as otherwise
        // the parent's edge does not follow its last child.
        canCollapseTop = canCollapseWithChildren && top == 0;
        canCollapseBottom = canCollapseWithChildren && bottom == 0 && IsAuto(block->HeightLength());
        if (canCollapseTop) {
            // Starts with the block's own top margin, so that a first child's margin merges with
            // it. InitMaxMarginValues must therefore have run before this is built.
            positive = block->m_maxMargin[0];
            negative = block->m_maxMargin[1];
        }
    }
    bool CanCollapseWithTop() const { return atTopOfBlock && canCollapseTop; }
    bool CanCollapseWithBottom() const { return atBottomOfBlock && canCollapseBottom; }
    Coord Margin() const { return positive - negative; }
};

// Runs one full layout: width, children, height, then positioned blocks. The order matters because
// children need the width, an auto height needs the children, and positioned blocks need the final
// height.
void CSSBlockView::LayoutBlock(bool relayoutChildren)
{
    if (!GetStyle())
        return;
    if (!relayoutChildren && LayoutOnlyPositionedObjects())
        return;
    Coord oldWidth = m_frame.width;
    ComputeWidth();
    std::fill(std::begin(m_layoutOverflow), std::end(m_layoutOverflow), 0);
    std::fill(std::begin(m_visualOverflow), std::end(m_visualOverflow), 0);
    // A new width invalidates every child's layout, whatever the caller asked for.
    if (oldWidth != m_frame.width)
        relayoutChildren = true;
    ClearFloats();
    Coord oldHeight = m_frame.height;
    // The height is rebuilt from zero as a running total; the old value is kept to tell whether
    // positioned blocks must be laid out again.
    m_frame.height = 0;
    InitMaxMarginValues();
    LayoutBlockChildren(relayoutChildren);
    Coord lowest = LowestFloatBottom(kFloatBoth);
    Coord topEdge = BorderTop() + PaddingTop();
    // Floats add nothing to the height as they are placed. Blocks that are floating, positioned or
    // clipping grow here to enclose them; from any other block the floats may hang out at the
    // bottom.
    if (lowest > m_frame.height - topEdge && (m_floating || m_positioned || m_overflowClip))
        m_frame.height = std::max<Coord>(lowest + topEdge, 0);
    ComputeHeight();
    LayoutPositionedObjects(relayoutChildren || m_frame.height != oldHeight || !ParentBlock());
    // Overflow extents are stored in the order top, bottom, left, right. UpdateViewFrame below
    // reads them, so they must be filled in first.
    m_layoutOverflow[0] = m_visualOverflow[0] = m_frame.top;
    m_layoutOverflow[1] = m_visualOverflow[1] = m_frame.Bottom();
    m_layoutOverflow[2] = m_visualOverflow[2] = m_frame.left;
    m_layoutOverflow[3] = m_visualOverflow[3] = m_frame.Right();
    UpdateViewFrame();
    m_selfNeedsLayout = m_needsPositionedMovement = m_normalChildNeedsLayout = m_posChildNeedsLayout = false;
    m_everLaidOut = true;
}

// A shortcut for when the changes concern positioned descendants alone. Returning false tells
// LayoutBlock to carry on with the full layout.
bool CSSBlockView::LayoutOnlyPositionedObjects()
{
    if (!m_posChildNeedsLayout || m_selfNeedsLayout || m_normalChildNeedsLayout)
        return false;
    if (m_needsPositionedMovement) {
        // The attempt reports failure by leaving the dirty flags set, which is why NeedsLayout()
        // is consulted straight afterwards.
        TryLayoutDoingPositionedMovementOnly();
        if (NeedsLayout())
            return false;
    }
    LayoutPositionedObjects(false);
    m_layoutOverflow[0] = m_visualOverflow[0] = m_frame.top;
    m_layoutOverflow[1] = m_visualOverflow[1] = m_frame.Bottom();
    m_layoutOverflow[2] = m_visualOverflow[2] = m_frame.left;
    m_layoutOverflow[3] = m_visualOverflow[3] = m_frame.Right();
    m_selfNeedsLayout = m_needsPositionedMovement = m_normalChildNeedsLayout = m_posChildNeedsLayout = false;
    m_everLaidOut = true;
    return true;
}

// Moves the block without laying out its contents, which is valid just as long as the width is
// unchanged. If it changed, the early return leaves the flags set so that the caller falls back to
// a real layout.
void CSSBlockView::TryLayoutDoingPositionedMovementOnly()
{
    Coord oldWidth = m_frame.width;
    ComputeWidth();
    if (oldWidth != m_frame.width)
        return;
    ComputeHeight();
    m_selfNeedsLayout = m_needsPositionedMovement = m_normalChildNeedsLayout = m_posChildNeedsLayout = false;
    m_everLaidOut = true;
}

void CSSBlockView::InitMaxMarginValues()
{
    Coord mt = MarginTop(), mb = MarginBottom();
    // Splits both margins into magnitudes: entries 0 and 1 hold the positive and negative top, 2
    // and 3 the bottom. A top margin of -8 is stored as 0 and 8. Collapsing with children may
    // enlarge them later.
    m_maxMargin[0] = std::max<Coord>(0, mt);
    m_maxMargin[1] = std::max<Coord>(0, -mt);
    m_maxMargin[2] = std::max<Coord>(0, mb);
    m_maxMargin[3] = std::max<Coord>(0, -mb);
}

// Plain in-flow blocks keep their list of floats between layouts; the others start afresh.
// InsertFloatingObject looks for an existing entry, so a kept float is not listed twice.
void CSSBlockView::ClearFloats()
{
    if (!m_overflowClip && ParentBlock() && !m_floating && !m_positioned)
        return;
    m_floats.reset();
}

void CSSBlockView::LayoutBlockChildren(bool relayoutChildren)
{
    Coord top = BorderTop() + PaddingTop(), bottom = BorderBottom() + PaddingBottom();
    // During this pass m_frame.height is the position of the next child, measured from the block's
    // top border edge. It starts below the top border and padding.
    m_frame.height = std::max<Coord>(top, 0);
    MarginInfo state(this, top, bottom);
    Coord previousFloatBottom = 0;
    ForEachChildBlock([&](CSSBlockView* child) {
        if (relayoutChildren) {
            child->m_normalChildNeedsLayout = true;
            // Percentage padding on the left or right follows the container's width, so the cached
            // preferred widths, which include padding, no longer hold.
            if (const RenderStyle* s = child->GetStyle();
                s && (IsPercent(s->PaddingLength(3)) || IsPercent(s->PaddingLength(1))))
                child->m_prefWidthsDirty = true;
        } else if (IsPercent(child->HeightLength())) {
            child->m_normalChildNeedsLayout = true;
        }
        // Positioned children are tested first, then floats; what neither handler claims goes
        // through normal flow.
        if (!HandlePositionedChild(child, state) && !HandleFloatingChild(child, state))
            LayoutBlockChild(child, state, previousFloatBottom);
    });
    state.atBottomOfBlock = true;
    // The margin left pending by the last child stays inside the block unless it can pass through
    // an edge. With a margin of 20 and bottom padding of 5, the height grows by 25.
    if (!state.CanCollapseWithBottom() && !state.CanCollapseWithTop())
        m_frame.height = std::max<Coord>(m_frame.height + state.Margin(), 0);
    m_frame.height = std::max<Coord>(m_frame.height + bottom, 0);
    m_frame.height = std::max(m_frame.height, top + bottom);
    if (state.CanCollapseWithBottom() && !state.CanCollapseWithTop()) {
        // Here the pending margin passes out through the bottom edge. It becomes part of this
        // block's own bottom margin, and the parent's CollapseMargins picks it up from there.
        m_maxMargin[2] = std::max(m_maxMargin[2], state.positive);
        m_maxMargin[3] = std::max(m_maxMargin[3], state.negative);
    }
}

void CSSBlockView::InsertPositionedObject(CSSBlockView* child)
{
    if (!m_positioned_objects)
        m_positioned_objects = std::make_unique<std::set<CSSBlockView*>>();
    // The back reference is added just on the first insertion, so repeated layouts do not pile up
    // duplicates in the child.
    if (m_positioned_objects->insert(child).second)
        child->m_registeredIn.emplace_back(this);
}

bool CSSBlockView::HandlePositionedChild(CSSBlockView* child, MarginInfo& state)
{
    if (!child->m_positioned)
        return false;
    // The child is registered with its containing block, which may be a distant ancestor and lays
    // it out later. Its static position has to be recorded now, while the current flow position is
    // known.
    child->ContainingBlock(true)->InsertPositionedObject(child);
    AdjustPositionedBlock(child, state);
    return true;
}

void CSSBlockView::AdjustPositionedBlock(CSSBlockView* child, MarginInfo& state)
{
    bool staticX = child->HasStaticX();
    if (staticX)
        child->m_frame.left = m_frame.left + PaddingLeft();
    bool yChanged = false;
    if (child->HasStaticY()) {
        Coord y = m_frame.height;
        if (!state.CanCollapseWithTop()) {
            child->ComputeBlockDirectionMargins(this);
            Coord mt = child->MarginTop();
            Coord pos = state.positive, neg = state.negative;
            if (mt > 0)
                pos = std::max(pos, mt);
            else
                neg = std::max(neg, -mt);
            // The pending margin and the child's own collapse, then the child's margin is taken
            // off again to give its margin edge. With 30 pending and a top margin of 10, y moves
            // by 20; with 10 and 30 it does not move.
            y += (pos - neg) - mt;
        }
        if (child->m_frame.top != y) {
            child->m_frame.top = y;
            child->m_normalChildNeedsLayout = true;
            yChanged = true;
        }
    }
    if (staticX || yChanged)
        child->UpdateViewFrame();
}

bool CSSBlockView::HandleFloatingChild(CSSBlockView* child, MarginInfo& state)
{
    if (!child->m_floating)
        return false;
    InsertFloatingObject(child);
    Coord offset = state.CanCollapseWithTop() ? 0 : state.Margin();
    // PositionNewFloats reads m_frame.height as its starting line, so the pending margin is added
    // for the call. It is removed afterwards because it may still collapse with the next in-flow
    // child.
    m_frame.height += offset;
    PositionNewFloats();
    m_frame.height -= offset;
    return true;
}

// Returns the entry for the child, creating it on first use. The list owns the entries, so the
// returned pointer lasts only until the entry is erased or the list is reset.
CSSBlockView::FloatingObject* CSSBlockView::InsertFloatingObject(CSSBlockView* child)
{
    if (!m_floats)
        m_floats = std::make_unique<std::vector<std::unique_ptr<FloatingObject>>>();
    for (auto& f : *m_floats)
        if (f->block == child)
            return f.get();
    auto entry = std::make_unique<FloatingObject>();
    entry->block = child;
    entry->type = child->FloatValue() == 1 ? kFloatLeft : kFloatRight;
    if (ParentBlock()) {
        child->ComputeWidth();
        child->ComputeHeight();
        child->ComputeBlockDirectionMargins(this);
    } else if (child->NeedsLayout()) {
        child->Layout();
    }
    // The entry records the outer width including margins, so the child's width and margins must
    // be settled before this point.
    entry->width = child->Width() + child->MarginLeft() + child->MarginRight();
    entry->paints = true;
    m_floats->push_back(std::move(entry));
    return m_floats->back().get();
}

void CSSBlockView::PositionNewFloats()
{
    // New floats are appended at the end, so a placed last entry means that there is nothing to
    // do.
    if (!m_floats || m_floats->empty() || m_floats->back()->placed)
        return;
    size_t first = 0;
    while (first < m_floats->size() && (*m_floats)[first]->placed)
        ++first;
    Coord y = m_frame.height;
    // A float may not start higher than the one before it, even if there would be room further up.
    if (first > 0)
        y = std::max(y, (*m_floats)[first - 1]->y);
    for (size_t i = first; i < m_floats->size(); ++i) {
        FloatingObject& e = *(*m_floats)[i];
        CSSBlockView* child = e.block;
        if (child->ContainingBlock(true) != this)
            continue;
        Coord lo = BorderLeft() + PaddingLeft();
        Coord ro = lo + ContentWidth();
        // Caps the demand at the content width. A float wider than its container could otherwise
        // never fit, and the search loops below would not end.
        Coord wanted = std::min(e.width, ro - lo);
        int32_t clear = child->ClearValue();
        if (clear == 2 || clear == 4)
            y = std::max(y, LowestFloatBottom(kFloatLeft));
        if (clear == 3 || clear == 4)
            y = std::max(y, LowestFloatBottom(kFloatRight));
        Coord hl = 1, hr = 1;
        if (e.type == kFloatLeft) {
            Coord fx = LeftOffsetForLine(y, lo, &hl);
            while (RightOffsetForLine(y, ro, &hr) - fx < wanted) {
                // Moves down until the gap is wide enough. A side without a float reports 1, so
                // progress is certain. In a content width of 300, a left float of 200 by 40 leaves
                // 100; a float of 150 moves on to the line at 40.
                y += std::min(hl, hr);
                fx = LeftOffsetForLine(y, lo, &hl);
            }
            e.x = std::max<Coord>(fx, 0);
        } else {
            Coord fx = RightOffsetForLine(y, ro, &hr);
            while (fx - LeftOffsetForLine(y, lo, &hl) < wanted) {
                y += std::min(hl, hr);
                fx = RightOffsetForLine(y, ro, &hr);
            }
            e.x = fx - e.width;
        }
        child->m_frame.left = e.x + child->MarginLeft();
        child->m_frame.top = y + child->MarginTop();
        // y carries over to the next float in the list, which keeps their vertical order.
        e.y = y;
        e.height = child->Height() + child->MarginTop() + child->MarginBottom();
        // Set last, because the offset and bottom lookups skip entries that are not placed and
        // would otherwise read unfinished geometry.
        e.placed = true;
        child->UpdateViewFrame();
    }
}

// Returns the furthest right edge among the placed left floats that cover line y, or fixed if none
// reaches beyond it. When asked, it also reports how far that float extends below y, with 1 as the
// default.
Coord CSSBlockView::LeftOffsetForLine(Coord y, Coord fixed, Coord* remaining) const
{
    Coord v = fixed;
    if (remaining)
        *remaining = 1;
    if (m_floats)
        for (auto& f : *m_floats)
            if (f->placed && f->type == kFloatLeft && f->y <= y && y < f->y + f->height && f->x + f->width > v) {
                v = f->x + f->width;
                if (remaining)
                    *remaining = f->y + f->height - y;
            }
    return v;
}

// The mirror image of LeftOffsetForLine: the smallest left edge among the right floats wins.
Coord CSSBlockView::RightOffsetForLine(Coord y, Coord fixed, Coord* remaining) const
{
    Coord v = fixed;
    if (remaining)
        *remaining = 1;
    if (m_floats)
        for (auto& f : *m_floats)
            if (f->placed && f->type == kFloatRight && f->y <= y && y < f->y + f->height && f->x < v) {
                v = f->x;
                if (remaining)
                    *remaining = f->y + f->height - y;
            }
    return v;
}

Coord CSSBlockView::AvailableWidthForLine(Coord y, bool) const
{
    Coord lo = BorderLeft() + PaddingLeft();
    return std::max<Coord>(RightOffsetForLine(y, lo + ContentWidth(), nullptr) - LeftOffsetForLine(y, lo, nullptr), 0);
}

// The type is a bit mask, so kFloatBoth matches either side. The result is 0 when no placed float
// matches.
Coord CSSBlockView::LowestFloatBottom(uint8_t type) const
{
    Coord lowest = 0;
    if (m_floats)
        for (auto& f : *m_floats)
            if (f->placed && (f->type & type))
                lowest = std::max(lowest, f->y + f->height);
    return lowest;
}

// Finds the nearest float bottom strictly below y. It returns 0 if there is none, which
// GetClearDelta recognises as a value that does not advance.
Coord CSSBlockView::NextFloatBottomBelow(Coord y) const
{
    Coord best = 0;
    bool found = false;
    if (m_floats)
        for (auto& f : *m_floats) {
            Coord b = f->y + f->height;
            if (b > y && (!found || b < best)) {
                best = b;
                found = true;
            }
        }
    return best;
}

// Marks this block and the descendants that floats can affect for another layout. With a float
// given, its entry is also erased from the lists of the blocks visited; with null, floating and
// positioned children are skipped.
void CSSBlockView::MarkAllDescendantsWithFloatsForLayout(CSSBlockView* floatToRemove, bool inLayout)
{
    if (!m_everLaidOut)
        return;
    SetChildNeedsLayout(true, !inLayout);
    if (floatToRemove && m_floats)
        std::erase_if(*m_floats, [&](const auto& f) { return f->block == floatToRemove; });
    ForEachChildBlock([&](CSSBlockView* c) {
        if (!floatToRemove && (c->m_floating || c->m_positioned))
            return;
        if (c->HasFloats() || c->ShrinksToAvoidFloats())
            c->MarkAllDescendantsWithFloatsForLayout(floatToRemove, inLayout);
    });
}

// Places one in-flow child in two steps: it lays the child out at an estimated top, then works out
// the real top from the collapsed margins and clearance. A second layout follows if the guess was
// wrong and the child depends on its position.
void CSSBlockView::LayoutBlockChild(CSSBlockView* child, MarginInfo& state, Coord& previousFloatBottom)
{
    // Collapsing may merge the child's margin into this block's top margin. ClearFloatsIfNeeded
    // needs the earlier values to undo that.
    Coord oldTopPos = m_maxMargin[0], oldTopNeg = m_maxMargin[1];
    child->ComputeBlockDirectionMargins(this);
    Coord estimate = m_frame.height;
    if (!state.CanCollapseWithTop()) {
        Coord childTop = 0;
        // A child awaiting its own layout has no current collapsed margins, so its plain top
        // margin serves as the estimate. Otherwise the collapsed result of its last layout is
        // used.
        if (child->m_marginsApply)
            childTop = child->m_selfNeedsLayout ? child->MarginTop() : child->m_maxMargin[0] - child->m_maxMargin[1];
        estimate += std::max(state.Margin(), childTop);
    }
    estimate += GetClearDelta(child, estimate);
    Coord oldY = child->m_frame.top;
    child->m_frame.top = estimate;
    if (oldY != estimate && !child->m_overflowClip && child->HasFloats())
        child->MarkAllDescendantsWithFloatsForLayout(nullptr, true);
    else if ((!child->AvoidsFloats() || child->ShrinksToAvoidFloats())
        && std::max(LowestFloatBottom(kFloatBoth), previousFloatBottom) > estimate)
        child->MarkAllDescendantsWithFloatsForLayout(nullptr, true);
    previousFloatBottom = std::max(previousFloatBottom, oldY + child->LowestFloatBottom(kFloatBoth));
    if (child->NeedsLayout())
        child->Layout();
    Coord beforeClear = CollapseMargins(child, state);
    Coord afterClear = ClearFloatsIfNeeded(child, state, oldTopPos, oldTopNeg, beforeClear);
    child->m_frame.top = afterClear;
    if (afterClear != estimate) {
        if (child->ShrinksToAvoidFloats())
            child->m_normalChildNeedsLayout = true;
        if (!child->m_overflowClip && child->HasFloats())
            child->MarkAllDescendantsWithFloatsForLayout(nullptr, true);
        if (child->NeedsLayout())
            child->Layout();
    }
    // Once a child with real extent is placed, later margins can no longer reach this block's top
    // edge. This has to follow CollapseMargins, which still needs the old state for this child.
    if (state.atTopOfBlock && !child->IsSelfCollapsingBlock())
        state.atTopOfBlock = false;
    // Must come before the height is advanced, because it looks up the floats at the child's line
    // through m_frame.height.
    CalculateLeftPositionForChild(child);
    child->UpdateViewFrame();
    m_frame.height += child->Height();
}

// Merges the child's margins with the pending ones and returns the child's top. The height moves
// up to that top for a child with extent; for a self-collapsing one it stays put and the margins
// go on accumulating.
Coord CSSBlockView::CollapseMargins(CSSBlockView* child, MarginInfo& state)
{
    Coord posTop = child->m_maxMargin[0], negTop = child->m_maxMargin[1];
    Coord posBottom = child->m_maxMargin[2], negBottom = child->m_maxMargin[3];
    bool selfCollapsing = child->IsSelfCollapsingBlock();
    if (selfCollapsing) {
        // With nothing between its top and bottom margins, such a child acts as a single margin of
        // the larger size.
        posTop = std::max(posTop, posBottom);
        negTop = std::max(negTop, negBottom);
    }
    if (state.CanCollapseWithTop()) {
        m_maxMargin[0] = std::max(m_maxMargin[0], posTop);
        m_maxMargin[1] = std::max(m_maxMargin[1], negTop);
    }
    if (!selfCollapsing) {
        // A pending 20 and a top margin of 30 advance the height by 30, not 50; 20 and -10 advance
        // it by 10. If the margin passes through the top edge, the height is left alone, as the
        // parent's own margin carries it.
        if (!state.CanCollapseWithTop())
            m_frame.height = std::max<Coord>(std::max(state.positive, posTop) + m_frame.height
                - std::max(state.negative, negTop), 0);
        state.positive = posBottom;
        state.negative = negBottom;
        return m_frame.height;
    }
    Coord collapsedPos = std::max(state.positive, child->m_maxMargin[0]);
    Coord collapsedNeg = std::max(state.negative, child->m_maxMargin[1]);
    // The child's bottom margin joins the pending one but does not affect its own position. With
    // 10 pending, top 15 and bottom 25, the child lands 15 down and 25 stays pending.
    state.positive = std::max(collapsedPos, posBottom);
    state.negative = std::max(collapsedNeg, negBottom);
    if (state.CanCollapseWithTop())
        return m_frame.height;
    return collapsedPos + m_frame.height - collapsedNeg;
}

// Tells whether the block has no vertical extent, so that its top and bottom margins touch. The
// current height is read first, so the answer is reliable after layout.
bool CSSBlockView::IsSelfCollapsingBlock() const
{
    if (m_frame.height > 0 || BorderAndPaddingHeight() > 0)
        return false;
    RenderLength h = HeightLength();
    bool autoHeight = IsAuto(h);
    if (IsPercent(h)) {
        // A percentage counts as auto unless a block on the containing chain has a fixed height to
        // resolve it against.
        autoHeight = true;
        const CSSBlockView* b = ContainingBlock(true);
        while (b && b->ParentBlock()) {
            if (IsFixed(b->HeightLength())) {
                autoHeight = false;
                break;
            }
            const CSSBlockView* next = b->ContainingBlock(false);
            if (!next)
                break;
            b = next;
        }
    }
    if (!autoHeight && !((IsFixed(h) || IsPercent(h)) && h.value == 0))
        return false;
    bool all = true;
    // Floating and positioned children do not separate the margins. A block without children
    // therefore passes, while one in-flow child with extent is enough to fail.
    ForEachChildBlock([&](CSSBlockView* c) {
        if (!c->m_floating && !c->m_positioned && !c->IsSelfCollapsingBlock())
            all = false;
    });
    return all;
}

// Returns how far below y the child must move, either to clear floats or to find a gap wide enough
// for it. With a float bottom at 80 and y at 50, clearing takes 30.
Coord CSSBlockView::GetClearDelta(CSSBlockView* child, Coord y)
{
    if (!HasFloats())
        return 0;
    int32_t clear = child->ClearValue();
    uint8_t type = clear == 2 ? kFloatLeft : clear == 3 ? kFloatRight : clear == 4 ? kFloatBoth : 0;
    Coord bottom = type ? LowestFloatBottom(type) : 0;
    Coord delta = clear != 1 && type ? std::max<Coord>(bottom - y, 0) : 0;
    if (delta == 0 && child->AvoidsFloats()) {
        Coord candidate = y;
        // Tries y, then successive float bottoms. In a content width of 300 with a float of 200 by
        // 40 at the top, a child 150 wide at y 10 finds 100 free, moves on to 40 and returns 30.
        for (;;) {
            Coord available = AvailableWidthForLine(candidate);
            if (available == ContentWidth())
                return candidate - y;
            // The width may depend on the line the child is on, so the candidate top is set for
            // the trial and the real top and width are restored afterwards.
            CoordRect saved = child->m_frame;
            child->m_frame.top = candidate;
            child->ComputeWidth();
            Coord computed = child->m_frame.width;
            child->m_frame.top = saved.top;
            child->m_frame.width = saved.width;
            child->UpdateViewFrame();
            if (computed <= available)
                return candidate - y;
            Coord next = NextFloatBottomBelow(candidate);
            // No further float bottom lies below, so moving down would not help. This also ends
            // the loop, since every other pass strictly increases the candidate.
            if (next <= candidate)
                return 0;
            candidate = next;
        }
    }
    return delta;
}

Coord CSSBlockView::ClearFloatsIfNeeded(CSSBlockView* child, MarginInfo& state, Coord oldTopPos, Coord oldTopNeg,
    Coord y)
{
    // The delta is worked out again because the collapsed position can differ from the estimate
    // used earlier.
    Coord delta = GetClearDelta(child, y);
    if (delta == 0)
        return y;
    if (!child->IsSelfCollapsingBlock()) {
        m_frame.height += delta;
    } else {
        state.positive = child->m_maxMargin[2];
        state.negative = child->m_maxMargin[3];
        // The child's bottom margin is now pending, so the height is set back by it. With the
        // child's top at 100 and a margin of 20 the height becomes 80, and adding the pending
        // margin later returns to 100.
        m_frame.height = child->m_frame.top - std::max<Coord>(state.positive - state.negative, 0);
    }
    if (state.CanCollapseWithTop()) {
        // Clearance separates the child from this block's top edge, so the margin that
        // CollapseMargins merged is taken back and later children can no longer collapse with the
        // top.
        m_maxMargin[0] = oldTopPos;
        m_maxMargin[1] = oldTopNeg;
        state.atTopOfBlock = false;
    }
    return y + delta;
}

void CSSBlockView::CalculateLeftPositionForChild(CSSBlockView* child)
{
    Coord start = BorderLeft() + PaddingLeft();
    Coord x = start + child->MarginLeft();
    if (child->AvoidsFloats()) {
        Coord leftOffset = LeftOffsetForLine(m_frame.height, start, nullptr);
        if (!IsAuto(child->MarginLeftLength())) {
            if (child->MarginLeft() < 0)
                leftOffset += child->MarginLeft();
            // The margin may lie under the float, so the larger offset wins. With a float ending
            // at 100, a margin of 30 puts the child at 100 and one of 120 puts it at 120.
            x = std::max(x, leftOffset);
        } else if (leftOffset != start) {
            // Auto margins are shared out again within the space beside the floats. With a float
            // ending at 100, 200 free and a child 100 wide, two auto margins become 50 each and
            // the child starts at 150.
            child->ComputeInlineDirectionMargins(AvailableWidthForLine(child->m_frame.top), child->Width());
            x = leftOffset + child->MarginLeft();
        }
    }
    child->m_frame.left = x;
}

void CSSBlockView::LayoutPositionedObjects(bool relayoutChildren)
{
    if (!m_positioned_objects)
        return;
    // A copy: laying out a block may register further positioned blocks.
    std::vector<CSSBlockView*> objects(m_positioned_objects->begin(), m_positioned_objects->end());
    for (CSSBlockView* b : objects) {
        // Laying out an earlier block may also have removed this one, so membership is checked
        // before the pointer from the copy is used.
        if (!m_positioned_objects->count(b))
            continue;
        // A static vertical position comes from the flow of the block's parent. If that is not
        // this block, the position may have changed without a relayout being requested here.
        if (relayoutChildren || (b->HasStaticY() && b->GetParent() != this))
            b->m_normalChildNeedsLayout = true;
        if (relayoutChildren) {
            if (const RenderStyle* s = b->GetStyle();
                s && (IsPercent(s->PaddingLength(3)) || IsPercent(s->PaddingLength(1))))
                b->m_prefWidthsDirty = true;
        }
        // Tries the cheap move first. If the width changes, the flags stay set and the check below
        // performs the full layout.
        if (b->m_needsPositionedMovement && !b->m_selfNeedsLayout && !b->m_normalChildNeedsLayout
            && !b->m_posChildNeedsLayout)
            b->TryLayoutDoingPositionedMovementOnly();
        if (b->NeedsLayout())
            b->Layout();
    }
}

void CSSBlockView::UpdateShadowTransform()
{
    if (const RenderStyle* s = GetStyle(); s && s->HasShadow())
        UpdateShadowTransformForNewRect(s->Shadow());
}

void CSSBlockView::UpdateViewFrame()
{
    m_viewRect = m_frame;
    UpdateShadowTransform();
    // A clipping block's view gets exactly the block's frame. Otherwise it covers the visual
    // overflow, whose top, bottom, left, right extents are converted to left, top, width and
    // height.
    if (m_overflowClip)
        SetFrame(m_frame);
    else
        SetFrame({ m_visualOverflow[2], m_visualOverflow[0], m_visualOverflow[3] - m_visualOverflow[2],
            m_visualOverflow[1] - m_visualOverflow[0] });
    // The shadow views follow the frame just handed over.
    if (const RenderStyle* s = m_shadowView ? GetStyle() : nullptr; s && s->HasShadow())
        PlaceShadowViews(s->Shadow());
}

/*
 * Drives one ruler of a document window, horizontal or vertical: its units, origin, highlight and
 * markers. Markers are built on demand from the paragraph style in the window's selection
 * attributes, and edits go back there through StoreAndApply, which also applies them to the text.
 * BeginDragMarker, UpdateDragMarker and EndDragMarker only look after the guide line and the
 * hidden cursor; UpdateRulerMarker, RemoveRulerMarker and AddTab change the style. Gestures that
 * work on layout guides are handed to the window's guide manager.
 */
#include "docwindow/RulerViewController.h"

#include "docwindow/CVRulerView.h"
#include "docwindow/DocViewController.h"
#include "docwindow/RULER.h"
#include "docwindow/ScrollerViewController.h"
#include "docwindow/TNDocWindow.h"
#include "docwindow/UnitTileViewController.h"
#include "DesignSurface/GuideView.h"
#include "DesignSurface/LayoutView.h"
#include "layoutmode/GuideViewManager.h"
#include "layoutmode/SelectionPropMgr.h"
#include "Lattice/EventSystem.h"
#include "Lattice/ScrollView.h"
#include "AppKit/NSCursor.h"

#include <algorithm>
#include <cmath>

namespace {

// The value is 1 / 2.54, the inches in one centimetre, so the inch resolution times this gives
// document units per centimetre.
constexpr double kCentimetresPerInch = 0.3937008;
constexpr float kLabelSize = 10;
constexpr float kMinimumGap = 2;

Vireo::CharacterStyle LabelStyle()
{
    Vireo::CharacterStyle style;
    style.size = kLabelSize;
    style.font = 0;
    style.color = 0x000000FF;
    return style;
}

// Left and top edges count as inside, right and bottom do not, so two rectangles that touch never
// both claim a point.
bool Contains(const Vireo::CoordRect& r, const Vireo::CoordPoint& p)
{
    return p.x >= r.left && p.x < r.Right() && p.y >= r.top && p.y < r.Bottom();
}

}

RulerViewController::RulerViewController(TNDocWindow& window, bool horizontal)
    : AuxRulerViewController(window, Vireo::MakeRefCounted<CVRulerView>().get()), m_window(window),
      m_horizontal(horizontal), m_partWidth(float(window.GetPartWidth()))
{
    CVRulerView* view = GetRulerView();
    view->ConnectToRulerViewController(this);
    // The label's line height: ascent and descent of the 10-point system font.
    view->InitRuler(horizontal ? CVRulerView::kHorizontal : CVRulerView::kVertical, LabelStyle(), kLabelSize * 1.2f);
}

// The view is reference counted and can outlive the controller, so its event hook and its pointer
// back to here are both dropped. A drag cut short also has its guide removed and its cursor shown
// again.
RulerViewController::~RulerViewController()
{
    RemoveGuideView();
    if (m_cursorHidden)
        NSCursor::unhide();
    if (CVRulerView* view = GetRulerView()) {
        EventSystem::Get().RemoveEventHook(view);
        view->ConnectToRulerViewController(nullptr);
    }
}

CVRulerView* RulerViewController::GetRulerView() const
{
    return dynamic_cast<CVRulerView*>(GetView());
}

int32_t RulerViewController::GetRulerOrientation() const
{
    return GetRulerView()->GetRulerOrientation();
}

// Matches the three values RULER_CycleUnits steps through: 0 is inches, 1 is centimetres and 2,
// like any other value, is points.
RulerViewController::RulerUnit RulerViewController::RulerUnitFromWindowUnits(int16_t units)
{
    switch (units) {
    case 0: return kInches;
    case 1: return kCentimeters;
    default: return kPoints;
    }
}

double RulerViewController::DocumentUnitsPerRulerUnit(RulerUnit unit)
{
    switch (unit) {
    case kInches: return kPageResolution;
    case kCentimeters: return kPageResolution * kCentimetresPerInch;
    case kPoints: return 1;
    }
    return 1;
}

void RulerViewController::OnRightMouseDown(const Vireo::CoordPoint& screenPoint)
{
    RULER_OnContextMenu(screenPoint);
}

RulerViewController::RulerUnit RulerViewController::GetRulerUnit() const
{
    return RulerUnitFromWindowUnits(m_window.GetRulerUnits());
}

double RulerViewController::GetRulerUnitResolution() const
{
    const RulerUnit unit = GetRulerUnit();
    // Points use a step of 100 document units, where DocumentUnitsPerRulerUnit would give 1.
    return unit == kPoints ? 100 : DocumentUnitsPerRulerUnit(unit);
}

// Distance, in document units, from the ruler's left end to where the layout starts. Widths of the
// gutter and part label column are in view units, so each is divided by the scale: a 30 wide
// gutter at scale 2 adds 15. The vertical ruler and a ruler that is measuring text have no offset.
double RulerViewController::GetRulerOriginOffset() const
{
    if (!m_horizontal || IsActiveRuler())
        return 0;
    // A scale of zero or less is treated as 1, which keeps the divisions below valid.
    const double scale = m_window.GetScaleSetting() > 0 ? m_window.GetScaleSetting() : 1;
    double offset = 0;
    const DocViewController* doc = m_window.GetDocViewController();
    if (doc && doc->IsListViewGutterViewInstalled())
        offset += m_window.GetGutterViewWidth() / scale;
    if (m_window.GetUserMode() == Vireo::DataEntryView::kLayoutMode) {
        const auto& layout = m_window.GetLayout();
        const uint32_t flags = layout ? layout->GetPrintFlags() : 0;
        // No layout or no flags at all counts as the label column being shown; once any flag is
        // set, the column needs its own bit.
        if (flags == 0 || (flags & Vireo::TNLayout::kPartLabelColumn))
            offset += m_partWidth / scale;
    }
    return offset;
}

IView* RulerViewController::GetActiveTextView() const
{
    return RULER_GetActiveTextView(m_window);
}

// An enabled text ruler is not enough: there must also be a text view with a range.
// GetActiveRulerRange reports 0 and 0 when it finds none, and that pair is read here as inactive.
bool RulerViewController::IsActiveRuler() const
{
    if (!m_horizontal || !m_window.IsTextRulerEnabled())
        return false;
    double start = 0, width = 0;
    GetActiveRulerRange(start, width);
    return start != 0 || width != 0;
}

void RulerViewController::GetActiveRulerRange(double& start, double& width) const
{
    start = width = 0;
    IView* text = GetActiveTextView();
    CVRulerView* view = GetRulerView();
    // Both views must share a root view, otherwise the frame could not be converted from one to
    // the other.
    if (!text || !view || !text->GetParent() || !text->IsDescendantOf(view->GetRootView()))
        return;
    const Vireo::CoordRect r = view->ConvertRectFromView(text->GetFrame(), text->GetParent());
    const double scale = m_window.GetScaleSetting() > 0 ? m_window.GetScaleSetting() : 1;
    // The start stays in the ruler view's coordinates while the width is brought to document
    // units: a text frame 300 wide at scale 1.5 gives 200. Margins and tabs are measured against
    // this width.
    start = r.left;
    width = r.width / scale;
}

void RulerViewController::SetScaleFactor(float factor)
{
    CVRulerView* view = GetRulerView();
    view->SetRulerScaleFactor(factor);
    view->NeedsDisplay();
}

// Each ruler takes a strip of kRulerThickness from the area. The horizontal one also gives up that
// much on its left while the graphic rulers are shown, so it does not run over the vertical ruler;
// its width stops at zero in a very narrow area.
void RulerViewController::PrepareForEmbedding(Vireo::CoordRect& rect)
{
    if (!m_horizontal) {
        SetupViewFrame(rect, kRulerThickness, rect.height);
        return;
    }
    if (m_window.ShouldShowGraphicRulers()) {
        rect.left += kRulerThickness;
        rect.width = std::max(0.0, rect.width - kRulerThickness);
    }
    SetupViewFrame(rect, rect.width, kRulerThickness);
}

int RulerViewController::GetPocketLocation() const
{
    return m_horizontal ? kTop : kLeft;
}

void RulerViewController::WillBeInstalledToParentView(IView* parent)
{
    AuxRulerViewController::WillBeInstalledToParentView(parent);
    // Only the vertical ruler looks after the unit tile, so the tile is not added twice when both
    // rulers are installed.
    if (m_horizontal)
        return;
    ScrollerViewController* scroller = m_window.GetScrollerViewController();
    UnitTileViewController* tile = scroller ? scroller->GetUnitTileController() : nullptr;
    if (!tile)
        return;
    IView* tileView = tile->GetView();
    // A null parent means the ruler is being taken out, and the tile goes with it.
    if (!parent) {
        tileView->RemoveFromParent();
        tile->SetInstalled(false);
        return;
    }
    const Vireo::CoordRect f = GetScrollableContent()->GetFrame();
    tileView->SetFrame({ f.left, f.top, kRulerThickness, kRulerThickness });
    parent->AddChild(tileView);
    tile->SetInstalled(true);
}

void RulerViewController::SetInstalled(bool installed)
{
    AuxRulerViewController::SetInstalled(installed);
    CVRulerView* view = GetRulerView();
    // Removed in either case before adding, so installing twice does not leave two hooks for the
    // view.
    EventSystem::Get().RemoveEventHook(view);
    if (installed)
        EventSystem::Get().AddEventHook(view);
}

void RulerViewController::UpdateRuler()
{
    CVRulerView* view = GetRulerView();
    view->NeedsDisplayInRect(view->GetVisibleBounds());
}

void RulerViewController::SetCurrentMousePosition(const Vireo::CoordPoint& point)
{
    if (point == m_mouse)
        return;
    CVRulerView* view = GetRulerView();
    // Redisplay is called on both sides of the assignment so that the hair is cleared at the old
    // position and drawn at the new one.
    view->RedisplayHair();
    m_mouse = point;
    view->RedisplayHair();
}

void RulerViewController::SetDrawRulerHilite(bool draw)
{
    if (draw == m_drawHilite)
        return;
    m_drawHilite = draw;
    // Must come before the range is reset, because afterwards the area that held the highlight is
    // no longer known.
    GetRulerView()->RedisplayHilite();
    if (!draw)
        m_hiliteStart = m_hiliteLength = 0;
}

// The range is kept in the layout view's coordinates; GetHiliteRange converts it for the ruler
// when it is read, so scrolling does not make the stored values stale.
void RulerViewController::SetHiliteRange(double start, double length)
{
    if (start == m_hiliteStart && length == m_hiliteLength)
        return;
    CVRulerView* view = GetRulerView();
    view->RedisplayHilite();
    m_hiliteStart = start;
    m_hiliteLength = length;
    view->RedisplayHilite();
}

bool RulerViewController::ShouldDrawRulerHair() const
{
    return m_window.IsWindowActive() && m_window.GetUserMode() == Vireo::DataEntryView::kLayoutMode
        && !m_window.IsTextRulerEnabled();
}

// Starts from the stored range and maps only the start into ruler coordinates. If there is no
// layout view, or it hangs under another root view, the stored start is returned as it is.
void RulerViewController::GetHiliteRange(double& start, double& length) const
{
    length = m_hiliteLength;
    start = m_hiliteStart;
    DocViewController* doc = m_window.GetDocViewController();
    LayoutView* layout = doc ? doc->GetLayoutView() : nullptr;
    CVRulerView* view = GetRulerView();
    if (!layout || view->GetRootView() != layout->GetRootView())
        return;
    const Vireo::CoordPoint p = view->ConvertPointFromView(
        m_horizontal ? Vireo::CoordPoint { m_hiliteStart, 0 } : Vireo::CoordPoint { 0, m_hiliteStart }, layout);
    start = m_horizontal ? p.x : p.y;
}

int32_t RulerViewController::GetMarkerNumberOfType(tagRulerMarker::MarkerType type) const
{
    switch (type) {
    case tagRulerMarker::kTab: return int32_t(m_window.GetSelectionPropMgr().GetSelectionAttrs().GetParaStyle().tabs.size());
    // The three margins are the left indent, right indent and first line cases of
    // GetRulerMarkerFromMarginOfIndex.
    case tagRulerMarker::kMargin: return 3;
    }
    return 0;
}

tagRulerMarker RulerViewController::GetMarkerOfTypeAndIndex(tagRulerMarker::MarkerType type, int32_t index) const
{
    switch (type) {
    case tagRulerMarker::kTab: return GetRulerMarkerFromTabOfIndex(index);
    case tagRulerMarker::kMargin: return GetRulerMarkerFromMarginOfIndex(index);
    }
    return {};
}

tagRulerMarker RulerViewController::GetRulerMarkerFromTabOfIndex(int32_t index) const
{
    const auto& tabs = m_window.GetSelectionPropMgr().GetSelectionAttrs().GetParaStyle().tabs;
    if (index < 0 || size_t(index) >= tabs.size())
        return {};
    tagRulerMarker marker;
    marker.type = tagRulerMarker::kTab;
    marker.index = index;
    marker.removable = true;
    marker.level = 2;
    marker.location = float(tabs[size_t(index)].position);
    // Alignment 1, which AddTab gives to new tabs, takes the default case and shows the left tab
    // image.
    switch (tabs[size_t(index)].alignment) {
    case 2: marker.image = tagRulerMarker::kCenterTabImage; break;
    case 3: marker.image = tagRulerMarker::kRightTabImage; break;
    case 4: marker.image = tagRulerMarker::kDecimalTabImage; break;
    default: marker.image = tagRulerMarker::kLeftTabImage; break;
    }
    return marker;
}

// Locations count from the left edge of the text range, although the right margin and first indent
// are stored as relative values. With a width of 400, a right margin of 30 puts its marker at 370;
// a left margin of 40 with a first indent of -15 puts the first line marker at 25.
tagRulerMarker RulerViewController::GetRulerMarkerFromMarginOfIndex(int32_t index) const
{
    const Vireo::ParagraphStyle& style = m_window.GetSelectionPropMgr().GetSelectionAttrs().GetParaStyle();
    double start = 0, width = 0;
    GetActiveRulerRange(start, width);
    tagRulerMarker marker;
    marker.type = tagRulerMarker::kMargin;
    marker.index = index;
    switch (index) {
    case tagRulerMarker::kLeftIndent:
        marker.image = tagRulerMarker::kLeftIndentImage;
        marker.level = 2;
        marker.location = float(style.leftMargin);
        break;
    case tagRulerMarker::kRightIndent:
        marker.image = tagRulerMarker::kRightIndentImage;
        marker.level = 2;
        marker.location = float(width - style.rightMargin);
        break;
    case tagRulerMarker::kFirstLine:
        marker.image = tagRulerMarker::kFirstLineImage;
        marker.level = 0;
        marker.location = float(style.leftMargin + style.firstIndent);
        break;
    default: return {};
    }
    return marker;
}

// Margins are tested before tabs, so a margin marker wins where the two overlap, and among tabs
// the lowest index wins. A default marker is returned when nothing is hit.
tagRulerMarker RulerViewController::GetSelectedMarker(const Vireo::CoordPoint& point) const
{
    CVRulerView* view = GetRulerView();
    for (int32_t i = 0; i < 3; ++i) {
        const tagRulerMarker marker = GetRulerMarkerFromMarginOfIndex(i);
        Vireo::CoordRect r = view->GetMarkerRect(marker);
        // The first line marker can be grabbed one unit above and below its drawn rectangle.
        if (i == tagRulerMarker::kFirstLine)
            r = { r.left, r.top - 1, r.width, r.height + 2 };
        if (Contains(r, point))
            return marker;
    }
    const int32_t tabs = GetMarkerNumberOfType(tagRulerMarker::kTab);
    for (int32_t i = 0; i < tabs; ++i) {
        const tagRulerMarker marker = GetRulerMarkerFromTabOfIndex(i);
        if (Contains(view->GetMarkerRect(marker), point))
            return marker;
    }
    return {};
}

// Only describes a tab that is being dragged in; the paragraph style does not change until AddTab
// is called.
tagRulerMarker RulerViewController::CreateTab(float location) const
{
    tagRulerMarker marker;
    marker.isNew = true;
    marker.removable = true;
    marker.level = 2;
    marker.type = tagRulerMarker::kTab;
    marker.image = tagRulerMarker::kLeftTabImage;
    marker.location = location;
    return marker;
}

// Finds the marker that goes along with a dragged one. The first indent is relative to the left
// margin, so moving the left indent carries the first line with it unless moveAlone is set.
tagRulerMarker RulerViewController::GetRelatedMarkerOfMarker(const tagRulerMarker& marker, bool moveAlone) const
{
    if (marker.isNew)
        return CreateTab(marker.location);
    if (marker.IsMargin() && marker.index == tagRulerMarker::kLeftIndent && !moveAlone)
        return GetRulerMarkerFromMarginOfIndex(tagRulerMarker::kFirstLine);
    return {};
}

float RulerViewController::GetMinimalLimitOfMarker(const tagRulerMarker& marker, bool moveAlone) const
{
    if (marker.IsTab())
        return 0;
    const Vireo::ParagraphStyle& style = m_window.GetSelectionPropMgr().GetSelectionAttrs().GetParaStyle();
    const double l = style.leftMargin, f = style.firstIndent;
    switch (marker.index) {
    // With a hanging first indent of -20 the left indent stops at 20, which keeps the first line
    // that moves with it from passing 0.
    case tagRulerMarker::kLeftIndent: return float(!moveAlone && f < 0 ? -f : 0);
    // Stays the minimum gap to the right of whichever reaches further, left margin or first line:
    // margin 30 with indent 10 gives 42, with indent -10 it gives 32.
    case tagRulerMarker::kRightIndent: return float(std::max(l + f + kMinimumGap, l + kMinimumGap));
    default: return 0;
    }
}

float RulerViewController::GetMaximalLimitOfMarker(const tagRulerMarker& marker, bool moveAlone) const
{
    double start = 0, w = 0;
    GetActiveRulerRange(start, w);
    if (marker.IsTab())
        return float(w);
    const Vireo::ParagraphStyle& style = m_window.GetSelectionPropMgr().GetSelectionAttrs().GetParaStyle();
    const double r = style.rightMargin, f = style.firstIndent;
    switch (marker.index) {
    case tagRulerMarker::kLeftIndent:
        // A positive first indent reaches further right than the margin, so it is subtracted too
        // when both move. For width 400, right margin 50 and indent 20 the limit is 328, but 348
        // when the left indent moves alone.
        return float(!moveAlone && f >= 0 ? w - r - f - kMinimumGap : w - r - kMinimumGap);
    case tagRulerMarker::kRightIndent: return float(w);
    default: return float(w - r - kMinimumGap);
    }
}

// The style and its set bits must be in the selection attributes before RULER_ApplyParaFormat
// runs, since that reads the style from there and then clears the mask.
void RulerViewController::StoreAndApply(const Vireo::ParagraphStyle& style, uint32_t setBits)
{
    TSelectionAttrs& attrs = m_window.GetSelectionPropMgr().GetSelectionAttrs();
    attrs.SetParaStyle(style);
    attrs.MarkParaSet(setBits);
    RULER_ApplyParaFormat(m_window);
}

void RulerViewController::UpdateRulerMarker(const tagRulerMarker& marker, bool moveAlone)
{
    if (!marker.IsValid())
        return;
    // A copy is edited, so the selection attributes stay untouched if the marker turns out not to
    // match anything.
    Vireo::ParagraphStyle style = m_window.GetSelectionPropMgr().GetSelectionAttrs().GetParaStyle();
    if (marker.IsTab()) {
        if (marker.index < 0 || size_t(marker.index) >= style.tabs.size())
            return;
        Vireo::ParagraphStyle::TabInfo tab = style.tabs[size_t(marker.index)];
        // The tab is taken out and inserted again rather than changed in place, since moving it
        // past a neighbour changes its place in the list. The marker's index may therefore name
        // another tab afterwards.
        style.tabs.erase(style.tabs.begin() + marker.index);
        tab.position = marker.location;
        style.InsertTab(tab);
        StoreAndApply(style, TSelectionAttrs::kTabsSet);
        return;
    }
    double start = 0, w = 0;
    GetActiveRulerRange(start, w);
    uint32_t bits = 0;
    switch (marker.index) {
    case tagRulerMarker::kLeftIndent:
        if (moveAlone) {
            // Offsets the first indent so that the first line stays where it is. With margin 40
            // and indent 10 the first line is at 50; moving the margin to 30 makes the indent 40 -
            // 30 + 10 = 20, still 50. It has to run before leftMargin is overwritten.
            style.firstIndent = style.leftMargin - marker.location + style.firstIndent;
            bits |= TSelectionAttrs::kFirstIndentSet;
        }
        style.leftMargin = marker.location;
        bits |= TSelectionAttrs::kLeftIndentSet;
        break;
    case tagRulerMarker::kRightIndent:
        // Turns a location from the left back into a margin from the right: 370 in a width of 400
        // gives 30.
        style.rightMargin = w - marker.location;
        bits |= TSelectionAttrs::kRightIndentSet;
        break;
    case tagRulerMarker::kFirstLine:
        style.firstIndent = marker.location - style.leftMargin;
        bits |= TSelectionAttrs::kFirstIndentSet;
        break;
    default: return;
    }
    StoreAndApply(style, bits);
}

void RulerViewController::RemoveRulerMarker(const tagRulerMarker& marker)
{
    // Margins can be moved but not removed, so anything other than a removable tab is ignored.
    if (!marker.IsValid() || !marker.removable || !marker.IsTab())
        return;
    Vireo::ParagraphStyle style = m_window.GetSelectionPropMgr().GetSelectionAttrs().GetParaStyle();
    if (marker.index < 0 || size_t(marker.index) >= style.tabs.size())
        return;
    style.tabs.erase(style.tabs.begin() + marker.index);
    StoreAndApply(style, TSelectionAttrs::kTabsSet);
}

int32_t RulerViewController::AddTab(float location)
{
    Vireo::ParagraphStyle style = m_window.GetSelectionPropMgr().GetSelectionAttrs().GetParaStyle();
    Vireo::ParagraphStyle::TabInfo tab;
    tab.position = location;
    tab.alignment = 1;
    // Returns the slot the new tab landed in, which the caller needs to keep addressing it.
    const int32_t index = style.InsertTabIndexed(tab);
    StoreAndApply(style, TSelectionAttrs::kTabsSet);
    return index;
}

void RulerViewController::DoubleClickedOnMarker(const tagRulerMarker& marker)
{
    if (marker.IsTab() && marker.index >= 0)
        RULER_TabFormat(m_window, int16_t(marker.index));
}

void RulerViewController::RemoveGuideView()
{
    if (IView* guide = m_guide.get())
        guide->RemoveFromParent();
    m_guide = nullptr;
}

// Sets up the feedback for a drag: a dashed guide from the ruler down to the bottom of the text,
// and a hidden cursor. The cursor is hidden even when there is no text view and so no guide. Any
// guide left from an earlier drag is removed first.
void RulerViewController::BeginDragMarker(const tagRulerMarker& marker)
{
    RemoveGuideView();
    CVRulerView* view = GetRulerView();
    IView* root = view->GetRootView();
    IView* text = GetActiveTextView();
    if (root && root != view && text && text->GetParent()) {
        const double top = view->ConvertRectToView(view->GetBounds(), root).Bottom();
        const double bottom = text->GetParent()->ConvertRectToView(text->GetFrame(), root).Bottom();
        auto guide = Vireo::MakeRefCounted<GuideView>();
        // Length from the ruler's bottom edge to the text's, in root view coordinates: 20 to 320
        // gives 300. Text that ends above the ruler gives 0 instead of a negative length.
        guide->Init(0, std::max(top, bottom) - top, 1, GuideView::kVertical, top);
        guide->SetGuideColor(GuideView::kGuideColorLocked);
        guide->SetDashed(true);
        root->AddChild(guide.get());
        // Stored before the position update, which finds the guide through this member.
        m_guide = guide.get();
        UpdateGuideViewPosition(view->GetViewPositionAtMarkerLocation(marker.location));
    }
    // NSCursor counts hide and unhide calls, so the flag makes sure that one hide is matched by
    // one unhide, here or in the destructor.
    if (!m_cursorHidden) {
        NSCursor::hide();
        m_cursorHidden = true;
    }
}

void RulerViewController::UpdateGuideViewPosition(double position)
{
    auto* guide = dynamic_cast<GuideView*>(m_guide.get());
    if (!guide)
        return;
    CVRulerView* view = GetRulerView();
    // The position is in ruler view coordinates while the guide lies in the root view, so it is
    // converted first; only x matters for a vertical line.
    const Vireo::CoordPoint p = view->ConvertPointToView({ position, 0 }, guide->GetParent());
    guide->SetPosition(p.x);
}

void RulerViewController::UpdateDragMarker(const tagRulerMarker& marker)
{
    IView* guide = m_guide.get();
    if (!guide)
        return;
    UpdateGuideViewPosition(GetRulerView()->GetViewPositionAtMarkerLocation(marker.location));
    // The guide disappears while the marker is dragged off the band and comes back when it
    // returns.
    guide->SetVisible(marker.level != tagRulerMarker::kOffBandLevel);
}

void RulerViewController::EndDragMarker(const tagRulerMarker&)
{
    RemoveGuideView();
    if (m_cursorHidden) {
        NSCursor::unhide();
        m_cursorHidden = false;
    }
}

// Scrolls the document sideways when a dragged marker leaves its visible part, and returns how far
// the view really moved.
float RulerViewController::AutoScrollForMarker(const tagRulerMarker& marker)
{
    ScrollerViewController* scroller = m_window.GetScrollerViewController();
    CVRulerView* view = GetRulerView();
    if (!scroller)
        return 0;
    IView* document = scroller->GetScrollView()->GetDocumentView();
    const double at = view->GetViewPositionAtMarkerLocation(marker.location);
    const Vireo::CoordPoint p = document->GetLocalCoordinatesFromScreen(view->GetScreenCoordinatesFromLocal({ at, 0 }));
    const Vireo::CoordRect visible = document->GetBounds();
    double distance = 0;
    if (p.x < visible.left)
        distance = p.x - visible.left;
    else if (p.x > visible.Right())
        distance = p.x - visible.Right();
    // Only whole units are scrolled: a marker 7.9 past the right edge asks for 7, one 3.6 before
    // the left edge asks for -3, and anything under 1 does not scroll.
    const double whole = std::trunc(distance);
    if (whole == 0)
        return 0;
    const float before = scroller->GetCurHorzScrollValue();
    scroller->SetCurHorzScrollValue(before + float(whole));
    // The value is read back because the scroller can stop short of the request, for example at
    // the end of the document.
    return scroller->GetCurHorzScrollValue() - before;
}

bool RulerViewController::AllowRulerGuesture() const
{
    if (m_window.GetUserMode() != Vireo::DataEntryView::kLayoutMode)
        return false;
    GuideViewManager* guides = m_window.GetGuideViewManager();
    return guides && guides->AllowGuideModification();
}

void RulerViewController::BeginRulerGuesture(const Vireo::CoordPoint& point)
{
    // The guide manager is looked up anew at each step of the gesture, so a step does nothing when
    // the window has none.
    if (GuideViewManager* guides = m_window.GetGuideViewManager())
        guides->BeginRulerGuesture(*GetRulerView(), GetRulerOrientation(), point);
}

void RulerViewController::UpdateRulerGuesture(const Vireo::CoordPoint& point)
{
    if (GuideViewManager* guides = m_window.GetGuideViewManager())
        guides->UpdateRulerGuesture(*GetRulerView(), point);
}

void RulerViewController::EndRulerGuesture(const Vireo::CoordPoint& point)
{
    if (GuideViewManager* guides = m_window.GetGuideViewManager())
        guides->EndRulerGuesture(*GetRulerView(), point);
}

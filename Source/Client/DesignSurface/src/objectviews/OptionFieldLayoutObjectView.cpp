/*
 * Lays out, draws and tracks the items of a check box or radio button set. CalculateOptionLayout
 * reads the value list, and RebuildOptionItems turns it into measured items in m_items, keyed by
 * their position in the list; UpdateOptionItemState only renews the checked marks. A child view
 * paints the items, while the field view itself does the hit testing. A press is remembered by
 * item index, handed to the copy when the field becomes active, and acted on at mouse up through
 * the window's active object. For printing, items that don't fit a page whole are removed or
 * skipped.
 */
#include "DesignSurface/OptionFieldLayoutObjectView.h"

#include "DesignSurface/CSSBlockView.h"
#include "DesignSurface/IActiveObjectView.h"
#include "DesignSurface/IconBlockView.h"
#include "DesignSurface/LayoutObjectBehavior.h"
#include "DesignSurface/LayoutObjectRenderProxy.h"
#include "DesignSurface/LayoutView.h"
#include "DesignSurface/ObjectTextStyle.h"
#include "DesignSurface/ReferenceGraphics.h"
#include "DesignSurface/RenderStyle.h"
#include "Lattice/IEvent.h"
#include "Lattice/IGraphics.h"
#include "Lattice/IGraphicsTextImplementation.h"
#include "Lattice/IGraphicsTextStyle.h"
#include "Plinth/ParamText.h"
#include "Stratum/DBError.h"
#include "Stratum/DBResource.h"
#include "Trellis/ActiveObjectBase.h"
#include "Trellis/DBValueListIter.h"
#include "Trellis/FieldLayoutObject.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNWindowModel.h"
#include "text/IPageBreakFunctor.h"
#include "text/XText.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

using FLO = Vireo::FieldLayoutObject;

constexpr int16_t kStrings = 129;
constexpr int16_t kCannotReadList = 55, kNoValueList = 64, kOtherItem = 68, kNoItems = 69;
constexpr int16_t kCheckBoxSetString = 1284, kRadioButtonSetString = 1285, kSelectionString = 1287;
constexpr int32_t kValueListMissing = 9;

Vireo::unistring Resource(int16_t index)
{
    return Vireo::DBResourceCacher::sDefaultResourceCacher->GetResourceString(kStrings, index);
}

// The values of a field, one a paragraph.
std::vector<Vireo::unistring> Paragraphs(const Vireo::unistring& text)
{
    // An empty field has no values at all, rather than one empty value.
    std::vector<Vireo::unistring> out;
    if (text.empty())
        return out;
    size_t from = 0;
    for (;;) {
        // The last paragraph has no CR after it and runs to the end. "A\rB" gives A and B;
        // "A\rB\r" gives a third, empty value.
        const size_t cr = text.find(u'\r', from);
        out.push_back(text.substr(from, cr == Vireo::unistring::npos ? Vireo::unistring::npos : cr - from));
        if (cr == Vireo::unistring::npos)
            return out;
        from = cr + 1;
    }
}

// Compares whole values, so a field holding "Redwood" does not check the item "Red".
bool FindValueInList(const std::vector<Vireo::unistring>& values, const Vireo::unistring& value)
{
    return std::find(values.begin(), values.end(), value) != values.end();
}

// Tabs become spaces; trailing spaces of any width go.
Vireo::unistring ItemText(const Vireo::unistring& value)
{
    // For example "Red\tWine  " is shown as "Red Wine".
    std::u16string text = value.str();
    std::replace(text.begin(), text.end(), u'\t', u' ');
    while (!text.empty() && (text.back() == u' ' || text.back() == u'\u00A0' || text.back() == u'\u3000'))
        text.pop_back();
    return Vireo::unistring(std::move(text));
}

// The roundings differ on purpose of use: ascent is rounded down and lineHeight up, while
// fontHeight keeps its fraction for centring.
struct Metrics {
    // The row's height beyond the font's own line, from the style's spacing.
    double ascent = 0, fontHeight = 0, lineHeight = 0, extra = 0;
    // The style's space above and below each item, in whole units.
    double before = 0, after = 0;
};

// The items' lines: the font's, spaced as the field's style says.
Metrics MetricsOf(IGraphicsTextImplementation& text, const IGraphicsTextStyle& style,
    const LayoutObjectRenderProxy* proxy)
{
    float ascent = 0, descent = 0, leading = 0;
    text.GetFontMetrics_ig(style, ascent, descent, leading);
    // The height of a line at single spacing, which is also the base for space before and after
    // given in lines.
    const double single = std::ceil(ascent + descent + leading);
    double line = single;
    if (proxy && (proxy->GetTextSpacing().mask & Vireo::ParagraphStyle::kMaskLineSpacing))
        line = std::ceil(XText::GetLineHeightInPixels(double(ascent + descent + leading), proxy->GetTextSpacing()));
    Metrics m { std::floor(ascent), double(ascent + descent), line, line - single };
    if (proxy) {
        const Vireo::ParagraphStyle spacing = proxy->GetTextSpacing();
        // Each spacing counts only if its mask bit is set, and a negative one becomes 0, so it
        // can't pull items over each other.
        if (spacing.mask & Vireo::ParagraphStyle::kMaskSpaceBefore)
            m.before = std::max(0.0, std::round(XText::ConvertToPixels(spacing.spaceBefore, spacing.spaceBeforeUnits, single, 72)));
        if (spacing.mask & Vireo::ParagraphStyle::kMaskSpaceAfter)
            m.after = std::max(0.0, std::round(XText::ConvertToPixels(spacing.spaceAfter, spacing.spaceAfterUnits, single, 72)));
    }
    return m;
}

// The items' text in the field's own type and colour over the view's plain
// text style; null without a layout view.
std::unique_ptr<IGraphicsTextStyle> ItemStyle(const OptionFieldLayoutObjectView& view)
{
    const LayoutView* lv = view.GetLayoutView();
    const IGraphicsTextStyle* plain = lv ? lv->GetPlainTextStyle() : nullptr;
    if (!plain)
        return nullptr;
    const LayoutObjectRenderProxy* proxy = view.GetProxy();
    return proxy ? ObjectTextStyle::Apply(*plain, proxy->GetTextDefaultStyle()) : plain->Clone();
}

using ItemMap = std::map<int16_t, std::unique_ptr<OptionItemController>>;

// Draws the marks and texts of the items over the field's boxes.
class OptionItemsContentView : public IView {
public:
    explicit OptionItemsContentView(OptionFieldLayoutObjectView& owner) : m_owner(owner) {}

    void DrawView(IGraphics& g, const Vireo::CoordRect&) override
    {
        const std::unique_ptr<IGraphicsTextStyle> style = ItemStyle(m_owner);
        IGraphicsTextImplementation* text = g.GetTextImplementation();
        if (!style || !text)
            return;
        // Only the text's height within the row is worked out here. Item frames and mark places
        // come from the last RebuildOptionItems.
        const Metrics m = MetricsOf(*text, *style, m_owner.GetProxy());
        const bool radio = m_owner.IsRadioButtonSet();
        g.SaveState();
        // Items may be laid out partly beyond the field, so what sticks out is cut here.
        g.ClipToRect(GetBounds());
        const LayoutView* lv = m_owner.GetLayoutView();
        const IPageBreakFunctor* pageBreak = lv && lv->IsPrinting() ? lv->GetPageBreakFunctor() : nullptr;
        for (const auto& [index, item] : m_owner.GetItems()) {
            const Vireo::CoordRect& frame = item->GetFrame();
            // A row the page cuts waits for the next page; one printed there already is left out.
            if (pageBreak && pageBreak->IsPrinting() && m_owner.ShouldTextPageBreak()
                && !lv->CheckTextLine(*pageBreak, m_owner, frame.top, frame.Bottom()))
                continue;
            if (!item->IsMessageItem())
                DrawMark(g, *item, radio);
            const Vireo::unistring& shown = item->GetDisplayText();
            const double left = frame.left + (item->IsMessageItem() ? 1 : item->GetTextLeft());
            // Centres ascent plus descent in the item's frame. With height 20, ascent 9 and
            // fontHeight 12.5 the baseline lies (20 + 9 - 3.5) / 2 = 12.75 below the frame's top.
            const double baseline = frame.top + (frame.height + m.ascent - (m.fontHeight - m.ascent)) / 2;
            text->RenderText_ig(*style, { left, baseline }, shown.c_str(), 0, uint32_t(shown.size()));
        }
        g.RestoreState();
    }
    // Takes no hits, so the mouse goes to the owner, which finds the item with GetItemAt.
    bool HitTest(const Vireo::CoordPoint&) const override { return false; }
    std::string DebugStr() const override { return "OptionItemsContentView"; }

private:
    void DrawMark(IGraphics& g, const OptionItemController& item, bool) const
    {
        // The mark's rectangle is relative to its item: a mark at 1, 5 in an item at 10, 40 is
        // drawn at 11, 45.
        Vireo::CoordRect mark = item.GetMarkRect();
        mark.Offset(item.GetFrame().left, item.GetFrame().top);
        IconBlockView::DrawOptionMark(g, m_owner, mark, item.GetState());
    }

    // The owner holds this view as its child, so the reference relies on the owner living at least
    // as long.
    OptionFieldLayoutObjectView& m_owner;
};

}

OptionFieldLayoutObjectView::OptionFieldLayoutObjectView() = default;

OptionFieldLayoutObjectView::~OptionFieldLayoutObjectView() = default;

Vireo::RefCountedObjPtr<LayoutObjectView> OptionFieldLayoutObjectView::Clone() const
{
    auto clone = Vireo::MakeRefCounted<OptionFieldLayoutObjectView>();
    InitClone(*clone);
    // The press that made the field active goes on in the copy.
    clone->m_pendingIndex = m_pendingIndex;
    clone->m_extendSelection = m_extendSelection;
    // The pending press is moved, not copied, so that only the copy goes on answering as the mouse
    // responder. The member has to be mutable for this, as Clone is const.
    m_pendingIndex = -1;
    return clone;
}

// Null when there is no layout object or when it isn't a field; callers have to test for it.
const Vireo::FieldLayoutObject* OptionFieldLayoutObjectView::GetFieldLayoutObject() const
{
    return dynamic_cast<const FLO*>(GetLayoutObject());
}

bool OptionFieldLayoutObjectView::IsCheckBoxSet() const
{
    const FLO* field = GetFieldLayoutObject();
    return field && field->GetDisplayType() == FLO::kCheckBoxSet;
}

bool OptionFieldLayoutObjectView::IsRadioButtonSet() const
{
    const FLO* field = GetFieldLayoutObject();
    return field && field->GetDisplayType() == FLO::kRadioButtonSet;
}

CSSBlockView* OptionFieldLayoutObjectView::InstallComponentViews()
{
    CSSBlockView* host = LayoutObjectView::InstallComponentViews();
    auto view = Vireo::MakeRefCounted<OptionItemsContentView>(*this);
    // Must be set before AdjustContentViewsBasedOnSelfComponent runs, which does nothing without
    // it.
    m_itemsView = view;
    AddChild(view.get());
    m_optionLayoutNeeded = true;
    AdjustContentViewsBasedOnSelfComponent();
    return host;
}

void OptionFieldLayoutObjectView::AdjustContentViewsBasedOnSelfComponent()
{
    // The child covers the whole field, so that item frames laid out by the owner serve for
    // drawing without conversion.
    if (m_itemsView)
        m_itemsView->SetFrame(GetBounds());
}

Vireo::CoordRect OptionFieldLayoutObjectView::ContentRect() const
{
    Vireo::CoordRect r;
    if (const CSSBlockView* self = GetSelfComponent(); self && self->GetStyle())
        r = self->GetStyle()->GetContentRect();
    // An empty content rectangle would leave no room for items, so the host's bounds stand in for
    // it.
    return r.IsEmpty() ? GetHostBounds() : r;
}

void OptionFieldLayoutObjectView::ScheduleComponentLayout(bool layoutNeeded, bool styleChanged)
{
    m_optionLayoutNeeded = layoutNeeded;
    LayoutObjectView::ScheduleComponentLayout(layoutNeeded, styleChanged);
}

void OptionFieldLayoutObjectView::LayoutComponentsIfNeeded(bool force)
{
    // The pressed item must survive until the press ends.
    if (m_trackedIndex >= 0)
        return;
    // Read before the base class runs, so that a call to ScheduleComponentLayout made during it
    // can't change the decision.
    const bool rebuild = m_optionLayoutNeeded || force;
    LayoutObjectView::LayoutComponentsIfNeeded(force);
    if (rebuild)
        CalculateOptionLayout(GetHostBounds());
    else if (m_statesNeedUpdate)
        UpdateOptionItemState();
}

void OptionFieldLayoutObjectView::HandleMessage(int32_t message)
{
    LayoutObjectView::HandleMessage(message);
    // New data leaves the items where they are and only renews their checks. A style or model
    // change can alter their number and size, so it marks the layout for the next pass.
    if (message == kFieldDataChanged || message == kRefresh) {
        UpdateOptionItemState();
    } else if (message == kStyleChanged || message == kModelChanged) {
        m_optionLayoutNeeded = true;
    }
}

void OptionFieldLayoutObjectView::PrepareToDrawView()
{
    LayoutObjectView::PrepareToDrawView();
    // A commit or another record leaves the proxy's text to be fetched again.
    LayoutObjectRenderProxy* proxy = GetProxy();
    // An active field is left out because its value comes from the active object's text, not from
    // the proxy.
    if (proxy && proxy->IsTextDirty() && !IsActiveView(false))
        UpdateOptionItemState();
}

// While the field is being edited its text is in the active object and may not be committed yet,
// so that is asked first. Otherwise the proxy's text is marked dirty before it is read, so that an
// older value isn't used.
Vireo::unistring OptionFieldLayoutObjectView::CurrentValue() const
{
    const LayoutObjectBehavior* behavior = GetBehavior();
    if (behavior && IsActiveView(false))
        if (const Vireo::ActiveObjectBase* active = behavior->GetWindow().GetDataEntryModel().GetActiveObject())
            if (const DSText* text = active->GetTextObj())
                return text->GetString();
    LayoutObjectRenderProxy* proxy = GetProxy();
    if (!proxy)
        return {};
    proxy->SetTextDirty(true);
    return proxy->GetTextData(true).GetAsText();
}

// Each way the list can fail ends in a message that takes the place of the items. Without a field
// or proxy nothing is changed, and the layout stays marked as needed.
void OptionFieldLayoutObjectView::CalculateOptionLayout(const Vireo::CoordRect&)
{
    const FLO* field = GetFieldLayoutObject();
    LayoutObjectRenderProxy* proxy = GetProxy();
    if (!field || !proxy)
        return;
    const Vireo::unistring value = CurrentValue();
    std::vector<Vireo::unistring> values, labels;
    Vireo::unistring message;
    bool hasMessage = false;
    if (field->GetValueList().empty()) {
        message = Resource(kNoValueList);
        hasMessage = true;
    } else {
        std::unique_ptr<Vireo::DBValueListIter> list;
        uint64_t alias = 0, rid = 0;
        // The list is read in the context the proxy gives, since its values can depend on the
        // record.
        proxy->GetValueListContext(alias, rid);
        const Vireo::Error e = Vireo::DBValueListIter::FromValueList(
            GetBehavior()->GetWindow().GetFileUser(), field->GetValueList(), alias, rid, list);
        if (e || !list) {
            message = e.Code() == kValueListMissing || e.Code() == Vireo::DBErr::kUnsupported ? Resource(kCannotReadList)
                                                                    : Vireo::DBError::GetErrorString(e);
            hasMessage = true;
        } else {
            for (size_t i = 0; i < list->GetCount(); ++i) {
                values.push_back(list->GetItem(i));
                labels.push_back(list->GetLabel(i));
            }
            // With the extra item switched on, an empty list is no failure: that item alone is
            // then shown.
            if (values.empty() && !(field->GetFieldFlags() & FLO::kOtherItem)) {
                message = Resource(kNoItems);
                hasMessage = true;
            }
        }
    }
    RebuildOptionItems(value, values, hasMessage ? &message : nullptr, &labels);
    m_statesNeedUpdate = false;
    m_optionLayoutNeeded = false;
}

// Replaces all items. They run down a column until the next mark would not fit, then start another
// column to the right, until the list ends or the content area is used up. A message, if given,
// becomes the single item and the values are ignored.
void OptionFieldLayoutObjectView::RebuildOptionItems(const Vireo::unistring& value,
    const std::vector<Vireo::unistring>& values, const Vireo::unistring* message, const std::vector<Vireo::unistring>* labels)
{
    // A press is known by index, not by pointer, so the new item at that index can take over the
    // pressed look after the old one is destroyed.
    const int16_t pressed = m_trackedIndex;
    m_items.clear();
    const std::unique_ptr<IGraphicsTextStyle> style = ItemStyle(*this);
    const FLO* field = GetFieldLayoutObject();
    if (!style || !field)
        return;
    // The window's measuring graphics (a print job's while it prints), else one of our own.
    IGraphics* window = GetBehavior() ? GetBehavior()->GetWindow().GetReferenceContext() : nullptr;
    if (window && !window->GetTextImplementation())
        window = nullptr;
    // The reference graphics has to outlive the text implementation taken from it, so it is held
    // until the method returns; the deleter runs on the early return too.
    std::unique_ptr<ReferenceGraphics, void (*)(ReferenceGraphics*)> reference(
        window ? nullptr : ReferenceGraphics::Create(), ReferenceGraphics::Destroy);
    IGraphicsTextImplementation* measure = (window ? window : reference->GetGraphics())->GetTextImplementation();
    if (!measure)
        return;
    const Metrics m = MetricsOf(*measure, *style, GetProxy());
    // The classic marks are as tall as the letters; a themed box takes its own width.
    const IconBlockView::IconStyle icon = IconBlockView::ResolveIconStyle(*this, Vireo::TNStyle::kNormal);
    const bool themedBox = !icon.defaultAppearance && icon.width > 0;
    const double markSize = themedBox ? icon.width : m.ascent;
    // The mark stands beside the text, centred in the row as the text is.
    const double markTop = (m.fontHeight - markSize) / 2 + m.extra / 2;
    // With fontHeight 12.5, a mark of 9 and extra 7, markTop is 1.75 + 3.5 = 5.25, cut to 5. The
    // rectangle is relative to the item's frame.
    const Vireo::CoordRect markRect { 1, std::trunc(markTop), markSize, markSize };
    // A classic mark of 9 puts the text at 10; a themed box of 16 puts it at 1 + 16 + 3 = 20.
    const double textLeft = 1 + markSize + (themedBox ? 3 : 0);
    const double minHeight = std::ceil(m.lineHeight);

    const Vireo::CoordRect content = ContentRect();
    const bool layoutMode = IsLayoutMode();
    const std::vector<Vireo::unistring> checked = Paragraphs(value);
    // Each item is spaced as a paragraph of the style: space above it and below it.
    double x = content.left, y = content.top + m.before, columnStart = 0, widest = 0, previousHeight = minHeight;
    int16_t rows = 0, maxRows = 0, columns = 1;
    // The loop has no bound of its own. It ends after a message or the extra item, at the end of
    // the list, or when the next position lies outside the content.
    for (int16_t index = 0;; ++index) {
        Vireo::unistring text, label;
        bool extra = false;
        if (message) {
            text = *message;
        } else if (size_t(index) < values.size()) {
            text = values[size_t(index)];
            if (labels && size_t(index) < labels->size())
                label = (*labels)[size_t(index)];
        } else {
            if (!(field->GetFieldFlags() & FLO::kOtherItem))
                break;
            text = Resource(kOtherItem);
            extra = true;
        }
        double itemHeight = previousHeight;
        // An empty value or a lone hyphen uses up a row and an index but makes no item. Values A,
        // - and B give items 0 and 2, so an index still matches its place in the value list.
        if (!message && (text.empty() || text == u"-")) {
            // A gap of one row.
        } else {
            auto item = std::make_unique<OptionItemController>(index, ItemText(label.empty() ? text : label));
            item->SetMessageItem(message != nullptr);
            // In layout mode and on a message no item is ever checked.
            if (!layoutMode && !message)
                item->SetState(OptionItemController::kChecked,
                    extra ? !value.empty() : FindValueInList(checked, text));
            if (index == pressed)
                item->SetState(OptionItemController::kPressed, true);
            const Vireo::unistring& shown = item->GetDisplayText();
            const double textWidth
                = std::ceil(measure->GraphemeWidth_ig(*style, shown.c_str(), 0, uint32_t(shown.size())));
            // Heights never shrink down the list. With a line of 13 and a themed box of 16, the
            // first item is 16 high, and so is each gap after it.
            itemHeight = std::max(markSize, previousHeight);
            // A message has one unit on either side of its text and no mark. An item with its text
            // at 10 and 40 wide is 10 + 40 + 1 = 51 wide.
            const double width = message ? textWidth + 2 : textLeft + textWidth + 1;
            item->SetFrame({ x, y, width, itemHeight });
            item->SetMarkRect(markRect);
            item->SetTextLeft(textLeft);
            widest = std::max(widest, width);
            m_items.emplace(index, std::move(item));
        }
        previousHeight = itemHeight;
        ++rows;
        maxRows = std::max(maxRows, rows);
        if (message || extra)
            break;
        // The next mark below this item must fit, but for one point.
        const double pitch = itemHeight + m.after + m.before;
        // Only the mark has to fit, not the whole next item, so the last text line of a column may
        // reach past the content.
        const Vireo::CoordRect nextMark { x + markRect.left, y + pitch + markTop, markSize, markSize };
        const Vireo::CoordRect cut = nextMark.Intersect(content);
        // A mark 9 high still fits with 8 of its height inside the content, but not with 7.
        if (!cut.IsEmpty() && nextMark.height - cut.height <= 1) {
            y += pitch;
        } else {
            ++columns;
            // With the widest item 60 and a mark of 9, the next column starts 67 further on, and x
            // is set one less than that sum from the content's left edge.
            columnStart += widest + markSize - 2;
            widest = 0;
            rows = 0;
            x = content.left - 1 + columnStart;
            y = content.top + m.before;
        }
        // Items beyond the right or lower edge are never created, so a long list in a small field
        // ends early.
        if (x + minHeight <= content.left || y + minHeight <= content.top || x >= content.Right()
            || y >= content.Bottom())
            break;
    }
    m_itemHeight = previousHeight;
    m_rowCount = maxRows;
    // When the loop ends just after a column was opened, rows is 0 and that empty column isn't
    // counted: three opened with nothing in the third gives 2.
    m_columnCount = rows ? columns : int16_t(std::max(1, columns - 1));
    if (m_itemsView)
        m_itemsView->NeedsDisplay();
    NeedsDisplay();
}

// Keeps the items and their frames and redraws only if a check really changed, which makes it
// cheap enough to run before drawing.
void OptionFieldLayoutObjectView::UpdateOptionItemState()
{
    m_statesNeedUpdate = false;
    const FLO* field = GetFieldLayoutObject();
    if (!field)
        return;
    const bool layoutMode = IsLayoutMode();
    const Vireo::unistring value = CurrentValue();
    const std::vector<Vireo::unistring> checked = Paragraphs(value);
    // The map is ordered by index, so its last key is the only place the extra item can be.
    const size_t extraIndex = m_items.empty() ? 0 : size_t(m_items.rbegin()->first);
    bool changed = false;
    for (auto& [index, item] : m_items) {
        if (item->IsMessageItem())
            continue;
        bool on = false;
        if (!layoutMode) {
            // The flag and the position aren't enough: if the field ran out of room, the last item
            // is a plain value. Its text is compared as well to tell the two apart.
            const bool extra = (field->GetFieldFlags() & FLO::kOtherItem) && size_t(index) == extraIndex
                && item->GetDisplayText() == ItemText(Resource(kOtherItem));
            on = extra ? !value.empty() : FindValueInList(checked, item->GetDisplayText());
        }
        // The |= operator evaluates its right side even when changed is already true, so every
        // item gets its new state.
        changed |= item->SetState(OptionItemController::kChecked, on);
    }
    if (!changed)
        return;
    if (m_itemsView)
        m_itemsView->NeedsDisplay();
    NeedsDisplay();
}

// Gives null for a point in a gap, between items or beyond them.
OptionItemController* OptionFieldLayoutObjectView::GetItemAt(const Vireo::CoordPoint& point) const
{
    for (const auto& [index, item] : m_items)
        if (item->Contains(point))
            return item.get();
    return nullptr;
}

bool OptionFieldLayoutObjectView::HasEventPriority(const IEvent*, const Vireo::CoordPoint& point) const
{
    return GetItemAt(point) != nullptr;
}

// After entry into the field the copy holds the pending index, and by this it claims the rest of
// the click.
IView* OptionFieldLayoutObjectView::GetActiveMouseResponder()
{
    return m_pendingIndex >= 0 ? this : nullptr;
}

void OptionFieldLayoutObjectView::DoItemSelection(OptionItemController& item, bool extend)
{
    LayoutObjectBehavior* behavior = GetBehavior();
    Vireo::ActiveObjectBase* active = behavior ? behavior->GetWindow().GetDataEntryModel().GetActiveObject() : nullptr;
    if (!active || item.IsMessageItem())
        return;
    // The active object needs its value list before it can select by index. If making the list
    // fails, the click has no effect.
    if (!active->HasValueListIter() && active->CreateValueListIter(false))
        return;
    bool changed = false;
    active->DoCtrlSelection(item.GetOptionIndex(), changed, extend);
    // The checks are read back from the field's value instead of being set on the clicked item, so
    // a radio button that loses its check is renewed too.
    UpdateOptionItemState();
}

// An active field starts tracking the pressed item; an inactive one first lets the base class
// handle the press, with the index left in m_pendingIndex for a copy. The selection itself waits
// for the mouse up.
void OptionFieldLayoutObjectView::OnMouseDown(const IMouseButtonDownEvent* event)
{
    if (!event)
        return;
    if (IsLayoutMode()) {
        LayoutObjectView::OnMouseDown(event);
        return;
    }
    // Frames from before a pending layout change would find the wrong item, so the layout is
    // brought up to date first.
    if (m_optionLayoutNeeded)
        CalculateOptionLayout(GetHostBounds());
    OptionItemController* item = GetItemAt(event->location);
    // The Shift key counts as it was at the press; OnMouseUp uses this value and not the key's
    // state at release.
    m_extendSelection = event->modifiers & IEvent::kShiftKey;
    if (IsActiveView(false)) {
        m_trackedIndex = item ? item->GetOptionIndex() : -1;
        m_pendingIndex = -1;
        if (item && item->SetState(OptionItemController::kPressed, true) && m_itemsView)
            m_itemsView->NeedsDisplay();
        // A press beside the items is left to the base class.
        if (!item)
            LayoutObjectView::OnMouseDown(event);
        return;
    }
    // Entering the field hands the rest of the click to its copy.
    m_pendingIndex = item ? item->GetOptionIndex() : -1;
    LayoutObjectView::OnMouseDown(event);
    m_pendingIndex = -1;
}

void OptionFieldLayoutObjectView::OnMouseUp(const IMouseButtonUpEvent* event)
{
    if (!event || IsLayoutMode() || !IsActiveView(false)) {
        LayoutObjectView::OnMouseUp(event);
        return;
    }
    // Copied first because ClearTracking sets the member to -1. Keys start at 0, so looking up -1
    // finds nothing and the event goes to the base class.
    const int16_t tracked = m_trackedIndex;
    ClearTracking();
    auto found = m_items.find(tracked);
    if (found == m_items.end()) {
        LayoutObjectView::OnMouseUp(event);
        return;
    }
    // Letting go outside the pressed item cancels the click, even if the pointer is then over
    // another item.
    if (found->second->Contains(event->location))
        DoItemSelection(*found->second, m_extendSelection);
}

void OptionFieldLayoutObjectView::OnEndMouseTracking()
{
    LayoutObjectView::OnEndMouseTracking();
    ClearTracking();
}

// Ends a press with or without a selection. Resetting m_trackedIndex also lets
// LayoutComponentsIfNeeded work again, which it refuses during a press.
void OptionFieldLayoutObjectView::ClearTracking()
{
    for (auto& [index, item] : m_items)
        if (item->SetState(OptionItemController::kPressed, false) && m_itemsView)
            m_itemsView->NeedsDisplay();
    m_trackedIndex = -1;
    m_pendingIndex = -1;
}

void OptionFieldLayoutObjectView::InformSlideMgrOfShrinkability(DSDocSlideMgr& manager)
{
    RememberShrinkageCommon(manager, true);
}

void OptionFieldLayoutObjectView::ApplySlideMgrAdjustments(DSDocSlideMgr& manager)
{
    const Vireo::LayoutObject* object = GetLayoutObject();
    // The slide manager's changes apply only to an object set to slide left or up.
    if (object && (object->GetFlags() & (Vireo::LayoutObject::kSlideLeft | Vireo::LayoutObject::kSlideUp)))
        ApplySlidingCommon(manager);
}

bool OptionFieldLayoutObjectView::ShouldTextPageBreak() const
{
    const Vireo::LayoutObject* object = GetLayoutObject();
    if (!object)
        return true;
    // Nonprinting and rotated objects aren't split by rows; the callers here then leave them as
    // they are.
    if (object->HasFlag(Vireo::LayoutObject::kNonPrinting) || object->GetRotation() != 0)
        return false;
    return IsObjectVisible(true) || IsVisible();
}

// Fits the set to a page that ends at y, measured in the layout view. Items that don't belong on
// the page are erased from m_items, not just hidden, so another layout is needed to get them back.
void OptionFieldLayoutObjectView::ProcessSubViewPageBreak(double y)
{
    const LayoutView* lv = GetLayoutView();
    if (!lv || y <= 0 || !ShouldTextPageBreak())
        return;
    // Negative when the set began above this page's upper edge.
    const double top = ConvertPointToView({ 0, 0 }, lv).y;
    if (top > y)
        return;
    // The first row ends where it was laid out, below its space before.
    const double firstBottom = m_items.empty() ? m_itemHeight : m_items.begin()->second->GetFrame().Bottom();
    // If not even the first row ends above the break, the whole set is hidden on this page.
    if (top + firstBottom > y) {
        SetVisible(false);
        return;
    }
    // Only the items that end above the break show on this page.
    const double bottom = top + GetFrame().height;
    if (bottom < 0)
        return;
    // What is left of the field here is less than one row: top -50 and height 60 leave 10, too
    // little for a row of 20.
    if (bottom < m_itemHeight) {
        SetVisible(false);
        return;
    }
    // An earlier page may have hidden the set, so it is shown again before its items are tested.
    SetVisible(true);
    const bool hadItems = !m_items.empty();
    bool firstHidden = false;
    for (auto it = m_items.begin(); it != m_items.end();) {
        const Vireo::CoordRect& frame = it->second->GetFrame();
        // With top 100, a break at 150 and rows of 20 from 0, the rows end at 120, 140 and 160, so
        // the third is erased. A row that starts above the page is erased too.
        const bool shown = top + frame.Bottom() <= y && top + frame.top >= 0;
        if (!shown) {
            // In a set one row high the first item stands for the row, so losing it hides the set
            // after the loop.
            firstHidden |= it->first == 0;
            it = m_items.erase(it);
        } else {
            ++it;
        }
    }
    // A set begun on an earlier page may keep no whole row on this one.
    if ((firstHidden && m_rowCount == 1) || (hadItems && m_items.empty()))
        SetVisible(false);
}

// Offers each item's upper and lower edge to the layout view's line check. DrawView makes the same
// check with the same edges when it decides which rows to print.
void OptionFieldLayoutObjectView::CheckTextPageBreak(const IPageBreakFunctor& functor)
{
    const LayoutView* lv = GetLayoutView();
    if (!lv || !ShouldTextPageBreak())
        return;
    for (const auto& [index, item] : m_items)
        lv->CheckTextLine(functor, *this, item->GetFrame().top, item->GetFrame().Bottom());
}

int32_t OptionFieldLayoutObjectView::Automation_GetViewType() const
{
    return IsCheckBoxSet() ? 9 : IsRadioButtonSet() ? 11 : 15;
}

std::string OptionFieldLayoutObjectView::Automation_GetAutomationIdentificationAsUTF8String() const
{
    return (IsCheckBoxSet() ? "Check Box Set: " : "Radio Button Set: ") + Automation_GetFieldName().ToUTF8();
}

std::string OptionFieldLayoutObjectView::Automation_GetMeaningfulTitleForUserAsUTF8String() const
{
    return LayoutObjectView::Automation_GetMeaningfulTitleForUserAsUTF8String() + " "
        + GetOptionsSetDescription().ToUTF8();
}

// Describes the kind of set, followed outside layout mode by its selection: the number of checked
// boxes, or the text of the checked radio button.
Vireo::unistring OptionFieldLayoutObjectView::GetOptionsSetDescription() const
{
    const bool checkBoxes = IsCheckBoxSet();
    Vireo::unistring description = Resource(checkBoxes ? kCheckBoxSetString : kRadioButtonSetString);
    if (IsLayoutMode())
        return description;
    Vireo::unistring parameter;
    if (checkBoxes) {
        // Counts laid-out items only. With none checked the parameter is "0" and the selection
        // phrase is still added.
        const auto count = std::count_if(m_items.begin(), m_items.end(), [](const auto& e) { return e.second->IsChecked(); });
        parameter = Vireo::unistring::FromUTF8(std::to_string(count));
    } else {
        // Takes the first checked button in list order. With none checked the description has no
        // selection phrase.
        for (const auto& [index, item] : m_items)
            if (item->IsChecked()) {
                parameter = item->GetDisplayText();
                break;
            }
        if (parameter.empty())
            return description;
    }
    Vireo::unistring selection = Resource(kSelectionString);
    // Fills the parameter into the selection string in place, so it must come before the two texts
    // are joined.
    Vireo::Unicode::ParamText(selection, parameter, {}, {}, {});
    return description + u" " + selection;
}

std::string OptionFieldLayoutObjectView::DebugStr() const
{
    return "OptionFieldLayoutObjectView " + LayoutObjectView::DebugStr();
}

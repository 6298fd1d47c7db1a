/*
 * Shows tab numbers as arrow tags over a layout's objects and edits them by mouse and keyboard.
 * The tags hold the current numbers; m_tags finds them by object key, one slot per shown
 * repetition. A second table, m_numbers, holds the computed order: NewTabOrder fills it from
 * stored lists, UpdateArrows copies it to the tags, and UpdateTabSetID brings hand edits back
 * before a bulk change. Tags must exist before NewTabOrder, since CalcTabOrder skips objects
 * without them. One tag at a time is edited, its typed text staying in the layer until
 * FinishActiveTag makes it a number.
 */
#include "layoutmode/TabOrderLayer.h"

#include "layoutmode/LAY_TabOrder.h"

#include "DesignSurface/LayoutObjectView.h"
#include "DesignSurface/LayoutView.h"
#include "DesignSurface/PopoverLayoutObjectView.h"
#include "docwindow/DocViewController.h"
#include "docwindow/TNDocWindow.h"

#include "Lattice/EventSystem.h"
#include "Lattice/IEvent.h"
#include "Lattice/IGraphics.h"
#include "Stratum/DBField.h"
#include "Trellis/ActiveObjectBase.h"
#include "Trellis/ButtonLayoutObject.h"
#include "Trellis/FieldLayoutObject.h"
#include "Trellis/GroupLayoutObject.h"
#include "Trellis/LayoutObjectStore.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TabOrderMgr.h"

#include <algorithm>
#include <charconv>

namespace {

using LO = Vireo::LayoutObject;

// Objects that act when clicked: their tags point from the right and
// the computed order leaves them unnumbered unless they kept a number.
bool IsButtonObject(const LO& o)
{
    return o.GetKind() == LO::kButton || o.GetKind() == LO::kPopoverButton
        || (o.GetKind() == LO::kGroup && static_cast<const Vireo::GroupLayoutObject&>(o).IsButton());
}

// The whole text as a number; 0 when it is none.
int16_t NumberOf(const std::string& text)
{
    int value = 0;
    // from_chars must consume the whole string, so "12a" and an empty text both give 0. A value
    // that fits int but not int16_t is clamped: "40000" becomes 32767.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size())
        return 0;
    return int16_t(std::clamp(value, -32768, 32767));
}

// GetTags returns a reference, so the answer for an unknown key needs an object that outlives the
// call.
const std::vector<TabOrderTagView*> kNoTags;

}

TabOrderLayer::TabOrderLayer(TNDocWindow& window) : m_window(&window) {}

TabOrderLayer::~TabOrderLayer()
{
    if (m_flashTimer)
        ReleaseTimer(m_flashTimer);
}

bool TabOrderLayer::IsObjectTabbable(const LO& object) const
{
    if (object.IsDeleted() || !object.CanBeInTabOrder())
        return false;
    if (object.GetKind() != LO::kField)
        return true;
    // Summaries and global calculations take no entry.
    Vireo::DBFieldDefinition def;
    // A field whose definition can't be resolved still counts as tabbable; only a known summary or
    // global calculation is turned down.
    if (!Vireo::ActiveObjectBase::ResolveField(*m_window, static_cast<const Vireo::FieldLayoutObject&>(object), def))
        return true;
    return def.kind != Vireo::DBFieldDefinition::kSummary
        && !(def.kind == Vireo::DBFieldDefinition::kCalculation && (def.options & Vireo::DBFieldDefinition::kGlobal));
}

// Builds a seven-point arrow 36 wide and 24 high: a body 24 long and a head that stands out 4
// above and 4 below it. Vertex 0 is the body's outer top corner and vertex 5 its bottom corner
// next to the head, in both directions; PressTag takes the body's rectangle from these two, so the
// vertex order must stay.
void TabOrderLayer::GetArrowPoly(XGraphicsPolygon& polygon, const Vireo::CoordPoint& at, Arrow_Direction direction)
{
    const Vireo::CoordRect r { at.x, at.y + 4, 36, 17 };
    const double mid = r.top + r.height / 2;
    const double right = r.Right(), bottom = r.Bottom();
    polygon.SetVertexCount(7);
    polygon.SetClosed(true);
    if (direction == kArrowBodyRight) {
        polygon[0] = { right, r.top };
        polygon[1] = { right - 24, r.top };
        polygon[2] = { right - 24, r.top - 4 };
        polygon[3] = { r.left, mid };
        polygon[4] = { right - 24, bottom + 3 };
        polygon[5] = { right - 24, bottom - 1 };
        polygon[6] = { right, bottom - 1 };
    } else {
        polygon[0] = { r.left, r.top };
        polygon[1] = { r.left + 24, r.top };
        polygon[2] = { r.left + 24, r.top - 4 };
        polygon[3] = { right, mid };
        polygon[4] = { r.left + 24, bottom + 3 };
        polygon[5] = { r.left + 24, bottom - 1 };
        polygon[6] = { r.left, bottom - 1 };
    }
    // Lines fall on pixel centres.
    polygon.Offset(0.5, 0.5);
}

// Moves the arrow to the object's edge and returns the arrow's bounds in rect, which comes in as
// the object's rectangle and goes out as the tag's frame. With the body on the left, an object at
// 100, 40 gets its tag at 76.5, 34.5: the body ends at the object's edge and the head reaches 12
// into it.
void TabOrderLayer::AlignArrowPolyToFieldRect(Vireo::CoordRect& rect, XGraphicsPolygon& polygon, Arrow_Direction direction)
{
    Vireo::CoordRect box;
    polygon.GetBounds(box);
    // Back to the origin first, so it doesn't matter where GetArrowPoly built the shape; the half
    // keeps lines on pixel centres after the whole-number move below.
    polygon.Offset(0.5 - box.left, 0.5 - box.top);
    // Near the layer's left or top edge the offset stops at 0, so the tag covers more of the
    // object instead of leaving the layer.
    const double dx = std::max(0.0, (direction == kArrowBodyRight ? rect.Right() : rect.left) - 24);
    const double dy = std::max(0.0, rect.top - 6);
    polygon.Offset(Vireo::CoordAsInt(dx), Vireo::CoordAsInt(dy));
    polygon.GetBounds(rect);
}

// Creates the tags for one object: one for each shown repetition of a field, a single one for
// other kinds. An object that already has tags is left alone, so several views of the same object
// don't double them.
void TabOrderLayer::AddTagView(LayoutObjectView* view)
{
    const LO* object = view ? view->GetLayoutObject() : nullptr;
    if (!object || !IsObjectTabbable(*object) || HasTags(object->GetKey()))
        return;
    const Vireo::CoordRect r = view->ConvertRectToView(view->GetBounds(), this);
    const auto tagAt = [&](Vireo::CoordRect rect, Arrow_Direction direction, int16_t index) {
        XGraphicsPolygon polygon;
        GetArrowPoly(polygon, { rect.left, rect.top }, direction);
        AlignArrowPolyToFieldRect(rect, polygon, direction);
        return AddTagView(view, rect, polygon, direction, index);
    };
    if (object->GetKind() == LO::kField) {
        const int16_t n = Vireo::TabOrderMgr::RepetitionsShown(*object);
        Vireo::Coord h = 0, v = 0;
        Vireo::CoordRect frame;
        Vireo::TabOrderMgr::GetTabOrderFrame(*object, h, v, frame);
        // The slots are set up empty before the tags are made, so a slot number always equals the
        // tag's repetition index.
        m_tags[object->GetKey()].assign(size_t(n), nullptr);
        const double w = Vireo::CoordAsInt(r.width), hh = Vireo::CoordAsInt(r.height);
        for (int16_t j = 0; j < n; ++j) {
            // A positive horizontal step means the repetitions run across, otherwise they run
            // down. With a view at left 20 and width 80, the third repetition (j = 2) starts at
            // 180.
            const Vireo::CoordRect rep = h > 0 ? Vireo::CoordRect { r.left + w * j, r.top, w, r.height }
                                               : Vireo::CoordRect { r.left, r.top + hh * j, r.width, hh };
            tagAt(rep, kArrowBodyLeft, j);
        }
        return;
    }
    m_tags[object->GetKey()].assign(1, nullptr);
    const bool button = IsButtonObject(*object);
    TabOrderTagView* tag = tagAt(r, button ? kArrowBodyRight : kArrowBodyLeft, 0);
    // Kept in layer coordinates for DrawView, which outlines these buttons; popover buttons get a
    // tag but no outline.
    if (button && object->GetKind() != LO::kPopoverButton)
        m_outlines[tag] = r;
}

// Makes the tag and enters it in its slot. The child list holds the counted reference while m_tags
// keeps plain pointers, so a tag taken out of the children must leave m_tags too or be held
// meanwhile.
TabOrderTagView* TabOrderLayer::AddTagView(LayoutObjectView* view, const Vireo::CoordRect& frame,
    const XGraphicsPolygon& polygon, Arrow_Direction direction, int16_t repetitionIndex)
{
    auto tag = Vireo::MakeRefCounted<TabOrderTagView>(*this, view, polygon, direction, *m_window, repetitionIndex);
    tag->SetFrame(frame);
    // The label box is computed from the bounds, so this has to follow SetFrame.
    tag->UpdateTextView();
    // Remembers the child directly below before the tag itself is added; FinishActiveTag uses it
    // to put the tag back after editing has raised it to the top.
    tag->SetSibling(GetChildren().empty() ? nullptr : GetChildren().back().get());
    AddChild(tag.get());
    auto& slots = m_tags[tag->GetObjectKey()];
    if (slots.size() <= size_t(repetitionIndex))
        slots.resize(size_t(repetitionIndex) + 1, nullptr);
    slots[size_t(repetitionIndex)] = tag.get();
    ++m_tagCount;
    return tag.get();
}

const std::vector<TabOrderTagView*>& TabOrderLayer::GetTags(LO::Key key) const
{
    auto it = m_tags.find(key);
    return it == m_tags.end() ? kNoTags : it->second;
}

// ---- Numbering by hand

int16_t TabOrderLayer::ResetOrderedMap()
{
    // Rebuilds the number-to-tag map from the tags and returns the highest number, or 0 when there
    // is none. Entries reserved by GetNextAvailableTabNumber are lost here.
    m_ordered.clear();
    for (auto& [key, tags] : m_tags)
        for (TabOrderTagView* tag : tags)
            if (tag && tag->GetTabNumber() > 0)
                m_ordered[tag->GetTabNumber()] = tag;
    return m_ordered.empty() ? 0 : m_ordered.rbegin()->first;
}

// Hands out the first free number above m_lastNumber; gaps below it are not looked at. A limit of
// -1 rebuilds the map and uses its highest number. With 1, 2 and 4 in use and m_lastNumber at 0,
// successive calls with limit 4 give 3, 5 and 6.
int16_t TabOrderLayer::GetNextAvailableTabNumber(int16_t limit)
{
    int16_t candidate = int16_t(m_lastNumber + 1);
    m_lastNumber = candidate;
    if (limit == -1)
        limit = ResetOrderedMap();
    while (candidate <= limit + 1) {
        if (!m_ordered.count(candidate)) {
            // An entry without a tag reserves the number until the next ResetOrderedMap, so a run
            // of calls doesn't give it out twice before the tags are updated.
            m_ordered[candidate] = nullptr;
            m_lastNumber = candidate;
            return candidate;
        }
        m_lastNumber = ++candidate;
    }
    // Beyond limit + 1 the number is returned without a look at the map; m_lastNumber already
    // equals it, so the next call goes on from there.
    return candidate;
}

// Makes room for the number h typed into the active tag. It needs m_active still set, because the
// tag's old number tells which way the others move. If h is free, the others keep their numbers.
int16_t TabOrderLayer::ResolveTabNumber(int16_t h)
{
    const int16_t e = m_active ? m_active->GetTabNumber() : 0;
    if (h <= 0 || h == e)
        return h;
    bool taken = false;
    for (auto& [key, tags] : m_tags)
        for (TabOrderTagView* tag : tags)
            taken = taken || (tag && tag != m_active && tag->GetTabNumber() == h);
    if (!taken)
        return h;
    for (auto& [key, tags] : m_tags)
        for (TabOrderTagView* tag : tags) {
            if (!tag || tag == m_active)
                continue;
            const int16_t n = tag->GetTabNumber();
            // Only the numbers between the old and the new place move, one step towards the place
            // left free. From 5 to 2, the tags 2, 3, 4 become 3, 4, 5; from 2 to 5, the tags 3, 4,
            // 5 become 2, 3, 4.
            if (e < h && n > e && n <= h)
                tag->SetTabNumber(int16_t(n - 1));
            else if (e >= h && n >= h && n < e)
                tag->SetTabNumber(int16_t(n + 1));
        }
    return h;
}

// Closes gaps while keeping the order: 2, 5, 9 become 1, 2, 3.
void TabOrderLayer::NormalizeOrders()
{
    ResetOrderedMap();
    const auto ordered = m_ordered;
    int16_t next = 1;
    for (auto& [number, tag] : ordered)
        if (tag)
            tag->SetTabNumber(next++);
}

// Turns the typed text into the tag's number and ends editing. The callers make sure there is an
// active tag. An empty text gives 0 and leaves the tag unnumbered.
void TabOrderLayer::FinishActiveTag()
{
    TabOrderTagView* tag = m_active;
    const std::string text = m_activeText;
    const int16_t n = NumberOf(text);
    const int16_t old = tag->GetTabNumber();
    // Has to run before m_active is cleared, since ResolveTabNumber reads the old number from the
    // active tag and leaves that tag out of the shifting.
    const int16_t number = n > 0 ? ResolveTabNumber(n) : n;
    m_active = nullptr;
    m_activeText.clear();
    if (EventSystem::Get().GetKeyboardCaptureView() == this)
        EventSystem::Get().CaptureKeyboardForView(nullptr, false);
    tag->SetTabNumber(number);
    // The next number handed out follows the one just entered: after 7 comes 8 if it is free.
    // Clearing a tag sets the start back to 1.
    m_lastNumber = n == old || number > 0 ? number : 0;
    tag->MakeNormalTag();
    // Back in its place among the tags.
    Vireo::RefCountedObjPtr<IView> keep(tag);
    // The sibling is only compared by address. If it is no longer a child, the tag goes to the
    // back; otherwise it is inserted below the child after the sibling, which puts it right above
    // the sibling.
    IView* sibling = tag->GetSibling();
    const auto& children = GetChildren();
    auto at = std::find_if(children.begin(), children.end(), [&](const auto& c) { return c.get() == sibling; });
    if (!sibling || at == children.end())
        SendChildViewToBack(tag);
    else if (at + 1 != children.end() && (at + 1)->get() != tag)
        InsertChildViewBelowChildView(tag, (at + 1)->get());
    NeedsDisplayInRect(GetBounds());
    if (number <= 0 && tag == m_flashing)
        SetFlashingTagView(nullptr);
    if (n <= 0 || text.empty())
        UpdateCount(m_numberedCount);
}

// Ends the current editor and opens one on the given tag; null only ends it. With onlyIfVisible a
// hidden tag is refused, though the previous editor is closed by then; without it the object is
// brought into view first.
void TabOrderLayer::SetActiveTagView(TabOrderTagView* tag, bool onlyIfVisible, bool force)
{
    if (tag == m_active && !force)
        return;
    if (m_active)
        FinishActiveTag();
    if (!tag || (onlyIfVisible && !tag->IsTagVisible()))
        return;
    if (!onlyIfVisible)
        ShowObjectOf(*tag);
    // Taking the tag out of the children may drop its last counted reference, so one is held until
    // it is added again, now as the last child.
    Vireo::RefCountedObjPtr<IView> keep(tag);
    tag->RemoveFromParent();
    AddChild(tag);
    m_active = tag;
    tag->MakeActiveTag();
    EventSystem::Get().CaptureKeyboardForView(this, false);
}

// Brings a tag's object into view by opening its popover and bringing forward each tab or slide
// panel it lies on, from the innermost container outwards.
void TabOrderLayer::ShowObjectOf(const TabOrderTagView& tag)
{
    const auto& layout = m_window->GetLayout();
    LO* object = layout ? layout->GetObjectStore().GetObject(tag.GetObjectKey()) : nullptr;
    LayoutView* lv = tag.GetLayoutView();
    if (!object || !lv)
        return;
    Vireo::LayoutObjectStore& store = layout->GetObjectStore();
    // A closed popover opens.
    if (const LO* popover = object->GetOwningPopover(); popover && store.GetActivePopover() != popover->GetKey())
        if (auto* view = dynamic_cast<PopoverLayoutObjectView*>(lv->GetView(popover->GetKey(), 1, true)))
            view->MakePopoverActive();
    // The panels the object lies on come to the front of their controls.
    bool switched = false;
    for (const LO* c = object->GetContainerObject(); c; c = c->GetContainerObject())
        if ((c->GetKind() == LO::kTabPanel || c->GetKind() == LO::kSlidePanel) && store.GetActivePanel(c->GetContainer()) != c->GetKey())
            switched = store.SetActivePanel(c->GetContainer(), c->GetKey()) || switched;
    // The selection is dropped and the view updated only when some panel really changed.
    if (switched) {
        for (LO* o : store.GetAllObjects())
            if (o->IsSelected())
                store.SetFlags(o->GetKey(), o->GetFlags() & ~uint32_t(LO::kSelected));
        if (DocViewController* controller = m_window->GetDocViewController())
            controller->LayoutViewNeedsUpdate(true);
    }
}

void TabOrderLayer::SetActiveTagView(int16_t number, bool onlyIfVisible)
{
    for (auto& [key, tags] : m_tags)
        for (TabOrderTagView* tag : tags)
            if (tag && tag->GetTabNumber() == number) {
                SetActiveTagView(tag, onlyIfVisible, false);
                break;
            }
}

// Starts the blinking of one tag, or stops it when given null. A previous tag is stopped first, so
// no more than one blinks, and the timer is acquired only when none is running.
void TabOrderLayer::SetFlashingTagView(TabOrderTagView* tag)
{
    if (tag) {
        if (m_flashing && m_flashing != tag)
            SetFlashingTagView(nullptr);
        m_flashing = tag;
        tag->SetFillColor(TabOrderTagView::kInvertFillColor);
        if (!m_flashTimer)
            m_flashTimer = AcquireTimer(kFlashSeconds);
        return;
    }
    if (m_flashTimer)
        ReleaseTimer(m_flashTimer);
    m_flashTimer = 0;
    m_flashPhase = false;
    if (m_flashing)
        m_flashing->SetFillColor(TabOrderTagView::kNormalFillColor);
    m_flashing = nullptr;
}

void TabOrderLayer::OnTimer(uint64_t timerID)
{
    if (timerID != m_flashTimer || !m_flashing)
        return;
    // The tag starts out dark with the phase false, so the first tick shows it light and the
    // second dark again.
    m_flashing->SetFillColor(m_flashPhase ? TabOrderTagView::kInvertFillColor : TabOrderTagView::kNormalFillColor);
    m_flashPhase = !m_flashPhase;
}

// Numbers the remaining repetitions of objects that have only their first one numbered. If the tag
// is being edited, just its own object is filled; otherwise the tag becomes active and all such
// objects take part.
void TabOrderLayer::FillObjectRepetitions(TabOrderTagView* tag)
{
    const bool all = m_active != tag;
    if (all)
        SetActiveTagView(tag);
    // Sorted by the first repetition's number. It points at the vectors inside m_tags, so m_tags
    // must not lose entries until the loops below are done.
    std::multimap<int16_t, const std::vector<TabOrderTagView*>*> qualifying;
    size_t m = 0;
    for (auto& [key, tags] : m_tags) {
        if (!all && key != tag->GetObjectKey())
            continue;
        if (tags.size() < 2 || !tags[0] || tags[0]->GetTabNumber() <= 0)
            continue;
        if (std::any_of(tags.begin() + 1, tags.end(), [](auto* t) { return t && t->GetTabNumber() > 0; }))
            continue;
        const int16_t f = tags[0]->GetTabNumber();
        qualifying.emplace(f, &tags);
        m = std::max(m, tags.size());
        // Raised to the highest first number, so the filled-in numbers come after all of them.
        m_lastNumber = std::max(m_lastNumber, f);
    }
    int16_t limit = ResetOrderedMap();
    // Goes by repetition, then by object. Two objects with three repetitions each, numbered 1 and
    // 2 and with nothing else in use, get 3 and 4 for their second repetitions and 5 and 6 for
    // their third.
    for (size_t j = 1; j < m; ++j)
        for (auto& [f, tags] : qualifying)
            if (j < tags->size() && (*tags)[j]) {
                const int16_t n = GetNextAvailableTabNumber(limit);
                (*tags)[j]->SetTabNumber(n);
                limit = n;
            }
    SetFlashingTagView(nullptr);
}

// Handles a press on a tag; where is in layer coordinates, like the polygon. An unnumbered tag
// gets the next free number and then opens for typing, while a press on a blinking tag fills in
// the other repetitions first.
void TabOrderLayer::PressTag(TabOrderTagView& tag, const Vireo::CoordPoint& where)
{
    const auto& layout = m_window->GetLayout();
    const LO* object = layout ? layout->GetObjectStore().GetObject(tag.GetObjectKey()) : nullptr;
    const int16_t reps = object ? Vireo::TabOrderMgr::RepetitionsShown(*object) : 1;
    if (&tag == m_flashing) {
        // The typed text is still only in the layer, and FillObjectRepetitions reads the tag's own
        // number, so it is handed over first.
        if (&tag == m_active)
            tag.SetTabNumber(NumberOf(m_activeText));
        if (tag.GetTabNumber() <= 0)
            return;
        FillObjectRepetitions(&tag);
    } else if (&tag == m_active) {
        // The body is the editor's.
        const XGraphicsPolygon& p = tag.GetPolygon();
        // The body's direction decides which of the two corners lies further left. A press in the
        // body leaves the editor as it is; one on the head goes on, finishes it and opens it
        // again.
        const double left = std::min(p[0].x, p[5].x), right = std::max(p[0].x, p[5].x);
        if (where.x >= left && where.x <= right && where.y >= p[0].y && where.y <= p[5].y)
            return;
    }
    if (reps >= 2 && tag.GetRepetitionIndex() > 0)
        SetFlashingTagView(nullptr);
    // Finishing the old editor first also sets m_lastNumber, so pressing tags one after another
    // counts upwards from the number just entered.
    SetActiveTagView(nullptr);
    if (tag.GetTabNumber() <= 0) {
        tag.SetTabNumber(GetNextAvailableTabNumber(-1));
        const auto& tags = GetTags(tag.GetObjectKey());
        const bool othersNumbered = std::any_of(tags.begin(), tags.end(),
            [&](auto* t) { return t && t != &tag && t->GetTabNumber() > 0; });
        // Blinking offers the fill: it starts only when the first repetition gets its number,
        // nothing else blinks and the object's other repetitions have none.
        if (reps >= 2 && tag.GetRepetitionIndex() == 0 && !m_flashing && !othersNumbered)
            SetFlashingTagView(&tag);
    }
    SetActiveTagView(&tag, false, false);
    UpdateCount(m_numberedCount);
}

// ---- The computed order

const LO* TabOrderLayer::ObjectAt(int16_t index) const
{
    return index >= 0 && size_t(index) < m_objects.size() ? m_objects[size_t(index)] : nullptr;
}

TabOrderTagView* TabOrderLayer::TagOf(int16_t index, int16_t repetition) const
{
    const LO* object = ObjectAt(index);
    if (!object)
        return nullptr;
    const auto& tags = GetTags(object->GetKey());
    // Slots count from the first repetition shown: if that is 3, repetition 5 is in slot 2.
    const int k = repetition - Vireo::TabOrderMgr::FirstRepetitionShown(*object);
    return k >= 0 && size_t(k) < tags.size() ? tags[size_t(k)] : nullptr;
}

bool TabOrderLayer::KindMatches(const LO& object, int16_t kind)
{
    return kind == kKindAll || object.GetKind() == kind || (kind == kKindButtons && object.GetKind() == LO::kGroup);
}

// Takes a snapshot of the store's objects. The tables refer to objects by their index in it, and
// it holds plain pointers, so the objects have to stay until EndTabSet.
void TabOrderLayer::BeginTabSet()
{
    m_objects.clear();
    if (const auto& layout = m_window->GetLayout())
        for (LO* o : layout->GetObjectStore().GetAllObjects())
            m_objects.push_back(o);
    m_positions.clear();
    m_numbers.clear();
    m_merge.clear();
    m_begun = true;
}

// Computes the order and renumbers it from 1 without gaps. Entries with 0 stay unnumbered, while
// -1 gets a number: 3, -1, 0 in merge order become 1, 2, 0. The result is only in m_numbers until
// UpdateArrows runs.
void TabOrderLayer::NewTabOrder(int16_t& numbered)
{
    BeginTabSet();
    CalcTabOrder();
    numbered = 0;
    int16_t sequence = 1;
    for (const OrderEntry& entry : m_merge) {
        const int16_t number = entry.number != 0 ? ++numbered : int16_t(0);
        m_numbers[entry.index][entry.repetition] = { number, sequence++ };
    }
    m_merge.clear();
}

// Sorts the repetitions into three groups and joins them: those with a stored number by that
// number, then those never placed, then those stored as 0, the last two from top to bottom and
// left to right.
void TabOrderLayer::CalcTabOrder()
{
    std::map<int16_t, OrderEntry> numberedGroup;
    std::map<PositionKey, OrderEntry> placedGroup, outGroup;
    for (size_t i = 0; i < m_objects.size() && i < 32768; ++i) {
        const LO& o = *m_objects[i];
        if (!IsObjectTabbable(o) || !HasTags(o.GetKey()))
            continue;
        const int16_t index = int16_t(i);
        const auto& tags = GetTags(o.GetKey());
        Vireo::Coord h = 0, v = 0;
        Vireo::CoordRect frame;
        Vireo::TabOrderMgr::GetTabOrderFrame(o, h, v, frame);
        Vireo::IndexList stored;
        o.LoadTabOrderList(stored);
        // A repetition never given a place counts as unnumbered.
        stored.resize(tags.size(), int16_t(-1));
        const int16_t first = Vireo::TabOrderMgr::FirstRepetitionShown(o);
        for (size_t k = 0; k < stored.size(); ++k) {
            const int16_t repetition = int16_t(first + k);
            // The object's index ends the key, so two objects at the same spot keep separate
            // entries.
            const PositionKey position { int16_t(Vireo::CoordAsInt(frame.top + v * double(k))),
                int16_t(Vireo::CoordAsInt(frame.left + h * double(k))), index };
            m_positions[position] = { o.GetKey(), repetition };
            const int16_t n = stored[k];
            if (tags[k])
                tags[k]->SetTabNumber(n);
            // The first object to claim a number keeps it; a later one with the same number is
            // ordered by position. Outside the numbered group a button's entry becomes 0, which
            // NewTabOrder leaves unnumbered.
            if (n > 0 && !numberedGroup.count(n))
                numberedGroup[n] = { index, repetition, n };
            else
                (n != 0 ? placedGroup : outGroup)[position] = { index, repetition, IsButtonObject(o) ? int16_t(0) : n };
        }
    }
    m_merge.clear();
    for (const auto* group : { &numberedGroup })
        for (const auto& [n, entry] : *group)
            m_merge.push_back(entry);
    for (const auto* group : { &placedGroup, &outGroup })
        for (const auto& [position, entry] : *group)
            m_merge.push_back(entry);
}

void TabOrderLayer::UpdateArrows()
{
    const auto& layout = m_window->GetLayout();
    if (!layout || !layout->GetObjectStore().Count() || m_numbers.empty())
        return;
    for (const auto& [index, entries] : m_numbers) {
        const LO* object = ObjectAt(index);
        if (!object)
            continue;
        const auto& tags = GetTags(object->GetKey());
        // Slots are matched by counting, so this relies on the entries running in rising order of
        // repetition from the first one shown.
        size_t j = 0;
        for (const auto& [repetition, entry] : entries) {
            if (j < tags.size() && tags[j]) {
                tags[j]->SetTabNumber(entry.number);
                tags[j]->NeedsDisplayInRect(tags[j]->GetBounds());
            }
            ++j;
        }
    }
}

// Takes numbers changed by hand over into m_numbers. Without it, UpdateArrows would put the old
// computed numbers back on the tags.
void TabOrderLayer::UpdateTabSetID()
{
    for (auto& [index, entries] : m_numbers)
        for (auto& [repetition, entry] : entries)
            if (TabOrderTagView* tag = TagOf(index, repetition); tag && tag->GetTabNumber() != entry.number)
                entry.number = tag->GetTabNumber() > 0 ? tag->GetTabNumber() : int16_t(-1);
}

// Gives numbers to the unnumbered entries of one kind and leaves existing numbers alone. The
// editor is finished first, so that a number still being typed is counted as taken.
void TabOrderLayer::AddTabs(int16_t kind)
{
    SetFlashingTagView(nullptr);
    SetActiveTagView(nullptr);
    AddTabEntries(kind);
    UpdateArrows();
    UpdateCount(m_numberedCount);
}

void TabOrderLayer::AddTabEntries(int16_t kind)
{
    UpdateTabSetID();
    const int16_t h = ResetOrderedMap();
    // m_positions is ordered by top, then left, so new numbers run down the layout in reading
    // order.
    for (const auto& [position, placed] : m_positions) {
        if (placed.key == LO::kNoObjectKey)
            continue;
        const int16_t index = std::get<2>(position);
        const LO* object = ObjectAt(index);
        if (!object || !KindMatches(*object, kind))
            continue;
        auto node = m_numbers.find(index);
        if (node == m_numbers.end())
            continue;
        auto entry = node->second.find(placed.repetition);
        if (entry != node->second.end() && (entry->second.number == 0 || entry->second.number == -1))
            entry->second.number = GetNextAvailableTabNumber(h);
    }
}

// Takes the numbers off one kind and returns the highest one left. After a partial removal
// counting goes on above the old highest number: with 1 to 5 and 4 removed, the next is 6. When
// nothing is left it starts again at 1.
int16_t TabOrderLayer::RemoveTabs(int16_t kind)
{
    SetFlashingTagView(nullptr);
    SetActiveTagView(nullptr);
    m_lastNumber = ResetOrderedMap();
    ClearTabEntries(kind);
    UpdateArrows();
    UpdateCount(kind == kKindAll ? int16_t(0) : m_numberedCount);
    const int16_t highest = ResetOrderedMap();
    if (kind == kKindAll || highest == 0)
        m_lastNumber = 0;
    return highest;
}

void TabOrderLayer::ClearTabEntries(int16_t kind)
{
    UpdateTabSetID();
    for (auto& [index, entries] : m_numbers) {
        const LO* object = ObjectAt(index);
        if (index < 0 || !object || !KindMatches(*object, kind))
            continue;
        for (auto& [repetition, entry] : entries)
            entry.number = -1;
    }
}

void TabOrderLayer::SaveTabOrders()
{
    const auto& layout = m_window->GetLayout();
    if (!layout)
        return;
    for (const auto& [key, tags] : m_tags) {
        LO* object = layout->GetObjectStore().GetObject(key);
        if (!object)
            continue;
        Vireo::IndexList list;
        for (const TabOrderTagView* tag : tags)
            list.push_back(tag && tag->GetTabNumber() > 0 ? tag->GetTabNumber() : int16_t(0));
        // An unnumbered tag is written as 0, which CalcTabOrder leaves without a number; -1 would
        // count as never placed and be numbered again.
        object->SaveTabOrderList(list);
    }
}

void TabOrderLayer::EndTabSet()
{
    m_positions.clear();
    m_numbers.clear();
    m_merge.clear();
    m_objects.clear();
    m_begun = false;
}

// Finishes the editor before saving, so a number still being typed is included, and lets go of the
// active and blinking tags before the children holding them are removed.
void TabOrderLayer::Close(bool save)
{
    SetFlashingTagView(nullptr);
    SetActiveTagView(nullptr);
    if (save)
        SaveTabOrders();
    EndTabSet();
    RemoveAllChildren();
    m_tags.clear();
    m_ordered.clear();
    m_outlines.clear();
    m_tagCount = m_numberedCount = 0;
    if (EventSystem::Get().GetKeyboardCaptureView() == this)
        EventSystem::Get().CaptureKeyboardForView(nullptr, false);
    // Comes last, because the parent's reference may be the one that keeps this layer alive.
    RemoveFromParent();
}

// ---- Events and drawing

bool TabOrderLayer::HitTest(const Vireo::CoordPoint& localPoint) const
{
    // Clicks beside the tags stop here instead of reaching the layout's objects.
    const Vireo::CoordRect b = GetBounds();
    return localPoint.x >= b.left && localPoint.y >= b.top && localPoint.x < b.Right() && localPoint.y < b.Bottom();
}

void TabOrderLayer::DrawView(IGraphics& g, const Vireo::CoordRect&)
{
    if (m_outlines.empty())
        return;
    g.SaveState();
    g.SetLineWidth(1);
    g.SetStrokeColor(igColor::kBlack);
    g.SetLineDash(0, std::vector<double> { 1 });
    for (const auto& [tag, rect] : m_outlines)
        if (tag->IsTagVisible())
            g.StrokeRect(rect);
    g.RestoreState();
}

// A press beside the tags ends the editor. With Command and Option both down it also closes the
// gaps, after the typed number has taken its place.
void TabOrderLayer::OnMouseDown(const IMouseButtonDownEvent* event)
{
    SetActiveTagView(nullptr);
    const uint32_t both = IEvent::kCommandKey | IEvent::kOptionKey;
    if (event && (event->modifiers & both) == both)
        NormalizeOrders();
}

// Edits the typed text, not the tag's number. Return, Enter and Tab finish it; other keys that do
// nothing here are still reported as handled, so they go no further during editing.
bool TabOrderLayer::OnKeyDown(const IKeyDownEvent* event)
{
    // Command keys stay the menus'.
    if (!m_active || !event || (event->modifiers & IEvent::kCommandKey))
        return false;
    const std::string& c = event->characters;
    if (c == "\x7f" || c == "\b") {
        if (!m_activeText.empty())
            m_activeText.pop_back();
    } else if (c == "\r" || c == "\n" || c == "\x03" || c == "\t") {
        SetActiveTagView(nullptr);
        // There is no active tag any more, so nothing is left to redraw.
        return true;
    } else if (c.size() == 1 && c[0] >= '0' && c[0] <= '9' && m_activeText.size() < 5) {
        m_activeText += c;
    }
    if (m_active)
        m_active->NeedsDisplayInRect(m_active->GetBounds());
    return true;
}

bool TabOrderLayer::OnTextInsertion(const ITextInputInsertEvent* event)
{
    if (!m_active || !event)
        return false;
    // Characters other than digits are dropped, so inserting "1a2" adds "12". Five digits are
    // enough for the highest number, 32767.
    for (char c : event->text)
        if (c >= '0' && c <= '9' && m_activeText.size() < 5)
            m_activeText += c;
    m_active->NeedsDisplayInRect(m_active->GetBounds());
    return true;
}

void TabOrderLayer::OnMessage(int32_t message, const std::vector<uint8_t>& data)
{
    // Posted by a tag that finds itself hidden while drawing; the editor is closed here, once that
    // drawing is over.
    if (message == kMsgFinishActiveTag) {
        SetActiveTagView(nullptr);
        return;
    }
    BaseBackedView::OnMessage(message, data);
}

void TabOrderLayer::UpdateCount(int16_t numbered) { LAY_TabParamText(numbered); }

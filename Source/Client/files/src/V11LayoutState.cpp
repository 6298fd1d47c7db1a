/*
 * Turns a flat list of old layout records into objects in a LayoutObjectStore.
 * LoadLayoutObjectList fills the list, ValidateHierarchy derives parents from paired opening and
 * closing records, and ComputePortalChildren corrects them for portals. CreateDestObjects then
 * makes the objects with their keys and containers, after which ConvertStylesAndAttrs can style
 * them. All steps share the objects list, where records refer to each other by index and newObject
 * points to an object without owning it. Further methods allot missing data keys, delete unused
 * ones and set the layout's width.
 */
#include "files/V11LayoutState.h"

#include "files/OldStyleConversion.h"
#include "files/PatternData.h"

#include "Stratum/DBFileUser.h"
#include "Stratum/DBFontManager.h"
#include "Stratum/HBPosition.h"
#include "Trellis/ExternalLayoutObject.h"
#include "Trellis/FieldLayoutObject.h"
#include "Trellis/GraphicLayoutObject.h"
#include "Trellis/GroupLayoutObject.h"
#include "Trellis/ImageMemoryManager.h"
#include "Trellis/LayoutObject.h"
#include "Trellis/LayoutObjectStore.h"
#include "Trellis/PortalLayoutObject.h"
#include "Trellis/ScriptStep.h"
#include "Trellis/ShapeLayoutObject.h"
#include "Trellis/TLayoutObjectAttrs.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TabLayoutObject.h"
#include "Trellis/TextLayoutObject.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <utility>
#include "Stratum/DBError.h"

namespace Vireo {

namespace {

using R = Nova11::LayoutObject;

bool Opens(uint8_t type) { return type == R::kGroupStart || type == R::kTabControl || type == R::kTabPanel; }

// The opening type a closing record closes; 0 for other records.
uint8_t OpeningOf(uint8_t type)
{
    switch (type) {
    case R::kGroupEnd:
        return R::kGroupStart;
    case R::kTabControlEnd:
        return R::kTabControl;
    case R::kTabPanelEnd:
        return R::kTabPanel;
    default:
        return 0;
    }
}

// Records that never lie inside a portal.
bool OutsidePortals(uint8_t type)
{
    switch (type) {
    case R::kPortal:
    case R::kTabControl:
    case R::kTabControlEnd:
    case R::kTabPanel:
    case R::kTabPanelEnd:
    case R::kExternal:
    case R::kExternal2:
        return true;
    default:
        return false;
    }
}

}

// Walks the records once with a stack of those still open. Take 0 as group start, 1 as a field and
// 2 as group end: the field first gets parent 0, record 2 is matched with 0 and takes over its
// parent, and the last loop moves the field to parent 2. That loop has to wait until the closing
// indices are known.
bool V11LayoutState::ValidateHierarchy()
{
    std::vector<std::pair<int16_t, uint8_t>> open;
    for (size_t at = 0; at < objects.size(); ++at) {
        const int16_t j = int16_t(at);
        V11ObjectState& o = objects[at];
        const uint8_t type = o.record.GetType();
        // The parent is read before the record itself is pushed, so an opening record gets the one
        // around it and not itself.
        if (!open.empty())
            o.parent = open.back().first;
        if (Opens(type)) {
            open.emplace_back(j, type);
            if (type == R::kGroupStart)
                o.skip = true;
        } else if (const uint8_t opening = OpeningOf(type)) {
            // A closing record must fit the innermost open one. If it does not, the whole list is
            // refused and the record is marked invalid.
            if (open.empty() || open.back().second != opening) {
                o.valid = false;
                return false;
            }
            const int16_t start = open.back().first;
            open.pop_back();
            o.match = start;
            objects[size_t(start)].match = j;
            // A closing record lies beside its opening one, not in it.
            o.parent = objects[size_t(start)].parent;
            // One record of each pair makes the object: the closing one for a group, the opening
            // one for a tab control or panel. The other is skipped.
            o.skip = type != R::kGroupEnd;
        }
        // What lies in a tab control outside its panels lies beside it.
        if (!open.empty() && open.back().second == R::kTabControl && open.back().first != j && type != R::kTabPanel
            && type != R::kTabPanelEnd) {
            // A tab control directly inside another keeps that one as its parent, so the climb
            // goes on until it meets another kind of record or the top.
            int16_t p = o.parent;
            while (p >= 0 && TypeOf(p) == R::kTabControl)
                p = objects[size_t(p)].parent;
            o.parent = p;
        }
    }
    // A group's closing record carries the group.
    for (V11ObjectState& o : objects)
        if (o.parent >= 0 && TypeOf(o.parent) == R::kGroupStart)
            o.parent = objects[size_t(o.parent)].match;
    return true;
}

// Works in three passes: records join the portal they name, records of kinds barred from portals
// are moved out, and children are counted. It needs the parents and matches set by
// ValidateHierarchy, and it returns true in every case.
bool V11LayoutState::ComputePortalChildren()
{
    for (size_t at = 0; at < objects.size(); ++at) {
        V11ObjectState& o = objects[at];
        const int16_t p = o.record.GetPortalIndex();
        // An index out of range, one naming the record itself or one naming something other than a
        // portal is ignored.
        if (!IsIndex(p) || size_t(p) == at || TypeOf(p) != R::kPortal)
            continue;
        // Children of a group point to its closing record, so the opening record finds the portal
        // inside it only through its match.
        if (Contains(int16_t(at), p) || Contains(o.match, p)) {
            // A container of the portal cannot lie in it.
            o.record.SetPortalIndex(-1);
            // Both halves of a pair are cleared, so that neither still names the portal.
            if (IsIndex(o.match))
                objects[size_t(o.match)].record.SetPortalIndex(-1);
        } else if (!IsIndex(o.parent) || objects[size_t(o.parent)].record.GetPortalIndex() != p) {
            // Just the outermost record of a nest gets the portal as its parent. If a field and
            // the group around it both name portal 5, the group goes under 5 and the field stays
            // in the group.
            o.parent = p;
        }
    }
    for (V11ObjectState& o : objects) {
        if (!OutsidePortals(o.record.GetType()))
            continue;
        int16_t firstGroup = -1;
        bool moved = false;
        size_t steps = 0;
        // The step count ends the climb should the parent links form a ring.
        for (int16_t q = o.parent; IsIndex(q) && steps++ < objects.size(); q = objects[size_t(q)].parent) {
            if (firstGroup < 0 && TypeOf(q) == R::kGroupEnd)
                firstGroup = q;
            if (TypeOf(q) != R::kPortal)
                continue;
            // The climb goes on after this, so nested portals are left as well. Take an external
            // in group 4, in portal 2, whose parent is group 9: the external moves to 9, and both
            // 4 and 9 are marked to have their bounds worked out again.
            o.parent = objects[size_t(q)].parent;
            moved = true;
            if (IsIndex(o.parent) && TypeOf(o.parent) == R::kGroupEnd)
                objects[size_t(o.parent)].needsGroupBounds = true;
        }
        if (moved && firstGroup >= 0)
            objects[size_t(firstGroup)].needsGroupBounds = true;
    }
    // Counting starts afresh once all moves are done, since a group that lost its last child is to
    // be skipped below.
    for (V11ObjectState& o : objects)
        o.children = 0;
    for (const V11ObjectState& o : objects)
        if (IsIndex(o.parent))
            ++objects[size_t(o.parent)].children;
    for (V11ObjectState& o : objects)
        if (o.record.GetType() == R::kGroupEnd && o.children == 0)
            o.skip = true;
    return true;
}

// Climbs the parents of the record, which is not itself tested against the container. The record
// must be a valid index; an invalid container, such as a missing match, gives false.
bool V11LayoutState::Contains(int16_t container, int16_t record) const
{
    if (!IsIndex(container))
        return false;
    size_t steps = 0;
    for (int16_t q = objects[size_t(record)].parent; IsIndex(q) && steps++ < objects.size(); q = objects[size_t(q)].parent)
        if (q == container)
            return true;
    return false;
}

// Finds the panel at position n, counted from 0, or gives -1.
int16_t V11LayoutState::FindChildTabPanel(int16_t tab, int n) const
{
    if (!IsIndex(tab) || n < 0)
        return -1;
    // Panels follow their tab control in the list. The count drops just for panels of this very
    // control, so those of a nested one do not disturb it: with n at 1 the first panel lowers it
    // to 0 and the second is returned.
    for (size_t at = size_t(tab) + 1; at < objects.size(); ++at)
        if (objects[at].record.GetType() == R::kTabPanel && objects[at].parent == tab && n-- == 0)
            return int16_t(at);
    return -1;
}

// Shrinks a line's bounds on each side by its width divided by the root of two. With width 2, a
// left of 10 becomes about 11.41 and a breadth of 100 about 97.17. A negative width stands for a
// hairline.
CoordRect V11LayoutState::SubLineWidths(const CoordRect& bounds, double width)
{
    float w = width < 0 ? float(LayoutObject::kHairlineWidth) : float(width);
    float x = float(bounds.left), y = float(bounds.top), cx = float(bounds.width), cy = float(bounds.height);
    // Widths under 1, and those whose whole part is odd, are first moved back by half a point; 3.5
    // counts as odd.
    if (w < 1 || (long(w) & 1)) {
        x -= 0.5f;
        y -= 0.5f;
    }
    const float d = w / 1.4142135f;
    x += d;
    y += d;
    cx -= 2 * d;
    cy -= 2 * d;
    // Tiny negative rounding errors become zero. Larger negatives stay, as for the height of a
    // flat line, and SetCommon deals with them.
    for (float* v : { &x, &y, &cx, &cy })
        if (*v > -0.0001f && *v < 0)
            *v = 0;
    return { x, y, cx, cy };
}


// Reads a 16-bit count and then that many records. Any failure leaves the list empty, so no later
// step sees half a hierarchy.
bool V11LayoutState::LoadLayoutObjectList(SwapIStream& in)
{
    objects.clear();
    const uint16_t count = in.GetUInt16();
    if (in.Failed())
        return false;
    for (uint16_t i = 0; i < count; ++i) {
        V11ObjectState o;
        if (!o.record.Read(in, true)) {
            // The reader fails only with its stream.
            objects.clear();
            return false;
        }
        objects.push_back(o);
    }
    return true;
}

namespace {

// The flag bits a new object takes over from its record; the rest are dropped.
constexpr uint32_t kTakenRecordFlags = 0xF301F2FB;

// Rounds halves away from zero and limits the result before narrowing, so 40000 gives 32767 and
// does not wrap to a negative value.
int16_t Whole(double v) { return int16_t(std::clamp(std::lround(v), -32768L, 32767L)); }

// New shape kinds of the old shape types.
LayoutObject::Kind ShapeKind(uint8_t type)
{
    switch (type) {
    case R::kLine:
        return LayoutObject::kLine;
    case R::kRoundRect:
        return LayoutObject::kRoundedRectangle;
    case 7:
        return LayoutObject::kOval;
    // Type 5, the other shape type sent here by ConvertOldLayoutObject, becomes a rectangle.
    default:
        return LayoutObject::kRectangle;
    }
}

// The kinds ContainerOf accepts as the home of another object.
bool IsContainer(uint8_t kind)
{
    return kind == LayoutObject::kGroup || kind == LayoutObject::kPortal || kind == LayoutObject::kTabControl
        || kind == LayoutObject::kTabPanel;
}

}

// Gives an object the flags and bounds of its record; the conversions below start with it and add
// what is special to their kind.
void V11LayoutState::SetCommon(int16_t i, LayoutObject& object) const
{
    const R& r = objects[size_t(i)].record;
    object.SetFlags(r.GetFlags() & kTakenRecordFlags);
    CoordRect b { r.X(), r.Y(), r.Width(), r.Height() };
    if (r.GetType() == R::kLine)
        b = SubLineWidths(b, r.GetDrawStyle().line.width);
    // Whole points, keeping the far edges.
    const int16_t left = std::max<int16_t>(Whole(b.left), 0), top = std::max<int16_t>(Whole(b.top), 0);
    // The far edges are rounded from their own sums. Left 10.4 with width 20.4 gives 10 and 31,
    // where rounding the width alone would end at 30. A left of -3 with width 10 gives 0 and 7,
    // and a negative size collapses to zero.
    const int16_t bottom = std::max(top, Whole(b.top + b.height)), right = std::max(left, Whole(b.left + b.width));
    object.SetBounds(XRect { top, left, bottom, right });
}

std::unique_ptr<LayoutObject> V11LayoutState::ConvertOldField(int16_t i) const
{
    const R& r = objects[size_t(i)].record;
    auto field = std::make_unique<FieldLayoutObject>();
    SetCommon(i, *field);
    field->SetFieldFlags(r.Get16(26));
    field->SetRepetitionCount(int16_t(r.Get16(14)));
    field->SetInputMode(r.Get8(28));
    field->SetDisplayType(r.Get8(29));
    return field;
}

std::unique_ptr<LayoutObject> V11LayoutState::ConvertOldText(int16_t i) const
{
    auto text = std::make_unique<TextLayoutObject>();
    SetCommon(i, *text);
    text->SetTextFlags(objects[size_t(i)].record.Get16(22));
    return text;
}

std::unique_ptr<LayoutObject> V11LayoutState::ConvertOldGraphic(int16_t i) const
{
    auto graphic = std::make_unique<GraphicLayoutObject>();
    SetCommon(i, *graphic);
    return graphic;
}

std::unique_ptr<LayoutObject> V11LayoutState::ConvertOldShape(int16_t i) const
{
    auto shape = std::make_unique<ShapeLayoutObject>(ShapeKind(TypeOf(i)));
    SetCommon(i, *shape);
    return shape;
}

// Expects the index of a closing record, which is where a group's bounds and script step are read
// from.
std::unique_ptr<LayoutObject> V11LayoutState::ConvertOldGroup(int16_t i) const
{
    auto group = std::make_unique<GroupLayoutObject>();
    SetCommon(i, *group);
    group->SetScriptStep(GroupStepOf(objects[size_t(i)].record));
    return group;
}

TNScriptStep V11LayoutState::GroupStepOf(const Nova11::LayoutObject& record)
{
    const int16_t id = int16_t(record.Get16(kGroupStepID));
    // An ID of 0 means no step, and an unknown one is treated the same. The check ignores the
    // sign, but the step keeps it.
    if (id == 0 || !ScriptStep::IsStepIDValid(int16_t(std::abs(id))))
        return {};
    const uint8_t flags = record.Area()[kGroupStepFlags];
    // The stored bit says disabled, so it is turned round for the constructor.
    TNScriptStep step(id, !(flags & kGroupStepDisabled));
    step.option = record.Get16(kGroupStepOption);
    step.optionBits = record.Get32(kGroupStepOptionBits);
    if (flags & kGroupStepStateOn)
        step.stateFlags |= TNScriptStep::kStateOn;
    return step;
}

std::unique_ptr<LayoutObject> V11LayoutState::ConvertOldPortal(int16_t i) const
{
    const R& r = objects[size_t(i)].record;
    auto portal = std::make_unique<PortalLayoutObject>();
    SetCommon(i, *portal);
    portal->SetPortalFlags(r.Get16(12));
    portal->SetRawRowCount(r.GetRowCount());
    portal->SetFirstRow(int16_t(r.Get16(16)));
    return portal;
}

std::unique_ptr<LayoutObject> V11LayoutState::ConvertOldTab(int16_t i) const
{
    const R& r = objects[size_t(i)].record;
    auto tab = std::make_unique<TabLayoutObject>();
    SetCommon(i, *tab);
    tab->SetTabOptions(r.Get16(22));
    tab->SetTabWidth(int16_t(r.Get16(12)));
    tab->SetJustification(uint8_t(r.Get16(16)));
    // The front panel is taken over if the tab control has a panel at that position. With two
    // panels 1 is accepted, while 2 leaves the default as it was.
    const int front = int16_t(r.Get16(20));
    if (FindChildTabPanel(i, front) >= 0)
        tab->SetDefaultPanel(int16_t(front));
    return tab;
}

std::unique_ptr<LayoutObject> V11LayoutState::ConvertOldTabPanel(int16_t i) const
{
    std::unique_ptr<LayoutObject> panel = LayoutObject::Create(LayoutObject::kTabPanel);
    if (panel)
        SetCommon(i, *panel);
    return panel;
}

std::unique_ptr<LayoutObject> V11LayoutState::ConvertOldExternal(int16_t i) const
{
    auto external = std::make_unique<ExternalLayoutObject>();
    SetCommon(i, *external);
    return external;
}

// Picks the conversion by record type. The caller has to allow for a null result, which it gets
// for other types and for a panel that could not be made.
std::unique_ptr<LayoutObject> V11LayoutState::ConvertOldLayoutObject(int16_t i) const
{
    switch (TypeOf(i)) {
    case R::kField:
        return ConvertOldField(i);
    case R::kText:
        return ConvertOldText(i);
    case R::kGraphic:
        return ConvertOldGraphic(i);
    case R::kLine:
    case 5:
    case R::kRoundRect:
    case 7:
        return ConvertOldShape(i);
    case R::kGroupEnd:
        return ConvertOldGroup(i);
    case R::kPortal:
        return ConvertOldPortal(i);
    case R::kTabControl:
        return ConvertOldTab(i);
    case R::kTabPanel:
        return ConvertOldTabPanel(i);
    case R::kExternal:
    case R::kExternal2:
        return ConvertOldExternal(i);
    default:
        return nullptr;
    }
}

// Forgets the object pointers, which must not be used once creation has failed, and hands the
// error back so that the caller can return it directly.
Error V11LayoutState::DropNewObjects(Error e)
{
    for (V11ObjectState& o : objects)
        o.newObject = nullptr;
    return e;
}

// Gives the nearest ancestor that was made into a container object, or -1. Ancestors without an
// object are passed over, so their children move up to the next container.
int16_t V11LayoutState::ContainerOf(int16_t i) const
{
    size_t steps = 0;
    for (int16_t q = objects[size_t(i)].parent; IsIndex(q) && steps++ < objects.size(); q = objects[size_t(q)].parent)
        if (const LayoutObject* made = objects[size_t(q)].newObject; made && IsContainer(made->GetKind()))
            return q;
    return -1;
}

// Prepares the store's entire new content in a separate list and hands it over in one go, so
// running out of keys leaves the store as it was. Objects already there come first and keep their
// keys; converted ones follow in record order.
Error V11LayoutState::CreateDestObjects(LayoutObjectStore& store)
{
    std::vector<LayoutObjectStore::Placed> placed;
    std::vector<LayoutObject::Key> keys(objects.size(), LayoutObject::kNoObjectKey);
    std::set<LayoutObject::Key> used;
    const LayoutObject::Key storeNext = store.GetNextKey();
    for (size_t at = 0; at < store.Count(); ++at) {
        const LayoutObject& kept = store.GetObjectAt(at);
        // Clones are used because the originals still belong to the store.
        placed.push_back({ kept.Clone(), kept.GetKey(), kept.GetContainer() });
        used.insert(kept.GetKey());
    }
    for (V11ObjectState& o : objects)
        o.newObject = nullptr;
    for (size_t at = 0; at < objects.size(); ++at) {
        if (objects[at].skip)
            continue;
        std::unique_ptr<LayoutObject> made = ConvertOldLayoutObject(int16_t(at));
        if (!made)
            continue;
        const uint64_t own = R::ToKey(objects[at].record.GetKey()).GetSerialKeyValue();
        // A record's own key is used if it lies in range and is still free. Of two records with
        // key 7 the first keeps it, and the second is given another below.
        if (own > 0 && own < UINT32_MAX && used.insert(LayoutObject::Key(own)).second)
            keys[at] = LayoutObject::Key(own);
        objects[at].newObject = made.get();
        placed.push_back({ std::move(made), keys[at], LayoutObject::kNoObjectKey });
    }
    // Records without a free key of their own take keys after every other.
    LayoutObject::Key next = std::max(storeNext, used.empty() ? 1u : *used.rbegin() + 1);
    // After the loop this is the position of the first converted object, just behind the clones.
    // The passes below move through both lists together, stepping on only for records that have an
    // object.
    size_t first = placed.size();
    for (const V11ObjectState& o : objects)
        if (o.newObject)
            --first;
    for (size_t at = 0, p = first; at < objects.size(); ++at) {
        if (!objects[at].newObject)
            continue;
        // If the keys in use are 3 and 9 and the store's next key is 5, the first key handed out
        // is 10.
        if (keys[at] == LayoutObject::kNoObjectKey) {
            if (next == UINT32_MAX)
                return DropNewObjects(Error(DBErr::kCancelled));
            keys[at] = next++;
        }
        placed[p++].key = keys[at];
    }
    // Containers need a pass of their own: a group's record follows its children, so its key may
    // not have been settled when theirs were.
    for (size_t at = 0, p = first; at < objects.size(); ++at) {
        if (!objects[at].newObject)
            continue;
        const int16_t container = ContainerOf(int16_t(at));
        placed[p++].container = container >= 0 ? keys[size_t(container)] : LayoutObject::kNoObjectKey;
    }
    if (Error e = store.AdoptAll(std::move(placed)))
        return DropNewObjects(e);
    store.SetNextKey(storeNext);
    // Group bounds are worked out from the children in the store, so this has to wait until the
    // store has taken them over.
    for (const V11ObjectState& o : objects)
        if (o.newObject && o.needsGroupBounds && o.newObject->GetKind() == LayoutObject::kGroup)
            static_cast<const GroupLayoutObject*>(o.newObject)->UpdateBoundsBasedOnChildren(store);
    return {};
}

namespace {

using S = TNStyle;

// Splits a packed colour into four bytes, highest first, and scales each from 0 to 255 down to 0
// to 1: 0x80 gives about 0.502.
S::Color ColorOfText(BaseCharacterStyle::Color c)
{
    return S::Color { float((c >> 24) & 0xFF) / 255, float((c >> 16) & 0xFF) / 255, float((c >> 8) & 0xFF) / 255,
        float(c & 0xFF) / 255, false };
}

const char* AlignmentName(int32_t j)
{
    switch (j) {
    case ParagraphStyle::kCenter:
        return "center";
    case ParagraphStyle::kRight:
        return "right";
    case ParagraphStyle::kFull:
        return "justify";
    default:
        return "left";
    }
}

// The text's font, size, colour, weight, slant and alignment on the object itself.
void SetTextOfObject(S& style, const CharacterStyle& text, const ParagraphStyle& para, const DBFontMapper& fonts)
{
    // An unknown font name or a size of zero leaves the present value alone.
    if (const std::string family = fonts.GetFontName(text.font).ToUTF8(); !family.empty())
        style.Set(S::kSelf, S::kNormal, S::kFontFamily, family);
    if (text.size > 0)
        style.Set(S::kSelf, S::kNormal, S::kFontSize, S::Length { text.size, S::Length::kPoints });
    style.Set(S::kSelf, S::kNormal, S::kTextColor, ColorOfText(text.color));
    const bool bold = text.face & BaseCharacterStyle::kBold;
    // The weight is written either way, so a bold that was there before gives way to normal.
    style.Set(S::kSelf, S::kNormal, S::kFontWeight, std::string(bold ? "bold" : "normal"));
    // Only a slanted text gains a slant: upright ones stay as they were.
    if (text.face & BaseCharacterStyle::kItalic)
        style.Set(S::kSelf, S::kNormal, S::kFontStyle, std::string("italic"));
    style.Set(S::kSelf, S::kNormal, S::kTextAlign, std::string(AlignmentName(para.justification)));
}

// Brings a channel back to a byte; values outside 0 to 1 are limited first, and 0.5 gives 128.
uint8_t ChannelByte(float v) { return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

// The top border's width where it is drawn.
double DrawnTopWidth(const S& style, S::Component c)
{
    // The style text 1 stands for a border that is not drawn. A border with a width but no style
    // counts as drawn.
    const S::Value* code = style.Get(c, S::kNormal, S::kBorderTopStyle);
    if (code && std::holds_alternative<std::string>(*code) && std::get<std::string>(*code) == "1")
        return 0;
    const S::Value* width = style.Get(c, S::kNormal, S::kBorderTopWidth);
    return width && std::holds_alternative<S::Length>(*width) ? std::get<S::Length>(*width).value : 0;
}

// What lies in a portal moves left and up by the width of its borders,
// which its rows are drawn inside now.
void MoveInsidePortalBorders(LayoutObjectStore& store, const LayoutObject& portal)
{
    const S& style = portal.GetStyle().local;
    // The top borders set the shift in both directions: an outer width of 1 and an inner one of 2
    // move the content by 3.
    const int16_t inset = Whole(DrawnTopWidth(style, S::kSelf) + DrawnTopWidth(style, S::kInnerBorder));
    if (inset <= 0)
        return;
    std::vector<LayoutObject::Key> inside = store.GetChildren(portal.GetKey());
    // The list grows while it is walked, so objects at any depth are reached. An index is used
    // because adding to the vector would invalidate iterators.
    for (size_t at = 0; at < inside.size(); ++at) {
        for (LayoutObject::Key child : store.GetChildren(inside[at]))
            inside.push_back(child);
        XRect b = store.GetObject(inside[at])->GetBounds();
        b.left = int16_t(b.left - inset);
        b.right = int16_t(b.right - inset);
        b.top = int16_t(b.top - inset);
        b.bottom = int16_t(b.bottom - inset);
        store.SetBounds(inside[at], b);
    }
}

}

// Styles the objects made by CreateDestObjects, which must have run; records without an object are
// passed over. The store is needed too, as portal content is moved within it.
void V11LayoutState::ConvertStylesAndAttrs(LayoutObjectStore& store, DBFileUser& user, ImageMemoryManager* images,
    bool inLayout)
{
    const DBFontMapper fonts(user.GetFile());
    for (size_t at = 0; at < objects.size(); ++at) {
        V11ObjectState& o = objects[at];
        LayoutObject* object = o.newObject;
        if (!object)
            continue;
        const R& r = o.record;
        const uint8_t type = r.GetType();
        const V11ObjectState* tab = type == R::kTabPanel && IsIndex(o.parent) ? &objects[size_t(o.parent)] : nullptr;
        // A panel's text is its tab control's.
        if (tab) {
            const Nova11::TLayoutObjectAttrs& from = tab->attrs;
            o.attrs.text = from.text;
            o.attrs.value = from.value;
            o.attrs.para = from.para;
            o.attrs.hasFormats = from.hasFormats;
            o.attrs.number = from.number;
            o.attrs.date = from.date;
            o.attrs.time = from.time;
        }
        // Starts from the attributes the object has now and lays the old ones over them before
        // writing them back.
        TLayoutObjectAttrs attrs;
        attrs.GetFromObject(*object);
        ConvertOldTLayoutObjectAttrs(object->GetKind(), o.attrs, attrs);
        attrs.ApplyToObject(*object);
        S& style = object->GetStyle().local;
        const uint8_t kind = object->GetKind();
        if (kind == LayoutObject::kText || kind == LayoutObject::kField || kind == LayoutObject::kTabPanel) {
            SetTextOfObject(style, attrs.GetTextStyle(), attrs.GetParaStyle(), fonts);
            if (auto* text = dynamic_cast<TextLayoutObject*>(object))
                text->SetParagraphStyle(attrs.GetParaStyle());
        }
        const bool field = object->GetKind() == LayoutObject::kField;
        const auto* asField = field ? static_cast<const FieldLayoutObject*>(object) : nullptr;
        // A field draws from its attributes, so these must have been read. Groups and tab controls
        // get no drawing here; a tab control's line and effect go to its panels below.
        if ((!field || o.attrsRead) && type != R::kGroupEnd && type != R::kTabControl) {
            Nova11::DrawStyle ds = field ? o.attrs.drawStyle : r.GetDrawStyle();
            if (tab) {
                const Nova11::DrawStyle outer = tab->record.GetDrawStyle();
                ds.line = outer.line;
                ds.fill.effect = outer.fill.effect;
            }
            // The stored fill of a line is replaced with a fixed one and has no effect.
            if (type == R::kLine)
                ds.fill = Nova11::FillStyle { 1, 0, {} };
            if (!inLayout && type == R::kText)
                ds.fill.pattern = 2;
            SetFromDrawStyle(style, ds, S::kSelf, S::kNormal, object);
            // Patterns 1 and 2 need no image. Any other, such as 5, becomes a tiled image in the
            // background colour, which SetFromDrawStyle has to have set before it is read here.
            if (ds.fill.pattern == 0 || ds.fill.pattern > 2) {
                const S::Value* v = style.Get(S::kSelf, S::kNormal, S::kBackgroundColor);
                const S::Color back = v && std::holds_alternative<S::Color>(*v) ? std::get<S::Color>(*v) : S::Color {};
                const uint8_t red = ChannelByte(back.red), green = ChannelByte(back.green);
                const uint8_t blue = ChannelByte(back.blue);
                std::string key;
                // The image goes to the image manager if there is one, otherwise into the user's
                // file. If neither yields a key, the object simply gets no background image.
                if (images) {
                    (void)CreatePatternImage(*images, ds.fill.pattern, red, green, blue, key);
                } else if (HBAbstractKey stored; !CreatePatternImage(user, ds.fill.pattern, red, green, blue, stored)) {
                    key = stored.InternalKeyToText().ToUTF8();
                }
                if (!key.empty())
                    style.Set(S::kSelf, S::kNormal, S::kBackgroundImage, S::Image { key, S::Image::kTile });
            }
        }
        const XRect& b = object->GetBounds();
        if (type == R::kRoundRect || (type == R::kText && (r.Get16(22) & 0x0010)))
            SetOldRoundedCorners(style, b.Width(), b.Height());
        if (field && o.attrsRead)
            SetFieldBordersFromOld(style, asField->GetDisplayType(), o.attrs.borderFlags);
        if (type == R::kPortal) {
            const Nova11::DrawStyle ds = r.GetDrawStyle();
            // A portal's fill belongs to its rows now, so it is set on the row part and taken off
            // the portal itself further down.
            SetFromOldFillStyle(user, images, style, ds.fill, S::kPortalRow, S::kNormal);
            SetPortalRowBordersFromOldDrawStyle(style, ds, S::kPortalRow, S::kNormal);
            if (r.Get16(12) & PortalLayoutObject::kAlternateRows) {
                static_cast<PortalLayoutObject*>(object)->SetStyleFlag(S::kPortalAltBackground, true);
                Nova11::FillStyle alternate;
                alternate.ReadFrom(r.Area().data() + 18);
                SetFromOldFillStyle(user, images, style, alternate, S::kPortalRowAlternate, S::kNormal);
            }
            SetPortalRowBordersFromOldDrawStyle(style, ds, S::kPortalRowAlternate, S::kNormal);
            // This must follow SetFromDrawStyle, which gave the portal the fill that its rows
            // carry now.
            style.Clear(S::kSelf, S::kNormal, S::kBackgroundColor);
            style.Clear(S::kSelf, S::kNormal, S::kBackgroundImage);
        }
        // Square tabs.
        if (tab && tab->record.GetType() == R::kTabControl && int16_t(tab->record.Get16(18)) == 1)
            for (S::Property p : { S::kTabTopLeftRadius, S::kTabTopRightRadius })
                style.Set(S::kSelf, S::kNormal, p, S::Length { 0, S::Length::kPoints });
        if (field || object->GetKind() == LayoutObject::kText)
            SetTextFlagsFromOldObjectFlags(style, r.GetFlags());
        if (object->GetRotation() != r.GetRotation())
            object->SetRotation(r.GetRotation());
        // The shift is read from the portal's finished border style, so it comes after all
        // styling.
        if (type == R::kPortal)
            MoveInsidePortalBorders(store, *object);
        // The style was changed through the object's own pointer, so the store has to be told.
        store.MarkChanged(object->GetKey(), LayoutObjectStore::kChangedStyle);
    }
}


// Gives records without a key the serials after the layout's last one. With 12 stored and two keys
// missing they get 13 and 14, and nextKey ends at 14. A stored value of the wrong size or kind
// fails before any record is touched; none at all counts as 0.
bool V11LayoutState::AllocMissingDataKeys(const HBPosition& layout)
{
    lastKey = 0;
    std::vector<uint8_t> stored;
    if (layout.Exists(KItems + KSerNum)) {
        if (layout.Get(KItems + KSerNum, stored) || stored.size() != R::Key().size())
            return false;
        R::Key bytes;
        std::copy(stored.begin(), stored.end(), bytes.begin());
        const HBAbstractKey key = R::ToKey(bytes);
        if (!key.IsSerial())
            return false;
        lastKey = key.GetSerialKeyValue();
    }
    nextKey = lastKey;
    for (V11ObjectState& o : objects) {
        if (!R::ToKey(o.record.GetKey()).IsNull())
            continue;
        o.record.SetKey(R::SerialBytes(++nextKey));
        o.keyAllocated = true;
    }
    return true;
}

// Stores the last serial handed out, which is what nextKey holds despite its name. It relies on
// AllocMissingDataKeys having run and writes nothing if no key was added.
Error V11LayoutState::UpdateLastDataKey(HBPosition& layout) const
{
    if (nextKey == lastKey)
        return {};
    const R::Key bytes = R::SerialBytes(nextKey);
    return layout.Put(KItems + KSerNum, std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

// Removes the stored data of skipped records. Keys allotted in this run are left out, since they
// did not come with the record. The first error stops the loop, and deletions made before it are
// not undone here.
Error V11LayoutState::DeleteUnusedDataKeys(HBPosition& layout) const
{
    for (const V11ObjectState& o : objects) {
        if (!o.skip || o.keyAllocated)
            continue;
        const HBAbstractKey key = R::ToKey(o.record.GetKey());
        if (key.IsSerial())
            if (Error e = layout.Delete(KItems + key))
                return e;
    }
    return {};
}

void V11LayoutState::UpdateLayoutBaseWidth(TNLayout& layout) const
{
    // The width a new layout has.
    constexpr double kDefaultLayoutWidth = 600;
    // Objects with both marks never widen the layout.
    constexpr uint32_t kNotWidening = 0x1000 | 0x80;
    if (layout.GetLoadTableLayout())
        return;
    double right = 0;
    // The widest top-level object decides: right edges of 300 and 750 give 750. An object with
    // just one of the two marks still counts.
    for (const V11ObjectState& o : objects)
        if (o.newObject && o.newObject->IsTopLevelObject() && (o.newObject->GetFlags() & kNotWidening) != kNotWidening)
            right = std::max(right, double(o.newObject->GetBounds().right));
    // With no such object, or none reaching past 0, the default width is used.
    layout.SetBaseWidth(right > 0 ? right : kDefaultLayoutWidth);
}

}

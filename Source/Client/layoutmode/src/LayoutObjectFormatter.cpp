/*
 * Carries out one formatting command on one layout object. The constructor fixes the command code
 * and its sources, and Apply then chooses the work by code and by the object's type. Formats are
 * copied from the attributes and reported to the store with MarkChanged, while a rotation turns
 * bounds, and with them an angle, a line's direction flags or the places of a group's members.
 * Moves go through the private SetBounds, which carries contained objects along; RotateGroup
 * bypasses it for the group itself because it has already placed the members.
 */
#include "LayoutObjectFormatter.h"

#include "layoutmode/LAY_SpecifyField.h"
#include "layoutmode/TSelectionAttrs.h"

#include "Stratum/DBField.h"
#include "Stratum/DBSchema.h"
#include "Trellis/ButtonLayoutObject.h"
#include "Trellis/FieldLayoutObject.h"
#include "Trellis/IPictFormat.h"
#include "Trellis/LayoutObjectStore.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNTextSymbolAlgorithm.h"
#include "Trellis/TextLayoutObject.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

using Kind = Vireo::LayoutObject::Kind;

// Angles are in tenths of a degree, so adding 2700 and wrapping at 3600 steps back by 90 degrees.
constexpr int16_t kFullTurn = 3600, kQuarterBack = 2700;
// Field flags a field keeps, and those it takes from the prototype.
constexpr uint32_t kKeptFieldFlags = 0xA0F6, kPrototypeFieldFlags = 0xFFFF5F09;

// The result points at the object's own text rather than a copy, and is null for an object that is
// neither text nor button.
const Vireo::unistring* ShownText(const Vireo::LayoutObject& object)
{
    if (const auto* text = dynamic_cast<const Vireo::TextLayoutObject*>(&object))
        return &text->GetText();
    if (const auto* button = dynamic_cast<const Vireo::ButtonLayoutObject*>(&object))
        return &button->GetLabel();
    return nullptr;
}

bool IsSegment(const Vireo::LayoutObject& object)
{
    const Vireo::LayoutObject* bar = object.GetContainerObject();
    return bar && bar->GetKind() == Kind::kSegmentedBar;
}

int16_t Round(double v) { return int16_t(std::lround(v)); }

// The rectangle with width and height exchanged about the same middle.
Vireo::XRect Turned(const Vireo::XRect& b)
{
    // XRect lists top, left, bottom, right. For {10, 20, 30, 80}, w is 60 and h is 20, so left
    // becomes 40 and top -10, giving {-10, 40, 50, 60}; the middle stays at x 50, y 20. The result
    // can be negative, and callers deal with that.
    const double w = b.Width(), h = b.Height();
    const double left = b.left + (w - h) / 2, top = b.top + (h - w) / 2;
    return { Round(top), Round(left), Round(top + w), Round(left + h) };
}

}

LayoutObjectFormatter::LayoutObjectFormatter(
    Vireo::LayoutObjectStore& store, uint8_t code, const TSelectionAttrs* attrs, Vireo::TNFileUser* file)
    : m_store(store), m_code(code), m_attrs(attrs), m_file(file)
{
}

bool LayoutObjectFormatter::IsCode(uint8_t code)
{
    // The constructor does not check this. With a code outside the list, Apply changes no format
    // and rotates nothing, and only writes the bounds back.
    switch (code) {
    case kFieldSettings:
    case kNumberFormat:
    case kDateFormat:
    case kTimeFormat:
    case kRotate:
    case kGraphicFormat:
    case kRefresh:
        return true;
    default:
        return false;
    }
}

int16_t LayoutObjectFormatter::MaxRepetitions(const Vireo::FieldLayoutObject& field) const
{
    Vireo::DBFieldSpec spec;
    if (!m_file || !LAY_FieldSpecOf(*m_file, field, spec))
        return 0;
    Vireo::DBSchema& schema = m_file->GetSchema();
    Vireo::DBFieldDefinition definition;
    // GetFieldDefinition returns nonzero on failure.
    if (schema.GetFieldDefinition(schema.GetAliasTable(spec.alias), spec.field, definition))
        return 0;
    // At least 1 for a known field, which keeps 0 free to mean that no limit is known.
    return std::max<int16_t>(definition.repetitions, 1);
}

void LayoutObjectFormatter::Apply_FieldAttrs(Vireo::FieldLayoutObject& field)
{
    if (!m_attrs)
        return;
    Vireo::BaseExtendedAttrs& formats = field.GetBaseExtendedAttrs();
    const Vireo::BaseExtendedAttrs& window = m_attrs->GetExtendedAttrs();
    switch (m_code) {
    case kFieldSettings: {
        const Vireo::FieldLayoutObject& prototype = m_attrs->GetFieldObject();
        field.SetFirstRepetition(prototype.GetFirstRepetition());
        int shown = prototype.GetRepetitionCount();
        const int16_t maximum = MaxRepetitions(field);
        // The sign of the count survives the limit: with a maximum of 3, 5 becomes 3 and -5
        // becomes -3, while 2 stays. A maximum of 0 limits nothing.
        if (maximum && maximum < std::abs(shown))
            shown = shown < 1 ? -maximum : maximum;
        if (shown != field.GetRepetitionCount())
            field.SetRepetitionCount(int16_t(shown));
        Vireo::DBFieldSpec spec;
        Vireo::DBFieldDefinition definition;
        const bool container = m_file && LAY_FieldSpecOf(*m_file, field, spec)
            && !m_file->GetSchema().GetFieldDefinition(m_file->GetSchema().GetAliasTable(spec.alias), spec.field, definition)
            && definition.dataType == Vireo::DBDataType::kContainer;
        // A container field keeps its own display type and flags. Without a file, or when the
        // lookup fails, the field is treated as an ordinary one.
        if (!container) {
            field.SetDisplayType(prototype.GetDisplayType());
            field.SetFieldFlags((field.GetFieldFlags() & kKeptFieldFlags) | (prototype.GetFieldFlags() & kPrototypeFieldFlags));
        }
        field.SetValueList(prototype.GetValueList());
        break;
    }
    case kNumberFormat:
        // Only the format named by the code is replaced; the object's other formats stay as they
        // were.
        formats.number = window.number;
        break;
    case kDateFormat:
        formats.date = window.date;
        break;
    case kTimeFormat:
        formats.time = window.time;
        break;
    case kGraphicFormat:
        field.SetPictFormat(m_attrs->GetPictFormat());
        break;
    default:
        // Returning here skips MarkChanged, since nothing was altered.
        return;
    }
    m_store.MarkChanged(field.GetKey(), Vireo::LayoutObjectStore::kChangedStyle);
}

void LayoutObjectFormatter::ApplyDataFormats(Vireo::LayoutObject& object)
{
    // The range test relies on the number, date and time codes being consecutive (22, 23, 24).
    if (!m_attrs || m_code < kNumberFormat || m_code > kTimeFormat)
        return;
    const Vireo::unistring* text = ShownText(object);
    // Plain text shows no values, so a data format would have nothing to act on.
    if (!text || !Vireo::TNTextSymbolAlgorithm::ContainsMergeFieldsOrSymbols(*text))
        return;
    Vireo::BaseExtendedAttrs& formats = object.GetBaseExtendedAttrs();
    const Vireo::BaseExtendedAttrs& window = m_attrs->GetExtendedAttrs();
    if (m_code == kNumberFormat)
        formats.number = window.number;
    else if (m_code == kDateFormat)
        formats.date = window.date;
    else
        formats.time = window.time;
    m_store.MarkChanged(object.GetKey(), Vireo::LayoutObjectStore::kChangedStyle);
}

void LayoutObjectFormatter::SetBounds(Vireo::LayoutObject& object, const Vireo::XRect& bounds)
{
    // Bounds are the layout's own: what the object holds moves with it.
    const Vireo::XRect& was = object.GetBounds();
    // Only the movement of the top left corner matters; a change of size alone leaves the contents
    // where they are.
    const int dx = bounds.left - was.left, dy = bounds.top - was.top;
    std::function<void(Vireo::LayoutObject::Key)> shift = [&](Vireo::LayoutObject::Key container) {
        for (Vireo::LayoutObject::Key key : m_store.GetChildren(container)) {
            const Vireo::XRect& b = m_store.GetObject(key)->GetBounds();
            // Written straight to the store, because calling this class's SetBounds would shift
            // the deeper levels once here and again in the recursion.
            m_store.SetBounds(key, { int16_t(b.top + dy), int16_t(b.left + dx), int16_t(b.bottom + dy), int16_t(b.right + dx) });
            shift(key);
        }
    };
    if (dx || dy)
        shift(object.GetKey());
    m_store.SetBounds(object.GetKey(), bounds);
}

void LayoutObjectFormatter::Apply(Vireo::LayoutObject& object)
{
    // A refresh passes both blocks untouched and reaches only the closing SetBounds.
    if (m_code != kRotate && m_code != kRefresh) {
        if (auto* field = dynamic_cast<Vireo::FieldLayoutObject*>(&object))
            Apply_FieldAttrs(*field);
        else if (object.GetKind() == Kind::kText || object.GetKind() == Kind::kButton || object.GetKind() == Kind::kPopoverButton)
            ApplyDataFormats(object);
        else if (auto* picture = dynamic_cast<Vireo::IPictFormat*>(&object); picture && m_attrs && m_code == kGraphicFormat) {
            // Fields never get here, although they take the same picture format in
            // Apply_FieldAttrs.
            picture->SetPictFormat(m_attrs->GetPictFormat());
            m_store.MarkChanged(object.GetKey(), Vireo::LayoutObjectStore::kChangedStyle);
        }
    }
    if (m_code == kRotate) {
        switch (object.GetKind()) {
        case Kind::kField:
        case Kind::kGraphic:
        case Kind::kRectangle:
        case Kind::kRoundedRectangle:
        case Kind::kOval:
            Apply_Rotation(object);
            break;
        case Kind::kText:
        case Kind::kButton:
        case Kind::kPopoverButton:
            // A segment of a segmented bar is not turned on its own.
            if (!IsSegment(object))
                Apply_Rotation(object);
            break;
        case Kind::kLine:
            // A line's direction lies in its flip flags, so bounds and flags must turn together.
            RotateBoundsRect(object, 270);
            RotateLineStartFlags(object);
            break;
        case Kind::kGroup:
            if (!object.HasFlag(Vireo::LayoutObject::kLocked))
                RotateGroup(object);
            break;
        default:
            break;
        }
    }
    // Every object ends on whole units; this store keeps no fractions.
    SetBounds(object, object.GetBounds());
}

void LayoutObjectFormatter::Apply_Rotation(Vireo::LayoutObject& object)
{
    // Repeated turns run 0, 2700, 1800, 900 and back to 0.
    object.SetRotation(int16_t((object.GetRotation() + kQuarterBack) % kFullTurn));
    m_store.MarkChanged(object.GetKey(), Vireo::LayoutObjectStore::kChangedStyle);
    RotateBoundsRect(object, 270);
}

void LayoutObjectFormatter::RotateBoundsRect(Vireo::LayoutObject& object, int degrees)
{
    // 90 and 270 exchange the sides; 0 and 180 leave the rectangle as it is.
    Vireo::XRect r = degrees % 180 ? Turned(object.GetBounds()) : object.GetBounds();
    const Vireo::LayoutObject* container = object.GetContainerObject();
    if (container && container->GetKind() == Kind::kGroup) {
        SetBounds(object, r);
        return;
    }
    const auto move = [&r](int dx, int dy) {
        r = { int16_t(r.top + dy), int16_t(r.left + dx), int16_t(r.bottom + dy), int16_t(r.right + dx) };
    };
    if (container) {
        const Vireo::XRect& c = container->GetBounds();
        // Bottom and right are corrected first, so the zero edge wins when the object is too big.
        // With a container bottom of 100, an object from 20 to 160 moves to -40 to 100, then to 0
        // to 140.
        if (r.bottom > c.bottom)
            move(0, c.bottom - r.bottom);
        if (r.right > c.right)
            move(c.right - r.right, 0);
    }
    if (r.top < 0)
        move(0, -r.top);
    if (r.left < 0)
        move(-r.left, 0);
    SetBounds(object, r);
}

void LayoutObjectFormatter::RotateLineStartFlags(Vireo::LayoutObject& object)
{
    // 00 -> 01 -> 11 -> 10 -> 00, the vertical bit first.
    constexpr uint32_t kH = Vireo::LayoutObject::kLineFlippedHorizontally, kV = Vireo::LayoutObject::kLineFlippedVertically;
    const uint32_t flags = object.GetFlags();
    const bool v = flags & kV, h = flags & kH;
    // Other flags are kept. Vertical without horizontal needs no branch below, as both bits are
    // already cleared, and four turns return to the start.
    uint32_t next = flags & ~(kH | kV);
    if (!v && !h)
        next |= kH;
    else if (!v)
        next |= kV | kH;
    else if (h)
        next |= kV;
    m_store.SetFlags(object.GetKey(), next);
}

void LayoutObjectFormatter::RotateGroup(Vireo::LayoutObject& group)
{
    // Members keep their sizes; their places turn with the group's.
    const Vireo::XRect g = group.GetBounds();
    const Vireo::XRect turned = Turned(g);
    const std::vector<Vireo::LayoutObject::Key> members = m_store.GetChildren(group.GetKey());
    // All places are worked out before any is written, because the final shift depends on their
    // common extent.
    std::vector<Vireo::XRect> placed;
    for (Vireo::LayoutObject::Key key : members) {
        const Vireo::XRect& b = m_store.GetObject(key)->GetBounds();
        // A tab control keeps its place.
        if (m_store.GetObject(key)->GetKind() == Kind::kTabControl) {
            // The unchanged rectangle is still stored so that placed and members share indexes. It
            // also counts in the extent and takes the final shift.
            placed.push_back(b);
            continue;
        }
        // Relative to the group, turned, placed by the group's height.
        const Vireo::XRect rel { int16_t(b.top - g.top), int16_t(b.left - g.left), int16_t(b.bottom - g.top),
            int16_t(b.right - g.left) };
        const Vireo::XRect t = Turned(rel);
        // The member's middle turns clockwise. In a group {0, 0, 40, 100}, turned is {-30, 30, 70,
        // 70}; a member {0, 0, 10, 20} gives t {-5, 5, 15, 15}, so left is 25 and top 5, and it is
        // placed at {-25, 55, -15, 75}.
        const int left = g.Height() - (t.top + t.Height()), top = t.left;
        placed.push_back({ int16_t(turned.top + top), int16_t(turned.left + left),
            int16_t(turned.top + top + b.Height()), int16_t(turned.left + left + b.Width()) });
    }
    // An empty group has no members to take its extent from, and front() below needs at least one.
    if (placed.empty()) {
        SetBounds(group, turned);
        return;
    }
    Vireo::XRect u = placed.front();
    for (const Vireo::XRect& p : placed)
        u = { std::min(u.top, p.top), std::min(u.left, p.left), std::max(u.bottom, p.bottom), std::max(u.right, p.right) };
    // The group is where its members now lie, off the negative side unless
    // it is inside another group.
    int dx = 0, dy = 0;
    // A group with only the member traced above has u.top at -25, so dy is 25 and the member ends
    // at {0, 55, 10, 75}.
    if (!group.GetOwningGroup()) {
        dx = std::max(0, -int(u.left));
        dy = std::max(0, -int(u.top));
    }
    for (size_t i = 0; i < members.size(); ++i) {
        const Vireo::XRect& p = placed[i];
        // What a member holds moves with it but is not turned itself.
        SetBounds(*m_store.GetObject(members[i]),
            { int16_t(p.top + dy), int16_t(p.left + dx), int16_t(p.bottom + dy), int16_t(p.right + dx) });
    }
    // The store is called directly because SetBounds would move the placed members a second time.
    m_store.SetBounds(group.GetKey(), { int16_t(u.top + dy), int16_t(u.left + dx), int16_t(u.bottom + dy), int16_t(u.right + dx) });
}

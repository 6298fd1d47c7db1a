/*
 * Lines up or evenly spaces the selected layout objects and writes their new bounds to the object
 * store. LAY_AlignSelection makes one LAY_AlignSelection_EnvRec per command, starts it at the
 * layout level and reports whether anything moved. Begin does the aligning, or hands over to
 * CalcDistribute as soon as either axis asks for distribution; both call themselves for selected
 * containers, so a nested selection gets a reference of its own. Each move goes through Offset,
 * which carries an object's contents along and sets the flag that Moved returns.
 */
#include "LAY_AlignSelection_EnvRec.h"

#include "docwindow/TNDocWindow.h"
#include "layoutmode/LayoutSelection.h"

#include "Trellis/FlagLayoutObjectVisitor.h"
#include "Trellis/LayoutObjectStore.h"
#include "Trellis/PortalLayoutObject.h"
#include "Trellis/TNLayout.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>

namespace {

using Kind = Vireo::LayoutObject::Kind;

// A panel, a tab or slide control or a portal arranges its own selection.
bool ArrangesInside(const Vireo::LayoutObject& object)
{
    return LAY_IsPanel(object) || LAY_IsPanelContainer(object) || object.GetKind() == Kind::kPortal;
}

bool IsLocked(const Vireo::LayoutObject& object) { return object.HasFlag(Vireo::LayoutObject::kLocked); }

Vireo::CoordRect ToCoordRect(const Vireo::XRect& r)
{
    return { double(r.left), double(r.top), double(r.Width()), double(r.Height()) };
}

// The first row of a portal.
Vireo::CoordRect PortalRowFrame(const Vireo::LayoutObject& portal)
{
    // A portal 300 high with three rows gives a frame 100 high, so objects line up within one row
    // and not across the whole portal. With a row count of zero the full bounds stand, which also
    // avoids a division by zero.
    Vireo::CoordRect frame = ToCoordRect(portal.GetBounds());
    if (const auto* p = dynamic_cast<const Vireo::PortalLayoutObject*>(&portal); p && p->GetRowCount() > 0)
        frame.height /= p->GetRowCount();
    return frame;
}

std::vector<Vireo::LayoutObject*> SelectedChildren(const Vireo::LayoutObjectStore& store,
    const Vireo::LayoutObject& container, bool unlockedOnly)
{
    std::vector<Vireo::LayoutObject*> objects;
    for (Vireo::LayoutObject::Key key : store.GetChildren(container.GetKey())) {
        Vireo::LayoutObject* child = store.GetObject(key);
        // The container is kept out of its own list, since Begin and CalcDistribute call
        // themselves on listed containers and could otherwise recurse without end.
        if (child != &container && child->HasFlag(Vireo::LayoutObject::kSelected) && !(unlockedOnly && IsLocked(*child)))
            objects.push_back(child);
    }
    return objects;
}

std::vector<Vireo::LayoutObject*> OutermostSelected(const Vireo::LayoutObjectStore& store, bool unlockedOnly)
{
    Vireo::FlagLayoutObjectVisitor visitor;
    visitor.SetFlag(Vireo::LayoutObject::kSelected, true);
    // Left out for CalcDistribute, which needs the locked objects in the list as well.
    if (unlockedOnly)
        visitor.SetFlag(Vireo::LayoutObject::kLocked, false);
    const Vireo::LayoutObjectList list = store.GetOutermostObjects(visitor);
    return { list.begin(), list.end() };
}

// Returns the signed distance to move along one axis. With a reference starting at 10 and 100
// long, and an object at 30 that is 20 long, leading gives -20, centre 20 and trailing 60. lround
// takes halves away from zero, so 1.5 becomes 2 and -1.5 becomes -2.
int AxisOffset(TAlignFlags mode, double objectStart, double objectSize, double refStart, double refSize)
{
    switch (mode) {
    case kAlignLeading:
        return int(std::lround(refStart - objectStart));
    case kAlignCentre:
        return int(std::lround(refStart + refSize / 2 - objectSize / 2 - objectStart));
    case kAlignTrailing:
        return int(std::lround(refStart + refSize - (objectStart + objectSize)));
    default:
        return 0;
    }
}

}

// Reads the object store through the layout at once, so the window must already have a layout.
LAY_AlignSelection_EnvRec::LAY_AlignSelection_EnvRec(TNDocWindow& window, TAlignFlags horizontal,
    TAlignFlags vertical)
    : m_window(window), m_store(window.GetLayout()->GetObjectStore()), m_horizontal(horizontal), m_vertical(vertical)
{
}

int LAY_AlignSelection_EnvRec::CalcHOffset(const Vireo::XRect& object, const Vireo::CoordRect& reference) const
{
    return AxisOffset(m_horizontal, object.left, object.Width(), reference.left, reference.width);
}

int LAY_AlignSelection_EnvRec::CalcVOffset(const Vireo::XRect& object, const Vireo::CoordRect& reference) const
{
    return AxisOffset(m_vertical, object.top, object.Height(), reference.top, reference.height);
}

void LAY_AlignSelection_EnvRec::Begin(const Vireo::LayoutObject* container)
{
    // One distributed axis takes over the whole command. With leading across and distribute down,
    // the objects are spaced down and keep their horizontal places.
    if (m_horizontal == kDistribute || m_vertical == kDistribute) {
        CalcDistribute(nullptr);
        return;
    }
    Vireo::CoordRect reference;
    std::vector<Vireo::LayoutObject*> objects;
    if (!container) {
        LAY_GetSelection(m_window, reference, false, false, true);
        objects = OutermostSelected(m_store, true);
    } else {
        reference = container->GetKind() == Kind::kPortal ? PortalRowFrame(*container)
                                                          : ToCoordRect(container->GetBounds());
        objects = SelectedChildren(m_store, *container, true);
    }
    for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
        const Vireo::LayoutObject& object = **it;
        // The move comes before the nested call, so a container first takes its contents along and
        // they are then aligned to its frame in the new place. A panel stays where it is, but its
        // selected contents are still aligned.
        if (!LAY_IsPanel(object))
            Offset(object.GetKey(), CalcHOffset(object.GetBounds(), reference), CalcVOffset(object.GetBounds(), reference));
        if (ArrangesInside(object))
            Begin(&object);
    }
}

void LAY_AlignSelection_EnvRec::CalcDistribute(const Vireo::LayoutObject* container)
{
    Vireo::CoordRect reference;
    std::vector<Vireo::LayoutObject*> objects;
    if (!container) {
        LAY_GetSelection(m_window, reference, true, false, true);
        objects = OutermostSelected(m_store, false);
    } else {
        // The reference here is the smallest rectangle around all the children, selected or not,
        // whereas Begin uses the container's own frame. The first child seeds it, because merging
        // with an initial rectangle could stretch it to a place no child occupies.
        bool any = false;
        Vireo::XRect all;
        for (Vireo::LayoutObject::Key key : m_store.GetChildren(container->GetKey())) {
            const Vireo::XRect& b = m_store.GetObject(key)->GetBounds();
            all = any ? Vireo::XRect { std::min(all.top, b.top), std::min(all.left, b.left),
                                         std::max(all.bottom, b.bottom), std::max(all.right, b.right) }
                      : b;
            any = true;
        }
        reference = ToCoordRect(all);
        objects = SelectedChildren(m_store, *container, false);
    }
    // Per axis: (start as an unsigned 16-bit number, place in the list, object).
    using Entry = std::tuple<uint16_t, size_t, Vireo::LayoutObject::Key>;
    std::vector<Entry> across, down;
    double totalWidth = 0, totalHeight = 0;
    size_t counted = 0;
    // Locked objects count towards the totals too. Nested containers are spaced here, before
    // spread moves their parent; Offset later shifts the contents by the same amount, so the inner
    // spacing survives.
    for (size_t i = objects.size(); i-- > 0;) {
        const Vireo::LayoutObject& object = *objects[i];
        if (LAY_IsPanel(object))
            continue;
        const Vireo::XRect& g = object.GetBounds();
        ++counted;
        if (m_horizontal == kDistribute) {
            totalWidth += g.Width();
            across.emplace_back(uint16_t(g.left), i, object.GetKey());
        }
        if (m_vertical == kDistribute) {
            totalHeight += g.Height();
            down.emplace_back(uint16_t(g.top), i, object.GetKey());
        }
        if (ArrangesInside(object))
            CalcDistribute(&object);
    }
    // At least two, so that n - 1 is never zero. A lone object lands at the start of the
    // reference.
    const double n = double(std::max<size_t>(counted, 2));
    const auto spread = [&](std::vector<Entry>& entries, double start, double size, double total, bool horizontal) {
        std::sort(entries.begin(), entries.end());
        // Three objects 20 wide across 0 to 100 leave 40 free, so the gap is 20 and they start at
        // 0, 40 and 80. If the objects are longer in total than the reference, the gap is negative
        // and they overlap evenly.
        const double gap = (size - total) / (n - 1);
        double at = start - gap;
        for (const auto& [coordinate, place, key] : entries) {
            const Vireo::LayoutObject& object = *m_store.GetObject(key);
            const Vireo::XRect& g = object.GetBounds();
            const int own = horizontal ? g.left : g.top;
            const int d = int(std::lround(at + gap)) - own;
            // A locked object stays put, yet the position below still advances as if it had taken
            // its slot, so the others keep theirs.
            if (!IsLocked(object))
                Offset(key, horizontal ? d : 0, horizontal ? 0 : d);
            // Kept as an unrounded double, so rounding errors do not add up from object to object.
            at += gap + (horizontal ? g.Width() : g.Height());
        }
    };
    spread(across, reference.left, reference.width, totalWidth, true);
    spread(down, reference.top, reference.height, totalHeight, false);
}

void LAY_AlignSelection_EnvRec::Offset(Vireo::LayoutObject::Key key, int dx, int dy)
{
    // A zero move leaves m_moved alone, which is how an already aligned selection reports that
    // nothing moved.
    if (dx == 0 && dy == 0)
        return;
    const Vireo::LayoutObject& object = *m_store.GetObject(key);
    const Vireo::XRect& b = object.GetBounds();
    m_store.SetBounds(key, { int16_t(b.top + dy), int16_t(b.left + dx), int16_t(b.bottom + dy), int16_t(b.right + dx) });
    m_moved = true;
    // Children follow whether or not they are selected or locked, so the contents keep their
    // places relative to the container.
    for (Vireo::LayoutObject::Key child : m_store.GetChildren(key))
        Offset(child, dx, dy);
}

bool LAY_AlignSelection(TNDocWindow& window, TAlignFlags horizontal, TAlignFlags vertical)
{
    // Must come before the constructor, which dereferences the layout.
    if (!window.GetLayout())
        return false;
    LAY_AlignSelection_EnvRec rec(window, horizontal, vertical);
    rec.Begin(nullptr);
    return rec.Moved();
}

bool LAY_DistributeSelection(TNDocWindow& window, TAlignFlags horizontal, TAlignFlags vertical)
{
    // The flags alone choose the work, so spacing happens only on an axis passed as kDistribute.
    return LAY_AlignSelection(window, horizontal, vertical);
}

#include "files/V11LayoutState.h"

#include "Trellis/LayoutObject.h"

#include <cmath>
#include <utility>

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

bool V11LayoutState::ValidateHierarchy()
{
    std::vector<std::pair<int16_t, uint8_t>> open;
    for (size_t at = 0; at < objects.size(); ++at) {
        const int16_t j = int16_t(at);
        V11ObjectState& o = objects[at];
        const uint8_t type = o.record.GetType();
        if (!open.empty())
            o.parent = open.back().first;
        if (Opens(type)) {
            open.emplace_back(j, type);
            if (type == R::kGroupStart)
                o.skip = true;
        } else if (const uint8_t opening = OpeningOf(type)) {
            if (open.empty() || open.back().second != opening) {
                o.valid = false;
                return false;
            }
            const int16_t start = open.back().first;
            open.pop_back();
            o.match = start;
            objects[size_t(start)].match = j;
            o.parent = objects[size_t(start)].parent;
            o.skip = type != R::kGroupEnd;
        }
        // What lies in a tab control outside its panels lies beside it.
        if (!open.empty() && open.back().second == R::kTabControl && open.back().first != j && type != R::kTabPanel
            && type != R::kTabPanelEnd) {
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

bool V11LayoutState::ComputePortalChildren()
{
    for (size_t at = 0; at < objects.size(); ++at) {
        V11ObjectState& o = objects[at];
        const int16_t p = o.record.GetPortalIndex();
        if (!IsIndex(p) || size_t(p) == at || TypeOf(p) != R::kPortal)
            continue;
        if (Contains(int16_t(at), p) || Contains(o.match, p)) {
            // A container of the portal cannot lie in it.
            o.record.SetPortalIndex(-1);
            if (IsIndex(o.match))
                objects[size_t(o.match)].record.SetPortalIndex(-1);
        } else if (!IsIndex(o.parent) || objects[size_t(o.parent)].record.GetPortalIndex() != p) {
            o.parent = p;
        }
    }
    for (V11ObjectState& o : objects) {
        if (!OutsidePortals(o.record.GetType()))
            continue;
        int16_t firstGroup = -1;
        bool moved = false;
        size_t steps = 0;
        for (int16_t q = o.parent; IsIndex(q) && steps++ < objects.size(); q = objects[size_t(q)].parent) {
            if (firstGroup < 0 && TypeOf(q) == R::kGroupEnd)
                firstGroup = q;
            if (TypeOf(q) != R::kPortal)
                continue;
            o.parent = objects[size_t(q)].parent;
            moved = true;
            if (IsIndex(o.parent) && TypeOf(o.parent) == R::kGroupEnd)
                objects[size_t(o.parent)].needsGroupBounds = true;
        }
        if (moved && firstGroup >= 0)
            objects[size_t(firstGroup)].needsGroupBounds = true;
    }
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

int16_t V11LayoutState::FindChildTabPanel(int16_t tab, int n) const
{
    if (!IsIndex(tab) || n < 0)
        return -1;
    for (size_t at = size_t(tab) + 1; at < objects.size(); ++at)
        if (objects[at].record.GetType() == R::kTabPanel && objects[at].parent == tab && n-- == 0)
            return int16_t(at);
    return -1;
}

CoordRect V11LayoutState::SubLineWidths(const CoordRect& bounds, double width)
{
    float w = width < 0 ? float(LayoutObject::kHairlineWidth) : float(width);
    float x = float(bounds.left), y = float(bounds.top), cx = float(bounds.width), cy = float(bounds.height);
    if (w < 1 || (long(w) & 1)) {
        x -= 0.5f;
        y -= 0.5f;
    }
    const float d = w / 1.4142135f;
    x += d;
    y += d;
    cx -= 2 * d;
    cy -= 2 * d;
    for (float* v : { &x, &y, &cx, &cy })
        if (*v > -0.0001f && *v < 0)
            *v = 0;
    return { x, y, cx, cy };
}

}

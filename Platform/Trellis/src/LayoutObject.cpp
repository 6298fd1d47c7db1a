#include "Trellis/LayoutObject.h"

#include "Trellis/LayoutObjectStore.h"

#include "Trellis/ButtonLayoutObject.h"
#include "Trellis/ExternalLayoutObject.h"
#include "Trellis/FieldLayoutObject.h"
#include "Trellis/GraphicLayoutObject.h"
#include "Trellis/GroupLayoutObject.h"
#include "Trellis/PanelLayoutObject.h"
#include "Trellis/PopoverLayoutObject.h"
#include "Trellis/PortalLayoutObject.h"
#include "Trellis/SegmentedBarLayoutObject.h"
#include "Trellis/ShapeLayoutObject.h"
#include "Trellis/SlideLayoutObject.h"
#include "Trellis/TabLayoutObject.h"
#include "Trellis/TextLayoutObject.h"

#include <charconv>

namespace Vireo {

uint32_t LayoutObject::GetConstrainedAutoresizingFlags() const
{
    uint32_t a = m_flags & kAnchorMask;
    if ((a & kAnchorRight) && !(a & kAnchorLeft) && m_bounds.Width() <= 0)
        a &= ~uint32_t(kAnchorRight);
    if ((a & kAnchorBottom) && !(a & kAnchorTop) && m_bounds.Height() <= 0)
        a &= ~uint32_t(kAnchorBottom);
    return a;
}

LayoutObject* LayoutObject::GetContainerObject() const
{
    return m_store && m_container != kNoObjectKey ? m_store->GetObject(m_container) : nullptr;
}

namespace {

template <typename Pred>
LayoutObject* FindAncestor(const LayoutObject& o, Pred pred)
{
    for (LayoutObject* c = o.GetContainerObject(); c; c = c->GetContainerObject())
        if (pred(*c))
            return c;
    return nullptr;
}

}

LayoutObject* LayoutObject::GetOwningGroup() const
{
    return FindAncestor(*this, [](const LayoutObject& c) { return c.GetKind() == kGroup; });
}

LayoutObject* LayoutObject::GetOwningGroupButton() const
{
    return FindAncestor(*this, [](const LayoutObject& c) {
        return c.GetKind() == kGroup && static_cast<const GroupLayoutObject&>(c).IsButton();
    });
}

LayoutObject* LayoutObject::GetOwningPopover() const
{
    return FindAncestor(*this, [](const LayoutObject& c) { return c.GetKind() == kPopover; });
}

LayoutObject* LayoutObject::GetOwningPortal() const
{
    return FindAncestor(*this, [](const LayoutObject& c) { return c.GetKind() == kPortal; });
}

const LayoutObject* LayoutObject::GetRoot() const
{
    const LayoutObject* o = this;
    while (LayoutObject* c = o->GetContainerObject())
        o = c;
    return o;
}

bool LayoutObject::SameAs(const LayoutObject& o) const
{
    // Which objects are selected is no part of the design.
    const uint32_t designFlags = ~uint32_t(kSelected);
    if (m_key != o.m_key || m_kind != o.m_kind || m_container != o.m_container
        || (m_flags & designFlags) != (o.m_flags & designFlags)
        || !(m_bounds == o.m_bounds) || m_rotation != o.m_rotation || m_name != o.m_name || m_tooltip != o.m_tooltip
        || m_hideCondition != o.m_hideCondition || !(m_style == o.m_style) || !(m_attrs == o.m_attrs))
        return false;
    Attributes a, b;
    GetKindAttributes(a);
    o.GetKindAttributes(b);
    return a == b;
}

std::unique_ptr<LayoutObject> LayoutObject::Create(uint8_t kind)
{
    switch (kind) {
    case kField: return std::make_unique<FieldLayoutObject>();
    case kText: return std::make_unique<TextLayoutObject>();
    case kGraphic: return std::make_unique<GraphicLayoutObject>();
    case kLine: case kRectangle: case kRoundedRectangle: case kOval:
        return std::make_unique<ShapeLayoutObject>(Kind(kind));
    case kGroup: return std::make_unique<GroupLayoutObject>();
    case kPortal: return std::make_unique<PortalLayoutObject>();
    case kButton: case kPopoverButton: return std::make_unique<ButtonLayoutObject>(Kind(kind));
    case kTabControl: return std::make_unique<TabLayoutObject>();
    case kTabPanel: case kSlidePanel: return std::make_unique<PanelLayoutObject>(Kind(kind));
    case kExternal: return std::make_unique<ExternalLayoutObject>();
    case kPopover: return std::make_unique<PopoverLayoutObject>();
    case kSlideControl: return std::make_unique<SlideLayoutObject>();
    case kSegmentedBar: return std::make_unique<SegmentedBarLayoutObject>();
    default: return nullptr;
    }
}

namespace LayoutAttr {

std::string FromInt(long long v) { return std::to_string(v); }

bool ToInt(std::string_view s, long long lo, long long hi, long long& out)
{
    long long v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || p != s.data() + s.size() || s.empty() || v < lo || v > hi)
        return false;
    out = v;
    return true;
}

std::string FromText(const unistring& s) { return s.ToUTF8(); }
unistring ToText(std::string_view s) { return unistring::FromUTF8(s); }

}

}

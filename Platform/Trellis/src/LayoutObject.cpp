/*
 * Implements what layout objects of different kinds share: flags, walks up the chain of
 * containers, comparison and creation by kind. An object knows its container by key and resolves
 * it through its store, so without a store it has no ancestors. The LayoutAttr functions turn
 * attribute values into text and back; their parsers report failure and then leave the output as
 * it was.
 */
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

#include <algorithm>
#include <charconv>
#include <cstring>

namespace Vireo {

uint32_t LayoutObject::GetConstrainedAutoresizingFlags() const
{
    uint32_t a = m_flags & kAnchorMask;
    // An object without width that is anchored right but not left loses the right anchor; with
    // both anchors it keeps them. The stored flags stay as they are, since the work is done on a
    // copy.
    if ((a & kAnchorRight) && !(a & kAnchorLeft) && m_bounds.Width() <= 0)
        a &= ~uint32_t(kAnchorRight);
    if ((a & kAnchorBottom) && !(a & kAnchorTop) && m_bounds.Height() <= 0)
        a &= ~uint32_t(kAnchorBottom);
    return a;
}

uint32_t LayoutObject::FlagsOfOldForm(uint32_t old)
{
    // Old bit, new bit. The old hidden bit was read only as the deleted
    // mark reads now: nothing enters or announces such an object.
    static constexpr std::pair<uint32_t, uint32_t> kMoved[] = {
        { 0x1, kAnchorLeft }, { 0x2, kAnchorTop }, { 0x4, kAnchorRight }, { 0x8, kAnchorBottom },
        { 0x10, kSlideLeft }, { 0x20, kSlideUp }, { 0x40, kNonPrinting }, { 0x80, kDeleted },
        { 0x100, kSelected }, { 0x200, kLocked }, { 0x10000, kSlideShrinkEnclosing },
    };
    // First the old positions are cleared, then the new bits are set from the untouched old value.
    // In a single pass, a new bit that shares its position with a later old one would be cleared
    // or moved again. Bits not in the table pass through unchanged.
    uint32_t flags = old;
    for (const auto& [from, to] : kMoved)
        flags &= ~from;
    for (const auto& [from, to] : kMoved)
        if (old & from)
            flags |= to;
    return flags;
}

CoordRect LayoutObject::GetGlobalBounds() const
{
    return { double(m_bounds.left), double(m_bounds.top), double(m_bounds.Width()), double(m_bounds.Height()) };
}

LayoutObject* LayoutObject::GetContainerObject() const
{
    return m_store && m_container != kNoObjectKey ? m_store->GetObject(m_container) : nullptr;
}

namespace {

template <typename Pred>
LayoutObject* FindAncestor(const LayoutObject& o, Pred pred)
{
    // Starts at the container, so an object is not its own ancestor, and the nearest match wins.
    // The loop ends because the store refuses containers that form a ring.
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
        // The kind is tested first, since the static_cast is valid for groups alone.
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
    // The store is not compared, so objects of two stores can be equal. Key and container are, so
    // a copy under a new key differs.
    if (m_key != o.m_key || m_kind != o.m_kind || m_container != o.m_container
        || (m_flags & designFlags) != (o.m_flags & designFlags)
        || !(m_bounds == o.m_bounds) || m_rotation != o.m_rotation || m_name != o.m_name || m_tooltip != o.m_tooltip
        || m_hideCondition != o.m_hideCondition || m_hideInFind != o.m_hideInFind || m_accTitle != o.m_accTitle
        || m_accHelp != o.m_accHelp || !(m_triggers == o.m_triggers) || !(m_style == o.m_style) || !(m_attrs == o.m_attrs)
        || m_tabOrder != o.m_tabOrder)
        return false;
    const TNScriptStep* step = GetButtonStep();
    const TNScriptStep* otherStep = o.GetButtonStep();
    if ((step == nullptr) != (otherStep == nullptr) || (step && !(*step == *otherStep)))
        return false;
    // What a derived class adds is compared through its attributes, so a new member counts here
    // once GetKindAttributes reports it.
    Attributes a, b;
    GetKindAttributes(a);
    o.GetKindAttributes(b);
    return a == b;
}

bool LayoutObject::HasButtonStep() const
{
    const TNScriptStep* step = GetButtonStep();
    // A step with id 0 counts as none.
    return step && step->id != 0;
}

bool LayoutObject::CanBeInTabOrder() const
{
    switch (m_kind) {
    case kField: case kPopoverButton: case kTabControl: case kSlideControl: case kExternal: return true;
    case kButton: return !static_cast<const ButtonLayoutObject*>(this)->IsSegment();
    case kGroup: return static_cast<const GroupLayoutObject*>(this)->IsButton();
    default: return false;
    }
}

std::unique_ptr<LayoutObject> LayoutObject::Create(uint8_t kind)
{
    // Classes that serve several kinds get the kind passed in. A kind not listed gives null, which
    // the caller has to check.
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
    // from_chars stops at the first character it can't use, so the end pointer shows whether the
    // whole text was a number: "12x" is refused.
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || p != s.data() + s.size() || s.empty() || v < lo || v > hi)
        return false;
    out = v;
    return true;
}

std::string FromText(const unistring& s) { return s.ToUTF8(); }
unistring ToText(std::string_view s) { return unistring::FromUTF8(s); }

namespace {
constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
}

std::string FromBytes(const std::vector<uint8_t>& bytes)
{
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const size_t n = std::min<size_t>(3, bytes.size() - i);
        uint32_t v = uint32_t(bytes[i]) << 16;
        if (n > 1)
            v |= uint32_t(bytes[i + 1]) << 8;
        if (n > 2)
            v |= bytes[i + 2];
        // n input bytes fill n + 1 characters and '=' fills the rest. The single byte 0x4D makes v
        // 0x4D0000, whose first two groups of six bits are 19 and 16, giving "TQ==".
        for (size_t k = 0; k < 4; ++k)
            out += k <= n ? kBase64[(v >> (18 - 6 * k)) & 0x3F] : '=';
    }
    return out;
}

bool ToBytes(std::string_view s, size_t limit, std::vector<uint8_t>& out)
{
    // Refuses oversized input before memory is reserved. Padding can make this estimate up to two
    // bytes too high, hence the + 2; the exact test follows after decoding.
    if (s.size() % 4 != 0 || s.size() / 4 * 3 > limit + 2)
        return false;
    std::vector<uint8_t> bytes;
    bytes.reserve(s.size() / 4 * 3);
    for (size_t i = 0; i < s.size(); i += 4) {
        uint32_t v = 0;
        int padding = 0;
        for (size_t k = 0; k < 4; ++k) {
            const char c = s[i + k];
            // strchr would match a zero character with the terminator of kBase64, so zero is ruled
            // out first.
            const char* at = c ? std::strchr(kBase64, c) : nullptr;
            // Padding only at the very end, at most two.
            if (c == '=' && i + 4 == s.size() && k >= 2 && (k == 3 || s[i + 3] == '=')) {
                ++padding;
                v <<= 6;
                continue;
            }
            if (!at || padding)
                return false;
            v = v << 6 | uint32_t(at - kBase64);
        }
        // Each '=' stands for one byte less: "TQ==" yields one byte, "TWE=" two.
        bytes.push_back(uint8_t(v >> 16));
        if (padding < 2)
            bytes.push_back(uint8_t(v >> 8));
        if (padding < 1)
            bytes.push_back(uint8_t(v));
    }
    // With a limit of 1, "TWE=" passes the early estimate of 3 but decodes to two bytes and fails
    // here.
    if (bytes.size() > limit)
        return false;
    out = std::move(bytes);
    return true;
}

}

}

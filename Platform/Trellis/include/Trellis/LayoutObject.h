#pragma once

#include "Plinth/CoordGeometry.h"
#include "Plinth/Geometry.h"
#include "Plinth/unistring.h"
#include "Trellis/ExtendedAttrs.h"
#include "Trellis/ObjectStyle.h"
#include "Trellis/ScriptTriggerList.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Vireo {

class LayoutObjectStore;
struct TNScriptStep;

// Signed 16-bit numbers, one an entry (tab order numbers, one a repetition).
using IndexList = std::vector<int16_t>;

// An object placed on a layout. The kind says which subclass it is.
class LayoutObject {
public:
    using Key = uint32_t;
    static constexpr Key kNoObjectKey = 0;
    // The thinnest line, drawn one device pixel wide.
    static constexpr double kHairlineWidth = 0.25;

    enum Kind : uint8_t {
        kField = 1, kText = 2, kGraphic = 3, kLine = 4, kRectangle = 5, kRoundedRectangle = 6, kOval = 7,
        kGroup = 8, kPortal = 9, kButton = 10, kTabControl = 11, kTabPanel = 12, kExternal = 13,
        kPopoverButton = 14, kPopover = 15, kSlideControl = 16, kSlidePanel = 17, kSegmentedBar = 18
    };
    enum Flags : uint32_t {
        // Layout mode neither moves, resizes nor formats a locked object.
        kLocked = 0x2,
        kSlideUp = 0x10, kSlideLeft = 0x20,
        // An enclosing object or part shrinks with what slides inside it.
        kSlideShrinkEnclosing = 0x40,
        kNonPrinting = 0x200,
        // A line joins the other two corners of its bounds when exactly one is set.
        kLineFlippedHorizontally = 0x1000, kLineFlippedVertically = 0x2000,
        // A column the table view leaves out (the object stays on the layout).
        kHiddenInTable = 0x4000,
        // Sliding up follows only the objects directly above.
        kSlideUpDirectlyAbove = 0x8000,
        kSelected = 0x400000,
        // Gone from the layout: nothing shows, enters or checks the object,
        // and the store's next purge removes it.
        kDeleted = 0x800000,
        // The table view's empty column at the right end, for a new field.
        kNewFieldColumn = 0x4000000,
        kAnchorLeft = 0x10000000, kAnchorTop = 0x20000000, kAnchorRight = 0x40000000, kAnchorBottom = 0x80000000,
        kAnchorMask = 0xF0000000,
    };
    // The flag word as records written before these bits held it; bits
    // that word did not use are kept as they are.
    static uint32_t FlagsOfOldForm(uint32_t old);
    static bool IsLineSlopePositive(uint32_t flags)
    {
        return ((flags & kLineFlippedHorizontally) != 0) != ((flags & kLineFlippedVertically) != 0);
    }

    // Kind-specific values as name and text, for the writers.
    using Attributes = std::vector<std::pair<std::string, std::string>>;

    explicit LayoutObject(Kind kind) : m_kind(kind) {}
    virtual ~LayoutObject() = default;

    Key GetKey() const { return m_key; }
    uint8_t GetKind() const { return m_kind; }
    Key GetContainer() const { return m_container; }
    // The store that holds the object; null outside one.
    const LayoutObjectStore* GetStore() const { return m_store; }
    bool IsTopLevelObject() const { return m_container == kNoObjectKey; }
    uint32_t GetFlags() const { return m_flags; }
    bool HasFlag(uint32_t f) const { return (m_flags & f) != 0; }
    void SetFlags(uint32_t f) { m_flags = f; }
    const XRect& GetBounds() const { return m_bounds; }
    // The bounds in layout coordinates, which the store keeps for every
    // object, inside a container or not.
    CoordRect GetGlobalBounds() const;
    bool IsSelected() const { return HasFlag(kSelected); }
    bool IsDeleted() const { return HasFlag(kDeleted); }
    void SetBounds(const XRect& r) { m_bounds = r; }
    int16_t GetRotation() const { return m_rotation; } // tenths of a degree
    void SetRotation(int16_t r) { m_rotation = r; }
    const unistring& GetName() const { return m_name; }
    void SetName(unistring n) { m_name = std::move(n); }
    const unistring& GetTooltip() const { return m_tooltip; }
    void SetTooltip(unistring t) { m_tooltip = std::move(t); }
    const unistring& GetHideCondition() const { return m_hideCondition; }
    void SetHideCondition(unistring c) { m_hideCondition = std::move(c); }
    // Whether find mode hides the object by its condition too.
    bool GetHideInFindMode() const { return m_hideInFind; }
    void SetHideInFindMode(bool on) { m_hideInFind = on; }
    // The calculations whose results give the object's accessibility title and help.
    const unistring& GetAccTitleCalc() const { return m_accTitle; }
    void SetAccTitleCalc(unistring t) { m_accTitle = std::move(t); }
    const unistring& GetAccHelpCalc() const { return m_accHelp; }
    void SetAccHelpCalc(unistring t) { m_accHelp = std::move(t); }
    // The object's script triggers, one an event.
    void GetScriptTriggerIDs(std::vector<uint16_t>& out) const { m_triggers.GetScriptTriggerIDs(out); }
    const ScriptTrigger* GetScriptTrigger(uint16_t id, bool includeEmpty = true) const
    {
        return m_triggers.GetScriptTrigger(id, includeEmpty);
    }
    void SetScriptTrigger(const ScriptTrigger& t) { m_triggers.SetScriptTrigger(t); }
    void RemoveScriptTrigger(uint16_t id) { m_triggers.RemoveScriptTrigger(id); }
    const ScriptTriggerList& GetScriptTriggers() const { return m_triggers; }
    const ObjectStyle& GetStyle() const { return m_style; }
    ObjectStyle& GetStyle() { return m_style; }
    // Data formats and conditional formats.
    const BaseExtendedAttrs& GetBaseExtendedAttrs() const { return m_attrs; }
    BaseExtendedAttrs& GetBaseExtendedAttrs() { return m_attrs; }
    // Anchors, with a right or bottom anchor dropped where its opposite
    // is missing and the object does not stretch.
    uint32_t GetConstrainedAutoresizingFlags() const;

    // Containment, through the store that holds the object (none outside one).
    LayoutObject* GetContainerObject() const;
    // The innermost group, group acting as a button, or popover around the object; null when none.
    LayoutObject* GetOwningGroup() const;
    LayoutObject* GetOwningGroupButton() const;
    LayoutObject* GetOwningPopover() const;
    LayoutObject* GetOwningPortal() const;
    // The top-level object the object is inside (itself when top-level).
    const LayoutObject* GetRoot() const;

    virtual std::unique_ptr<LayoutObject> Clone() const = 0;
    virtual void GetKindAttributes(Attributes&) const {}
    // False for an unknown name or a value that does not parse.
    virtual bool SetKindAttribute(std::string_view, std::string_view) { return false; }
    // The single step a button or a group acting as one runs instead of a
    // script (step id 0: none); null for kinds that cannot hold one.
    virtual const TNScriptStep* GetButtonStep() const { return nullptr; }
    TNScriptStep* GetButtonStep() { return const_cast<TNScriptStep*>(std::as_const(*this).GetButtonStep()); }
    // Whether the object holds a step with an id other than 0.
    bool HasButtonStep() const;

    bool SameAs(const LayoutObject& o) const;

    // The stored tab order: one number a repetition shown, positive for
    // the place in the order, 0 for none; an empty list when never set.
    void LoadTabOrderList(IndexList& out) const { out = m_tabOrder; }
    void SaveTabOrderList(const IndexList& list) { m_tabOrder = list; }
    // Fields, buttons, popover buttons, groups acting as buttons, panel
    // controls and external objects; never a segment of a button bar.
    bool CanBeInTabOrder() const;

    // Creates an empty object of a kind; null for an unknown kind.
    static std::unique_ptr<LayoutObject> Create(uint8_t kind);

protected:
    // A copy belongs to no store until one adopts it.
    LayoutObject(const LayoutObject& o)
        : m_key(o.m_key), m_kind(o.m_kind), m_container(o.m_container), m_flags(o.m_flags), m_bounds(o.m_bounds),
          m_rotation(o.m_rotation), m_name(o.m_name), m_tooltip(o.m_tooltip), m_hideCondition(o.m_hideCondition),
          m_hideInFind(o.m_hideInFind), m_accTitle(o.m_accTitle), m_accHelp(o.m_accHelp), m_triggers(o.m_triggers), m_style(o.m_style), m_attrs(o.m_attrs), m_tabOrder(o.m_tabOrder) {}

private:
    friend class LayoutObjectStore;
    Key m_key = kNoObjectKey;
    uint8_t m_kind;
    Key m_container = kNoObjectKey;
    const LayoutObjectStore* m_store = nullptr;
    uint32_t m_flags = 0;
    XRect m_bounds;
    int16_t m_rotation = 0;
    unistring m_name;
    unistring m_tooltip;
    unistring m_hideCondition;
    bool m_hideInFind = false;
    unistring m_accTitle;
    unistring m_accHelp;
    ScriptTriggerList m_triggers;
    ObjectStyle m_style;
    BaseExtendedAttrs m_attrs;
    IndexList m_tabOrder;
};

// Text forms of attribute values shared by the kinds.
namespace LayoutAttr {
std::string FromInt(long long v);
bool ToInt(std::string_view s, long long lo, long long hi, long long& out);
template <typename T>
bool ToIntOf(std::string_view s, T& out, long long lo, long long hi)
{
    long long v;
    if (!ToInt(s, lo, hi, v))
        return false;
    out = T(v);
    return true;
}
std::string FromText(const unistring& s);
unistring ToText(std::string_view s);
// Base64 with padding; false for any other text or more than limit bytes.
std::string FromBytes(const std::vector<uint8_t>& bytes);
bool ToBytes(std::string_view s, size_t limit, std::vector<uint8_t>& out);
}

}

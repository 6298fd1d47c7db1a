/*
 * Holds what the formatters share: the checks and order in which a property is tried on an object,
 * on selection attributes or on a style, and helpers for flags, sub-object states and segments.
 * ApplyFormat asks CanApplyFormat and then hands over to the derived class's ApplyFormatImpl. Each
 * formatter also keeps state for one pass, the objects already formatted and a first-in-pass flag,
 * which ResetAllFormatters clears and which must be cleared before a new pass relies on it.
 */
#include "layoutmode/PropFormatter.h"

#include "layoutmode/PropAnchorFormatter.h"
#include "layoutmode/PropDateFormatter.h"
#include "layoutmode/PropFieldFormatter.h"
#include "layoutmode/PropGraphicFormatter.h"
#include "layoutmode/PropNumberFormatter.h"
#include "layoutmode/PropObjectFormatter.h"
#include "layoutmode/PropParagraphFormatter.h"
#include "layoutmode/PropQuickFindFormatter.h"
#include "layoutmode/PropSlidingFormatter.h"
#include "layoutmode/PropTextFormatter.h"
#include "layoutmode/PropTimeFormatter.h"

#include "layoutmode/Prop.h"
#include "layoutmode/SelectionPropMgr.h"
#include "layoutmode/SelectionViewManager.h"
#include "DesignSurface/FieldLayoutObjectBehavior.h"
#include "DesignSurface/StyleConverter.h"
#include "docwindow/TNDocWindow.h"

#include "Stratum/DBField.h"
#include "Trellis/FieldLayoutObject.h"
#include "Trellis/LayoutObject.h"
#include "Trellis/LayoutObjectStore.h"
#include "Trellis/ObjectStyle.h"

bool PropFormatter::CanApplyFormat(const Prop&, const Vireo::LayoutObject& object) const
{
    return !object.HasFlag(Vireo::LayoutObject::kLocked);
}

// Looks the property up in a table and changes one bit of the caller's copy of the flags. Without
// a match the flags stay untouched and the result is false, so callers store them only on true.
bool PropFormatter::ApplyFlagKey(const Prop& prop, std::span<const FlagKey> keys, uint32_t& flags)
{
    for (const FlagKey& entry : keys) {
        if (prop.GetName() != entry.key)
            continue;
        // Comparing with inverted flips the value when needed: true on an inverted entry gives
        // false and clears the bit, while true on a plain entry sets it.
        const bool on = prop.GetValueBool() != entry.inverted;
        flags = on ? flags | entry.bit : flags & ~entry.bit;
        return true;
    }
    return false;
}

bool PropFormatter::IsSegment(const Vireo::LayoutObject& object)
{
    const Vireo::LayoutObject* bar = object.GetContainerObject();
    return bar && bar->GetKind() == Vireo::LayoutObject::kSegmentedBar;
}

bool PropFormatter::IsContainerField(const Vireo::LayoutObject& object, const TNDocWindow* window)
{
    const auto* field = dynamic_cast<const Vireo::FieldLayoutObject*>(&object);
    Vireo::DBFieldDefinition definition;
    // The window and field must be tested before the lookup uses them, and the lookup must succeed
    // before the data type is read.
    return field && window && FieldLayoutObjectBehavior::GetFieldDefinition(*window, *field, definition)
        && definition.dataType == Vireo::DBDataType::kContainer;
}

Vireo::TNStyle::State PropFormatter::ShownState(const Vireo::LayoutObject& object, const TNDocWindow* window)
{
    const SelectionViewManager* manager = window ? window->GetSelectionViewManager() : nullptr;
    return manager ? manager->GetState(&object) : Vireo::TNStyle::kNormal;
}

// Const because formatters are handed out as const references to one shared instance; the state of
// a pass is mutable for the same reason.
void PropFormatter::ResetData() const
{
    mFirstInPass = true;
    mFormattedObjects.clear();
}

bool PropFormatter::ApplyFormat(const Prop& prop, Vireo::LayoutObject* object, const TNDocWindow* window) const
{
    if (!object || !CanApplyFormat(prop, *object))
        return false;
    // The variant with the window goes first, and the one without it only sees what the first
    // declined. A derived class that returns false for a key it refuses thus lets the second
    // variant act on it.
    if (!ApplyFormatImpl(prop, *object, window) && !ApplyFormatImpl(prop, *object))
        return false;
    // Recorded only after success, so a refused object can still be tried again in the same pass.
    mFormattedObjects.insert(object);
    return true;
}

bool PropFormatter::ApplyFormat(const Prop& prop, TSelectionAttrs& attrs, const TNDocWindow* window) const
{
    if (!CanApplyFormat(prop, attrs))
        return false;
    // Same order as for an object, but nothing is recorded, as there is no layout object to enter
    // in the set.
    return ApplyFormatImpl(prop, attrs, window) || ApplyFormatImpl(prop, attrs);
}

bool PropFormatter::ApplyFormat(const Prop& prop, Vireo::ObjectStyle* style, const Vireo::CoordRect& rect,
    const TNDocWindow* window) const
{
    if (!style || !CanApplyFormat(prop, *style, rect))
        return false;
    return ApplyFormatImpl(prop, nullptr, *style, rect, window);
}

void PropFormatter::ResetAllFormatters()
{
    // A formatter missing from this list would carry its formatted objects and first-in-pass flag
    // over into the next pass. Asking for a formatter also creates it on first use.
    const PropFormatter* all[] = { &PropAnchorFormatter::GetFormatter(), &PropQuickFindFormatter::GetFormatter(),
        &PropSlidingFormatter::GetFormatter(), &PropDateFormatter::GetFormatter(),
        &PropFieldFormatter::GetFormatter(), &PropNumberFormatter::GetFormatter(),
        &PropTimeFormatter::GetFormatter(), &PropGraphicFormatter::GetFormatter(),
        &PropParagraphFormatter::GetFormatter(), &PropTextFormatter::GetFormatter(),
        &PropObjectFormatter::GetFormatter() };
    for (const PropFormatter* formatter : all)
        formatter->ResetData();
}

namespace {

using S = Vireo::TNStyle;

S::State StateOf(int32_t bits, bool placeholder)
{
    // The value is compared whole, not bit by bit: hover and focus together, 2 + 8 = 10, give the
    // normal state.
    switch (bits) {
    case 2: return S::kHover;
    case 4: return S::kPressed;
    case 8: return S::kFocus;
    case 64: return S::kChecked;
    case 256: return placeholder ? S::kPlaceholder : S::kNormal;
    default: return S::kNormal;
    }
}

}

void PropFormatter::TranslateComponentAndState(int32_t subObjectType, int32_t stateBits, S::Component& component,
    S::State& state)
{
    // Defaults are set first because several cases below return after choosing only a component or
    // only a state.
    component = S::kSelf;
    state = S::kNormal;
    switch (subObjectType) {
    case 3:
        state = stateBits == 64 ? S::kChecked : S::kNormal;
        return;
    case 14:
        // The value 16 picks the plain row but leaves its state normal. The alternate and active
        // rows, 32 and 64, are separate components and also keep the normal state.
        if (stateBits == 2 || stateBits == 4 || stateBits == 16)
            component = S::kPortalRow;
        else if (stateBits == 32)
            component = S::kPortalRowAlternate;
        else if (stateBits == 64)
            component = S::kActivePortalRow;
        state = stateBits == 2 ? S::kHover : stateBits == 4 ? S::kPressed : S::kNormal;
        return;
    // Differs from 15 and 40 only in its component, and shares their states by falling through.
    case 20:
        component = S::kDot;
        [[fallthrough]];
    case 15:
    case 40:
        state = StateOf(stateBits, false);
        return;
    case 17:
    case 19:
        component = S::kContents;
        return;
    case 39:
        component = S::kButtonBarDividers;
        return;
    case 36:
    case 37:
    case 41:
        component = S::kIcon;
        state = StateOf(stateBits, false);
        return;
    // Only types not listed above can yield the placeholder state; the others read 256 as normal.
    default:
        state = StateOf(stateBits, true);
        return;
    }
}

void PropFormatter::ConvertLengthUnitToPoint(Vireo::ObjectStyle& style, S::Component component, S::State state,
    const Vireo::CoordRect& rect, S::Property property) const
{
    const S::Value* value = style.local.Get(component, state, property);
    const S::Length* length = value ? std::get_if<S::Length>(value) : nullptr;
    // Without a local length there is nothing to convert, and writing one would turn a resolved
    // value into a local override.
    if (!length)
        return;
    const StyleConverter converter(rect, StyleValues());
    style.local.Set(component, state, property, S::Length { float(converter.Convert(*length, property)), S::Length::kPoints });
}

bool PropFormatter::ExchangeFormats(Vireo::LayoutObject& object, const std::function<bool(Vireo::BaseExtendedAttrs&)>& apply)
{
    using LO = Vireo::LayoutObject;
    if (object.GetKind() != LO::kField && object.GetKind() != LO::kText)
        return false;
    // The change is made on a copy, so a callback that returns false leaves the object's record as
    // it was, even if it had already altered something.
    Vireo::BaseExtendedAttrs record = object.GetBaseExtendedAttrs();
    if (!apply(record))
        return false;
    object.GetBaseExtendedAttrs() = record;
    return true;
}

// Passes a property given to a segmented bar on to those of its segments that are not selected
// themselves. The caller's applied flag is only ever raised here, so an earlier success is not
// lost.
void PropFormatter::ApplyUnselectedSegment(const Prop& prop, Vireo::LayoutObject& object, const TNDocWindow* window,
    bool segmentIcon, bool& applied) const
{
    using LO = Vireo::LayoutObject;
    constexpr int32_t kSegments = 40, kSegmentIcons = 41;
    const Vireo::LayoutObjectStore* store = object.GetStore();
    if (!window || !store || object.GetKind() != LO::kSegmentedBar)
        return;
    std::vector<LO*> segments;
    bool anySelected = false;
    // All children are visited before one is formatted, because the test below has to know whether
    // a selected segment exists anywhere in the bar.
    for (LO::Key key : store->GetChildren(object.GetKey()))
        if (LO* segment = store->GetObject(key)) {
            segments.push_back(segment);
            anySelected = anySelected || segment->HasFlag(LO::kSelected);
        }
    const SelectionPropMgr& manager = window->GetSelectionPropMgr();
    const SelectionViewManager* view = window->GetSelectionViewManager();
    const bool typeUnknown = view && view->GetLastSelectedObjectType() == Vireo::TNStyle::kUnknown;
    // One of three conditions is enough: segments are the chosen sub-object, their icons are and
    // the caller allows icons, or the last selected type is unknown while a segment is selected.
    if (!manager.IsSubObjectSelected(kSegments) && !(segmentIcon && manager.IsSubObjectSelected(kSegmentIcons))
        && !(typeUnknown && anySelected))
        return;
    for (LO* segment : segments)
        if (!segment->HasFlag(LO::kSelected) && ApplyFormat(prop, segment, window))
            applied = true;
}

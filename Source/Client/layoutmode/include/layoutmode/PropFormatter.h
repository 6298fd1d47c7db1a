#pragma once

#include "Plinth/CoordGeometry.h"
#include "Trellis/TNStyle.h"

#include <cstdint>
#include <functional>
#include <set>
#include <span>

class Prop;
class TNDocWindow;
class TSelectionAttrs;
namespace Vireo {
class LayoutObject;
struct ObjectStyle;
struct BaseExtendedAttrs;
}

// Writes an inspector property into a layout object, into the attributes
// new objects take, or into an object style. An operation answers true
// when it knew the property's key and wrote the value. One apply pass
// starts with ResetAllFormatters; the objects formatted in it are kept.
class PropFormatter {
public:
    virtual ~PropFormatter() = default;
    PropFormatter(const PropFormatter&) = delete;
    PropFormatter& operator=(const PropFormatter&) = delete;

    // Locked objects are refused.
    virtual bool CanApplyFormat(const Prop& prop, const Vireo::LayoutObject& object) const;
    virtual bool CanApplyFormat(const Prop&, const TSelectionAttrs&) const { return true; }
    virtual bool CanApplyFormat(const Prop&, const Vireo::ObjectStyle&, const Vireo::CoordRect&) const { return true; }
    virtual bool ApplyFormatImpl(const Prop&, Vireo::LayoutObject*, Vireo::ObjectStyle&, const Vireo::CoordRect&,
        const TNDocWindow*) const
    {
        return false;
    }
    virtual bool ApplyFormatImpl(const Prop&, Vireo::LayoutObject&) const { return false; }
    virtual bool ApplyFormatImpl(const Prop&, TSelectionAttrs&) const { return false; }
    virtual bool ApplyFormatImpl(const Prop&, Vireo::LayoutObject&, const TNDocWindow*) const { return false; }
    virtual bool ApplyFormatImpl(const Prop&, TSelectionAttrs&, const TNDocWindow*) const { return false; }
    virtual void ResetData() const;

    bool ApplyFormat(const Prop& prop, Vireo::LayoutObject* object, const TNDocWindow* window) const;
    bool ApplyFormat(const Prop& prop, TSelectionAttrs& attrs, const TNDocWindow* window) const;
    bool ApplyFormat(const Prop& prop, Vireo::ObjectStyle* style, const Vireo::CoordRect& rect,
        const TNDocWindow* window) const;

    const std::set<Vireo::LayoutObject*>& GetFormattedObjects() const { return mFormattedObjects; }
    bool GetNeedsLayoutViewUpdate() const { return mNeedsLayoutViewUpdate; }
    void ClearNeedsLayoutViewUpdate() const { mNeedsLayoutViewUpdate = false; }
    bool IsFirstInPass() const { return mFirstInPass; }

    // A Boolean property kept as one bit of a flag word; an inverted bit
    // is set when the property is false.
    struct FlagKey {
        const char* key;
        uint32_t bit;
        bool inverted;
    };
    // Sets or clears the bit of the entry for the property's key; false
    // when no entry has it.
    static bool ApplyFlagKey(const Prop& prop, std::span<const FlagKey> keys, uint32_t& flags);
    // A segment of a button bar, which takes no anchors or sliding of its own.
    static bool IsSegment(const Vireo::LayoutObject& object);
    // A field showing a container field of the window's file.
    static bool IsContainerField(const Vireo::LayoutObject& object, const TNDocWindow* window);
    // The state the window's selection view shows the object in; normal
    // without a window.
    static Vireo::TNStyle::State ShownState(const Vireo::LayoutObject& object, const TNDocWindow* window);

    static void ResetAllFormatters();
    // The style component and state that the inspector's sub-object and
    // state choice edits.
    static void TranslateComponentAndState(int32_t subObjectType, int32_t stateBits,
        Vireo::TNStyle::Component& component, Vireo::TNStyle::State& state);

    // Rewrites the style's own length of the property for the component
    // and state in points (unit 6), a relative one resolved against rect.
    void ConvertLengthUnitToPoint(Vireo::ObjectStyle& style, Vireo::TNStyle::Component component,
        Vireo::TNStyle::State state, const Vireo::CoordRect& rect, Vireo::TNStyle::Property property) const;

protected:
    PropFormatter() = default;

    // Runs apply on a copy of the data formats of an object that shows data
    // (a field or a text object) and gives the copy back when apply wrote.
    static bool ExchangeFormats(Vireo::LayoutObject& object, const std::function<bool(Vireo::BaseExtendedAttrs&)>& apply);
    // A button bar whose segments the inspector edits (sub-object 40, with
    // segmentIcon also 41, or segments selected before the selection's
    // type is known) passes the property on to each of its segments that
    // is not selected itself; applied becomes true when one took it and is
    // never cleared.
    void ApplyUnselectedSegment(const Prop& prop, Vireo::LayoutObject& object, const TNDocWindow* window,
        bool segmentIcon, bool& applied) const;

    mutable bool mFirstInPass = true;
    mutable std::set<Vireo::LayoutObject*> mFormattedObjects;
    mutable bool mNeedsLayoutViewUpdate = false;
};

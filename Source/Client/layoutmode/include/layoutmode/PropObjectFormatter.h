#pragma once

#include "layoutmode/PropFormatter.h"

#include "Plinth/unistring.h"

#include <cstdint>

// Object-level properties: name, position and size, hide condition,
// tooltip and accessibility texts, the inspector's choice of sub-object and
// state, and the object style's values for the chosen component and state.
class PropObjectFormatter : public PropFormatter {
public:
    static const PropObjectFormatter& GetFormatter();

    bool CanApplyFormat(const Prop& prop, const Vireo::LayoutObject& object) const override;
    // The style entry: the component and state the inspector chose.
    bool ApplyFormatImpl(const Prop& prop, Vireo::LayoutObject* object, Vireo::ObjectStyle& style,
        const Vireo::CoordRect& rect, const TNDocWindow* window) const override;
    bool ApplyFormatImpl(const Prop& prop, Vireo::LayoutObject& object, const TNDocWindow* window) const override;
    // Writes the property into the style for one component and state;
    // false for a key it does not handle.
    bool ApplyFormatImplWithState(const Prop& prop, Vireo::LayoutObject* object, Vireo::ObjectStyle& style,
        const Vireo::CoordRect& rect, const TNDocWindow* window, Vireo::TNStyle::State state,
        Vireo::TNStyle::Component component) const;

    // Text objects resized by the inspector keep their size: the object, or
    // the text objects of a group.
    void LockBoundsIfNecessary(Vireo::LayoutObject* object) const;
    bool ApplyHideCondition(Vireo::LayoutObject& object, const Vireo::unistring& text) const;
    bool ApplyTooltip(Vireo::LayoutObject& object, const Vireo::unistring& text) const;
    bool ApplyAccessibilityTitle(Vireo::LayoutObject& object, const Vireo::unistring& text) const;
    bool ApplyAccessibilityHelp(Vireo::LayoutObject& object, const Vireo::unistring& text) const;

private:
    bool ApplyPositionOrSize(const Prop& prop, Vireo::LayoutObject& object, const TNDocWindow& window) const;
};

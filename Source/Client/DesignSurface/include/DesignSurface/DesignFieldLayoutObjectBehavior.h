/*
 * Adds a repetition number to the general layout-mode behaviour and overrides the frame, bounds
 * and repetition queries, while presses and drags stay with the inherited handlers.
 */
#pragma once

#include "DesignSurface/DesignLayoutObjectBehavior.h"

namespace Vireo {
class FieldLayoutObject;
}

// Layout-mode behaviour of every field: the frames of its repetition; all
// repetitions select and move as one object.
class DesignFieldLayoutObjectBehavior : public DesignLayoutObjectBehavior {
public:
    // The base constructor takes no repetition, so inheriting it, as the portal behaviour does,
    // would leave the number unset.
    DesignFieldLayoutObjectBehavior(LayoutObjectView& view, Vireo::TNWindowModel& window,
        const Vireo::LayoutObject& object, int16_t repetition);

    Vireo::CoordRect GetLayoutObjectFrame() const override;
    Vireo::CoordRect GetLayoutObjectUnrotatedBounds() const override;
    void SetLayoutObjectBoundsForViewFrame(const Vireo::CoordRect& rect, bool option) override;
    int16_t GetRepetition() const override { return m_repetition; }
    bool IsRepetition() const override;
    bool IsHorizontalRepetition() const override;
    bool IsPrimaryRepetition() const override;
    bool IsFinalRepetition() const override;

    const Vireo::FieldLayoutObject* GetFieldLayoutObject() const;

private:
    // Has no default value, so a constructor must set it; there is no setter.
    int16_t m_repetition;
};

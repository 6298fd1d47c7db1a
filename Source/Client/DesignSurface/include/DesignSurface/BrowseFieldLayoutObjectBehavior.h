#pragma once

#include "DesignSurface/BrowseLayoutObjectBehavior.h"

namespace Vireo {
class FieldLayoutObject;
}

// Browse and find behaviour of a field shown as text: a click enters the
// field (unless entry is switched off for the mode), repetitions know their
// place, and a field of an empty found set answers error 2007.
class BrowseFieldLayoutObjectBehavior : public BrowseLayoutObjectBehavior {
public:
    static constexpr int32_t kErrorNoRecords = 2007;

    BrowseFieldLayoutObjectBehavior(LayoutObjectView& view, Vireo::TNWindowModel& window,
        const Vireo::LayoutObject& object, int16_t repetition, bool tableViewEmptyObject);

    Vireo::CoordRect GetLayoutObjectFrame() const override;
    Vireo::CoordRect GetLayoutObjectUnrotatedBounds() const override;
    void SetLayoutObjectBoundsForViewFrame(const Vireo::CoordRect& rect, bool option) override;
    int16_t GetRepetition() const override { return m_repetition; }
    bool IsRepetition() const override;
    bool IsHorizontalRepetition() const override;
    bool IsPrimaryRepetition() const override;
    bool IsFinalRepetition() const override;
    bool IsTableViewEmptyObject() const override { return m_tableViewEmptyObject; }
    bool BecomeActive(const IEvent* event) override;
    void ResignActive(const IEvent* event) override;
    bool ShouldDrawInnerShadow(Component component) const override;
    void OnMouseDown(const IMouseButtonDownEvent* event) override;
    void OnMouseUp(const IMouseButtonUpEvent* event) override;

    // A click into the table's empty row goes to the handler the window
    // layer installs.
    using EmptyRowClickHandler = void (*)(LayoutObjectView&, const IMouseButtonDownEvent*);
    static void SetEmptyRowClickHandler(EmptyRowClickHandler handler) { sEmptyRowClick = handler; }
    // A press on the table's new-field column.
    static void SetEmptyColumnClickHandler(EmptyRowClickHandler handler) { sEmptyColumnClick = handler; }

    bool AllowFieldEntry() const;
    const Vireo::FieldLayoutObject* GetFieldLayoutObject() const;
    // Global fields hold one value for all records.
    bool IsGlobalField() const;
    // Unstored calculations and summaries keep no value of their own.
    bool IsNoStorage() const;

private:
    static inline EmptyRowClickHandler sEmptyRowClick = nullptr;
    static inline EmptyRowClickHandler sEmptyColumnClick = nullptr;
    int16_t m_repetition;
    bool m_closePopupOnMouseDown = true;
    bool m_tableViewEmptyObject;
};

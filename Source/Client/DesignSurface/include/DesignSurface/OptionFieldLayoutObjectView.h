#pragma once

#include "DesignSurface/LayoutObjectView.h"
#include "DesignSurface/OptionItemController.h"

#include <map>
#include <memory>

namespace Vireo {
class FieldLayoutObject;
}

// The view of a field shown as a check-box set or a radio-button set: one
// item (a mark and the value's text) per value of the field's value list,
// laid out down columns inside the field's content area. In browse and
// find mode a click on an item checks or unchecks its value; a failing
// value list shows one message item that cannot be checked.
class OptionFieldLayoutObjectView : public LayoutObjectView {
public:
    OptionFieldLayoutObjectView();

    Vireo::RefCountedObjPtr<LayoutObjectView> Clone() const override;
    CSSBlockView* InstallComponentViews() override;
    void AdjustContentViewsBasedOnSelfComponent() override;
    void ScheduleComponentLayout(bool layoutNeeded, bool styleChanged) override;
    void LayoutComponentsIfNeeded(bool force) override;
    void HandleMessage(int32_t message) override;
    bool CanComponentsHaveDifferentStates() const override { return true; }
    bool HasEventPriority(const IEvent* event, const Vireo::CoordPoint& point) const override;
    IView* GetActiveMouseResponder() override;

    bool IsCheckBoxSet() const;
    bool IsRadioButtonSet() const;
    const Vireo::FieldLayoutObject* GetFieldLayoutObject() const;

    // Chooses the items from the field's value list and places them in the
    // rectangle (the host bounds).
    void CalculateOptionLayout(const Vireo::CoordRect& rect);
    // Re-reads which items are checked from the field's value.
    void UpdateOptionItemState();
    const std::map<int16_t, std::unique_ptr<OptionItemController>>& GetItems() const { return m_items; }
    OptionItemController* GetItemAt(const Vireo::CoordPoint& point) const;
    int16_t GetRowCount() const { return m_rowCount; }
    int16_t GetColumnCount() const { return m_columnCount; }
    int16_t GetPendingItemIndex() const { return m_pendingIndex; }
    // Applies a click on the item: a check box toggles its value; a radio
    // button replaces the field's value, or with extend adds or removes it.
    void DoItemSelection(OptionItemController& item, bool extend);

    // Printing.
    void InformSlideMgrOfShrinkability(DSDocSlideMgr& manager) override;
    void ApplySlideMgrAdjustments(DSDocSlideMgr& manager) override;
    bool ShouldTextPageBreak() const override;
    void ProcessSubViewPageBreak(double y) override;
    // Gives the functor each item's row, so that a page ends between rows.
    void CheckTextPageBreak(const IPageBreakFunctor& functor) override;

    void OnMouseDown(const IMouseButtonDownEvent* event) override;
    void OnMouseUp(const IMouseButtonUpEvent* event) override;
    void OnEndMouseTracking() override;
    void PrepareToDrawView() override;

    // Accessibility.
    bool Automation_IsIgnored() const override { return false; }
    int32_t Automation_GetViewType() const override;
    std::string Automation_GetAutomationIdentificationAsUTF8String() const override;
    std::string Automation_GetMeaningfulTitleForUserAsUTF8String() const override;
    Vireo::unistring GetOptionsSetDescription() const;

    std::string DebugStr() const override;

protected:
    ~OptionFieldLayoutObjectView() override;

private:
    // Labels (when given) are shown in place of the values.
    void RebuildOptionItems(const Vireo::unistring& value, const std::vector<Vireo::unistring>& values,
        const Vireo::unistring* message, const std::vector<Vireo::unistring>* labels = nullptr);
    // The field's value as it is now: the edited text while the field is active.
    Vireo::unistring CurrentValue() const;
    Vireo::CoordRect ContentRect() const;
    void ClearTracking();

    std::map<int16_t, std::unique_ptr<OptionItemController>> m_items;
    IViewReference m_itemsView;
    bool m_optionLayoutNeeded = true;
    bool m_statesNeedUpdate = false;
    // A press made before the field was active; Clone hands it to the copy.
    mutable int16_t m_pendingIndex = -1;
    int16_t m_trackedIndex = -1;
    bool m_extendSelection = false;
    Vireo::Coord m_itemHeight = 0;
    int16_t m_rowCount = 0;
    int16_t m_columnCount = 0;
};

#pragma once

#include "text/ITextViewTextObjectProvider.h"
#include "DesignSurface/LayoutObjectView.h"

class CSSBlockView;
class PopoverLayoutObjectView;
class SegmentedBarLayoutObjectView;

// The view of a button, popover button or button-bar segment: its box,
// its label in a text block and an optional icon, placed by
// ButtonIconPositioner. A popover button builds its popover's view on
// demand and keeps it while it stays in the window.
class ButtonLayoutObjectView : public LayoutObjectView, public ITextViewTextObjectProvider {
public:
    ButtonLayoutObjectView();

    CSSBlockView* InstallComponentViews() override;
    void AdjustContentViewsBasedOnSelfComponent() override;
    void HandleMessage(int32_t message) override;
    bool HasEventPriority(const IEvent* event, const Vireo::CoordPoint& point) const override;
    void InformSlideMgrOfShrinkability(DSDocSlideMgr& manager) override;
    void ApplySlideMgrAdjustments(DSDocSlideMgr& manager) override;
    void MoveView(const Vireo::CoordPoint& offset, const double* grid) override;
    void SetFrame(const Vireo::CoordRect& frame) override;
    void OnViewOrphanedFromTopLevelHierarchy() override;
    Vireo::RefCountedObjPtr<LayoutObjectView> Clone() const override;
    // The button's boxes draw from the shared image of its key; the title draws live.
    std::string GetImageCacheKey() const override { return ProvidedImageCacheKey(); }

    bool CanAcquireTextObject() const override { return true; }
    Vireo::unistring GetTextData(bool force) override;
    IView* GetTextView() const override { return m_textView.get(); }
    CSSBlockView* GetTextHostView() const { return m_textBlock.get(); }
    CSSBlockView* GetIconBlockView() const { return m_iconBlock.get(); }
    Vireo::CoordRect GetIconPlace() const { return m_iconPlace; }
    Vireo::CoordRect GetLabelPlace() const { return m_labelPlace; }

    // The popover of a popover button; built when create is set or when the
    // model shows it open. Null for other buttons.
    PopoverLayoutObjectView* GetPopoverView(bool create);
    // The button bar a segment lies in; null for other buttons.
    SegmentedBarLayoutObjectView* GetSegmentedBarView() const;
    bool IsSegment() const;
    // A button that does something when pressed: a script to perform or a popover to open.
    bool HasAction() const;
    // The label's size as drawn in the layout view's text style.
    Vireo::CoordSize MeasureLabel() const;

    // Accessibility.
    int32_t Automation_GetViewType() const override { return IsSegment() ? 12 : 2; }
    bool Automation_IsSelected() const override;
    // Named by the label it shows.
    std::string Automation_GetMeaningfulTitleForUserAsUTF8String() const override;
    std::string Automation_GetButtonIdentification() const;
    // As a click: performs the script or opens the popover.
    void Automation_Invoke();
    // "AXPress" presses the button as a click does, unless it is locked.
    std::vector<std::string> Automation_GetActionNames() const override;
    bool Automation_PerformAction(const std::string& action) override;

    std::string DebugStr() const override;

protected:
    ~ButtonLayoutObjectView() override;

private:
    Vireo::RefCountedObjPtr<CSSBlockView> m_textBlock;
    Vireo::RefCountedObjPtr<CSSBlockView> m_iconBlock;
    IViewReference m_textView;
    Vireo::RefCountedObjPtr<PopoverLayoutObjectView> m_popover;
    bool m_creatingPopover = false;
    Vireo::CoordRect m_iconPlace;
    Vireo::CoordRect m_labelPlace;
};

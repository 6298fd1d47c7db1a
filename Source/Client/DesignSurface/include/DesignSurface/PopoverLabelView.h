#pragma once

#include "text/ITextViewTextObjectProvider.h"
#include "Lattice/BaseBackedView.h"

class PopoverLayoutObjectView;

// The title of a popover in its title band: the popover's text from its
// render proxy, shown by a text view made on the first layout.
class PopoverLabelView : public BaseBackedView, public ITextViewTextObjectProvider {
public:
    explicit PopoverLabelView(PopoverLayoutObjectView& popover) : m_popover(popover) {}

    PopoverLayoutObjectView& GetPopover() const { return m_popover; }
    IView* GetTextView() const { return m_textView.get(); }
    // Frames the text view on rect, 2 points taller in the classic theme.
    void RecalcLayout(const Vireo::CoordRect& rect);
    bool HitTest(const Vireo::CoordPoint&) const override { return false; }
    std::string DebugStr() const override { return "PopoverLabelView"; }

    // ITextViewTextObjectProvider
    bool CanAcquireTextObject() const override { return true; }
    Vireo::unistring GetTextData(bool force) override;

    bool Automation_IsIgnored() const override { return true; }
    int32_t Automation_GetViewType() const override { return 1; }
    bool Automation_IsSelected() const;
    bool Automation_IsDynamicInvisible() const;
    // The title is the popover's text; selecting the label opens the popover.
    std::string Automation_GetMeaningfulTitleForUserAsUTF8String() const;
    std::string Automation_GetAutomationIdentificationAsUTF8String() const;
    std::string Automation_GetAutomationDescriptionAsUTF8String() const;
    std::string Automation_GetLocalisedHelpTextAsUTF8String() const;
    bool Automation_Select();
    void Automation_SetFocus() {}
    bool Automation_CanFocus() const { return true; }

protected:
    ~PopoverLabelView() override;

private:
    PopoverLayoutObjectView& m_popover;
    IViewReference m_textView;
};

#pragma once

#include "text/ITextViewTextObjectProvider.h"
#include "Lattice/BaseBackedView.h"
#include "Lattice/IAccessibleView.h"

class TabPanelLayoutObjectView;

// The label on a tab: a text view showing the panel's text, made on the
// first layout, and the keyboard focus ring when the tab has the focus.
// Assistive applications read the tab through it: the panel's view is
// ignored and names this view as its stand-in.
class PanelLabelView : public BaseBackedView, public ITextViewTextObjectProvider, public IAccessibleView {
public:
    explicit PanelLabelView(TabPanelLayoutObjectView& panel) : m_panel(panel) {}

    TabPanelLayoutObjectView& GetPanel() const { return m_panel; }
    // Browse and find mode, current record: the keyboard stands on this
    // tab (the window's active object is the panel, or arrow keys moved the
    // focus of the active tab control here). Layout mode: the panel is selected.
    bool IsFocused() const;

    IView* GetTextView() const { return m_textView.get(); }
    // Frames the text view on rect, 2 points taller in the default appearance.
    void RecalcLayout(const Vireo::CoordRect& rect);
    void DrawView(IGraphics& graphics, const Vireo::CoordRect& dirty) override;
    // Presses go to the tab below.
    bool HitTest(const Vireo::CoordPoint&) const override { return false; }
    std::string DebugStr() const override { return "PanelLabelView"; }

    // ITextViewTextObjectProvider
    bool CanAcquireTextObject() const override { return true; }
    Vireo::unistring GetTextData(bool force) override;

    int32_t Automation_GetViewType() const override { return 4; }
    // The panel's title and description; selected while the panel is active.
    std::string Automation_GetMeaningfulTitleForUserAsUTF8String() const override;
    std::string Automation_GetAutomationDescriptionAsUTF8String() const override;
    std::string Automation_GetAutomationIdentificationAsUTF8String() const override;
    bool Automation_IsSelected() const override;
    bool Automation_HasFocus() const override { return IsFocused(); }

protected:
    ~PanelLabelView() override = default;

private:
    TabPanelLayoutObjectView& m_panel;
    IViewReference m_textView;
};

#pragma once

#include "DesignSurface/ITextViewTextObjectProvider.h"
#include "DesignSurface/ObjectLabelView.h"

class TabPanelLayoutObjectView;

// The label on a tab: the panel's text, and the keyboard focus ring when
// the tab has the focus.
class PanelLabelView : public ObjectLabelView, public ITextViewTextObjectProvider {
public:
    explicit PanelLabelView(TabPanelLayoutObjectView& panel);

    TabPanelLayoutObjectView& GetPanel() const { return m_panel; }
    // Browse and find mode, current record: the keyboard stands on this
    // tab (the window's active object is the panel, or arrow keys moved the
    // focus of the active tab control here). Layout mode: the panel is selected.
    bool IsFocused() const;

    void DrawView(IGraphics& graphics, const Vireo::CoordRect& dirty) override;
    std::string DebugStr() const override { return "PanelLabelView"; }

    // ITextViewTextObjectProvider
    bool CanAcquireTextObject() const override { return true; }
    Vireo::unistring GetTextData(bool force) override;

    int32_t Automation_GetViewType() const { return 4; }
    bool Automation_IsSelected() const;
    std::string Automation_GetAutomationIdentificationAsUTF8String() const;

protected:
    ~PanelLabelView() override = default;

private:
    TabPanelLayoutObjectView& m_panel;
};

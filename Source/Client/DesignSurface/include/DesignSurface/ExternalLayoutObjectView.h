#pragma once

#include "DesignSurface/LayoutObjectView.h"

class CSSBlockView;
class ExternalChildView;

// The view of an external object (a web viewer or a chart): its content
// is a child view placed in the object's contents box.
class ExternalLayoutObjectView : public LayoutObjectView {
public:
    enum Type : int32_t { kOther = 0, kWebViewer = 1, kChart = 2 };

    ExternalLayoutObjectView();

    int32_t GetType() const;
    // A container field whose content shows as a web page.
    bool IsWebContainer() const;
    ExternalChildView* GetContentView() const { return m_child.get(); }

    CSSBlockView* InstallComponentViews() override;
    void AdjustContentViewsBasedOnSelfComponent() override;
    void HandleMessage(int32_t message) override;
    bool HasEventPriority(const IEvent* event, const Vireo::CoordPoint& point) const override;
    void InformSlideMgrOfShrinkability(DSDocSlideMgr& manager) override;
    void ApplySlideMgrAdjustments(DSDocSlideMgr& manager) override;

    static constexpr int16_t kStrings = 129, kWebViewerString = 1268, kChartString = 1269;
    int32_t Automation_GetViewType() const { return GetType() == kWebViewer ? 21 : 22; }
    // Accessibility names the kind: "Web Viewer" or "Chart" after the object's own title.
    std::string Automation_GetMeaningfulTitleForUserAsUTF8String() const;
    std::string Automation_GetAutomationIdentificationAsUTF8String() const;
    std::string Automation_GetAutomationDescriptionAsUTF8String() const override;
    std::string DebugStr() const override;

protected:
    ~ExternalLayoutObjectView() override;
    virtual Vireo::RefCountedObjPtr<ExternalChildView> InitChildView() = 0;

private:
    Vireo::RefCountedObjPtr<CSSBlockView> m_contents;
    Vireo::RefCountedObjPtr<ExternalChildView> m_child;
};

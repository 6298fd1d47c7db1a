#pragma once

#include "DesignSurface/LayoutObjectView.h"
#include "Plinth/QuadChar.h"

#include <functional>

class ChartRenderer;
class CSSBlockView;
class ExternalChildView;

// The view of an external object (a web viewer, a chart, or a container
// field shown as web content): its content is a child view placed in the
// object's contents box.
class ExternalLayoutObjectView : public LayoutObjectView {
public:
    enum Type : int32_t { kOther = 0, kWebViewer = 1, kChart = 2 };

    // What the document window does for external objects; it installs them.
    struct WindowServices {
        // Drops every chart picture of the window's table and tells the views.
        std::function<void(Vireo::TNWindowModel&, uint64_t table)> flushAllChartCaches;
        std::function<ChartRenderer*(Vireo::TNWindowModel&)> chartRenderer;
    };
    static void SetWindowServices(WindowServices services);
    static const WindowServices& GetWindowServices();

    // The row whose data is being changed now; a reload clears it.
    static uint64_t sRowBeingChanged;

    ExternalLayoutObjectView();

    int32_t GetType() const;
    // A container field whose content shows as a web page.
    bool IsWebContainer() const;
    // The type of the web container's content: the master stream's type,
    // or the type of the file its reference names; none otherwise.
    Vireo::QuadChar GetWebContainerType() const;
    // Content the web view plays or shows itself (documents, sound, movies).
    static bool IsInteractiveType(Vireo::QuadChar type);
    ExternalChildView* GetContentView() const { return m_child.get(); }
    // The record this view holds marked in use (0 for none).
    uint64_t GetRowInUse() const { return m_holdsRow ? m_rowInUse : 0; }
    // The table of the window's layout, as the chart pictures are kept by.
    uint64_t GetTableKey() const;

    CSSBlockView* InstallComponentViews() override;
    void AdjustContentViewsBasedOnSelfComponent() override;
    void HandleMessage(int32_t message) override;
    bool HasEventPriority(const IEvent* event, const Vireo::CoordPoint& point) const override;
    // The content view resigns with the object.
    void OnResignActive() override;
    void InformSlideMgrOfShrinkability(DSDocSlideMgr& manager) override;
    void ApplySlideMgrAdjustments(DSDocSlideMgr& manager) override;
    void OnViewOrphanedFromTopLevelHierarchy() override;
    // A web container without data has nothing to drag.
    void OnMouseDragBegin(const IMouseDragEvent* event) override;
    // What a web container gives up when printed, for the directions it
    // slides in: its whole frame when it is empty, else nothing.
    void CalcContainerFieldShrinkage(double& first, double& second) const;

    static constexpr int16_t kStrings = 129, kWebViewerString = 1268, kChartString = 1269;
    int32_t Automation_GetViewType() const override { return GetType() == kWebViewer ? 21 : 22; }
    // Accessibility names the kind: "Web Viewer" or "Chart" after the object's own title.
    std::string Automation_GetMeaningfulTitleForUserAsUTF8String() const override;
    std::string Automation_GetAutomationIdentificationAsUTF8String() const override;
    std::string Automation_GetAutomationDescriptionAsUTF8String() const override;
    std::string DebugStr() const override;

protected:
    ~ExternalLayoutObjectView() override;
    virtual Vireo::RefCountedObjPtr<ExternalChildView> InitChildView() = 0;
    // Makes the clone share this view's behaviour, delegate and proxy manager.
    void InternalClone(ExternalLayoutObjectView& clone) const;

private:
    void HoldRow(uint64_t row);
    void ReleaseRow();

    Vireo::RefCountedObjPtr<CSSBlockView> m_contents;
    Vireo::RefCountedObjPtr<ExternalChildView> m_child;
    bool m_firstUpdate = true;
    uint64_t m_rowInUse = 0;
    bool m_holdsRow = false;
};

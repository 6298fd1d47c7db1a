#pragma once

#include "DesignSurface/LayoutObjectView.h"

#include <memory>

class CSSBlockView;
class ContainerImageView;
class ContainerRenderer;
class IMouseButtonDownEvent;

// The view of a container field or graphic object: the box through its
// component views, the contents drawn by the renderer in a child view
// placed in the "contents" component. The child is rebuilt only when the
// renderer's layout type changes.
class ContainerLayoutObjectView : public LayoutObjectView {
public:
    ContainerLayoutObjectView();

    ContainerImageView* GetContentView() const { return m_content.get(); }
    int32_t GetContentLayoutType() const { return m_layoutType; }
    // Made on first use as the desktop program's renderer over the proxy.
    ContainerRenderer* GetContainerRenderer();

    CSSBlockView* InstallComponentViews() override;
    void AdjustContentViewsBasedOnSelfComponent() override;
    void LayoutComponentsIfNeeded(bool force) override;
    void HandleMessage(int32_t message) override;
    bool HasEventPriority(const IEvent* event, const Vireo::CoordPoint& point) const override;
    void InformSlideMgrOfShrinkability(DSDocSlideMgr& manager) override;
    void ApplySlideMgrAdjustments(DSDocSlideMgr& manager) override;

    void CreateChildView();
    // A press enters the field unless it is being edited already.
    void EnterContainer(const Vireo::CoordPoint& point, const IMouseButtonDownEvent* event);
    void HandleDouleClick(const IMouseButtonDownEvent* event);
    // The content's own parts follow the object's hover and press looks.
    void UpdateChildViewState();
    void OnResignActiveView();
    bool OnDragSourceDataRequest(uint32_t flavor, XInternalDragReference* drag) override;
    // The box is cached once it has its own block view.
    std::unique_ptr<IImageCacheEntryDelegate> CreateCacheEntryDelegate() override;
    // The box draws from the shared image of its key; the content draws live.
    std::string GetImageCacheKey() const override { return ProvidedImageCacheKey(); }
    // Rebuilds the child for the data now shown, then places it.
    void UpdateContent();

    int32_t Automation_GetViewType() const override { return 26; }
    std::string DebugStr() const override;

protected:
    ~ContainerLayoutObjectView() override;

private:
    Vireo::RefCountedObjPtr<CSSBlockView> m_contents;
    Vireo::RefCountedObjPtr<ContainerImageView> m_content;
    std::unique_ptr<ContainerRenderer> m_renderer;
    int32_t m_layoutType = 0;
};

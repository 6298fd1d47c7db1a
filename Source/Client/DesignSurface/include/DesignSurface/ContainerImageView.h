#pragma once

#include "DesignSurface/ContainerImageViewCommon.h"
#include "Lattice/IView.h"

class ContainerLayoutObjectView;
class IMouseButtonDownEvent;

// The child of a container view that draws what its renderer shows: the
// picture, or a file's icon with the file's name as a caption. Clicks go
// to the owner.
class ContainerImageView : public IView, public ContainerImageViewCommon {
public:
    void SetOwner(ContainerLayoutObjectView* owner) { m_owner = owner; }
    ContainerLayoutObjectView* GetOwner() const { return m_owner; }
    // The renderer lays its parts out again in this view's bounds.
    void UpdateComponents(int32_t what = 0);
    // Enters the owner's field for editing; an error leaves it as it was.
    virtual void EnterContainer(const Vireo::CoordPoint& point, const IMouseButtonDownEvent* event);
    // A picture has no parts of its own that react to the pointer.
    virtual void HandleDouleClick(const IMouseButtonDownEvent*) {}
    virtual void UpdateState() {}
    virtual void OnResignActiveView() {}
    // The owner's window's text view, with no object view of its own.
    IView* CreateTextView(ContainerLayoutObjectView& owner) override;
    bool HitTest(const Vireo::CoordPoint&) const override { return false; }
    void DrawView(IGraphics& g, const Vireo::CoordRect& dirty) override;
    std::string DebugStr() const override { return "ContainerImageView"; }

protected:
    ~ContainerImageView() override = default;

private:
    ContainerLayoutObjectView* m_owner = nullptr;
};

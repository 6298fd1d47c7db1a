#pragma once

#include "Lattice/BaseBackedView.h"
#include "Lattice/ScrollView.h"

// A view that shows part of one content view: the content is moved by the
// scroll position, which stays inside the scrollable bounds.
class CVScrollableContent : public BaseBackedView {
public:
    CVScrollableContent() = default;

    // The view becomes the content (retained as a child); the delegate is not owned.
    void Init(IView* view, IScrollViewDelegate* delegate);
    IView* GetContentView() const { return m_content.get(); }
    IScrollViewDelegate* GetDelegate() const { return m_delegate; }

    void SetScrollableBounds(const Vireo::CoordRect& bounds);
    const Vireo::CoordRect& GetScrollableBounds() const { return m_scrollable; }
    Vireo::CoordPoint GetScrollPosition() const { return m_position; }
    // Clamped to the scrollable bounds less the view's size; the delegate hears of a change.
    void ScrollTo(const Vireo::CoordPoint& position);

    void SetFrame(const Vireo::CoordRect& frame) override;
    std::string DebugStr() const override { return "CVScrollableContent"; }

protected:
    ~CVScrollableContent() override = default;

private:
    void PlaceContent();

    IViewReference m_content;
    IScrollViewDelegate* m_delegate = nullptr;
    Vireo::CoordRect m_scrollable;
    Vireo::CoordPoint m_position;
};

#pragma once

#include "DesignSurface/LayoutObjectView.h"
#include "Trellis/LayoutObject.h"

class CVColumnHeaderCellView;
class CVColumnHeaderObjectBehavior;
class IPlatformControlViewFactory;
class XText;

// A column's title inside its header cell: a text view of the title, cut
// to the column's width, styled from the body part's first object. It
// takes no clicks itself (the cell does) and is the object of data entry
// only while the title is edited.
class CVColumnHeaderLayoutObjectView : public LayoutObjectView {
public:
    CVColumnHeaderLayoutObjectView() = default;

    // The behaviour for the cell's layout object, the frame of the cell
    // and the text view one unit in from either side.
    void InitView(CVColumnHeaderCellView& cell, LayoutObjectRenderProxyManager& manager);
    void SetControlViewFactory(IPlatformControlViewFactory* factory) { m_factory = factory; }
    CVColumnHeaderCellView* GetCell() const;
    CVColumnHeaderObjectBehavior* GetHeaderBehavior() const { return m_headerBehavior; }

    IView* GetTextView() const override { return m_textView.get(); }
    // Holds the view, without a scroll bar, in the text host.
    void SetTextView(IView* view) override;
    // The text the title's text view shows; null without one.
    XText* GetTextObject() const;
    virtual bool CanTextBecomeInteractive() const { return false; }
    IView* GetTextHostView() { return this; }
    virtual void EnterActiveText(const IEvent* event) { (void)event; }
    virtual bool CanEnterActiveText() const { return false; }
    // The title as it fits: cut with an ellipsis, and a title of a related
    // field that does not fit is shown from its "::" on.
    void SetTextContent(const Vireo::unistring& title);
    // The header's text style comes from the body part's first object.
    const Vireo::LayoutObject* GetObjectForStyle() const;

    bool HitTest(const Vireo::CoordPoint&) const override { return false; }
    // The header cell shows no tooltip of the column's object.
    Vireo::unistring GetToolTipUnistring() const override { return {}; }
    bool HasEventPriority(const IEvent*, const Vireo::CoordPoint&) const override { return true; }
    void OnMouseEnter(const IMouseEnterEvent*) override {}
    void OnMouseLeave(const IMouseLeaveEvent*) override {}
    void OnMouseDown(const IMouseButtonDownEvent* event) override;
    void OnMouseUp(const IMouseButtonUpEvent* event) override;
    void OnMouseDragBegin(const IMouseDragEvent* event) override;
    void OnMouseDrag(const IMouseDragEvent* event) override;
    void OnMouseDragEnd(const IMouseDragEvent* event) override;
    void DrawView(IGraphics& graphics, const Vireo::CoordRect& dirty) override;
    Vireo::RefCountedObjPtr<LayoutObjectView> Clone() const override;
    CSSBlockView* InstallComponentViews() override;
    void ScheduleComponentLayout(bool, bool) override {}
    void UpdateFrame() override {}
    RenderStyle* GetWritableStyle(const Vireo::CoordRect& rect, Component component, State state) override;
    const RenderStyle* GetStyle(const Vireo::CoordRect& rect, Component component, State state) const override;
    uint64_t GetMainRow() const override { return 0; }
    void HandleMessage(int32_t message) override;
    std::string DebugStr() const override { return "CVColumnHeaderLayoutObjectView"; }

protected:
    ~CVColumnHeaderLayoutObjectView() override;
    virtual IView* CreateTextView(CVColumnHeaderCellView& cell);
    void InitColumnHeaderTextView(CVColumnHeaderCellView& cell);
    // A clone shares the behaviour and makes its own text view.
    void InitClonedObject(CVColumnHeaderLayoutObjectView& clone) const;

private:
    CVColumnHeaderObjectBehavior* m_headerBehavior = nullptr;
    IPlatformControlViewFactory* m_factory = nullptr;
    IViewReference m_textView;
    mutable Vireo::LayoutObject::Key m_styleObjectKey = Vireo::LayoutObject::kNoObjectKey;
};

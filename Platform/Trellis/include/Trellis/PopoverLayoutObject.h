#pragma once

#include "Trellis/LayoutObject.h"

namespace Vireo {

// The panel a popover button opens; its content objects are its children.
class PopoverLayoutObject : public LayoutObject {
public:
    PopoverLayoutObject() : LayoutObject(kPopover) {}
    // The width and height a new popover starts with.
    static constexpr double kInitialPopoverWidth = 280, kInitialPopoverHeight = 180;
    static constexpr CoordRect kInitialPopoverSize { 0, 0, kInitialPopoverWidth, kInitialPopoverHeight };
    const unistring& GetTitle() const { return m_title; }
    void SetTitle(unistring t) { m_title = std::move(t); }
    // A calculated title: the formula whose result the title bar shows;
    // empty for the fixed title.
    const unistring& GetTitleCalc() const { return m_titleCalc; }
    void SetTitleCalc(unistring c) { m_titleCalc = std::move(c); }
    bool ShowsTitleBar() const { return m_titleBar; }
    void SetShowsTitleBar(bool b) { m_titleBar = b; }
    // The side of its button the popover opens on.
    enum Edge : int32_t { kEdgeRight = 0, kEdgeBelow = 1, kEdgeLeft = 2, kEdgeAbove = 3 };
    int32_t GetPreferredEdge() const { return m_edge; }
    void SetPreferredEdge(int32_t e) { m_edge = e; }

    std::unique_ptr<LayoutObject> Clone() const override { return std::make_unique<PopoverLayoutObject>(*this); }
    void GetKindAttributes(Attributes& a) const override;
    bool SetKindAttribute(std::string_view name, std::string_view value) override;

private:
    unistring m_title;
    unistring m_titleCalc;
    bool m_titleBar = true;
    int32_t m_edge = kEdgeBelow;
};

}

/*
 * Extends the common layout object with two independent switches, for dots and for swiping; the
 * panels get no member here.
 */
#pragma once

#include "Trellis/LayoutObject.h"

namespace Vireo {

// A slide control; its panels are its child objects of kind 17.
class SlideLayoutObject : public LayoutObject {
public:
    SlideLayoutObject() : LayoutObject(kSlideControl) {}
    bool ShowsDots() const { return m_dots; }
    void SetShowsDots(bool b) { m_dots = b; }
    bool AllowsSwipe() const { return m_swipe; }
    void SetAllowsSwipe(bool b) { m_swipe = b; }

    std::unique_ptr<LayoutObject> Clone() const override { return std::make_unique<SlideLayoutObject>(*this); }
    void GetKindAttributes(Attributes& a) const override;
    bool SetKindAttribute(std::string_view name, std::string_view value) override;

private:
    // Both switches start on, so a control whose setters and attributes are never used reports
    // dots and swiping.
    bool m_dots = true;
    bool m_swipe = true;
};

}

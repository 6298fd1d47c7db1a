#pragma once

#include "Trellis/LayoutObject.h"

namespace Vireo {

// A picture placed on the layout, named by its image.
class GraphicLayoutObject : public LayoutObject {
public:
    GraphicLayoutObject() : LayoutObject(kGraphic) {}
    const unistring& GetImageName() const { return m_image; }
    void SetImageName(unistring n) { m_image = std::move(n); }

    std::unique_ptr<LayoutObject> Clone() const override { return std::make_unique<GraphicLayoutObject>(*this); }
    void GetKindAttributes(Attributes& a) const override;
    bool SetKindAttribute(std::string_view name, std::string_view value) override;

private:
    unistring m_image;
};

}

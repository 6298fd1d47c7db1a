/*
 * One class serves several shapes, told apart by the kind passed at construction; a corner radius
 * is the only state it adds.
 */
#pragma once

#include "Trellis/LayoutObject.h"

namespace Vireo {

// Lines, rectangles, rounded rectangles and ovals.
class ShapeLayoutObject : public LayoutObject {
public:
    explicit ShapeLayoutObject(Kind kind) : LayoutObject(kind) {}
    bool IsLine() const { return GetKind() == kLine; }
    int16_t GetCornerRadius() const { return m_radius; }
    void SetCornerRadius(int16_t r) { m_radius = r; }

    // Copy construction carries the radius along with the base part, keeping the concrete type.
    std::unique_ptr<LayoutObject> Clone() const override { return std::make_unique<ShapeLayoutObject>(*this); }
    void GetKindAttributes(Attributes& a) const override;
    bool SetKindAttribute(std::string_view name, std::string_view value) override;

private:
    int16_t m_radius = 0;
};

}

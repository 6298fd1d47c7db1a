#pragma once

#include "DesignSurface/SVGObject.h"

#include <array>

class SVGGradient;

// Fill and stroke of one shape.
class SVGStyle : public SVGObject {
public:
    enum PaintType : int32_t { kUnset = 0, kPaintNone = 1, kColor = 2, kGradient = 3 };
    static constexpr int kMaxDashes = 11;

    SVGStyle() : SVGObject(kNone) {}

    // One fill or stroke declaration; inStyle relaxes the stroke-opacity
    // range as the style attribute does. False when not taken.
    bool ParseDeclaration(const std::string& name, const std::string& value, bool inStyle, SVGReferenceList& refs);
    void ResolveReferences(SVGIdMap& ids) override;

    PaintType fillType = kUnset;
    igColor fillColor = igColor::kBlack;
    SVGGradient* fillGradient = nullptr;
    std::string fillRefId;
    // An opacity given on its own also applies to a paint inherited from the parent.
    bool fillOpacitySet = false;
    float fillOpacity = 1;
    PaintType strokeType = kUnset;
    igColor strokeColor = igColor::kBlack;
    bool strokeOpacitySet = false;
    float strokeOpacity = 1;
    bool strokeWidthSet = false;
    float strokeWidth = 1;
    bool hasDashArray = false;
    std::array<float, kMaxDashes> dashes {};
    int32_t dashCount = 0;
};

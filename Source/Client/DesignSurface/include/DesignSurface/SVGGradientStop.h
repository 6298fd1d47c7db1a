/*
 * One colour stop of a gradient, black at offset 0 until its attributes are parsed.
 */
#pragma once

#include "DesignSurface/SVGObject.h"

class SVGGradientStop : public SVGObject {
public:
    SVGGradientStop() : SVGObject(kNone) {}

    float offset = 0;
    igColor color = igColor::kBlack; // alpha is the stop opacity

protected:
    bool ParseAttributeImpl(const std::string& name, const std::string& value, SVGIdMap& ids,
        SVGReferenceList& refs) override;
};

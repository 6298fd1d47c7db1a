#pragma once

#include "DesignSurface/SVGObject.h"
#include "Plinth/Coord3x3Matrix.h"

#include <memory>

// The matrix of a transform attribute.
class SVGTransform : public SVGObject {
public:
    SVGTransform() : SVGObject(kNone) {}

    // A transform list; null when a function lacks its numbers.
    static std::unique_ptr<SVGTransform> Parse(const std::string& value);

    Vireo::Coord3x3Matrix matrix;
};

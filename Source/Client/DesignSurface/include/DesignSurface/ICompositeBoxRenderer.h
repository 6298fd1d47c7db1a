/*
 * Lets callers set an inner border colour without knowing the concrete renderer.
 */
#pragma once

#include "Lattice/igColor.h"

class ICompositeBoxRenderer {
public:
    virtual ~ICompositeBoxRenderer() = default;
    virtual void SetInnerBorderColor(const igColor& color) = 0;
};

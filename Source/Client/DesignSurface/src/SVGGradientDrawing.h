#pragma once

#include "Lattice/igGradient.h"
#include "Plinth/CoordGeometry.h"

class IGraphics;
class SVGGradient;

// The gradient's stops as colour stops, in order.
igGradient SVGGradient_To_igGradient(const SVGGradient& g);
// Sets the gradient on the device, its points resolved against box unless
// the gradient is in user space.
void SVG_SetGradientForBox(IGraphics& g, const SVGGradient& gradient, const Vireo::CoordRect& box);

#pragma once

// The text interfaces of the graphics device, all together.
#include "Lattice/IGraphicsFontMetric.h"
#include "Lattice/IGraphicsTextImplementation.h"
#include "Lattice/IGraphicsTextLayout.h"
#include "Lattice/IGraphicsTextStyle.h"

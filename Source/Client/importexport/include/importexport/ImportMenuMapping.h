#pragma once

#include "Plinth/QuadChar.h"

namespace ImportMenuMapping {

// The file type at a position (from 1) of the import panels' type pop-up;
// positions without a type of their own give every available type.
Vireo::QuadChar MenuToType(short position);
// The position of a type in that pop-up; 1 for a type it does not list.
short TypeToMenu(Vireo::QuadChar type);

}

#pragma once

#include "Lattice/igColor.h"

// The record gutter's colours, shared by the gutter and its spacers.
namespace GutterColours {

inline constexpr igColor kFill { 0.89f, 0.89f, 0.89f, 1 };
inline constexpr igColor kLine { 0.6f, 0.6f, 0.6f, 1 };

}

/*
 * Defines opaque gutter colours as inline constants, so source files that include them share one
 * definition.
 */
#pragma once

#include "Lattice/igColor.h"

// The record gutter's colours, shared by the gutter, its cells and its spacers.
inline constexpr igColor kGutterCellBorderColor { 0.624f, 0.624f, 0.624f, 1 };
inline constexpr igColor kGutterCellTableViewRegularFillColor1 { 0.882f, 0.882f, 0.882f, 1 };
inline constexpr igColor kGutterCellTableViewRegularFillColor2 { 0.836f, 0.836f, 0.836f, 1 };
inline constexpr igColor kGutterCellTableViewCurrentRowFillColor1 { 0.749f, 0.749f, 0.749f, 1 };
inline constexpr igColor kGutterCellTableViewCurrentRowFillColor2 { 0.705f, 0.705f, 0.705f, 1 };
inline constexpr igColor kGutterCellTableViewNewRecordRowHighlightFillColor1 { 0.745f, 0.878f, 0.968f, 1 };
inline constexpr igColor kGutterCellTableViewNewRecordRowHighlightFillColor2 { 0.58f, 0.807f, 0.956f, 1 };

#pragma once

#include "framework/XColorDialogPanel.h"

#include <cstdint>

// Colour references hold red in the low byte, green in the next and blue
// in the third.
//
// Runs the colour picker on the colour: a panel of swatches and the well
// of the chosen colour (XColorDialogPanel). True and the chosen colour on
// OK; false and chosen unchanged on Cancel.
bool XDoColorDialog(uint32_t colorRef, uint32_t& chosen);

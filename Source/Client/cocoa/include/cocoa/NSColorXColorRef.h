#pragma once

#include "AppKit/NSColor.h"

#include <cstdint>

// The program's colour reference: red in bits 0-7, green 8-15, blue 16-23.
using XColorRef = uint32_t;

NSRef<NSColor> NSColorWithXColorRef(XColorRef color);
XColorRef NSColorXColorRef(const NSColor& color);

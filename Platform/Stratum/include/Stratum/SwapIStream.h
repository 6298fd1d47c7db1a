#pragma once

// The byte-order streams belong to the support library.
#include "Plinth/SwapIStream.h"

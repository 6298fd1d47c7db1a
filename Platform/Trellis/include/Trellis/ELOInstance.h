#pragma once

#include "Trellis/ELO_Instance.h"

namespace Vireo {

using ELOInstance = ELO_Instance;

}

#pragma once

#include "Trellis/TNLayout.h"

namespace tn::test {

// A layout with parts, one object of every kind, containment and styles.
Vireo::RefCountedObjPtr<Vireo::TNLayout> MakeSampleLayout();

}

#include "Trellis/TNImportOptions.h"

namespace Vireo {

bool TNImportOptions::HasMatchField() const
{
    for (const auto& e : map)
        if (e.kind == TNImportFieldMapEntry::kMatch && e.field)
            return true;
    return false;
}

}

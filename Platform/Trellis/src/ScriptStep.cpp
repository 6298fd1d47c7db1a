#include "Trellis/ScriptStep.h"

#include "Stratum/DBResource.h"

#include <cstdlib>

namespace Vireo {

unistring ScriptStep::GetName(int16_t id, uint32_t)
{
    int step = std::abs(int(id));
    if (step == 0 || step > INT16_MAX)
        return {};
    return DBResource::GetResourceString(kNameList, int16_t(step));
}

}

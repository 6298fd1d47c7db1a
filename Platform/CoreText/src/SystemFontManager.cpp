#include "CoreText/SystemFontManager.h"

#include <vector>

namespace Vireo {

namespace {

std::vector<std::string>& Families()
{
    static std::vector<std::string> f { SystemFontManager::kDefaultFamily };
    return f;
}

}

SystemFontID SystemFontManager::RegisterFamily(const std::string& family)
{
    auto& f = Families();
    for (size_t i = 0; i < f.size(); ++i)
        if (f[i] == family)
            return static_cast<SystemFontID>(i);
    f.push_back(family);
    return static_cast<SystemFontID>(f.size() - 1);
}

std::string SystemFontManager::GetFamily(SystemFontID id)
{
    auto& f = Families();
    return id < f.size() ? f[id] : f[0];
}

int32_t SystemFontManager::GetCodeSet(SystemFontID) { return 0; }

void SystemFontManager::MapToBestSystem(SystemFontID id, uint16_t face, SystemFontID& outId, uint16_t& outFace)
{
    outId = id < Families().size() ? id : 0;
    outFace = face;
}

}

#include "Stratum/DBFontManager.h"

#include "Stratum/DBCatalog.h"
#include "Stratum/DBFile.h"

#include <atomic>

namespace Vireo {

namespace {
std::atomic<bool> gFontsInit { false };
}

void DBFontManager::Init() { gFontsInit = true; }
bool DBFontManager::IsInitialized() { return gFontsInit; }
void DBFontMapper::ClearCachedMapping() {}

int32_t DBFontMapper::GetFontID(const unistring& name)
{
    DBCatalog fonts(*m_file, DBCatalogKeys::kFonts);
    HBAbstractKey k = fonts.FindByName(name);
    if (k == KUnknown && fonts.CreateMember(name, k))
        return 0;
    return int32_t(k.GetSerialKeyValue());
}

unistring DBFontMapper::GetFontName(int32_t id) const
{
    DBCatalog fonts(*m_file, DBCatalogKeys::kFonts);
    unistring n;
    fonts.GetMemberName(HBAbstractKey::Serial(uint64_t(id)), n);
    return n;
}

}

/*
 * Resolves font names to ids in the file's font catalog and back, and turns charset numbers into
 * code sets. A lookup can write to the file, because GetFontID adds a name the catalog lacks.
 * SearchForBestMatch ends in that same lookup, after giving the system font manager the code set
 * of an East Asian family.
 */
#include "Stratum/DBFontManager.h"

#include "Stratum/DBCatalog.h"
#include "Stratum/DBFile.h"
#include "CoreText/SystemFontManager.h"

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
    // A missing name is created and k receives its new key. A result of 0 means that this failed,
    // which SearchForBestMatch passes on as -1.
    if (k == KUnknown && fonts.CreateMember(name, k))
        return 0;
    return int32_t(k.GetSerialKeyValue());
}

int32_t DBFontMapper::SearchForBestMatch(const unistring& name, int32_t codeSet)
{
    if (name.empty())
        return -1;
    // The name stays; drawing finds a font of the script when it is not installed.
    const bool eastAsian = codeSet == 4 || codeSet == 5 || codeSet == 6 || codeSet == 11;
    if (eastAsian)
        SystemFontManager::SetCodeSet(SystemFontManager::RegisterFamily(name.ToUTF8()), codeSet);
    const int32_t id = GetFontID(name);
    return id >= 1 ? id : -1;
}

// Several numberings meet in one code set: 128, 932 and 10001 all give 4. An unlisted charset
// gives 0, which SearchForBestMatch does not take for East Asian.
int32_t DBFontMapper::CodeSetOfCharset(int32_t charset)
{
    switch (charset) {
    case 2: case 42: return 8;
    case 78: case 128: case 932: case 10001: return 4;
    case 79: case 129: case 949: case 10003: return 11;
    case 80: case 134: case 936: case 10008: case 0xD698 /* GB18030 */: return 6;
    case 81: case 136: case 950: case 10002: return 5;
    case 85: case 161: case 1253: case 10006: return 1;
    case 86: case 162: case 1254: case 10081: return 13;
    case 88: case 238: case 1250: case 10029: return 3;
    case 89: case 204: case 1251: case 10007: return 2;
    case 255: case 850: return 7;
    default: return 0;
    }
}

unistring DBFontMapper::GetFontName(int32_t id) const
{
    DBCatalog fonts(*m_file, DBCatalogKeys::kFonts);
    unistring n;
    fonts.GetMemberName(HBAbstractKey::Serial(uint64_t(id)), n);
    return n;
}

}

#pragma once

#include "Plinth/unistring.h"

#include <cstdint>
#include <vector>

namespace Vireo {

class DBFile;

// The fonts known to the engine.
class DBFontManager {
public:
    static void Init();
    static bool IsInitialized();
};

// A file's font catalogue: font names by number, the numbers stored in
// styled text.
class DBFontMapper {
public:
    explicit DBFontMapper(DBFile& file) : m_file(&file) {}
    // The number of a font name, added to the catalogue when new.
    int32_t GetFontID(const unistring& name);
    unistring GetFontName(int32_t id) const;
    static void ClearCachedMapping();

private:
    DBFile* m_file;
};

}

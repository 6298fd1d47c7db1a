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
    // The number for a font name of a script (code set: 4 Japanese, 5 and 6
    // traditional and simplified Chinese, 11 Korean, ...), added to the
    // catalogue under that name when new. An East Asian name that is no
    // installed font is drawn in a font of its script (SystemFontManager::
    // GetDrawingFamily). -1 when nothing matches.
    int32_t SearchForBestMatch(const unistring& name, int32_t codeSet);
    // The code set of an RTF charset or code page.
    static int32_t CodeSetOfCharset(int32_t charset);
    unistring GetFontName(int32_t id) const;
    static void ClearCachedMapping();

private:
    DBFile* m_file;
};

}

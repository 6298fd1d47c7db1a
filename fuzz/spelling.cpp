// A file's stored spelling settings and user dictionary files: settings
// read to bare file names and write back to what reads the same; a user
// dictionary of any bytes opens or is refused, and lists only words the
// kit accepts.
#include "FuzzSupport.h"
#include "Spelling/ProofReader.h"
#include "text/SpellManager.h"

#include <cstring>
#include <fstream>
#include <string>

namespace {

// A name that passes cannot lead out of the folder it is joined to. An empty name passes too.
bool BareName(const Vireo::unistring& name)
{
    return name.find(u'/') == Vireo::unistring::npos && name != u".." && name != u".";
}

// Needs at least one byte: the first holds the flags and the rest, perhaps nothing, becomes the
// user dictionary file.
void UserDictionary(const uint8_t* data, size_t size)
{
    // Both strings stay alive to the end of the function, since the record below holds pointers
    // into them.
    const std::string main = (tn::fuzz::ScratchFolder() / "English.mpr").string();
    const std::string user = (tn::fuzz::ScratchFolder() / "Fuzz.upr").string();
    static bool written = false;
    if (!written) {
        std::ofstream(main) << "dictionary=en_US\n";
        written = true;
    }
    // The temporary stream closes at the end of the statement, so the file is complete before it
    // is opened.
    std::ofstream(user, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data + 1), long(size - 1));
    PRappRec app;
    app.mainPath = main.c_str();
    app.userPath = user.c_str();
    // The main dictionary is fixed text, so this must succeed whatever the input; only the user
    // dictionary may be refused.
    TN_FUZZ_CHECK(PRapp(&app, kPRFunctionOpen, 0) == 0);
    PRpdRec pd;
    pd.app = app.handle;
    pd.fileType = (data[0] & 1) ? kPRUserWithHeader : kPRUserPlain;
    if (PRpd(&pd, kPRFunctionOpen, kPRUserDictionary) == 0) {
        PRwordRec list;
        uint32_t parse = 0;
        list.userDict = pd.handle;
        list.blockSize = 20;
        list.parseArea = &parse;
        while (PRword(&list, kPRFunctionListWords, kPRListAll) == 0) {
            for (uint16_t i = 0; i < list.list.count; ++i) {
                // Each offset is the start of a zero-terminated word within chars.
                const char* w = list.list.chars + list.list.offsets[i];
                const size_t n = std::strlen(w);
                TN_FUZZ_CHECK(n > 0 && n < size_t(kPRWordMax) && !std::strchr(w, '#'));
            }
        }
        PRword(&list, kPRFunctionEndListing, 0);
        // Closed before the app, whose handle it was opened with.
        PRpd(&pd, kPRFunctionClose, 0);
    }
    PRapp(&app, kPRFunctionClose, 0);
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    // Bit 1 picks the dictionary test and bit 0 its file type: 2 opens a plain file, 3 one with a
    // header, and 0 or 1 decode settings.
    if (data[0] & 2) {
        UserDictionary(data, size);
        return 0;
    }
    SpellManager m;
    if (!m.Decode({ data + 1, data + size }))
        return 0;
    TN_FUZZ_CHECK(BareName(m.MainPath().name) && BareName(m.UserPath().name));
    SpellManager again;
    // The decoded settings are compared, not the bytes, so Encode need not repeat the input
    // exactly.
    TN_FUZZ_CHECK(again.Decode(m.Encode()));
    TN_FUZZ_CHECK(again.GetOptions() == m.GetOptions() && again.MainPath() == m.MainPath() && again.UserPath() == m.UserPath());
    return 0;
}

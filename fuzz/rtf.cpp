// The RTF reader of the clipboard: any bytes read to a known error or
// success, never to more than two code units per input byte, with fonts
// from the file's catalogue when a mapper is given.
#include "FuzzSupport.h"
#include "Plinth/Text.h"
#include "Stratum/DBFile.h"
#include "Stratum/DBFontManager.h"
#include "text/XRTFParse.h"

#include <memory>

namespace {

Vireo::DBFontMapper* Mapper()
{
    static Vireo::RefCountedObjPtr<Vireo::DBFile> file;
    static std::unique_ptr<Vireo::DBFontMapper> mapper;
    if (!mapper) {
        TN_FUZZ_CHECK(Vireo::DBFile::Create(tn::fuzz::ScratchFolder() / "fonts.tnp12", u"Admin", u"", file).IsOK());
        mapper = std::make_unique<Vireo::DBFontMapper>(*file);
    }
    return mapper.get();
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    // The first byte chooses whether fonts are matched against a file.
    Vireo::DBFontMapper* mapper = (data[0] & 1) ? Mapper() : nullptr;
    std::string rtf = tn::fuzz::Text(data + 1, size - 1);
    Vireo::Text out;
    XRTFParse parse(rtf, mapper, out);
    int32_t err = parse.Parse();
    TN_FUZZ_CHECK(err >= XRTFParse::kNoError && err <= XRTFParse::kErrTooDeep);
    // A byte decodes to at most two code units; a control word to one character.
    TN_FUZZ_CHECK(out.GetLength() <= 2 * rtf.size());
    return 0;
}

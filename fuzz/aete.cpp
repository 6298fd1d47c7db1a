// The scripting terminology reader, on damaged and foreign terminology,
// and the coercions of descriptor data that events from outside carry.
#include "FuzzSupport.h"
#include "scripting/AETE.h"

#include <cstring>

namespace {

// Runs the same bytes through two readers: the terminology parser, for each code with and without
// class info (8 calls), and the descriptor coercion, for each ordered pair of types (144 calls, a
// type to itself included). The results are checked for their descriptor type.
constexpr OSType kCodes[] = { FourCharCode("capp"), FourCharCode("core"), FourCharCode("cwin"), FourCharCode("docu") };
constexpr OSType kTypes[] = { FourCharCode("TEXT"), FourCharCode("utxt"), FourCharCode("ut16"), FourCharCode("long"),
    FourCharCode("shor"), FourCharCode("comp"), FourCharCode("doub"), FourCharCode("sing"), FourCharCode("bool"),
    FourCharCode("type"), FourCharCode("list"), FourCharCode("reco") };

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 65536)
        return 0;
    for (OSType code : kCodes)
        for (bool classInfo : { false, true }) {
            unsigned c = code;
            AEDesc result;
            const OSErr e = ParseAETEResource(data, size, c, classInfo, result);
            if (e != noErr) {
                // A refused resource must leave the result null, with no half-built descriptor
                // behind.
                TN_FUZZ_CHECK(result.descriptorType == typeNull);
                continue;
            }
            // Class info comes back as one record, the other form as a list; only the record goes
            // on to have key forms deleted.
            TN_FUZZ_CHECK(result.descriptorType == (classInfo ? typeAERecord : typeAEList));
            if (classInfo)
                DeleteKeyFormsInClassInfo(result, FourCharCode("crow"), 94);
        }
    for (OSType from : kTypes)
        for (OSType to : kTypes) {
            AEDesc out;
            // A refused coercion is acceptable, but one that succeeds must deliver the type asked
            // for.
            if (AECoercePtr(from, data, size, to, &out) == noErr)
                TN_FUZZ_CHECK(out.descriptorType == to);
        }
    return 0;
}

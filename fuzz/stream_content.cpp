// Compressed container streams as a file holds them: damaged, cut or not
// deflated at all.
#include "Stratum/DBStreamContent.h"

#include <zlib.h>

using namespace Vireo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 65536)
        return 0;
    DBBinaryData binary;
    binary.SetStream(DBBinaryData::Type("ZLIB"), std::vector<uint8_t>(data, data + size));
    std::vector<uint8_t> content;
    const Error e = ReadStreamContent(binary, DBBinaryData::Type("ZLIB"), content);
    if (e && !content.empty())
        __builtin_trap();
    if (!e) {
        // What inflated deflates again and reads back the same.
        uLongf length = compressBound(uLong(content.size()));
        std::vector<uint8_t> packed(length);
        if (compress(packed.data(), &length, content.data(), uLong(content.size())) != Z_OK)
            __builtin_trap();
        packed.resize(length);
        binary.SetStream(DBBinaryData::Type("ZLIB"), packed);
        std::vector<uint8_t> again;
        if (ReadStreamContent(binary, DBBinaryData::Type("ZLIB"), again) || again != content)
            __builtin_trap();
    }
    return 0;
}

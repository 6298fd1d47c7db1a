/*
 * Copies one stream out of a container value, inflating it if it is of the zlib type. On failure
 * out is left empty.
 */
#include "Stratum/DBStreamContent.h"

#include "Stratum/DBError.h"

#include <zlib.h>

namespace Vireo {

Error ReadStreamContent(const DBBinaryData& binary, DBBinaryData::StreamType type, std::vector<uint8_t>& out)
{
    out.clear();
    const std::vector<uint8_t>* stored = binary.GetStream(type);
    if (!stored)
        return Error(DBErr::kFileMissing);
    if (type != DBBinaryData::Type(QuadChar::kType_ZLIB)) {
        out = *stored;
        return {};
    }
    z_stream z {};
    if (inflateInit(&z) != Z_OK)
        return Error(DBErr::kDamaged);
    z.next_in = const_cast<Bytef*>(stored->data());
    z.avail_in = uInt(stored->size());
    std::vector<uint8_t> chunk(size_t(1) << 20);
    int rc = Z_OK;
    // Inflates in pieces of 1 MiB until the stream ends. A full piece (avail_out 0) may mean that
    // more output waits, so input that is used up counts as cut short only when the piece was not
    // filled.
    while (rc == Z_OK) {
        z.next_out = chunk.data();
        z.avail_out = uInt(chunk.size());
        rc = inflate(&z, Z_NO_FLUSH);
        out.insert(out.end(), chunk.begin(), chunk.end() - std::ptrdiff_t(z.avail_out));
        // The input used up short of the stream's end: the bytes were cut.
        if (rc == Z_OK && z.avail_in == 0 && z.avail_out != 0)
            rc = Z_BUF_ERROR;
    }
    inflateEnd(&z);
    if (rc != Z_STREAM_END) {
        out.clear();
        return Error(DBErr::kDamaged);
    }
    return {};
}

}

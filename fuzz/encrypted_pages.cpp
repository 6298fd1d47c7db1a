// The pages and the header of a file encrypted at rest, as a changed or
// made-up file holds them.
#include "PageCipher.h"

#include <cstring>
#include <vector>

using namespace Vireo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // One key for the run: deriving it is the slow part.
    static const std::shared_ptr<PageCipher> cipher = PageCipher::Create("fuzz password");
    if (!cipher || size > 2 * PageCipher::kHeaderSize + 8)
        return 0;

    PageCipher::Header header;
    if (PageCipher::ParseHeader(data, size, header)
        && (header.pageSize != PageCipher::kPageSize || header.iterations < PageCipher::kIterations))
        __builtin_trap();

    // No made-up page opens as data, under any number.
    uint32_t number = size >= 4 ? uint32_t(data[0]) << 24 | uint32_t(data[1]) << 16 | uint32_t(data[2]) << 8 | data[3]
                                : 1;
    std::vector<uint8_t> page(data, data + size);
    page.resize(PageCipher::kPageSize);
    if (cipher->DecryptPage(page.data(), page.size(), number))
        __builtin_trap();
    for (uint8_t b : page)
        if (b)
            __builtin_trap();

    // A sealed page opens to itself under its own number only.
    std::vector<uint8_t> plain(data, data + size);
    plain.resize(PageCipher::kPageSize);
    std::vector<uint8_t> sealed = plain;
    if (!cipher->EncryptPage(sealed.data(), sealed.size(), number))
        __builtin_trap();
    std::vector<uint8_t> moved = sealed;
    if (cipher->DecryptPage(moved.data(), moved.size(), number + 1))
        __builtin_trap();
    if (!cipher->DecryptPage(sealed.data(), sealed.size(), number)
        || std::memcmp(sealed.data(), plain.data(), plain.size() - PageCipher::kReserve) != 0)
        __builtin_trap();
    return 0;
}

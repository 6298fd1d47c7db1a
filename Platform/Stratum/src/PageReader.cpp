/*
 * Walks a SQLite file's raw bytes to recover records from leaf pages that no tree leads to any
 * more. The constructor loads the file and checks its header; m_pages stays 0 if that fails, and
 * MarkFreeList and Records count on Ok() being true. MarkTree and MarkFreeList mark the pages in
 * use in m_used, Lost then lists the leaves left unmarked, and Records decodes the cells of one of
 * them. A tree not yet marked would have its sound leaves reported as lost, so the marking comes
 * first.
 */
#include "PageReader.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <system_error>

namespace Vireo {

static_assert(SQLITE_NULL == 5, "a value is null until read");

namespace {

uint32_t Be32(const unsigned char* p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

uint32_t Be16(const unsigned char* p)
{
    return uint32_t(p[0]) << 8 | p[1];
}

// A varint of SQLite's file format; false past end.
bool Varint(const unsigned char*& p, const unsigned char* end, uint64_t& v)
{
    v = 0;
    for (int i = 0; i < 9; ++i) {
        if (p >= end)
            return false;
        const unsigned char c = *p++;
        // Eight bytes give seven bits each and the ninth gives all eight, 8 * 7 + 8 = 64, so the
        // ninth has no continuation bit.
        if (i == 8) {
            v = v << 8 | c;
            return true;
        }
        v = v << 7 | (c & 0x7F);
        if (!(c & 0x80))
            return true;
    }
    return true;
}

}

PageReader::PageReader(const std::filesystem::path& file)
{
    std::error_code ec;
    const uint64_t size = std::filesystem::file_size(file, ec);
    // Held whole in memory: larger files are left to the scans by key.
    if (ec || size < 512 || size > (uint64_t(1) << 31))
        return;
    std::ifstream in(file, std::ios::binary);
    m_data.resize(size);
    if (!in.read(m_data.data(), std::streamsize(size)))
        return;
    const auto* h = reinterpret_cast<const unsigned char*>(m_data.data());
    // The field has two bytes, too few for 65536, which the format stores as 1.
    m_pageSize = Be16(h + 16) == 1 ? 65536 : Be16(h + 16);
    // A page size is a power of two. With more than 480 usable bytes the subtractions in
    // ReadPayload cannot wrap below zero.
    if (m_pageSize < 512 || (m_pageSize & (m_pageSize - 1)) || h[20] >= m_pageSize - 480)
        return;
    m_usable = m_pageSize - h[20];
    // Set only once the checks above have passed, as Ok() looks at it; a partial page at the end
    // is not counted.
    m_pages = uint32_t(size / m_pageSize);
    m_used.assign(m_pages + 1, false);
}

void PageReader::MarkTree(uint32_t root)
{
    std::vector<uint32_t> todo { root };
    while (!todo.empty()) {
        const uint32_t n = todo.back();
        todo.pop_back();
        // Pages already marked are skipped, which also ends a loop of child pointers in a damaged
        // tree.
        if (n < 1 || n > m_pages || m_used[n])
            continue;
        const unsigned char* p = Page(n);
        // Page 1 starts with the 100-byte file header; its cell offsets still count from the start
        // of the page.
        const unsigned char* h = p + (n == 1 ? 100 : 0);
        const unsigned char type = h[0];
        if (type != 2 && type != 5 && type != kIndexLeaf && type != kTableLeaf)
            continue;
        m_used[n] = true;
        const bool interior = type == 2 || type == 5;
        for (uint32_t offset : CellOffsets(n)) {
            const unsigned char* cell = p + offset;
            const unsigned char* end = p + m_usable;
            if (interior) {
                if (cell + 4 > end)
                    continue;
                todo.push_back(Be32(cell));
                cell += 4;
            }
            // Inner table cells hold a child and a row id but no payload; inner index cells (type
            // 2) do carry one, perhaps with overflow pages.
            if (type == 5)
                continue;
            std::string payload;
            ReadPayload(cell, end, type == kTableLeaf, payload, true);
        }
        if (interior)
            todo.push_back(Be32(h + 8));
    }
}

bool PageReader::MarkFreeList()
{
    const auto* h = reinterpret_cast<const unsigned char*>(m_data.data());
    const uint32_t stated = Be32(h + 36);
    uint32_t marked = 0;
    for (uint32_t trunk = Be32(h + 32); trunk; ) {
        // A page already marked means a loop or a page claimed twice, so the walk gives up; the
        // marks made so far remain.
        if (trunk > m_pages || m_used[trunk])
            return false;
        m_used[trunk] = true;
        ++marked;
        const unsigned char* p = Page(trunk);
        const uint32_t leaves = Be32(p + 4);
        // Keeps the leaf numbers within the page: with 4096 usable bytes, (4096 - 8) / 4 = 1022 of
        // them fit.
        if (leaves > (m_usable - 8) / 4)
            return false;
        for (uint32_t i = 0; i < leaves; ++i) {
            const uint32_t leaf = Be32(p + 8 + 4 * i);
            if (leaf < 1 || leaf > m_pages || m_used[leaf])
                return false;
            m_used[leaf] = true;
            ++marked;
        }
        trunk = Be32(p);
    }
    return marked == stated;
}

std::vector<uint32_t> PageReader::Lost(unsigned char type) const
{
    std::vector<uint32_t> lost;
    // Page 1 is left out, since its first byte belongs to the file header and is no page kind.
    for (uint32_t n = 2; n <= m_pages; ++n)
        if (!m_used[n] && Page(n)[0] == type && !CellOffsets(n).empty())
            lost.push_back(n);
    return lost;
}

std::vector<std::pair<int64_t, PageRow>> PageReader::Records(uint32_t n)
{
    std::vector<std::pair<int64_t, PageRow>> records;
    const unsigned char* p = Page(n);
    const bool table = p[0] == kTableLeaf;
    for (uint32_t offset : CellOffsets(n)) {
        const unsigned char* cell = p + offset;
        const unsigned char* end = p + m_usable;
        uint64_t size = 0, rowid = 0;
        const unsigned char* at = cell;
        // Read here for the row id alone; ReadPayload starts again at the cell. An index leaf has
        // no row ids, so its records get 0.
        if (table && (!Varint(at, end, size) || !Varint(at, end, rowid)))
            continue;
        std::string payload;
        PageRow row;
        if (ReadPayload(cell, end, table, payload, false) && Decode(payload, row))
            records.emplace_back(int64_t(rowid), std::move(row));
    }
    return records;
}

const unsigned char* PageReader::Page(uint32_t n) const
{
    return reinterpret_cast<const unsigned char*>(m_data.data()) + size_t(n - 1) * m_pageSize;
}

std::vector<uint32_t> PageReader::CellOffsets(uint32_t n) const
{
    std::vector<uint32_t> offsets;
    const unsigned char* p = Page(n);
    const uint32_t at = n == 1 ? 100 : 0;
    const unsigned char type = p[at];
    const uint32_t header = at + (type == 2 || type == 5 ? 12 : 8);
    const uint32_t count = Be16(p + at + 3);
    if (header + 2 * count > m_usable)
        return offsets;
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t offset = Be16(p + header + 2 * i);
        if (offset >= header + 2 * count && offset < m_usable)
            offsets.push_back(offset);
    }
    return offsets;
}

bool PageReader::ReadPayload(const unsigned char* cell, const unsigned char* end, bool tableLeaf, std::string& out, bool mark)
{
    uint64_t size = 0, rowid = 0;
    if (!Varint(cell, end, size) || (tableLeaf && !Varint(cell, end, rowid)))
        return false;
    const uint64_t u = m_usable;
    const uint64_t x = tableLeaf ? u - 35 : (u - 12) * 64 / 255 - 23;
    const uint64_t m = (u - 12) * 32 / 255 - 23;
    uint64_t local = size;
    if (size > x) {
        // The part kept in the cell is chosen so that the rest fills whole overflow pages where it
        // can. In a table leaf with u = 4096, x is 4061 and m is 489. Size 5000 gives k = 489 +
        // 4511 % 4092 = 908, leaving exactly 4092. Size 4570 gives k = 4570, which is above x, so
        // 489 bytes stay.
        const uint64_t k = m + (size - m) % (u - 4);
        local = k <= x ? k : m;
    }
    if (size > (uint64_t(1) << 30) || cell + local + (local < size ? 4 : 0) > end)
        return false;
    out.assign(reinterpret_cast<const char*>(cell), size_t(local));
    uint32_t next = local < size ? Be32(cell + local) : 0;
    for (uint32_t hops = 0; out.size() < size; ++hops) {
        if (next < 2 || next > m_pages || hops > m_pages)
            return false;
        if (mark)
            m_used[next] = true;
        const unsigned char* p = Page(next);
        const size_t take = size_t(std::min<uint64_t>(u - 4, size - out.size()));
        out.append(reinterpret_cast<const char*>(p + 4), take);
        next = Be32(p);
    }
    return true;
}

bool PageReader::Decode(const std::string& payload, PageRow& row)
{
    const auto* begin = reinterpret_cast<const unsigned char*>(payload.data());
    const unsigned char* end = begin + payload.size();
    const unsigned char* at = begin;
    uint64_t headerSize = 0;
    // The header size counts its own varint, so one that ends before at, such as 0, is refused.
    if (!Varint(at, end, headerSize) || headerSize > payload.size() || begin + headerSize < at)
        return false;
    const unsigned char* headerEnd = begin + headerSize;
    const unsigned char* body = headerEnd;
    while (at < headerEnd) {
        uint64_t t = 0;
        if (!Varint(at, headerEnd, t) || t == 10 || t == 11)
            return false;
        static const int sizes[] = { 0, 1, 2, 3, 4, 6, 8, 8, 0, 0 };
        // Type 17 has (17 - 12) / 2 = 2 bytes and, being odd, is text.
        const uint64_t bytes = t >= 12 ? (t - 12) / 2 : uint64_t(sizes[t]);
        if (uint64_t(end - body) < bytes)
            return false;
        PageValue v;
        if (t == 0) {
            v.type = SQLITE_NULL;
        } else if (t <= 6 || t == 8 || t == 9) {
            v.type = SQLITE_INTEGER;
            if (t == 8 || t == 9) {
                v.i = int64_t(t - 8);
            } else {
                // The first byte brings the sign: FF FE gives -1, then -1 * 256 + 254 = -2.
                int64_t n = int8_t(body[0]);
                for (uint64_t i = 1; i < bytes; ++i)
                    n = n * 256 + body[i];
                v.i = n;
            }
        } else if (t == 7) {
            uint64_t bits = 0;
            for (int i = 0; i < 8; ++i)
                bits = bits << 8 | body[i];
            std::memcpy(&v.d, &bits, sizeof v.d);
            v.type = SQLITE_FLOAT;
        } else {
            v.type = t & 1 ? SQLITE_TEXT : SQLITE_BLOB;
            v.bytes.assign(reinterpret_cast<const char*>(body), size_t(bytes));
        }
        body += bytes;
        row.push_back(std::move(v));
    }
    // Bytes left over after the last value mean the payload was not a well-formed record.
    return body == end;
}

}

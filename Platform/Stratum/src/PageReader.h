#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace Vireo {

// One value of a record, as SQLite types it.
struct PageValue {
    int type = 5; // SQLITE_NULL
    int64_t i = 0;
    double d = 0;
    std::string bytes;
};
using PageRow = std::vector<PageValue>;

// The pages of a file read as SQLite lays them out, to find the leaves of
// trees whose upper pages are damaged: pages of a leaf's kind that no
// sound tree and no free list holds.
class PageReader {
public:
    static constexpr unsigned char kTableLeaf = 13, kIndexLeaf = 10;

    explicit PageReader(const std::filesystem::path& file);

    bool Ok() const { return m_pages > 0; }

    // Marks the pages of the tree from root, as far as they are pages of one.
    void MarkTree(uint32_t root);

    // Marks the free pages; false when the list does not hold as many as
    // the header says (its pages would pass for lost ones).
    bool MarkFreeList();

    // The pages of the kind no tree or list holds.
    std::vector<uint32_t> Lost(unsigned char type) const;

    // The records of a leaf: their row ids (for a table's leaf) and values.
    std::vector<std::pair<int64_t, PageRow>> Records(uint32_t n);

private:
    const unsigned char* Page(uint32_t n) const;

    std::vector<uint32_t> CellOffsets(uint32_t n) const;

    // A cell's payload with its overflow pages (marked when asked).
    bool ReadPayload(const unsigned char* cell, const unsigned char* end, bool tableLeaf, std::string& out, bool mark);

    // A record's values by its header of serial types.
    static bool Decode(const std::string& payload, PageRow& row);

    std::string m_data;
    uint32_t m_pageSize = 0, m_usable = 0, m_pages = 0;
    std::vector<bool> m_used;
};

}

#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class ImageCacheEntry;

// The image-cache entries of one window's views by their text key: every
// view of one key draws the one entry, stretched to its size. An entry goes
// when a style of one of the objects it shows changes; while the entries
// would pass the budget, the store starts again empty.
class ImageCacheEntryStore {
public:
    static constexpr uint64_t kMemoryBudget = 0x2000000;

    ImageCacheEntryStore();
    ~ImageCacheEntryStore();
    ImageCacheEntryStore(const ImageCacheEntryStore&) = delete;
    ImageCacheEntryStore& operator=(const ImageCacheEntryStore&) = delete;

    ImageCacheEntry* Find(const std::string& key) const;
    // Takes the entry for the key, noting the objects whose looks it holds.
    ImageCacheEntry& Insert(const std::string& key, std::unique_ptr<ImageCacheEntry> entry,
        std::vector<uint32_t> objects);
    // The key's entry, else the one made now; none when none is made. The
    // caller's share keeps it while it draws, even when a layout drops it.
    using Maker = std::function<std::unique_ptr<ImageCacheEntry>()>;
    std::shared_ptr<ImageCacheEntry> FindOrMake(const std::string& key, const Maker& make,
        const std::vector<uint32_t>& objects);
    void Remove(const std::string& key);
    void InvalidateAll();
    void InvalidateFor(uint32_t objectKey);
    size_t GetCount() const { return m_entries.size(); }
    uint64_t GetUsedBytes() const { return m_used; }

private:
    struct Item {
        std::shared_ptr<ImageCacheEntry> entry;
        std::vector<uint32_t> objects;
        uint64_t bytes = 0;
    };
    std::map<std::string, Item> m_entries;
    uint64_t m_used = 0;
};

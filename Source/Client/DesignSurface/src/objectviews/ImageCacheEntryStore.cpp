/*
 * Keeps image entries by key, each with the objects it depends on and its estimated size. m_used
 * must equal the sum of the stored sizes, so insertion and removal adjust both together.
 */
#include "DesignSurface/ImageCacheEntryStore.h"

#include "Lattice/ImageCacheEntry.h"

#include <algorithm>
#include <cmath>

ImageCacheEntryStore::ImageCacheEntryStore() = default;

ImageCacheEntryStore::~ImageCacheEntryStore() = default;

ImageCacheEntry* ImageCacheEntryStore::Find(const std::string& key) const
{
    auto it = m_entries.find(key);
    return it == m_entries.end() ? nullptr : it->second.entry.get();
}

ImageCacheEntry& ImageCacheEntryStore::Insert(const std::string& key, std::unique_ptr<ImageCacheEntry> entry,
    std::vector<uint32_t> objects)
{
    // An entry under the same key goes first, so its bytes are not counted twice.
    Remove(key);
    const Vireo::CoordRect& b = entry->GetBounds();
    const double scale = entry->GetScale();
    // Four bytes per pixel: 100.5 by 20 at scale 2 is 201 * 40 * 4 = 32160. Negative sizes become
    // 0 before the unsigned conversion.
    const uint64_t bytes = uint64_t(std::ceil(std::max(0.0, b.width) * scale))
        * uint64_t(std::ceil(std::max(0.0, b.height) * scale)) * 4;
    // Going over the budget empties the whole store instead of choosing single entries to drop.
    if (m_used + bytes > kMemoryBudget)
        InvalidateAll();
    m_used += bytes;
    Item& item = m_entries[key];
    item.entry = std::move(entry);
    item.objects = std::move(objects);
    item.bytes = bytes;
    return *item.entry;
}

// The result shares ownership, so an entry a caller still holds survives its removal from the
// store. A null from make is not stored, and the next call runs make again.
std::shared_ptr<ImageCacheEntry> ImageCacheEntryStore::FindOrMake(const std::string& key, const Maker& make,
    const std::vector<uint32_t>& objects)
{
    if (auto it = m_entries.find(key); it != m_entries.end())
        return it->second.entry;
    std::unique_ptr<ImageCacheEntry> made = make();
    if (!made)
        return nullptr;
    Insert(key, std::move(made), objects);
    return m_entries[key].entry;
}

void ImageCacheEntryStore::Remove(const std::string& key)
{
    auto it = m_entries.find(key);
    if (it == m_entries.end())
        return;
    m_used -= it->second.bytes;
    m_entries.erase(it);
}

void ImageCacheEntryStore::InvalidateAll()
{
    m_entries.clear();
    m_used = 0;
}

void ImageCacheEntryStore::InvalidateFor(uint32_t objectKey)
{
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        const std::vector<uint32_t>& objects = it->second.objects;
        if (std::find(objects.begin(), objects.end(), objectKey) == objects.end()) {
            ++it;
            continue;
        }
        m_used -= it->second.bytes;
        it = m_entries.erase(it);
    }
}

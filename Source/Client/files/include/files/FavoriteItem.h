#pragma once

#include "Plinth/UniversalPath.h"

#include <cstdint>

// One favourite file: its path under a key unique within the process.
class FavoriteItem {
public:
    FavoriteItem() = default;
    FavoriteItem(uint64_t key, Vireo::UniversalPath path) : m_key(key), m_path(std::move(path)) {}

    void Set(uint64_t key, Vireo::UniversalPath path)
    {
        m_key = key;
        m_path = std::move(path);
    }
    uint64_t GetKey() const { return m_key; }
    const Vireo::UniversalPath& GetPath() const { return m_path; }

private:
    uint64_t m_key = 0;
    Vireo::UniversalPath m_path;
};

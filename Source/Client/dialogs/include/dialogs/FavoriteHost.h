#pragma once

#include "Stratum/HostInfo.h"

#include <cstdint>

// A favourite host under a key unique within the process.
class FavoriteHost : public Vireo::HostInfo {
public:
    FavoriteHost() = default;
    FavoriteHost(uint64_t key, const Vireo::HostInfo& host) : Vireo::HostInfo(host), m_key(key) {}

    void Set(uint64_t key, const Vireo::HostInfo& host)
    {
        static_cast<Vireo::HostInfo&>(*this) = host;
        m_key = key;
    }
    uint64_t GetKey() const { return m_key; }

private:
    uint64_t m_key = 0;
};

#pragma once

#include "XPC/CGPSConverter.h"

#include "Plinth/RefCountedObj.h"

#include <cstdint>
#include <vector>

class CFMutableData final : public Vireo::RefCountedObj {
public:
    explicit CFMutableData(size_t capacity) : m_capacity(capacity) {}
    // False, with nothing added, when the bytes would pass the capacity.
    bool Append(const uint8_t* bytes, size_t length);
    const std::vector<uint8_t>& Bytes() const { return m_bytes; }

private:
    size_t m_capacity;
    std::vector<uint8_t> m_bytes;
};

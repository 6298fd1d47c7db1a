/*
 * Defines both ends of a conversion and the buffer behind its output. A provider exposes the
 * caller's input bytes in place, while a consumer appends output to a growable buffer that may
 * have a capacity.
 */
#pragma once

#include "XPC/CGPSConverter.h"

#include "Plinth/RefCountedObj.h"

#include <vector>

class CFMutableData final : public Vireo::RefCountedObj {
public:
    explicit CFMutableData(size_t capacity) : m_capacity(capacity) {}
    // False, with nothing added, when the bytes would pass the capacity.
    bool Append(const uint8_t* bytes, size_t length);
    const std::vector<uint8_t>& Bytes() const { return m_bytes; }

private:
    // 0 means no limit.
    size_t m_capacity;
    std::vector<uint8_t> m_bytes;
};

class CGDataProvider final : public Vireo::RefCountedObj {
public:
    CGDataProvider(void* info, const void* data, size_t size, CGDataProviderReleaseDataCallback releaseData)
        : m_info(info), m_data(static_cast<const uint8_t*>(data)), m_size(size), m_releaseData(releaseData) {}
    ~CGDataProvider() override
    {
        // The callback gets the same pointer and size that the provider was built with, so the
        // bytes can be freed here and no earlier.
        if (m_releaseData)
            m_releaseData(m_info, m_data, m_size);
    }
    const uint8_t* data() const { return m_data; }
    size_t size() const { return m_size; }

private:
    void* m_info;
    const uint8_t* m_data;
    size_t m_size;
    CGDataProviderReleaseDataCallback m_releaseData;
};

class CGDataConsumer final : public Vireo::RefCountedObj {
public:
    explicit CGDataConsumer(CFMutableData* data) : m_data(data) {}
    // All or nothing: a refused Append leaves the buffer as it was.
    bool Put(const uint8_t* bytes, size_t length) { return m_data && m_data->Append(bytes, length); }

private:
    Vireo::RefCountedObjPtr<CFMutableData> m_data;
};

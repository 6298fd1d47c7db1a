/*
 * Lends a caller's bytes to a conversion without copying them, and tells the caller through the
 * callback when it is destroyed.
 */
#pragma once

#include "XPC/CGPSConverter.h"

#include "Plinth/RefCountedObj.h"

#include <cstdint>

class CGDataProvider final : public Vireo::RefCountedObj {
public:
    CGDataProvider(void* info, const void* data, size_t size, CGDataProviderReleaseDataCallback releaseData)
        : m_info(info), m_data(static_cast<const uint8_t*>(data)), m_size(size), m_releaseData(releaseData) {}
    ~CGDataProvider() override
    {
        /* Runs even when the data is null or the size 0. */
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

/*
 * Creates, reads and releases the data objects around a conversion. Each create function takes one
 * reference for the caller, and the matching CFRelease overload gives it back. Output put into a
 * consumer lands in the CFMutableData it was created with, so the caller reads the result there.
 */
#include "CFMutableData.h"
#include "CGDataConsumer.h"
#include "CGDataProvider.h"

namespace {

template <typename T>
T* Adopt(T* object)
{
    object->Retain();
    return object;
}

template <typename T>
void Give(T* object)
{
    if (object)
        object->Release();
}

}

bool CFMutableData::Append(const uint8_t* bytes, size_t length)
{
    // Subtracting avoids an overflowing sum: with a capacity of 10 and 8 bytes held, 2 more fit
    // and 3 are refused.
    if (m_capacity && length > m_capacity - m_bytes.size())
        return false;
    m_bytes.insert(m_bytes.end(), bytes, bytes + length);
    return true;
}

CGDataProviderRef CGDataProviderCreateWithData(void* info, const void* data, size_t size,
    CGDataProviderReleaseDataCallback releaseData)
{
    return Adopt(new CGDataProvider(info, data, data ? size : 0, releaseData));
}

CGDataConsumerRef CGDataConsumerCreateWithCFData(CFMutableDataRef data)
{
    return data ? Adopt(new CGDataConsumer(data)) : nullptr;
}

CFMutableDataRef CFDataCreateMutable(CFAllocatorRef, CFIndex capacity)
{
    return Adopt(new CFMutableData(capacity > 0 ? size_t(capacity) : 0));
}

const uint8_t* CFDataGetBytePtr(CFMutableDataRef data)
{
    // A later Append may move the bytes and leave this pointer dangling.
    return data ? data->Bytes().data() : nullptr;
}

CFIndex CFDataGetLength(CFMutableDataRef data)
{
    return data ? CFIndex(data->Bytes().size()) : 0;
}

void CFRelease(CGDataProviderRef provider) { Give(provider); }
void CFRelease(CGDataConsumerRef consumer) { Give(consumer); }
void CFRelease(CFMutableDataRef data) { Give(data); }

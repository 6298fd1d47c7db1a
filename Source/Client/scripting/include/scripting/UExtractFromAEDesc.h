#pragma once

#include "Carbon/AppleEvents.h"

// Typed reads of descriptor data; failures are thrown.
class UExtractFromAEDesc {
public:
    // At most size bytes of the data, coerced to type when it differs: a
    // failed coercion is errAETypeError.
    static void TheData(const AEDesc& desc, DescType type, void* buffer, long size);
    // A length-prefixed string of at most size - 1 bytes of the text.
    static void ThePString(const AEDesc& desc, unsigned char* out, int size);
    static size_t AEGetDescDataSize(const AEDesc& desc) { return ::AEGetDescDataSize(&desc); }
    static OSErr AEGetDescData(const AEDesc& desc, void* data, long size)
    {
        return ::AEGetDescData(&desc, data, size_t(size));
    }
};

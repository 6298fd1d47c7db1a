#pragma once

// The PostScript-to-PDF converter and the data providers, consumers and
// growable data it reads from and writes to. Each conversion runs
// Ghostscript as a process of its own under -dSAFER, within the limits below.

#include <cstddef>
#include <cstdint>
#include <string>

using CFIndex = long;
using CFAllocatorRef = const void*;
#define kCFAllocatorDefault nullptr
// Options are not modelled; pass null.
using CFDictionaryRef = const void*;

class CGPSConverter;
class CGDataProvider;
class CGDataConsumer;
class CFMutableData;
using CGPSConverterRef = CGPSConverter*;
using CGDataProviderRef = CGDataProvider*;
using CGDataConsumerRef = CGDataConsumer*;
using CFMutableDataRef = CFMutableData*;

// No callbacks are offered: only version 0 with none set is accepted.
struct CGPSConverterCallbacks {
    unsigned int version;
};

using CGDataProviderReleaseDataCallback = void (*)(void* info, const void* data, size_t size);

// Null when Ghostscript cannot be run.
CGPSConverterRef CGPSConverterCreate(void* info, const CGPSConverterCallbacks* callbacks, CFDictionaryRef options);
bool CGPSConverterConvert(CGPSConverterRef converter, CGDataProviderRef provider, CGDataConsumerRef consumer,
    CFDictionaryRef options);

// Reads the bytes in place; they must outlive the provider.
CGDataProviderRef CGDataProviderCreateWithData(void* info, const void* data, size_t size,
    CGDataProviderReleaseDataCallback releaseData);
CGDataConsumerRef CGDataConsumerCreateWithCFData(CFMutableDataRef data);

// A capacity of 0 means no limit.
CFMutableDataRef CFDataCreateMutable(CFAllocatorRef allocator, CFIndex capacity);
const uint8_t* CFDataGetBytePtr(CFMutableDataRef data);
CFIndex CFDataGetLength(CFMutableDataRef data);

void CFRelease(CGPSConverterRef converter);
void CFRelease(CGDataProviderRef provider);
void CFRelease(CGDataConsumerRef consumer);
void CFRelease(CFMutableDataRef data);

// What one conversion may use; a converter takes the limits in force when
// it is created.
struct CGPSConverterLimits {
    unsigned cpuSeconds = 30;
    unsigned wallSeconds = 60;
    size_t memoryBytes = size_t(1) << 30;
    size_t outputBytes = size_t(48) << 20;
    std::string ghostscript = "/usr/bin/gs";
};
void CGPSConverterSetLimits(const CGPSConverterLimits& limits);
CGPSConverterLimits CGPSConverterGetLimits();

/*
 * Turns PostScript from a provider into a PDF in a consumer by running one GhostscriptJob per
 * conversion. The process-wide limits are copied into a converter when it is created, and each of
 * its conversions uses that copy. Failures are reported on stderr and returned as null or false.
 */
#include "CFMutableData.h"
#include "CGDataConsumer.h"
#include "CGDataProvider.h"
#include "XPC/GhostscriptJob.h"

#include <csignal>
#include <cstdio>
#include <mutex>
#include <unistd.h>

namespace {

// Guards gLimits, whose string member must not be read while another thread assigns it.
std::mutex gLimitsLock;
CGPSConverterLimits gLimits;

}

class CGPSConverter final : public Vireo::RefCountedObj {
public:
    explicit CGPSConverter(CGPSConverterLimits limits) : m_limits(std::move(limits)) {}
    const CGPSConverterLimits& limits() const { return m_limits; }

private:
    // Never changed after construction, so a later CGPSConverterSetLimits affects new converters
    // only.
    CGPSConverterLimits m_limits;
};

void CGPSConverterSetLimits(const CGPSConverterLimits& limits)
{
    std::lock_guard guard(gLimitsLock);
    gLimits = limits;
}

CGPSConverterLimits CGPSConverterGetLimits()
{
    std::lock_guard guard(gLimitsLock);
    // The copy is made before the guard unlocks.
    return gLimits;
}

CGPSConverterRef CGPSConverterCreate(void*, const CGPSConverterCallbacks* callbacks, CFDictionaryRef options)
{
    if (!callbacks || callbacks->version != 0 || options)
        return nullptr;
    CGPSConverterLimits limits = CGPSConverterGetLimits();
    if (access(limits.ghostscript.c_str(), X_OK) != 0) {
        std::fprintf(stderr, "CGPSConverter: cannot run %s\n", limits.ghostscript.c_str());
        return nullptr;
    }
    // Feeding a converter that stopped reading must fail the write, not end
    // the process.
    struct sigaction current {};
    // The signal setting belongs to the whole process, so a handler the host has installed is left
    // alone.
    if (sigaction(SIGPIPE, nullptr, &current) == 0 && current.sa_handler == SIG_DFL)
        signal(SIGPIPE, SIG_IGN);
    auto* converter = new CGPSConverter(std::move(limits));
    converter->Retain();
    return converter;
}

bool CGPSConverterConvert(CGPSConverterRef converter, CGDataProviderRef provider, CGDataConsumerRef consumer,
    CFDictionaryRef)
{
    if (!converter || !provider || !consumer)
        return false;
    // The whole PDF is gathered here first, so a failed run adds nothing to the consumer.
    std::vector<uint8_t> pdf;
    std::string why;
    if (!GhostscriptJob(converter->limits()).Run(provider->data(), provider->size(), pdf, why)) {
        std::fprintf(stderr, "CGPSConverter: conversion failed: %s\n", why.c_str());
        return false;
    }
    if (!consumer->Put(pdf.data(), pdf.size())) {
        std::fprintf(stderr, "CGPSConverter: the PDF does not fit its consumer\n");
        return false;
    }
    return true;
}

void CFRelease(CGPSConverterRef converter)
{
    if (converter)
        converter->Release();
}

/*
 * Wraps PageFormatMac without adding state: stream construction, Read and Write all go straight to
 * the base class.
 */
#pragma once

#include "DesignSurface/PageFormatMac.h"

class PageFormat : public PageFormatMac {
public:
    PageFormat() = default;
    explicit PageFormat(Vireo::HBCharIStream& stream) : PageFormatMac(stream) {}

    bool Read(Vireo::HBCharIStream& stream) override { return PageFormatMac::Read(stream); }
    void Write(Vireo::HBCharOStream& stream) override { PageFormatMac::Write(stream); }
};

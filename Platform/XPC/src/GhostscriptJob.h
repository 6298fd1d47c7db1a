#pragma once

#include "XPC/CGPSConverter.h"

#include <cstdint>
#include <string>
#include <vector>

// One run of Ghostscript's PDF writer: the PostScript goes to its standard
// input, the PDF comes from a file of its own in a private folder, and the
// process is held to the limits (CPU time, memory and output size set in
// the child, wall time enforced from here).
class GhostscriptJob {
public:
    explicit GhostscriptJob(CGPSConverterLimits limits) : m_limits(std::move(limits)) {}

    // True with the PDF in pdf; false with a reason in why.
    bool Run(const uint8_t* postscript, size_t length, std::vector<uint8_t>& pdf, std::string& why);

private:
    CGPSConverterLimits m_limits;
};

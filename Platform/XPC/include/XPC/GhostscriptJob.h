#pragma once

#include "XPC/CGPSConverter.h"

#include <cstdint>
#include <string>
#include <vector>

// One run of Ghostscript under -dSAFER: the PostScript goes to its standard
// input, the result comes from a file of its own in a private folder, and
// the process is held to the limits (CPU time, memory and output size set
// in the child, wall time enforced from here).
class GhostscriptJob {
public:
    // A PDF of every page, or a PNG of the first page cropped to an EPS
    // file's bounding box at 72 pixels per inch.
    enum Output { kPDF, kEPSImage };

    explicit GhostscriptJob(CGPSConverterLimits limits, Output output = kPDF)
        : m_limits(std::move(limits)), m_output(output)
    {
    }

    // True with the result in out; false with a reason in why.
    bool Run(const uint8_t* postscript, size_t length, std::vector<uint8_t>& out, std::string& why);

private:
    CGPSConverterLimits m_limits;
    Output m_output;
};

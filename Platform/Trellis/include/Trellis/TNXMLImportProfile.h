#pragma once

#include "Plinth/UniversalPath.h"
#include "Plinth/unistring.h"

#include <filesystem>
#include <vector>

namespace Vireo {

// Where an XML import reads from: the source and the style sheet it goes
// through first, each a file, an HTTP request or a calculation.
struct TNXMLImportProfile {
    enum Source : int16_t { kNone = 0, kFile = 1, kHttpRequest = 2, kCalculation = 3 };

    int16_t xmlIndex = kFile;
    std::filesystem::path xmlFile;
    unistring xmlHttp;
    unistring xmlCalculation;
    int16_t xslIndex = kNone;
    std::filesystem::path xslFile;
    // The style sheets an import step tries in turn.
    std::vector<UniversalPath> xslPaths;
    unistring xslHttp;
    unistring xslCalculation;
};

}

#pragma once

#include "Plinth/UniversalPath.h"
#include "Plinth/unistring.h"

#include <cstdint>
#include <vector>

namespace Vireo {

// How an XML export is written: the grammar's position in the format
// menu, and the style sheet it goes through, named by a list of files
// tried in turn, a location text or a calculation giving that text.
struct TNXMLExportProfile {
    enum Source : int16_t { kNone = 0, kFile = 1, kLocation = 2, kCalculation = 3 };

    int16_t format = 1;
    int16_t styleSheetSource = kNone;
    std::vector<UniversalPath> styleSheetFiles;
    unistring locationText;
    unistring calculation;
};

}

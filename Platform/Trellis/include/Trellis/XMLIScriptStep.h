#pragma once

#include "Plinth/Error.h"
#include "Trellis/TNScript.h"

#include <string_view>
#include <vector>

namespace Vireo {

// Reads script steps from the XML text XMLScriptStep writes. Outside text
// is read safely (no document types, entities or network; the parser's
// limits on size, depth and count) and must keep to the form: at most
// kMaxSteps steps, ids 1 to 32767, settings only inside steps. Error 1630
// for text that is not such a list; then nothing is read.
class XMLIScriptStep {
public:
    static constexpr size_t kMaxSteps = 0x7FFF;
    static constexpr size_t kMaxBytes = 4 * 1024 * 1024;
    static Error Import(std::string_view xml, std::vector<TNScriptStep>& out);
};

}

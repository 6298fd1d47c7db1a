#pragma once

#include "Trellis/TNScript.h"

#include <string>
#include <vector>

namespace Vireo {

// Script steps as XML text, the form the step clipboard carries: a
// <steps> element of <step id enabled option bits state> elements holding
// <number>, <text>, <field table repetition> and <calc type context>
// settings, each with its setting number in n.
class XMLScriptStep {
public:
    static constexpr const char* kRootElement = "steps";
    static std::string GenerateScriptSteps(const std::vector<TNScriptStep>& steps);
    // One <step> element of that form.
    static std::string GenerateStep(const TNScriptStep& step);
};

}

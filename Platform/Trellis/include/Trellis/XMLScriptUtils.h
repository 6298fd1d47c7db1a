#pragma once

#include "Trellis/TN_XML_Results.h"

namespace Vireo {

// Helpers of the script vocabulary of the XML layer.
class XMLScriptUtils {
public:
    // A group of scripts: a <group> element, whose contents follow it as
    // the next element; neither is an item of a list of steps or themes.
    static bool IsScriptGroup(const TN_XML_Result& element) { return element.GetName().str() == kGroupElement; }

    static constexpr char16_t kGroupElement[] = u"group";
};

}

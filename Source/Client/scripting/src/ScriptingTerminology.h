#pragma once

#include <cstdint>
#include <vector>

// The program's scripting terminology for "English", in the terminology
// resource layout: the events of the handler table and the classes of the
// scripting tree with their properties and element key forms.
std::vector<uint8_t> ScriptingTerminologyAETE();

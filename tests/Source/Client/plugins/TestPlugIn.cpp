// A tiny plug-in: its identifier comes from the build; it keeps the
// callbacks it is handed so the test can call back through them.
#include "app/TNPlugIns.h"

namespace {
const TNPlugInCallbacks* sGiven = nullptr;
}

extern "C" {
__attribute__((visibility("default"))) const char* TNPlugInIdentifier() { return TN_PLUGIN_ID; }
__attribute__((visibility("default"))) void TNPlugInInit(const TNPlugInCallbacks* callbacks) { sGiven = callbacks; }
__attribute__((visibility("default"))) const TNPlugInCallbacks* TNPlugInGivenCallbacks() { return sGiven; }
}

// A tiny plug-in: its identifier comes from the build; it keeps the
// callbacks it is handed so the test can call back through them. When it
// is opened, its constructor appends its identifier to the file
// $TN_PLUGIN_MARKER names.
#include "app/TNPlugIns.h"

#include <cstdio>
#include <cstdlib>

namespace {
const TNPlugInCallbacks* sGiven = nullptr;

__attribute__((constructor)) void MarkOpened()
{
    if (const char* marker = std::getenv("TN_PLUGIN_MARKER"))
        if (FILE* f = std::fopen(marker, "a")) {
            std::fputs(TN_PLUGIN_ID "\n", f);
            std::fclose(f);
        }
}
}

extern "C" {
__attribute__((visibility("default"))) const char* TNPlugInIdentifier() { return TN_PLUGIN_ID; }
__attribute__((visibility("default"))) void TNPlugInInit(const TNPlugInCallbacks* callbacks) { sGiven = callbacks; }
__attribute__((visibility("default"))) const TNPlugInCallbacks* TNPlugInGivenCallbacks() { return sGiven; }
}

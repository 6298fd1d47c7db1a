// A tiny plug-in: its identifier comes from the build; it keeps the
// callbacks it is handed so the test can call back through them. When it
// is opened, its constructor appends its identifier to the file
// $TN_PLUGIN_MARKER names; its preferences entry appends "preferences"
// and the identifier.
#include "app/TNPlugIns.h"

#include <cstdio>
#include <cstdlib>

namespace {
const TNPlugInCallbacks* sGiven = nullptr;

void Mark(const char* line)
{
    if (const char* marker = std::getenv("TN_PLUGIN_MARKER"))
        if (FILE* f = std::fopen(marker, "a")) {
            std::fputs(line, f);
            std::fclose(f);
        }
}

__attribute__((constructor)) void MarkOpened() { Mark(TN_PLUGIN_ID "\n"); }
}

extern "C" {
__attribute__((visibility("default"))) const char* TNPlugInIdentifier() { return TN_PLUGIN_ID; }
__attribute__((visibility("default"))) void TNPlugInInit(const TNPlugInCallbacks* callbacks) { sGiven = callbacks; }
__attribute__((visibility("default"))) const TNPlugInCallbacks* TNPlugInGivenCallbacks() { return sGiven; }
__attribute__((visibility("default"))) const char* TNPlugInDescription() { return "Test plug-in " TN_PLUGIN_ID; }
__attribute__((visibility("default"))) void TNPlugInPreferences() { Mark("preferences " TN_PLUGIN_ID "\n"); }
}

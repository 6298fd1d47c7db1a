/*
 * Answers each script text with error 3, without reading it.
 */
#include "AS.h"

int AS_ExecuteAppleScript(const Vireo::unistring&)
{
    constexpr int kNoScriptingHost = 3;
    return kNoScriptingHost;
}

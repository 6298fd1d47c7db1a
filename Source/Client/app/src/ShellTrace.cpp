/*
 * Passes trace steps to one shared sink and drops them while none is set.
 */
#include "app/ShellTrace.h"

namespace {

ShellTraceSink& Sink()
{
    static ShellTraceSink sink;
    return sink;
}

}

void SHELL_SetTraceSink(ShellTraceSink sink) { Sink() = std::move(sink); }

void SHELL_Trace(std::string_view step)
{
    if (Sink())
        Sink()(step);
}

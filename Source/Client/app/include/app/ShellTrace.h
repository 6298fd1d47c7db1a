#pragma once

#include <functional>
#include <string_view>

// A sink for the shell's start-up, idle and shut-down steps; tests read
// the order from it. Without a sink nothing is recorded.
using ShellTraceSink = std::function<void(std::string_view step)>;

void SHELL_SetTraceSink(ShellTraceSink sink);
void SHELL_Trace(std::string_view step);

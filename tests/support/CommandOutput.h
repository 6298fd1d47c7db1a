#pragma once

#include <string>

namespace tn::test {

// What a shell command writes to its standard output; empty when it cannot run.
std::string CommandOutput(const std::string& command);

}

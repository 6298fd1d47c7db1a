#pragma once

#include <string>
#include <vector>

// Runs the program with the arguments, each as it stands (never through a
// shell), and waits for it; true when it ran and exited with 0.
bool XRunProgram(const std::string& program, const std::vector<std::string>& arguments);
// Starts the program with the arguments (never through a shell) and returns
// at once, the program reaped in the background when it ends; true when it
// started.
bool XStartProgram(const std::string& program, const std::vector<std::string>& arguments);

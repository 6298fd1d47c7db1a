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
// Starts the program as XStartProgram does, then gives it up to grace
// milliseconds: false when it could not start or ended within them with
// a failure. A program still running then is left to run.
bool XStartProgramChecked(const std::string& program, const std::vector<std::string>& arguments, int graceMilliseconds);
// Runs the program (never through a shell) and keeps at most maximum bytes
// of its standard output; true when it ran and exited with 0.
bool XProgramOutput(const std::string& program, const std::vector<std::string>& arguments, std::string& output,
    size_t maximum = 65536);
// Whether a program of that name is found on the PATH (a name with a
// slash is taken as it stands) and may be run.
bool XProgramOnPath(const std::string& program);

#pragma once

#include <string>

// Installs the program's one implementation of each interface the lower
// folders call up through; the program and its tests install the same.
void PROGRAM_InstallShells();
// Empty when every lower folder has its shell, else a line for each missing one.
std::string PROGRAM_MissingShells();
// The start-up check: a missing shell is named and the program aborts.
void PROGRAM_CheckShells();

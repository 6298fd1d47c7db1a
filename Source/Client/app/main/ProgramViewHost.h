#pragma once

// Installs the program's answers to the windows' root views: gestures
// become the shell's commands. Once per process; later calls do nothing.
void PROGRAM_InstallViewHost();

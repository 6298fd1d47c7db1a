#pragma once

#include "Plinth/unistring.h"
#include "Stratum/DBError.h"

#include <cstdint>
#include <filesystem>

// The help pages and the sample files that come in the program's folder:
// <program folder>/<help folder (329, 486)>[/<language folder (329, 1160)>]/<file>,
// the quick-start files (329, 1164 to 1169) lying directly in the help
// folder.

// The folder the quick-start solution is copied into lies in this one;
// by default $HOME/Documents.
extern std::filesystem::path gTNDocumentsFolder;

// Opens the web page whose address is resource (329, index); false when it
// was not opened (or open is false).
bool TNOpenHelpWebPage(bool open, int16_t resourceIndex);
// The help file named by resource (329, index); error 822 (the file name
// as parameter text) when it is missing.
Vireo::DBError GetTNHelpFilePath(std::filesystem::path& path, int16_t resourceIndex);
// Copies the help file into the folder of destination under its own name
// (destination becomes that path) unless a file is there already, and
// opens it when open is set.
Vireo::DBError CopyInternalSolutionFile(int16_t resourceIndex, std::filesystem::path& destination, bool open);
// Copies the quick-start solution into <documents>/Tablinum/QuickStart and
// opens its main file; without force only when the getting-started
// preference asks for it. A failure is shown.
void OpenQuickStartDatabase(bool force);

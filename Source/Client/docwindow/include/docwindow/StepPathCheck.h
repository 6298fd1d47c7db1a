#pragma once

#include "Plinth/Error.h"

#include <filesystem>
#include <vector>

class TNDocWindow;

// Whether a step of the window's file may use a path on this machine: a
// file on a host may reach beyond the user's documents and the temporary
// folder only once the user agrees, and never by "..".
Vireo::Error FLTR_CheckStepPath(TNDocWindow& window, const std::filesystem::path& path);
// The same for the file a step reads from its candidates: the first that
// is a file; none such is not checked (the step reports it missing).
Vireo::Error FLTR_CheckStepFile(TNDocWindow& window, const std::vector<std::filesystem::path>& candidates);

#pragma once

#include "Plinth/Error.h"
#include "Plinth/QuadChar.h"

#include <cstdint>
#include <filesystem>
#include <vector>

class DSScriptRuntimeBase;
class TNDocWindow;

namespace Vireo {
struct TNScriptStep;
}

// Installs the import and export script steps.
void IMPEXP_Install();

// Writes the window's found set, the fields in order, to the file.
Vireo::Error IMPEXP_ExportFoundSet(TNDocWindow& window, const std::filesystem::path& path, Vireo::QuadChar type,
    const std::vector<uint64_t>& fields);
// The export type a file name extension names (tab, csv, mer, htm, dbf,
// xlsx, xml); a name without one of them is tab-separated.
Vireo::QuadChar IMPEXP_ExportTypeOf(const std::filesystem::path& path);

// Export Records: the step's file (its folder the database file's when
// relative), its type (setting 7, else the file's extension) and fields
// (setting 8, names separated by commas; all fields of the layout's table
// when none); with a dialog the save panel asks for the file first.
Vireo::Error IMPEXP_ExportRecordsStep(DSScriptRuntimeBase& runtime, const Vireo::TNScriptStep& step);

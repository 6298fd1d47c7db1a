#pragma once

#include "Plinth/Error.h"
#include "Plinth/QuadChar.h"

#include <cstdint>
#include <filesystem>
#include <vector>

class DSScriptRuntimeBase;
class TNDocWindow;

namespace Vireo {
class DBSchema;
struct TNScriptStep;
}

// Installs the import and export script steps.
void IMPEXP_Install();

// Writes the window's found set, the fields in order, to the file.
Vireo::Error IMPEXP_ExportFoundSet(TNDocWindow& window, const std::filesystem::path& path, Vireo::QuadChar type,
    const std::vector<uint64_t>& fields);
// The fields of a table an export offers, in creation order: summary
// fields are left out (they need the records grouped).
std::vector<uint64_t> IMPEXP_ExportableFields(Vireo::DBSchema& schema, uint64_t table);
// The export type a file name extension names (tab, csv, mer, htm, dbf,
// xlsx, xml); a name without one of them is tab-separated.
Vireo::QuadChar IMPEXP_ExportTypeOf(const std::filesystem::path& path);

// Asks for the export file and its type (the type pop-up starts on the
// given one); false when cancelled.
bool ChooseExportFile(std::filesystem::path& path, Vireo::QuadChar& type);
// File > Export Records: the file and its type, the fields, the export.
void IMPEXP_ExportRecords(TNDocWindow& window);

// Export Records: the step's file (its folder the database file's when
// relative), its type (setting 7, else the file's extension) and fields
// (setting 8, names separated by commas; the exportable fields of the
// layout's table when none); with a dialog the save panel asks for the file first.
Vireo::Error IMPEXP_ExportRecordsStep(DSScriptRuntimeBase& runtime, const Vireo::TNScriptStep& step);

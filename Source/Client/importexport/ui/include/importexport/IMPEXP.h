#pragma once

#include "Plinth/Error.h"
#include "Plinth/QuadChar.h"
#include "Trellis/TNXMLExportProfile.h"

#include <cstdint>
#include <filesystem>
#include <vector>

class DSScriptRuntimeBase;
class TNDocWindow;

namespace Vireo {
class DBSchema;
struct TNExportOptions;
struct TNScriptStep;
}

// Installs the import and export script steps.
void IMPEXP_Install();

// Writes the window's found set to the file as the options say, the
// layout's data formats applied when they ask.
Vireo::Error IMPEXP_ExportFoundSet(TNDocWindow& window, const std::filesystem::path& path, Vireo::QuadChar type,
    const Vireo::TNExportOptions& options);
// The fields of a table an export offers, in creation order: summary
// fields are left out (they need the records grouped).
std::vector<uint64_t> IMPEXP_ExportableFields(Vireo::DBSchema& schema, uint64_t table);
// The export type a file name extension names (tab, csv, mer, htm, dbf,
// xlsx, xml); a name without one of them is tab-separated.
Vireo::QuadChar IMPEXP_ExportTypeOf(const std::filesystem::path& path);

// Asks for the export file and its type (the type pop-up starts on the
// given one); false when cancelled.
bool ChooseExportFile(std::filesystem::path& path, Vireo::QuadChar& type);
// File > Export Records: the file and its type, an XML export's format and
// style sheet, the fields, the export.
void IMPEXP_ExportRecords(TNDocWindow& window);

// The fields of the layout's own table that its field objects show, in
// object order, each once.
std::vector<uint64_t> IMPEXP_LayoutFields(TNDocWindow& window);
// File > Save Records as Excel: the workbook's file, then the found set with
// a row of field names and a column per field of the layout.
void IMPEXP_SaveAsExcel(TNDocWindow& window);

// Export Records: the step's file (its folder the database file's when
// relative), its type (setting 7, else the file's extension) and fields
// (setting 8, names separated by commas; the exportable fields of the
// layout's table when none); with a dialog the save panel asks for the file first,
// and an XML export's options are asked for as the menu's export asks.
// An XML export goes through the style sheet its options name (refused
// when the files, location or calculation name none that can be had; a
// location may be an http or https address).
Vireo::Error IMPEXP_ExportRecordsStep(DSScriptRuntimeBase& runtime, const Vireo::TNScriptStep& step);
// Where an export step keeps its XML options: the format, the style
// sheet's source, its files (a path list), location text and calculation.
inline constexpr uint16_t IMPEXP_kXMLFormatSetting = 60, IMPEXP_kXMLSourceSetting = 61, IMPEXP_kXMLFilesSetting = 62,
                          IMPEXP_kXMLLocationSetting = 63, IMPEXP_kXMLCalculationSetting = 64;
Vireo::TNXMLExportProfile IMPEXP_GetStepXMLExportProfile(const Vireo::TNScriptStep& step);
void IMPEXP_SetStepXMLExportProfile(Vireo::TNScriptStep& step, const Vireo::TNXMLExportProfile& profile);
// Save Records as Excel: the step's file as Export Records takes it, the
// layout's fields.
Vireo::Error IMPEXP_SaveAsExcelStep(DSScriptRuntimeBase& runtime, const Vireo::TNScriptStep& step);
// Import Records: the step's file as Export Records takes it, its type
// (setting 7, else guessed), into the layout's table, the columns paired
// with fields by name; with a dialog the import asks as the menu's does.
Vireo::Error IMPEXP_ImportRecordsStep(DSScriptRuntimeBase& runtime, const Vireo::TNScriptStep& step);

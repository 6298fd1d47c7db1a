#pragma once

#include "docwindow/StepPathCheck.h"

#include "Plinth/Error.h"

#include <cstdint>
#include <filesystem>
#include <vector>

class DSScriptRuntimeBase;
class TNDocWindow;

namespace Vireo {
class DBData;
struct TNScriptStep;
}

// The panels that pick a file for a container, each with its type pop-up
// and, unless noReferenceOption, whether only a reference is stored:
// 0 chosen, 1 cancelled. The picture types are a set of the bits
// 0x20 EPS, 0x04 GIF, 0x01 JPEG, 0x08 BMP, 0x02 PNG, 0x10 TIFF, 0x40 SVG.
Vireo::Error FLTR_AskImportPictFile(std::filesystem::path& path, bool* storeReference, bool noReferenceOption,
    uint32_t typeSet, int16_t prompt);
Vireo::Error FLTR_AskImportPDFFile(std::filesystem::path& path, bool* storeReference, bool noReferenceOption);
Vireo::Error FLTR_AskImportAudioVideo(std::filesystem::path& path, bool* storeReference, bool noReferenceOption);
// The compression choice is offered when compress is given (in and out).
Vireo::Error FLTR_AskImportFile(std::filesystem::path& path, bool* storeReference, bool noReferenceOption,
    bool* compress = nullptr);
// The save panel of an export, with its open and mail choices unless
// noOptions: 0 chosen, 1 cancelled.
Vireo::Error FLTR_AskExportFile(std::filesystem::path& path, bool* openAutomatically, bool* createEmail, bool noOptions,
    int16_t prompt);

// While a panel above runs: true hides the file, by the type chosen in
// its pop-up.
bool PicImportFileFilterProc(const std::filesystem::path& file);
bool ImportAudioVideoFileFilterProc(const std::filesystem::path& file);
bool AllFilesFilterProc(const std::filesystem::path& file);

// The commands on the active container field: insert a picture, PDF,
// audio or video, or any file; export the field's contents. A script step
// may name the file (text setting 1, a path list relative to the file),
// store only a reference, and for an export open or mail the file.
Vireo::Error FLTR_ImportPict(TNDocWindow& window, const Vireo::TNScriptStep* step = nullptr);
Vireo::Error FLTR_ImportPDFIntoContainer(TNDocWindow& window, const Vireo::TNScriptStep* step = nullptr);
Vireo::Error FLTR_ImportAudioVideo(TNDocWindow& window, const Vireo::TNScriptStep* step = nullptr);
Vireo::Error FLTR_ImportFile(TNDocWindow& window, const Vireo::TNScriptStep* step = nullptr);
Vireo::Error FLTR_ExportFile(TNDocWindow& window, const Vireo::TNScriptStep* step = nullptr);
// A referenced file that is gone: 100, after offering to insert the picture
// or file again (unless a script captures errors), whose answer is the
// result then. 0 when the file is there or the value is no reference.
Vireo::Error FLTR_TryReloadFileRefObject(TNDocWindow& window, Vireo::DBData& value);

// The script steps Insert Picture (56), Insert File (131), Export Field
// Contents (132), Insert PDF (158) and Insert Audio/Video (159).
void FLTR_InstallSteps();

// Commands cmd::kInsertFile, cmd::kExportFieldContents, cmd::kInsertPicture, cmd::kInsertAudioOrVideo, cmd::kInsertPDF
// from the menus; errors shown.
void BRWS_DoFieldImportExport(TNDocWindow& window, unsigned int command);
// Whether the window's active object is a container field that may change.
bool Allow_Insert_Image(const TNDocWindow* window);

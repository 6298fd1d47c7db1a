#pragma once

#include "Plinth/Error.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

class IPrintInfo;
class NSPrintInfo;
class NovaDocPrintJobBase;
class PageFormat;
class PrintSettings;
class TNDocWindow;

// What a job of the window takes from it: the column titles of a table,
// and the layout shown again once the job gives the window its mode back.
void SetUpDocWindowPrintJob(NovaDocPrintJobBase& job, TNDocWindow& window);
// The print info of the file's page format and settings, with the margins
// of a layout that has its own and whether it has facing pages. A mirrored
// job prints both sides to the smaller of left and right, the page's own
// kept as the unmirrored margins; a preview keeps them as they are.
void SetUpDocWindowPrintInfo(IPrintInfo& info, const TNDocWindow& window, const PageFormat& format,
    const PrintSettings* settings, bool mirrored);

// Sets where a job goes in its print info; an error (its reason in the
// string) stops the job before anything is printed.
using PrintDestination = std::function<Vireo::Error(NSPrintInfo&, std::string&)>;

// The print command: the window's found set with its file's page format,
// print settings and print type, where destination sends it; without one
// where the settings say (a saved file destination is refused: the user
// chooses files). The engine task's progress shows when asked. 3 where
// the window cannot print; the reason in reason.
Vireo::Error DoPlatformPrintJobForNovaDocWindow(TNDocWindow& window, bool showProgress,
    const PrintDestination& destination, std::string& reason);
// Another program's print with the settings its event gives (page range,
// copies, page numbers), always to a printer: the settings' one when the
// print system lists it, else the default queue.
Vireo::Error DoPlatformPrintJobForNovaDocWindowFromExternalSystem(TNDocWindow& window, const PrintSettings& settings,
    std::string& reason);

// Prints the window's found set into a PDF file on the page format, with
// the settings' page range and numbering and the print type; nothing is
// left of a job that fails. A script step without its dialog shows no progress.
Vireo::Error PrintDocWindowToPDFFile(TNDocWindow& window, const std::filesystem::path& path, const PageFormat& format,
    const PrintSettings& settings, int16_t printType);

// Prints the same into a private temporary PDF and sends it as one job to
// the printer queue, with the settings' copies and collation and the page
// format's paper; the file is removed afterwards. A failed print sends no
// job; error 3 when the queue is not listed or refuses it (the reason in error).
Vireo::Error PrintDocWindowToPrinter(TNDocWindow& window, const std::string& queue, const PageFormat& format,
    const PrintSettings& settings, int16_t printType, std::string& error);

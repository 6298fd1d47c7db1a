#pragma once

#include "Plinth/Error.h"

#include <cstdint>
#include <filesystem>
#include <string>

class IPrintInfo;
class NovaDocPrintJobBase;
class PageFormat;
class PrintSettings;
class TNDocWindow;

// What a job of the window takes from it: the column titles of a table.
void SetUpDocWindowPrintJob(NovaDocPrintJobBase& job, TNDocWindow& window);
// The print info of the file's page format and settings, with the margins
// of a layout that has its own (mirrored on even pages with facing pages).
void SetUpDocWindowPrintInfo(IPrintInfo& info, const TNDocWindow& window, const PageFormat& format,
    const PrintSettings* settings);

// Prints the window's found set into a PDF file on the page format, with
// the settings' page range and numbering and the print type; nothing is
// left of a job that fails.
Vireo::Error PrintDocWindowToPDFFile(TNDocWindow& window, const std::filesystem::path& path, const PageFormat& format,
    const PrintSettings& settings, int16_t printType);

// Prints the same into a private temporary PDF and sends it as one job to
// the printer queue, with the settings' copies and collation and the page
// format's paper; the file is removed afterwards. A failed print sends no
// job; error 3 when the queue refuses it (its reason in error).
Vireo::Error PrintDocWindowToPrinter(TNDocWindow& window, const std::string& queue, const PageFormat& format,
    const PrintSettings& settings, int16_t printType, std::string& error);

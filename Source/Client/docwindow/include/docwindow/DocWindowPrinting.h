#pragma once

#include "Plinth/Error.h"

#include <cstdint>
#include <filesystem>

class PageFormat;
class PrintSettings;
class TNDocWindow;

// Prints the window's found set into a PDF file on the page format, with
// the settings' page range and numbering and the print type; nothing is
// left of a job that fails.
Vireo::Error PrintDocWindowToPDFFile(TNDocWindow& window, const std::filesystem::path& path, const PageFormat& format,
    const PrintSettings& settings, int16_t printType);

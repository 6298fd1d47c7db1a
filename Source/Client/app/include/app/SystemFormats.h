#pragma once

#include "Stratum/DBData.h"

#include <cstdint>

// The file's option: its windows ask once whether to show values in the
// system's formats, when those differ from the file's.
constexpr uint16_t kFileOptionAskSystemFormats = 0x200;
// The file's formats give way to the system's.
constexpr uint16_t kFileOptionUseSystemFormats = 0x400;

// The formats values are written in: the system's (the process's locale)
// and the ones a file stores its values in.
Vireo::DBLocale SYSFMT_SystemLocale();
Vireo::DBLocale SYSFMT_FileLocale();
// Decimal and grouping separators, date order or date separator differ.
bool SYSFMT_FormatsDiffer(const Vireo::DBLocale& a, const Vireo::DBLocale& b);

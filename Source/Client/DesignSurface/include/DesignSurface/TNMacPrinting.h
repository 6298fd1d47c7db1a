#pragma once

#include "CorePrinting/PMPrintSession.h"
#include "Plinth/unistring.h"

#include <optional>

// The printer and destination of a printing session.
std::optional<PMPrinter> FindPrinterByName(const Vireo::unistring& name);
void TNMacSetPrinter(PMPrintSession* session, const Vireo::unistring& name);
// Null without a session or when its printer is the generic one.
std::optional<Vireo::unistring> TNMacGetPrinter(const PMPrintSession* session);
OSStatus TNMacSetPrintDestination(PMPrintSession* session, PMPrintSettings* settings, PMDestinationType type,
    const std::optional<Vireo::unistring>& format, const std::optional<Vireo::unistring>& location);

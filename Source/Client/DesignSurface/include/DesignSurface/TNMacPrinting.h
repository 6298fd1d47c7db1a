#pragma once

#include "CorePrinting/PMPrintSession.h"
#include "Plinth/unistring.h"

#include <optional>

class NSPrintInfo;

// The printer and destination of a printing session.
std::optional<PMPrinter> FindPrinterByName(const Vireo::unistring& name);
void TNMacSetPrinter(PMPrintSession* session, const Vireo::unistring& name);
// Null without a session or when its printer is the generic one.
std::optional<Vireo::unistring> TNMacGetPrinter(const PMPrintSession* session);
OSStatus TNMacSetPrintDestination(PMPrintSession* session, PMPrintSettings* settings, PMDestinationType type,
    const std::optional<Vireo::unistring>& format, const std::optional<Vireo::unistring>& location);

// The same for a print info: its printer when the print system lists one
// by the name; the disposition and saving URL of the destination type and
// location (the settings and the format are not used).
void TNMacSetPrinter(NSPrintInfo& info, const Vireo::unistring& name);
void TNMacSetPrintDestination(NSPrintInfo& info, PMPrintSettings* settings, PMDestinationType type,
    const std::optional<Vireo::unistring>& format, const std::optional<Vireo::unistring>& location);

// Moving the printer and the destination between a session and a print info.
void TNMacSyncPrinterFromCore(NSPrintInfo& info, const PMPrintSession* session);
void TNMacSyncPrinterToCore(const NSPrintInfo& info, PMPrintSession* session);
// The destination of settings in session, applied to the print info.
void TNMacSyncPrintDestinationFromCore(NSPrintInfo& info, const PMPrintSession* session,
    const PMPrintSettings* settings);
// The destination of the print info's own session and settings, made that
// of settings in session.
void TNMacSyncPrintDestinationToCore(const NSPrintInfo& info, PMPrintSession* session, PMPrintSettings* settings);

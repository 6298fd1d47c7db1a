#pragma once

#include "CorePrinting/PMPageFormat.h"
#include "CorePrinting/PMPrintSettings.h"
#include "CorePrinting/PMPrinter.h"

#include <optional>
#include <string>
#include <vector>

// A printing session: the current printer and the defaults and checks of
// formats and settings.
class PMPrintSession : public Vireo::RefCountedObj {
public:
    // Empty: the print system's default queue, else the generic printer.
    std::string currentPrinter;
};

using PMPrintSessionRef = Vireo::RefCountedObjPtr<PMPrintSession>;

OSStatus PMCreateSession(PMPrintSessionRef& session);

OSStatus PMSessionDefaultPageFormat(PMPrintSession& session, PMPageFormat& format);
OSStatus PMSessionValidatePageFormat(PMPrintSession& session, PMPageFormat& format, bool* changed);
OSStatus PMSessionDefaultPrintSettings(PMPrintSession& session, PMPrintSettings& settings);
OSStatus PMSessionValidatePrintSettings(PMPrintSession& session, PMPrintSettings& settings, bool* changed);

// The current printer; there always is one: the generic printer has an
// empty name and the system's papers.
OSStatus PMSessionGetCurrentPrinter(const PMPrintSession& session, PMPrinter& printer);
OSStatus PMSessionSetCurrentPMPrinter(PMPrintSession& session, const PMPrinter& printer);
OSStatus PMPrinterGetPaperList(const PMPrinter& printer, std::vector<PMPaper>& papers);
OSStatus PMPaperCreateCustom(const PMPrinter& printer, const std::string& identifier, const std::string& name,
    double width, double height, const PMPaper::Margins& margins, PMPaper& paper);

OSStatus PMSessionSetDestination(PMPrintSession& session, PMPrintSettings& settings, PMDestinationType type,
    const std::optional<Vireo::unistring>& format, const std::optional<Vireo::unistring>& location);
OSStatus PMSessionGetDestinationType(const PMPrintSession& session, const PMPrintSettings& settings,
    PMDestinationType& type);
OSStatus PMSessionCopyDestinationFormat(const PMPrintSession& session, const PMPrintSettings& settings,
    std::optional<Vireo::unistring>& format);
OSStatus PMSessionCopyDestinationLocation(const PMPrintSession& session, const PMPrintSettings& settings,
    std::optional<Vireo::unistring>& location);

/*
 * Carries the chosen printer and print destination between an NSPrintInfo and a core printing
 * session, in both directions. The setters are overloaded on the target, session or NSPrintInfo,
 * and the sync functions read one side and pass the result to the setter of the other. Printers
 * cross over by name. When a value cannot be read or matched, the target is left as it was.
 */
#include "DesignSurface/TNMacPrinting.h"

#include "AppKit/NSPrintInfo.h"
#include "AppKit/NSString.h"

// Looks for an exact match of the UTF-8 name, case included, and returns a copy of the first one.
// An empty name and a failed listing give the same result as an unknown printer.
std::optional<PMPrinter> FindPrinterByName(const Vireo::unistring& name)
{
    if (name.empty())
        return std::nullopt;
    const std::string wanted = name.ToUTF8();
    std::vector<PMPrinter> printers;
    if (PMServerCreatePrinterList(kPMServerLocal, printers) != kPMNoError)
        return std::nullopt;
    for (PMPrinter& printer : printers)
        if (printer.GetName() == wanted)
            return printer;
    return std::nullopt;
}

void TNMacSetPrinter(PMPrintSession* session, const Vireo::unistring& name)
{
    if (!session)
        return;
    // An unknown name leaves the session's current printer in place, and the caller is not told.
    if (std::optional<PMPrinter> printer = FindPrinterByName(name))
        PMSessionSetCurrentPMPrinter(*session, *printer);
}

std::optional<Vireo::unistring> TNMacGetPrinter(const PMPrintSession* session)
{
    // Starts with an empty name, so a session that reports no printer is caught by the empty-name
    // test below.
    PMPrinter printer { std::string() };
    // Any status other than 0 is a failure. The null test must come first because the session is
    // dereferenced right after it.
    if (!session || PMSessionGetCurrentPrinter(*session, printer) || printer.GetName().empty())
        return std::nullopt;
    return Vireo::unistring::FromUTF8(printer.GetName());
}

OSStatus TNMacSetPrintDestination(PMPrintSession* session, PMPrintSettings* settings, PMDestinationType type,
    const std::optional<Vireo::unistring>& format, const std::optional<Vireo::unistring>& location)
{
    if (!session || !settings)
        return kPMInvalidParameter;
    return PMSessionSetDestination(*session, *settings, type, format, location);
}

void TNMacSetPrinter(NSPrintInfo& info, const Vireo::unistring& name)
{
    // Without a printer of that name, info keeps the one it has.
    if (NSRef<NSPrinter> printer = NSPrinter::printerWithName(name.ToUTF8()))
        info.setPrinter(std::move(printer));
}

void TNMacSetPrintDestination(NSPrintInfo& info, PMPrintSettings*, PMDestinationType type,
    const std::optional<Vireo::unistring>&, const std::optional<Vireo::unistring>& location)
{
    // A type without a matching disposition gives null, and then neither the disposition nor the
    // saving location is touched.
    const char* disposition = NSPrintJobDispositionForDestination(type);
    if (!disposition)
        return;
    info.setJobDisposition(disposition);
    if (location)
        info.dictionary().setObjectForKey(NSString::stringWithUTF8String(location->ToUTF8()), NSPrintJobSavingURL);
}

void TNMacSyncPrinterFromCore(NSPrintInfo& info, const PMPrintSession* session)
{
    if (std::optional<Vireo::unistring> name = TNMacGetPrinter(session))
        TNMacSetPrinter(info, *name);
}

void TNMacSyncPrinterToCore(const NSPrintInfo& info, PMPrintSession* session)
{
    // The name is looked up again among the local printers, so one that is not listed there does
    // not change the session.
    if (const NSPrinter* printer = info.printer())
        TNMacSetPrinter(session, Vireo::unistring::FromUTF8(printer->name()));
}

namespace {

struct Destination {
    PMDestinationType type = kPMDestinationPrinter;
    std::optional<Vireo::unistring> format, location;
};

// False when the session cannot tell.
bool CopyDestination(const PMPrintSession& session, const PMPrintSettings& settings, Destination& out)
{
    // Stops at the first call that fails, so out may be only partly filled and must not be used
    // after a false result.
    return PMSessionGetDestinationType(session, settings, out.type) == kPMNoError
        && PMSessionCopyDestinationFormat(session, settings, out.format) == kPMNoError
        && PMSessionCopyDestinationLocation(session, settings, out.location) == kPMNoError;
}

}

void TNMacSyncPrintDestinationFromCore(NSPrintInfo& info, const PMPrintSession* session,
    const PMPrintSettings* settings)
{
    Destination d;
    // The NSPrintInfo overload ignores its settings argument, so null can be passed.
    if (session && settings && CopyDestination(*session, *settings, d))
        TNMacSetPrintDestination(info, nullptr, d.type, d.format, d.location);
}

void TNMacSyncPrintDestinationToCore(const NSPrintInfo& info, PMPrintSession* session, PMPrintSettings* settings)
{
    Destination d;
    // Reads from the session and settings that info itself holds. The targets may be null: the
    // setter checks them and returns an error, which is dropped here.
    if (CopyDestination(info.PMPrintSession(), info.PMPrintSettings(), d))
        TNMacSetPrintDestination(session, settings, d.type, d.format, d.location);
}

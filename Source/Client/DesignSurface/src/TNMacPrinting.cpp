#include "DesignSurface/TNMacPrinting.h"

std::optional<PMPrinter> FindPrinterByName(const Vireo::unistring& name)
{
    if (name.empty())
        return std::nullopt;
    const std::string wanted = name.ToUTF8();
    for (PMPrinter& printer : PMPrinter::List())
        if (printer.GetName() == wanted)
            return printer;
    return std::nullopt;
}

void TNMacSetPrinter(PMPrintSession* session, const Vireo::unistring& name)
{
    if (!session)
        return;
    if (std::optional<PMPrinter> printer = FindPrinterByName(name))
        PMSessionSetCurrentPMPrinter(*session, *printer);
}

std::optional<Vireo::unistring> TNMacGetPrinter(const PMPrintSession* session)
{
    PMPrinter printer { std::string() };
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

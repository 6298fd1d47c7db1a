/*
 * Fills in, checks and mends page formats and print settings, and tells which printer a session
 * prints to. The two validate functions repair a value in place and report it through changed, not
 * through the status. The session holds the chosen printer by name, while the destination is kept
 * in the print settings.
 */
#include "CorePrinting/PMPrintSession.h"

OSStatus PMCreateSession(PMPrintSessionRef& session)
{
    session = Vireo::MakeRefCounted<PMPrintSession>();
    return kPMNoError;
}

OSStatus PMSessionDefaultPageFormat(PMPrintSession&, PMPageFormat& format)
{
    // US Letter whatever the system's paper, as files have always started.
    format.paper = PMPaper::ForSize(612, 792, 0.5);
    // ForSize answers with the custom name when no listed paper lies within half a point of
    // Letter. The paper is then spelled out here, so the default keeps neither that name nor the
    // custom margins.
    if (format.paper.name == PMPaper::kCustomName)
        format.paper = { "letter", 612, 792, {} };
    format.orientation = kPMPortrait;
    format.scale = 100;
    return kPMNoError;
}

OSStatus PMSessionValidatePageFormat(PMPrintSession& session, PMPageFormat& format, bool* changed)
{
    const bool valid = format.orientation >= kPMPortrait && format.orientation <= kPMReverseLandscape
        && format.scale > 0 && format.scale <= 10000 && format.paper.width > 0 && format.paper.height > 0;
    // One bad field resets the whole format: a landscape format with scale 0 comes back as
    // portrait Letter at 100 percent.
    if (!valid)
        PMSessionDefaultPageFormat(session, format);
    if (changed)
        *changed = !valid;
    return kPMNoError;
}

OSStatus PMSessionDefaultPrintSettings(PMPrintSession&, PMPrintSettings& settings)
{
    // Job name and destination are left as they are.
    settings.copies = 1;
    settings.firstPage = 1;
    settings.lastPage = kPMPrintAllPages;
    settings.collate = true;
    return kPMNoError;
}

OSStatus PMSessionValidatePrintSettings(PMPrintSession&, PMPrintSettings& settings, bool* changed)
{
    bool fixed = false;
    if (settings.copies < 1) {
        settings.copies = 1;
        fixed = true;
    }
    if (settings.firstPage < 1) {
        settings.firstPage = 1;
        fixed = true;
    }
    // Has to follow the mending of firstPage, as it compares with the mended value: 0 to 0 becomes
    // 1 to 1, and 5 to 3 becomes 5 to 5.
    if (settings.lastPage < settings.firstPage) {
        settings.lastPage = settings.firstPage;
        fixed = true;
    }
    if (changed)
        *changed = fixed;
    return kPMNoError;
}

OSStatus PMSessionGetCurrentPrinter(const PMPrintSession& session, PMPrinter& printer)
{
    if (!session.currentPrinter.empty()) {
        printer = PMPrinter(session.currentPrinter);
        return kPMNoError;
    }
    // With no printer chosen, the default is looked up on each call and not stored in the session.
    // If there is no queue at all the call still succeeds with an unnamed printer, so callers have
    // to look at the name.
    std::optional<PMPrinter> queue = PMPrinter::Default();
    printer = queue ? *queue : PMPrinter(std::string());
    return kPMNoError;
}

OSStatus PMSessionSetCurrentPMPrinter(PMPrintSession& session, const PMPrinter& printer)
{
    session.currentPrinter = printer.GetName();
    return kPMNoError;
}

OSStatus PMPrinterGetPaperList(const PMPrinter&, std::vector<PMPaper>& papers)
{
    papers = PMPaper::List();
    // An empty list counts as an error, though papers has been replaced by then.
    return papers.empty() ? kPMGeneralError : kPMNoError;
}

OSStatus PMPaperCreateCustom(const PMPrinter&, const std::string&, const std::string& name, double width,
    double height, const PMPaper::Margins& margins, PMPaper& paper)
{
    // The negated tests also refuse a NaN width or height. Margins that just meet are refused too:
    // 300 and 312 on a width of 612 leave nothing to print on.
    if (!(width > 0) || !(height > 0) || margins.left + margins.right >= width || margins.top + margins.bottom >= height)
        return kPMInvalidParameter;
    paper = { name, width, height, margins };
    return kPMNoError;
}

OSStatus PMSessionSetDestination(PMPrintSession&, PMPrintSettings& settings, PMDestinationType type,
    const std::optional<Vireo::unistring>& format, const std::optional<Vireo::unistring>& location)
{
    // Checked before anything is assigned, so a refused type keeps the old destination whole. An
    // accepted one replaces format and location as well, and an empty optional clears the earlier
    // value.
    if (type < kPMDestinationPrinter || type > kPMDestinationProcessPDF)
        return kPMInvalidParameter;
    settings.destinationType = type;
    settings.destinationFormat = format;
    settings.destinationLocation = location;
    return kPMNoError;
}

OSStatus PMSessionGetDestinationType(const PMPrintSession&, const PMPrintSettings& settings, PMDestinationType& type)
{
    type = settings.destinationType;
    return kPMNoError;
}

OSStatus PMSessionCopyDestinationFormat(const PMPrintSession&, const PMPrintSettings& settings,
    std::optional<Vireo::unistring>& format)
{
    format = settings.destinationFormat;
    return kPMNoError;
}

OSStatus PMSessionCopyDestinationLocation(const PMPrintSession&, const PMPrintSettings& settings,
    std::optional<Vireo::unistring>& location)
{
    location = settings.destinationLocation;
    return kPMNoError;
}

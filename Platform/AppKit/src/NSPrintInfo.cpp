#include "AppKit/NSPrintInfo.h"

#include "AppKit/NSString.h"

const char* const NSPrintSpoolJob = "NSPrintSpoolJob";
const char* const NSPrintSaveJob = "NSPrintSaveJob";
const char* const NSPrintPreviewJob = "NSPrintPreviewJob";
const char* const NSPrintCancelJob = "NSPrintCancelJob";
const char* const NSPrintJobSavingURL = "NSPrintJobSavingURL";

NS_DEFINE_CLASS_FACTORY(NSPrintInfo, NSObject, nullptr)

const char* NSPrintJobDispositionForDestination(PMDestinationType type)
{
    switch (type) {
    case kPMDestinationPrinter:
    case kPMDestinationFax:
    case kPMDestinationProcessPDF:
        return NSPrintSpoolJob;
    case kPMDestinationFile:
        return NSPrintSaveJob;
    case kPMDestinationPreview:
        return NSPrintPreviewJob;
    default:
        return nullptr;
    }
}

NSPrintInfo::NSPrintInfo()
    : m_dictionary(NSMake<NSDictionary>())
    , m_disposition(NSPrintSpoolJob)
{
    PMCreateSession(m_session);
    PMCreatePageFormat(m_format);
    PMSessionDefaultPageFormat(*m_session, *m_format);
    PMCreatePrintSettings(m_settings);
    PMSessionDefaultPrintSettings(*m_session, *m_settings);
    updateFromPMPageFormat();
}

void NSPrintInfo::setPrinter(NSRef<NSPrinter> printer)
{
    m_printer = std::move(printer);
    m_session->currentPrinter = m_printer ? m_printer->name() : std::string();
}

std::string NSPrintInfo::savingURL() const
{
    auto* url = NSDynamicCast<NSString>(m_dictionary->objectForKey(NSPrintJobSavingURL));
    return url ? url->UTF8String() : std::string();
}

void NSPrintInfo::updateFromPMPageFormat()
{
    PMRect paper;
    PMGetUnadjustedPaperRect(*m_format, paper);
    m_paperSize = { paper.right - paper.left, paper.bottom - paper.top };
    PMOrientation orientation = kPMPortrait;
    PMGetOrientation(*m_format, orientation);
    m_orientation = orientation == kPMLandscape || orientation == kPMReverseLandscape ? NSPaperOrientationLandscape
                                                                                     : NSPaperOrientationPortrait;
    double percent = 100;
    PMGetScale(*m_format, percent);
    setScalingFactor(percent / 100);
}

void NSPrintInfo::updateFromPMPrintSettings()
{
    PMDestinationType type = kPMDestinationPrinter;
    if (PMSessionGetDestinationType(*m_session, *m_settings, type) != kPMNoError)
        return;
    if (const char* disposition = NSPrintJobDispositionForDestination(type))
        m_disposition = disposition;
    std::optional<Vireo::unistring> location;
    PMSessionCopyDestinationLocation(*m_session, *m_settings, location);
    m_dictionary->setObjectForKey(location ? NSString::stringWithUTF8String(location->ToUTF8()) : nullptr,
        NSPrintJobSavingURL);
}

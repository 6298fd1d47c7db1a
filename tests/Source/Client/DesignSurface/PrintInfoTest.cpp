// The print info of a job: where the file's printer and destination put
// it, and moving both between it and a printing session.
#include "AppKit/NSPrintInfo.h"
#include "AppKit/NSString.h"
#include "DesignSurface/PrintJob.h"
#include "DesignSurface/PrintSettings.h"
#include "DesignSurface/TNMacPrinting.h"

#include <gtest/gtest.h>

namespace {

using Vireo::unistring;

// Each case starts from a print info preset to cancel, a disposition that none of the known types
// gives, so types 0 and 6 show as ignored when it is still there afterwards. The resulting
// disposition then picks the expected URL: empty where the type was ignored, the given location
// for the others.
TEST(PrintInfoTest, EachDestinationTypeGivesItsDispositionAndALocationTheSavingURL)
{
    struct Case {
        PMDestinationType type;
        const char* disposition;
    };
    // An unknown type leaves the print info as it was.
    for (const Case c : { Case { kPMDestinationPrinter, NSPrintSpoolJob }, Case { kPMDestinationFile, NSPrintSaveJob },
             Case { kPMDestinationFax, NSPrintSpoolJob }, Case { kPMDestinationPreview, NSPrintPreviewJob },
             Case { kPMDestinationProcessPDF, NSPrintSpoolJob }, Case { 0, NSPrintCancelJob },
             Case { 6, NSPrintCancelJob } }) {
        SCOPED_TRACE(c.type);
        NSPrintInfo info;
        info.setJobDisposition(NSPrintCancelJob);
        TNMacSetPrintDestination(info, nullptr, c.type, unistring(u"application/pdf"), unistring(u"file:///tmp/a.pdf"));
        EXPECT_EQ(info.jobDisposition(), c.disposition);
        EXPECT_EQ(info.savingURL(), info.jobDisposition() == NSPrintCancelJob ? "" : "file:///tmp/a.pdf");
    }
    NSPrintInfo info;
    // Without a location the disposition still changes, while the saving URL keeps the empty value
    // a new print info starts with.
    TNMacSetPrintDestination(info, nullptr, kPMDestinationFile, std::nullopt, std::nullopt);
    EXPECT_EQ(info.jobDisposition(), NSPrintSaveJob);
    EXPECT_EQ(info.savingURL(), "");
}

TEST(PrintInfoTest, DestinationsMoveBetweenASessionAndAPrintInfoBothWays)
{
    PMPrintSession& session = *PrintJob::GetPMPrintSession();
    PMPrintSettingsRef settings;
    PMCreatePrintSettings(settings);
    // The destination is kept in the settings passed along with the session, so the copy into the
    // print info below needs both of them.
    PMSessionSetDestination(session, *settings, kPMDestinationFile, unistring(u"application/pdf"),
        unistring(u"file:///tmp/out.pdf"));
    NSPrintInfo info;
    TNMacSyncPrintDestinationFromCore(info, &session, settings.get());
    EXPECT_EQ(info.jobDisposition(), NSPrintSaveJob);
    EXPECT_EQ(info.savingURL(), "file:///tmp/out.pdf");

    // Back into other settings comes the print info's own destination, format included.
    PMSessionSetDestination(info.PMPrintSession(), info.PMPrintSettings(), kPMDestinationPreview,
        unistring(u"application/pdf"), std::nullopt);
    PMPrintSettingsRef other;
    PMCreatePrintSettings(other);
    // The print info's own settings now say preview without a location. The file destination still
    // held by the first settings must not show up in these, and the location must arrive empty
    // although a saving URL was copied into the print info before.
    TNMacSyncPrintDestinationToCore(info, &session, other.get());
    EXPECT_EQ(other->destinationType, kPMDestinationPreview);
    EXPECT_EQ(other->destinationFormat, unistring(u"application/pdf"));
    EXPECT_FALSE(other->destinationLocation);

    // Nothing comes of a missing session or settings.
    NSPrintInfo untouched;
    TNMacSyncPrintDestinationFromCore(untouched, nullptr, settings.get());
    TNMacSyncPrintDestinationFromCore(untouched, &session, nullptr);
    EXPECT_EQ(untouched.jobDisposition(), NSPrintSpoolJob);
    EXPECT_EQ(untouched.savingURL(), "");
}

TEST(PrintInfoTest, TheFilesSettingsInstallTheirSavedDestinationAndNoPrinterThePrintSystemDoesNotList)
{
    PrintSettings settings;
    settings.SetPrinterName(u"No Such Printer Anywhere");
    NSPrintInfo fresh;
    settings.InstallPrinterIntoSession(fresh);
    EXPECT_EQ(fresh.printer(), nullptr) << "an unknown name leaves the default queue";
    EXPECT_EQ(fresh.jobDisposition(), NSPrintSpoolJob) << "no destination saved";

    PMPrintSession& session = *PrintJob::GetPMPrintSession();
    PMSessionSetDestination(session, *settings.GetPMPrintSettings(), kPMDestinationFile, std::nullopt,
        unistring(u"file:///tmp/saved.pdf"));
    // The print info made next has seen neither the session nor its destination, so what it shows
    // after the install can have come only through the saved settings.
    settings.SavePrinterFromSession(&session);
    NSPrintInfo info;
    settings.InstallPrinterIntoSession(info);
    EXPECT_EQ(info.jobDisposition(), NSPrintSaveJob);
    EXPECT_EQ(info.savingURL(), "file:///tmp/saved.pdf");
}

TEST(PrintInfoTest, ThePaperTurnsWithTheOrientationAndTheScaleIsAFactor)
{
    NSPrintInfo info;
    PMSetOrientation(info.PMPageFormat(), kPMLandscape, false);
    PMSetScale(info.PMPageFormat(), 50);
    // Orientation and scale were set on the page format underneath, and the print info's own
    // values follow with this call. A sheet of 612 by 792 turns into 792 by 612, and a scale of 50
    // percent becomes the factor 0.5.
    info.updateFromPMPageFormat();
    EXPECT_EQ(info.orientation(), NSPaperOrientationLandscape);
    EXPECT_EQ(info.paperSize(), (Vireo::CoordSize { 792, 612 }));
    EXPECT_DOUBLE_EQ(info.scalingFactor(), 0.5);
}

}

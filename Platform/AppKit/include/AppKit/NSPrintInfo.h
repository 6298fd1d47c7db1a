#pragma once

#include "AppKit/NSDictionary.h"
#include "AppKit/NSPrinter.h"
#include "CorePrinting/PMPrintSession.h"
#include "Plinth/Coord3x3Matrix.h"

#include <string>

// Where a print job goes.
extern const char* const NSPrintSpoolJob;
extern const char* const NSPrintSaveJob;
extern const char* const NSPrintPreviewJob;
extern const char* const NSPrintCancelJob;
// The dictionary key of a saved job's file URL (an NSString).
extern const char* const NSPrintJobSavingURL;
// The disposition of a job sent to the print system's destination type:
// a file is saved, a preview previewed, the rest spooled; null for a type
// the print system does not know.
const char* NSPrintJobDispositionForDestination(PMDestinationType type);

enum NSPaperOrientation : NSInteger { NSPaperOrientationPortrait = 0, NSPaperOrientationLandscape = 1 };

// What one print operation prints on and where the job goes: the printer,
// the paper turned as the orientation turns it, margins, scale, centring
// and the job's disposition, over a print session, page format and print
// settings of its own.
class NSPrintInfo : public NSObject {
    NS_DECLARE_CLASS(NSPrintInfo)
public:
    // The print system's defaults, spooled to the current printer.
    NSPrintInfo();

    // None: the print system's default queue.
    NSPrinter* printer() const { return m_printer.get(); }
    // Also the current printer of the print info's session.
    void setPrinter(NSRef<NSPrinter> printer);

    Vireo::CoordSize paperSize() const { return m_paperSize; }
    void setPaperSize(Vireo::CoordSize size) { m_paperSize = size; }
    NSPaperOrientation orientation() const { return m_orientation; }
    void setOrientation(NSPaperOrientation orientation) { m_orientation = orientation; }
    double leftMargin() const { return m_left; }
    void setLeftMargin(double m) { m_left = m; }
    double rightMargin() const { return m_right; }
    void setRightMargin(double m) { m_right = m; }
    double topMargin() const { return m_top; }
    void setTopMargin(double m) { m_top = m; }
    double bottomMargin() const { return m_bottom; }
    void setBottomMargin(double m) { m_bottom = m; }
    // 1.0 is full size.
    double scalingFactor() const { return m_scale; }
    void setScalingFactor(double scale) { m_scale = scale > 0 ? scale : 1.0; }
    bool isHorizontallyCentered() const { return m_hCentered; }
    void setHorizontallyCentered(bool on) { m_hCentered = on; }
    bool isVerticallyCentered() const { return m_vCentered; }
    void setVerticallyCentered(bool on) { m_vCentered = on; }

    // One of NSPrintSpoolJob, NSPrintSaveJob, NSPrintPreviewJob, NSPrintCancelJob.
    const std::string& jobDisposition() const { return m_disposition; }
    void setJobDisposition(std::string disposition) { m_disposition = std::move(disposition); }
    NSDictionary& dictionary() const { return *m_dictionary; }
    // The saving URL of the dictionary; empty without one.
    std::string savingURL() const;

    // The print system's objects behind the print info.
    ::PMPrintSession& PMPrintSession() const { return *m_session; }
    ::PMPageFormat& PMPageFormat() const { return *m_format; }
    ::PMPrintSettings& PMPrintSettings() const { return *m_settings; }
    // The paper, orientation and scale become the page format's.
    void updateFromPMPageFormat();
    // The disposition and saving URL become the settings' destination.
    void updateFromPMPrintSettings();

private:
    NSRef<NSPrinter> m_printer;
    NSRef<NSDictionary> m_dictionary;
    PMPrintSessionRef m_session;
    PMPageFormatRef m_format;
    PMPrintSettingsRef m_settings;
    Vireo::CoordSize m_paperSize { 612, 792 };
    NSPaperOrientation m_orientation = NSPaperOrientationPortrait;
    double m_left = 72, m_right = 72, m_top = 90, m_bottom = 90;
    double m_scale = 1.0;
    bool m_hCentered = true;
    bool m_vCentered = true;
    std::string m_disposition;
};

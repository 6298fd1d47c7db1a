#pragma once

#include "DesignSurface/NovaDocPrintJobBase.h"
#include "text/XGraphicsTextEmulation.h"
#include "AppKit/NSObject.h"

#include <string>

class NSPrintInfo;
class NovaLayoutObjectRenderProxyManager;
class PageFormat;
class PrintSettings;
class TNDocWindow;

// The text a job measures and draws with, made before the job's base.
struct NovaDocPrintJobText {
    XGraphicsTextEmulation m_text;
};

// A print of the window from the print command: the found set on the
// file's page format with its print settings and print type, sent where
// the print info's disposition says. The program runs its own print
// dialog, so the job shows none.
class NovaDocPrintJobCocoa : private NovaDocPrintJobText, public NovaDocPrintJobBase {
public:
    NovaDocPrintJobCocoa(TNDocWindow& window, NovaLayoutObjectRenderProxyManager& proxies, const PageFormat& format,
        const PrintSettings& settings, int16_t printType, bool showProgress);

    bool DoesShowPrintDialog() const { return false; }
    // The engine task's progress and its cancel key.
    bool DoesShowProgressDialog() const { return m_showProgress; }

    // The settings' printer and destination, centring off. A saved file
    // destination keeps its disposition but not its location: only the
    // caller sets the file to write.
    NSRef<NSPrintInfo> CreatePrintInfo() const;
    // Spooled: one job to the print info's printer (the default queue
    // without one) with the settings' copies and collation; saved or
    // previewed: a PDF file at the saving URL (a file address), which must
    // not exist; cancelled: error 1. Nothing is left of a job that fails;
    // why it was refused goes into reason.
    Vireo::Error ExecutePrintJob(NSPrintInfo& info, std::string& reason);

protected:
    TNDocWindow& GetDocWindow() const { return m_docWindow; }
    // The settings the page range, copies and numbering come from.
    virtual const PrintSettings& GetJobSettings() const { return m_settings; }

private:
    Vireo::Error PrintToFile(const std::filesystem::path& path);
    Vireo::Error PrintToQueue(NSPrintInfo& info, std::string& reason);

    TNDocWindow& m_docWindow;
    const PageFormat& m_format;
    const PrintSettings& m_settings;
    bool m_showProgress;
};

#pragma once

#include "docwindow/NovaDocPrintJobCocoa.h"

// A print asked for by another program, with the print settings its event
// gives: the page range, copies and page numbers are those settings'.
class NovaDocPrintJobFromAppleEvent : public NovaDocPrintJobCocoa {
public:
    NovaDocPrintJobFromAppleEvent(TNDocWindow& window, NovaLayoutObjectRenderProxyManager& proxies,
        const PageFormat& format, const PrintSettings& fileSettings, const PrintSettings& eventSettings,
        int16_t printType);

protected:
    const PrintSettings& GetJobSettings() const override { return m_eventSettings; }

private:
    const PrintSettings& m_eventSettings;
};

/*
 * Runs a Cocoa print job with progress shown, built from the file's settings but numbering pages
 * by the event's offset, which replaces the one the base constructor set.
 */
#include "docwindow/NovaDocPrintJobFromAppleEvent.h"

#include "DesignSurface/PrintSettings.h"

NovaDocPrintJobFromAppleEvent::NovaDocPrintJobFromAppleEvent(TNDocWindow& window,
    NovaLayoutObjectRenderProxyManager& proxies, const PageFormat& format, const PrintSettings& fileSettings,
    const PrintSettings& eventSettings, int16_t printType)
    : NovaDocPrintJobCocoa(window, proxies, format, fileSettings, printType, true)
    , m_eventSettings(eventSettings)
{
    SetPageNumberingOffset(eventSettings.GetPageNumberingOffset());
}

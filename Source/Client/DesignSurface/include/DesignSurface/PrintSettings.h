/*
 * Gives the Mac print settings a concrete type with one forwarding call.
 */
#pragma once

#include "DesignSurface/PrintSettingsMac.h"

class PrintSettings : public PrintSettingsMac {
public:
    PrintSettings() = default;
    explicit PrintSettings(Vireo::HBCharIStream& stream) : PrintSettingsMac(stream) {}

    /* Dispatches virtually, so a subclass's override runs. */
    void Synchronize() { ExtractCommonSettings(); }
};

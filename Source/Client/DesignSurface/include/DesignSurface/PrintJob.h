#pragma once

#include "CorePrinting/PMPrintSession.h"

// The program's one printing session, shared by page formats, print
// settings and dialogs; made on first use.
class PrintJob {
public:
    static PMPrintSessionRef& GetPMPrintSession();
    // A cancelled print dialog drops it; the next use makes a new one.
    static void ReleasePMPrintSession() { sPMPrintSession.reset(); }

private:
    static PMPrintSessionRef sPMPrintSession;
};

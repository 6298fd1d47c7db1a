/*
 * Hands out one print session shared by its callers, created on the first call.
 */
#include "DesignSurface/PrintJob.h"

PMPrintSessionRef PrintJob::sPMPrintSession;

PMPrintSessionRef& PrintJob::GetPMPrintSession()
{
    if (!sPMPrintSession)
        PMCreateSession(sPMPrintSession);
    return sPMPrintSession;
}

/*
 * Tells the user that a find failed and offers the buttons that make sense at that moment. The
 * constructor picks the message from the error code; OnInitDialog then hides buttons according to
 * the script state.
 */
#include "CFindAlertDialog.h"

#include "framework/ShellGlobals.h"
#include "Stratum/DBResource.h"
#include "Trellis/ScriptRuntimeBase.h"
#include "Stratum/DBError.h"

CFindAlertDialog::CFindAlertDialog(const Vireo::Error& error) : CTNAlertDialog(2585, 1, 0, 2)
{
    ParamText(Vireo::DBResource::GetResourceString(329, error.Code() == Vireo::DBErr::kNoRecordsMatch ? 641 : 642), {}, {}, {});
}

bool CFindAlertDialog::OnInitDialog()
{
    bool result = CTNAlertDialog::OnInitDialog();
    Vireo::ScriptRuntimeBase* rt = gpScriptRuntime;
    bool inStep = rt && rt->IsScriptRunning() && rt->GetCurrentStepID() != 0;
    // Outside a script step there is nothing to continue, so 3 goes. Within a step, 2 goes when
    // user abort is off; with it on, both stay.
    if (!inStep)
        ShowCtl(3, 0, 0);
    else if (!rt->IsUserAbort())
        ShowCtl(2, 0, 0);
    return result;
}

#pragma once

#include "layoutmode/ScriptTriggerDialogModel.h"

// The triggers of a file's windows: one row for each event of
// WindowTriggerSet, all off.
class WindowTriggerDialogModel : public ScriptTriggerDialogModel {
public:
    WindowTriggerDialogModel();

    static bool TriggerIDinKnownSet(uint16_t id);
};

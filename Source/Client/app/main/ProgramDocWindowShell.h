#pragma once

#include "docwindow/DocWindowShell.h"

// The program's answers to its document windows: the scripts layer's sort
// and record-number dialogs, and its script workspaces closed with the
// file's last window.
class ProgramDocWindowShell : public DocWindowShell {
public:
    SortAnswer AskSortOrder(TNDocWindow& window, Vireo::DBSortSpec& spec) override;
    bool AskRecordNumber(TNDocWindow& window, long long& number, long long maximum) override;
    bool AskOmitCount(TNDocWindow& window, long long& count) override;
    Vireo::Error CloseScriptWorkspaces(Vireo::TNFileUser& file) override;
};

#pragma once

#include "framework/XListDataSpec.h"

class ScriptTriggerDialogModel;
namespace Vireo {
class TNFileUser;
}

// A trigger model in a two-column list: a check box and the event's name,
// then the script. The file names the scripts.
class ScriptTriggerListData : public XListDataSpec {
public:
    ScriptTriggerListData(Vireo::TNFileUser& file, ScriptTriggerDialogModel& model, CMacListCtrl* control = nullptr);

    Vireo::unistring GetItemText(int row, int column) const override;
    bool IsTriStateCheck(int row, int column) const override;
    bool GetCheck(int row, int column) const override;
    void SetCheck(int row, int column, signed char check, signed char redraw) override;
    int GetTriCheck(int row, int column) const override;
    void SetTriCheck(int row, int column, int state, signed char redraw) override;

    // The row of the last check-box edit; -1 before the first.
    int GetLastChangedRow() const { return m_lastChangedRow; }

private:
    void SetState(int row, uint16_t state);

    Vireo::TNFileUser& m_file;
    ScriptTriggerDialogModel& m_model;
    int m_lastChangedRow = -1;
};

#pragma once

#include "framework/CMacCmdTarget.h"
#include "framework/CMacCmdUI.h"
#include "framework/XMenu.h"

#include <vector>

// A command target with a command handler for 100, 101 and 103, an update
// handler that disables 101, one that deletes the item of 103 while the
// menu is updated, and a group of commands handled as a range.
class TestTarget : public CMacCmdTarget {
    MAC_DECLARE_MESSAGE_MAP()
public:
    std::vector<unsigned int> updated;
    XMenu* menuToEdit = nullptr;

    void OnCommand() {}
    void OnRange(uint32_t) {}
    void OnUpdateDisable(CMacCmdUI* ui)
    {
        updated.push_back(ui->m_nID);
        ui->Enable(0);
    }
    void OnUpdateDelete(CMacCmdUI* ui)
    {
        updated.push_back(ui->m_nID);
        if (menuToEdit)
            menuToEdit->RemoveItem(0);
        ui->Enable(1);
    }
    void OnUpdateRecord(CMacCmdUI* ui) { updated.push_back(ui->m_nID); }
};

#pragma once

#include "framework/CMacCmdUI.h"

// The command-UI object of one menu item: Enable, SetCheck and SetText act
// on the item at the index of the menu it stands for.
class CMacMenuItemCmdUI : public CMacCmdUI {
public:
    void Enable(signed char on) override;
    void SetCheck(int mark) override;
    void SetText(const Vireo::unistring& text) override;
};

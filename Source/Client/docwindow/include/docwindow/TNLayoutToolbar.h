#pragma once

#include "docwindow/TNStatusToolbar.h"

// The status toolbar of layout mode: one button a layout tool. A button is
// enabled as its tool command is and shows the current tool selected.
class TNLayoutToolbar : public TNStatusToolbar {
public:
    struct Tool {
        const char* identifier;
        unsigned command;
        const char* image;
        const char* action;
        int16_t label;
    };
    static const Tool kTools[10];

    TNLayoutToolbar(TNDocWindowStatusModel* model, TNDocWindowStatusController* controller);
    ~TNLayoutToolbar() override { disconnect(); }
    // Marks the button of the current tool.
    void updateToolStates();

private:
    NSRef<TNToolbar> setupToolbar() override;
    void markTools(NSToolbar& shown);
};

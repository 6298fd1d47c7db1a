/*
 * Fits find mode's own items and focus handling into the shared status toolbar, and disconnects it
 * on destruction.
 */
#pragma once

#include "docwindow/TNStatusToolbar.h"

// The status toolbar of find mode.
class TNFindToolbar : public TNStatusToolbar {
public:
    TNFindToolbar(TNDocWindowStatusModel* model, TNDocWindowStatusController* controller);
    ~TNFindToolbar() override { disconnect(); }
    void navigationControlAction() override;

private:
    NSRef<TNToolbar> setupToolbar() override;
};

/*
 * Declares the preview mode variant of the status toolbar.
 */
#pragma once

#include "docwindow/TNStatusToolbar.h"

// The status toolbar of preview mode.
class TNPreviewToolbar : public TNStatusToolbar {
public:
    TNPreviewToolbar(TNDocWindowStatusModel* model, TNDocWindowStatusController* controller);
    // The base destructor does not disconnect, so this one has to.
    ~TNPreviewToolbar() override { disconnect(); }
    void navigationControlAction() override;

private:
    NSRef<TNToolbar> setupToolbar() override;
};

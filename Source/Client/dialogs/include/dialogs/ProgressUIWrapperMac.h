/*
 * Serves the progress dialog interface from a Cocoa controller, which it holds by a counted
 * reference next to a plain pointer to the model.
 */
#pragma once

#include "cocoa/PaletteUIWrapperMac.h"
#include "dialogs/ProgressUI.h"
#include "dialogs/TNProgressControllerMac.h"

// Puts the progress controller behind the progress dialog interface.
class ProgressUIWrapperMac : public PaletteUIWrapperMac, public ProgressUI {
public:
    explicit ProgressUIWrapperMac(ProgressModel* model);
    ~ProgressUIWrapperMac() override;

    ProgressModel* GetModel() override { return m_model; }
    void BeginModalSession() override;
    void EndModalSession() override;
    void RunModalSession() override;
    bool HasModalSession() const override;
    TNProgressControllerMac* controller() const { return m_progressController.get(); }

private:
    // Takes a controller that already exists, so one object can serve both the base and the
    // member.
    ProgressUIWrapperMac(ProgressModel* model, NSRef<TNProgressControllerMac> controller);

    // Not owned; the model has to outlive the wrapper.
    ProgressModel* m_model;
    NSRef<TNProgressControllerMac> m_progressController;
};

#pragma once

#include "cocoa/PaletteUI.h"
#include "cocoa/TNDialogControllerMac.h"

// Puts an initialised palette controller behind the palette interface; it
// owns the controller and does not close its window when it goes.
class PaletteUIWrapperMac : public virtual PaletteUI {
public:
    explicit PaletteUIWrapperMac(NSRef<TNDialogControllerMac> controller) : m_controller(std::move(controller)) {}

    void SetVisible(bool visible) override;
    bool IsVisible() const override;
    bool IsActive() const override;
    NSWindow* GetDialogWindowPtr() override;

private:
    NSRef<TNDialogControllerMac> m_controller;
};

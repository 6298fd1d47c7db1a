#pragma once

#include "cocoa/ModalDialogUI.h"
#include "cocoa/TNDialogControllerMac.h"

// Puts a Cocoa window controller, made by class name and nib name, behind
// a modal dialog interface. Derived wrappers derive from this and from
// their own interface (both reach ModalDialogUI virtually).
class ModalDialogUIWrapperMac : public virtual ModalDialogUI {
public:
    ModalDialogUIWrapperMac(const char* controllerClassName, const char* nibName, bool suppressUpdates);
    ~ModalDialogUIWrapperMac() override;
    ModalDialogUIWrapperMac(const ModalDialogUIWrapperMac&) = delete;
    ModalDialogUIWrapperMac& operator=(const ModalDialogUIWrapperMac&) = delete;

    long DoModal() final;
    TNDialogControllerMac* GetController() const { return m_controller.get(); }

    // The number of modal dialogs running, and the count that makes document
    // windows postpone their display updates.
    static int OpenDialogCount() { return s_openDialogs; }
    static int SuppressUpdatesCount() { return s_suppressUpdates; }

private:
    NSRef<TNDialogControllerMac> m_controller;
    bool m_suppressUpdates;

    static int s_openDialogs;
    static int s_suppressUpdates;
};

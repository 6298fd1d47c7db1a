/*
 * Creates a dialog controller from its class name, runs it modally and closes it on destruction.
 * Static counts track the dialogs now running and those that suppress updates.
 */
#include "cocoa/ModalDialogUIWrapperMac.h"

int ModalDialogUIWrapperMac::s_openDialogs = 0;
int ModalDialogUIWrapperMac::s_suppressUpdates = 0;

ModalDialogUIWrapperMac::ModalDialogUIWrapperMac(const char* controllerClassName, const char* nibName,
    bool suppressUpdates)
    : m_suppressUpdates(suppressUpdates)
{
    const NSClass* cls = controllerClassName ? NSClassFromString(controllerClassName) : nullptr;
    NSRef<NSObject> instance = cls ? cls->createInstance() : nullptr;
    auto* controller = NSDynamicCast<TNDialogControllerMac>(instance.get());
    // An unknown class, one that is not a TNDialogControllerMac, or a null nib name leaves
    // m_controller empty, and DoModal then returns -1.
    if (!controller || !nibName)
        return;
    controller->initWithNibNamedIsModal(nibName, true);
    m_controller = NSRef<TNDialogControllerMac>(controller);
}

ModalDialogUIWrapperMac::~ModalDialogUIWrapperMac()
{
    if (m_controller)
        m_controller->close();
}

long ModalDialogUIWrapperMac::DoModal()
{
    if (!m_controller)
        return -1;
    // Counts, unlike flags, stay right when one dialog opens another.
    ++s_openDialogs;
    if (m_suppressUpdates)
        ++s_suppressUpdates;
    long result = long(int32_t(m_controller->doModal()));
    if (m_suppressUpdates)
        --s_suppressUpdates;
    --s_openDialogs;
    return result;
}

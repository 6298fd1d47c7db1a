/*
 * Creates the Mac data source dialog, gives its controller the model, and clears the controller's
 * use of that model on destruction.
 */
#include "TNEditDataSourceUIWrapperMac.h"

#include "schema/TNEditDataSourceDialogMac.h"

std::unique_ptr<CEditDataSourceUI> CEditDataSourceUI::Create(CEditDataSourceModel& model)
{
    return std::make_unique<TNEditDataSourceUIWrapperMac>(model);
}

TNEditDataSourceUIWrapperMac::TNEditDataSourceUIWrapperMac(CEditDataSourceModel& model)
    : m_dialog(TNEditDataSourceDialogMac::Class().name().c_str(), "TNEditDataSourceDialogMac", true)
{
    if (m_dialog.GetController())
        m_dialog.GetController()->setModel(&model);
}

TNEditDataSourceUIWrapperMac::~TNEditDataSourceUIWrapperMac()
{
    if (auto* controller = NSDynamicCast<TNEditDataSourceDialogMac>(m_dialog.GetController()))
        controller->PrepareForDestruction();
}

long TNEditDataSourceUIWrapperMac::DoModal()
{
    auto* controller = NSDynamicCast<TNEditDataSourceDialogMac>(m_dialog.GetController());
    // Asking for the window comes before failedToOpen(), because that flag is set in
    // windowDidLoad. Callers that look for 1 treat both -1 and 2 as not accepted.
    if (!controller || !controller->window())
        return -1;
    if (controller->failedToOpen())
        return 2;
    return m_dialog.DoModal();
}

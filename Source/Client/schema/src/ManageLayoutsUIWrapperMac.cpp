/*
 * Owns the controller of the layout management window and passes showing, closing and window
 * access on to it. Create returns null unless both the controller and its window exist, so callers
 * get a UI only when there is a window to show.
 */
#include "schema/ManageLayoutsUIWrapperMac.h"

#include "schema/TNManageLayoutsControllerMac.h"

#include "AppKit/NSWindow.h"

std::unique_ptr<ManageLayoutsUI> ManageLayoutsUI::Create(ManageLayoutsModel& model)
{
    auto ui = std::make_unique<ManageLayoutsUIWrapperMac>(model);
    if (!ui->IsValid())
        return nullptr;
    return ui;
}

ManageLayoutsUIWrapperMac::ManageLayoutsUIWrapperMac(ManageLayoutsModel& model)
{
    // The controller class is found by name at run time. If it is missing, or its instance has
    // another type, m_controller stays empty and IsValid turns false.
    const NSClass* cls = NSClassFromString(TNManageLayoutsControllerMac::Class().name());
    NSRef<NSObject> instance = cls ? cls->createInstance() : nullptr;
    auto* controller = NSDynamicCast<TNManageLayoutsControllerMac>(instance.get());
    if (!controller)
        return;
    controller->initWithNibNamedIsModal("ManageLayouts", false);
    controller->setModel(&model);
    m_controller = NSRef<TNManageLayoutsControllerMac>(controller);
}

// Close keeps m_controller set, so after an earlier Close the same two controller calls are made
// again here.
ManageLayoutsUIWrapperMac::~ManageLayoutsUIWrapperMac() { Close(); }

bool ManageLayoutsUIWrapperMac::IsValid() const { return m_controller && m_controller->window(); }

void ManageLayoutsUIWrapperMac::Show()
{
    if (!m_controller)
        return;
    m_controller->setVisible(true);
    m_controller->window()->makeKeyAndOrderFront(nullptr);
}

void ManageLayoutsUIWrapperMac::Close()
{
    if (!m_controller)
        return;
    // Cut off first, so that nothing set off by closing the window reaches the model.
    m_controller->disconnectFromModel();
    m_controller->close();
}

NSWindow* ManageLayoutsUIWrapperMac::GetWindow() const { return m_controller ? m_controller->window() : nullptr; }

/*
 * Carries the actions of an open panel's accessory controls to their controller. Depending on the
 * answer, the panel is then cancelled, checked again or left as it is. Each action does nothing
 * while no controller is set.
 */
#include "files/TNOpenNewAccessoryViewModel.h"

#include "COpenNewAccViewModel.h"
#include "files/OpenMgr.h"

#include "AppKit/NSButton.h"
#include "AppKit/NSPopUpButton.h"
#include "AppKit/NSSavePanel.h"

namespace {

void AddActions(NSClass& cls)
{
    cls.addMethod(SEL("selectType:"), &TNOpenNewAccessoryViewModel::selectType);
    cls.addMethod(SEL("setRecurringAutomaticImport:"), &TNOpenNewAccessoryViewModel::setRecurringAutomaticImport);
    cls.addMethod(SEL("performRemoteAction:"), &TNOpenNewAccessoryViewModel::performRemoteAction);
}

}

NS_DEFINE_CLASS(TNOpenNewAccessoryViewModel, NSObject, AddActions)

void TNOpenNewAccessoryViewModel::selectType(NSObject* sender)
{
    auto* popup = NSDynamicCast<NSPopUpButton>(sender);
    if (!popup || !m_controller)
        return;
    bool changed = false;
    bool bail = m_controller->UpdateFilterSelection(int(popup->indexOfSelectedItem()), changed);
    // The choice was turned down, so the pop-up returns to the current item. sMenuItem counts from
    // 1: a value of 3 selects index 2.
    if (!changed && !bail) {
        popup->selectItemAtIndex(OpenMgr::sMenuItem - 1);
        return;
    }
    if (!m_panel)
        return;
    // On a bail the panel is closed; otherwise the new filter applies, and the items already on
    // show must be validated again.
    if (bail)
        m_panel->cancel(this);
    else
        m_panel->validateVisibleColumns();
}

void TNOpenNewAccessoryViewModel::setRecurringAutomaticImport(NSObject* sender)
{
    if (auto* box = NSDynamicCast<NSButton>(sender); box && m_controller)
        m_controller->SetRecurringAutomaticImport(box->state() == 1);
}

void TNOpenNewAccessoryViewModel::performRemoteAction(NSObject*)
{
    // The dialog runs even without a panel; the panel stays open when the dialog returns false.
    if (m_controller && m_controller->RunOpenRemoteDialog() && m_panel)
        m_panel->cancel(this);
}

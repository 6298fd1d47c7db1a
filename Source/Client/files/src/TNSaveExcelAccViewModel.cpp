/*
 * Forwards a pop-up's choice and a button's click to the controller, and does nothing while that
 * is unset. The pop-up's position is handed over as it is, counted from 0.
 */
#include "TNSaveExcelAccViewModel.h"

#include "files/CSaveExcelAccViewModel.h"

#include "AppKit/NSPopUpButton.h"

namespace {

void AddActions(NSClass& cls)
{
    // The selectors must match those the panel's controls send.
    cls.addMethod(SEL("selectScope:"), &TNSaveExcelAccViewModel::selectScope);
    cls.addMethod(SEL("performSpecifyOptionsAction:"), &TNSaveExcelAccViewModel::performSpecifyOptionsAction);
}

}

NS_DEFINE_CLASS(TNSaveExcelAccViewModel, NSObject, AddActions)

void TNSaveExcelAccViewModel::selectScope(NSObject* sender)
{
    if (auto* popup = NSDynamicCast<NSPopUpButton>(sender); popup && m_controller)
        m_controller->SetSelectedScopeIndex(int(popup->indexOfSelectedItem()));
}

void TNSaveExcelAccViewModel::performSpecifyOptionsAction(NSObject*)
{
    if (m_controller)
        m_controller->PerformSpecifyOptionsAction();
}

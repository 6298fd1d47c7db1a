/*
 * Passes the pop-up's position, counted from 0, to the controller; another kind of sender or an
 * unset controller makes the action do nothing.
 */
#include "TNPicImportAccViewModel.h"

#include "CPicImportAccViewModel.h"

#include "AppKit/NSPopUpButton.h"

namespace {

void AddActions(NSClass& cls) { cls.addMethod(SEL("selectType:"), &TNPicImportAccViewModel::selectType); }

}

NS_DEFINE_CLASS(TNPicImportAccViewModel, NSObject, AddActions)

void TNPicImportAccViewModel::selectType(NSObject* sender)
{
    if (auto* popup = NSDynamicCast<NSPopUpButton>(sender); popup && m_controller)
        m_controller->SetSelectedTypeIndex(int(popup->indexOfSelectedItem()));
}

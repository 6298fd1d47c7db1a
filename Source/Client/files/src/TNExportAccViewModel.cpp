/*
 * Answers the type pop-up of an export panel. selectType offers the choice to the controller, and
 * once it is accepted adjustSaveFilename brings the panel's file name and allowed types into line
 * with it.
 */
#include "TNExportAccViewModel.h"

#include "files/CExportAccViewModel.h"
#include "framework/XApp.h"
#include "framework/XResString.h"

#include "AppKit/NSPopUpButton.h"
#include "AppKit/NSSavePanel.h"

namespace {

void AddActions(NSClass& cls) { cls.addMethod(SEL("selectType:"), &TNExportAccViewModel::selectType); }

}

NS_DEFINE_CLASS(TNExportAccViewModel, NSObject, AddActions)

void TNExportAccViewModel::selectType(NSObject* sender)
{
    auto* popup = NSDynamicCast<NSPopUpButton>(sender);
    if (!popup || !m_controller)
        return;
    // The pop-up counts from 0 and the controller from 1, so the third item is passed as 3. A
    // refused choice puts the pop-up back on the controller's own selection.
    if (!m_controller->UpdateFilterSelection(uint32_t(popup->indexOfSelectedItem() + 1))) {
        popup->selectItemAtIndex(NSInteger(m_controller->GetSelectedItem()) - 1);
        return;
    }
    adjustSaveFilename();
}

void TNExportAccViewModel::adjustSaveFilename()
{
    if (!m_panel || !m_controller)
        return;
    uint32_t id = m_controller->GetFilterExtension();
    m_panel->setNameFieldStringValue(
        CExportAccViewModel::FilenameWithReplacedExtensionID(m_panel->nameFieldStringValue(), id));
    // The string index is one below the extension ID: ID 4 reads string 3.
    Vireo::unistring extension = XGetResString(330, int16_t(id - 1));
    XApp::ReplaceFileExtensions(extension, false);
    std::string text = extension.ToUTF8();
    // The panel wants extensions without their dot, so .csv becomes csv.
    while (!text.empty() && text.front() == '.')
        text.erase(0, 1);
    // An empty extension lifts the restriction and lets other types through.
    m_panel->setAllowedFileTypes(text.empty() ? std::vector<std::string>() : std::vector<std::string> { text });
    m_panel->setAllowsOtherFileTypes(text.empty());
}

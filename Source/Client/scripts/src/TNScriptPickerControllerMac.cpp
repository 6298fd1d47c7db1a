#include "scripts/TNScriptPickerControllerMac.h"

#include "scripts/ScriptPickerModel.h"

#include "AppKit/NSButton.h"
#include "AppKit/NSView.h"
#include "AppKit/NSWindow.h"

namespace {

void AddPickerActions(NSClass& cls)
{
    cls.addMethod<TNScriptPickerControllerMac>("onDoubleClick:", &TNScriptPickerControllerMac::onDoubleClick);
    cls.addMethod<TNScriptPickerControllerMac>("chooseScript:", &TNScriptPickerControllerMac::chooseScript);
}

}

NS_DEFINE_CLASS_FACTORY(TNScriptPickerControllerMac, TNCatalogTreeController, AddPickerActions)

TNScriptPickerControllerMac::TNScriptPickerControllerMac() = default;
TNScriptPickerControllerMac::~TNScriptPickerControllerMac() = default;

void TNScriptPickerControllerMac::setModel(void* model)
{
    m_model.reset(static_cast<ScriptPickerModel*>(model));
    m_currentRow = -1;
    setCatalogTree(m_model ? m_model->GetTree() : nullptr);
}

void TNScriptPickerControllerMac::windowDidLoad()
{
    setButtonAction(1, "chooseScript:");
    if (NSTableView* outline = outlineView()) {
        outline->setTarget(this);
        outline->setDoubleAction("onDoubleClick:");
    }
    TNCatalogTreeController::windowDidLoad();
    if (m_model && m_model->GetScriptKey()) {
        setSelectedKeys({ m_model->GetScriptKey() });
        refreshUI();
        if (CatalogTree* tree = catalogTree())
            m_currentRow = tree->GetRow(m_model->GetScriptKey());
    }
    updateDefaultButton();
}

void TNScriptPickerControllerMac::disconnectFromModel()
{
    TNCatalogTreeController::disconnectFromModel();
    m_model.reset();
}

bool TNScriptPickerControllerMac::scriptIsSelected() const
{
    const CatalogTree::Node* node = catalogTree() && m_currentRow >= 0 ? catalogTree()->GetNode(size_t(m_currentRow)) : nullptr;
    return node && node->type == CatalogTree::kItem;
}

bool TNScriptPickerControllerMac::scriptOrFolderIsSelected() const
{
    const CatalogTree::Node* node = catalogTree() && m_currentRow >= 0 ? catalogTree()->GetNode(size_t(m_currentRow)) : nullptr;
    return node && node->type != CatalogTree::kSeparator;
}

void TNScriptPickerControllerMac::onDoubleClick(NSObject* sender) { chooseScript(sender); }

void TNScriptPickerControllerMac::chooseScript(NSObject*)
{
    if (scriptIsSelected())
        confirmChoice();
}

void TNScriptPickerControllerMac::confirmChoice()
{
    m_model->SetScriptKey(catalogTree()->GetNode(size_t(m_currentRow))->key);
    OnOK(nullptr);
}

void TNScriptPickerControllerMac::outlineViewSelectionDidChange()
{
    NSTableView* outline = outlineView();
    m_currentRow = outline ? int(outline->selectedRow()) : -1;
    updateDefaultButton();
}

void TNScriptPickerControllerMac::updateDefaultButton() { setOKIsDefault(scriptIsSelected()); }

/*
 * Extends the script picker with a pop-up of data sources and a calculation field for the script
 * parameter. Picking a source makes the model open it and build a new tree, which then replaces
 * the one in the list. A parameter changed through the calculation editor is marked for
 * validation, and leaving the field, changing the selection or confirming runs validateCalcText,
 * which can refuse the step. The base class owns the model, and m_extendedModel is a second
 * pointer to the same object, so it has to be set and cleared along with the base class's.
 */
#include "scripts/TNScriptPickerExtendedControllerMac.h"

#include "dialogs/TNError.h"
#include "scripts/ScriptPickerExtendedModel.h"
#include "Stratum/DBError.h"

#include "AppKit/NSPopUpButton.h"
#include "AppKit/NSTextField.h"
#include "AppKit/NSView.h"
#include "AppKit/NSWindow.h"

namespace {

void AddExtendedActions(NSClass& cls)
{
    cls.addMethod<TNScriptPickerExtendedControllerMac>("onDataSourcePopup:",
        &TNScriptPickerExtendedControllerMac::onDataSourcePopup);
    cls.addMethod<TNScriptPickerExtendedControllerMac>("onCalcEditButton:",
        &TNScriptPickerExtendedControllerMac::onCalcEditButton);
}

}

NS_DEFINE_CLASS_FACTORY(TNScriptPickerExtendedControllerMac, TNScriptPickerControllerMac, AddExtendedActions)

NSPopUpButton* TNScriptPickerExtendedControllerMac::dataSourcePopup() const
{
    NSWindow* w = isWindowLoaded() ? const_cast<TNScriptPickerExtendedControllerMac*>(this)->window() : nullptr;
    return w ? NSDynamicCast<NSPopUpButton>(w->contentView()->viewWithTag(kDataSourceTag)) : nullptr;
}

// Hook: the validating calculation field takes the place of this plain one.
NSTextField* TNScriptPickerExtendedControllerMac::calcTextField() const
{
    NSWindow* w = isWindowLoaded() ? const_cast<TNScriptPickerExtendedControllerMac*>(this)->window() : nullptr;
    return w ? NSDynamicCast<NSTextField>(w->contentView()->viewWithTag(kCalcFieldTag)) : nullptr;
}

void TNScriptPickerExtendedControllerMac::setModel(void* model)
{
    // The void pointer goes back to the type it was passed as, ScriptPickerModel*, before the
    // dynamic_cast. A model of another kind gives null here, and the methods that test
    // m_extendedModel then do without the extra features.
    m_extendedModel = dynamic_cast<ScriptPickerExtendedModel*>(static_cast<ScriptPickerModel*>(model));
    m_calcIsValid = true;
    m_calcNeedsValidation = false;
    TNScriptPickerControllerMac::setModel(model);
}

bool TNScriptPickerExtendedControllerMac::hideManageScriptButtons() const
{
    return m_extendedModel && !m_extendedModel->AllowsManage();
}

bool TNScriptPickerExtendedControllerMac::isCurrentFileSelected() const
{
    return m_extendedModel && m_extendedModel->GetDataSources().IsCurrentFileSelected();
}

void TNScriptPickerExtendedControllerMac::windowDidLoad()
{
    if (NSPopUpButton* popup = dataSourcePopup()) {
        setupDataSourcePopupMenuItems();
        popup->setTarget(this);
        popup->setAction("onDataSourcePopup:");
    }
    if (NSTextField* field = calcTextField()) {
        field->setStringValue(m_extendedModel ? m_extendedModel->GetParameterText().ToUTF8() : std::string());
        field->setDelegate(this);
    }
    setButtonAction(kEditButtonTag, "onCalcEditButton:");
    TNScriptPickerControllerMac::windowDidLoad();
    // Hiding is separate from the enabling in updateDefaultButton: a model that doesn't allow
    // managing removes the buttons from view, whatever the selection is.
    for (NSInteger tag : { kNewTag, kNewMenuTag, kEditTag, kDeleteTag, kDuplicateTag })
        if (NSControl* c = control(tag))
            c->setHidden(hideManageScriptButtons());
}

// Option double-click edits only in the current file and where managing is allowed; otherwise
// onDoubleClick treats it as a plain double-click.
bool TNScriptPickerExtendedControllerMac::doubleClickEdits() const
{
    return !hideManageScriptButtons() && isCurrentFileSelected() && TNScriptPickerControllerMac::doubleClickEdits();
}

void TNScriptPickerExtendedControllerMac::rebuildDataSourceMenu()
{
    if (!m_extendedModel)
        return;
    m_extendedModel->GetDataSources().RebuildMenu();
    setupDataSourcePopupMenuItems();
}

void TNScriptPickerExtendedControllerMac::disconnectFromModel()
{
    if (NSTextField* field = calcTextField())
        field->setDelegate(nullptr);
    // The second pointer is cleared before the base class releases the object behind it. The
    // field's delegate goes first, so that the field no longer calls this controller.
    m_extendedModel = nullptr;
    TNScriptPickerControllerMac::disconnectFromModel();
}

void TNScriptPickerExtendedControllerMac::setupDataSourcePopupMenuItems()
{
    NSPopUpButton* popup = dataSourcePopup();
    if (!popup || !m_extendedModel)
        return;
    popup->removeAllItems();
    const DataSourceUIModel& sources = m_extendedModel->GetDataSources();
    for (const DataSourceUIModel::Item& item : sources.GetItems()) {
        // Separators are added as menu entries of their own, which keeps pop-up positions equal to
        // the positions in GetItems. GetSelectedIndex and OnSelection rely on that match.
        if (item.separator) {
            popup->addSeparator();
            continue;
        }
        popup->addItemWithTitle(item.text.ToUTF8());
        // The item just added is the last one, so its index is the count less one.
        popup->setItemEnabled(popup->numberOfItems() - 1, item.enabled);
    }
    popup->selectItemAtIndex(sources.GetSelectedIndex());
}

void TNScriptPickerExtendedControllerMac::onDataSourcePopup(NSObject*)
{
    NSPopUpButton* popup = dataSourcePopup();
    if (!popup || !m_extendedModel)
        return;
    int position = int(popup->indexOfSelectedItem());
    DataSourceUIModel& sources = m_extendedModel->GetDataSources();
    // The position that opens source management isn't a source itself. The menu is rebuilt after
    // it in either case, which also moves the selection off that command, and the tree is reloaded
    // only if something changed.
    if (sources.IsDefinePosition(position)) {
        const bool changed = m_extendedModel->ManageDataSources();
        setupDataSourcePopupMenuItems();
        if (!changed)
            return;
    } else {
        if (sources.OnSelection(position))
            setupDataSourcePopupMenuItems();
        popup->selectItemAtIndex(position);
    }
    // Chosen by the user, the other file is opened, through its login.
    TNError::HandleError(TNError(m_extendedModel->OpenChosenSource()));
    // The list lets go of the old tree before the model deletes it.
    setCatalogTree(nullptr);
    m_extendedModel->NewTree();
    setCatalogTree(m_extendedModel->GetTree());
    // Keys and row numbers belong to the old tree, so both are reset before the buttons are
    // updated.
    setSelectedKeys({});
    setCurrentRow(-1);
    updateDefaultButton();
}

void TNScriptPickerExtendedControllerMac::onCalcEditButton(NSObject*)
{
    NSTextField* field = calcTextField();
    if (!field || !m_extendedModel)
        return;
    Vireo::unistring text = Vireo::unistring(field->text());
    // The field takes the new text only if the editor reports success. The text is then marked
    // unvalidated, and it is checked when the user moves on.
    if (m_extendedModel->EditCalculation(text)) {
        field->setStringValue(text.ToUTF8());
        m_calcNeedsValidation = true;
    }
    field->selectText();
}

// Checks the field's text and returns whether it may stand. On success the text goes back to both
// model and field and the pending mark is cleared. On failure the mark stays set, so the next
// attempt to leave the field checks again. Without a field or an extended model the result is
// false.
bool TNScriptPickerExtendedControllerMac::validateCalcText()
{
    NSTextField* field = calcTextField();
    if (!field || !m_extendedModel)
        return m_calcIsValid = false;
    Vireo::unistring text = Vireo::unistring(field->text());
    m_extendedModel->SetParameterText(text);
    // No parameter is a valid one.
    const Vireo::DBError error = text.empty() ? Vireo::DBError() : m_extendedModel->CheckParameter(text);
    m_calcIsValid = !error;
    if (m_calcIsValid) {
        m_extendedModel->SetParameterText(text);
        field->setStringValue(text.ToUTF8());
        m_calcNeedsValidation = false;
        return true;
    }
    // Selecting text and showing the error can themselves end editing or change the selection.
    // While this flag is set, both delegate methods answer true at once, so validation doesn't
    // start again inside itself.
    m_validating = true;
    field->selectText();
    Vireo::DBScanError range;
    // The scan error gives a start and an end, while the selection wants a start and a length: 4
    // and 9 become location 4 and length 5. An end before the start is skipped, as the unsigned
    // length would wrap to a huge value.
    if (Vireo::DBScanError::Retrieve(error, range) && range.end >= range.start)
        field->setSelectedRange({ NSUInteger(range.start), NSUInteger(range.end - range.start) });
    TNError shown(error);
    TNError::HandleFieldDefinitionError(shown, {}, {}, false);
    m_validating = false;
    return false;
}

bool TNScriptPickerExtendedControllerMac::controlTextShouldEndEditing(NSTextField&)
{
    if (m_validating || !m_calcNeedsValidation)
        return true;
    return validateCalcText();
}

bool TNScriptPickerExtendedControllerMac::selectionShouldChangeInTableView(NSTableView&)
{
    return m_validating || !m_calcNeedsValidation || validateCalcText();
}

void TNScriptPickerExtendedControllerMac::confirmChoice()
{
    uint64_t key = 0;
    // When the sources give no key, zero is stored in its place.
    if (!m_extendedModel->GetDataSources().GetSelectedKey(key))
        key = 0;
    m_extendedModel->SetDataSourceKey(key);
    // Runs even when no check is pending. If the parameter is refused the dialog stays open,
    // because the base class's step that stores the script and calls OnOK is never reached.
    if (validateCalcText())
        TNScriptPickerControllerMac::confirmChoice();
}

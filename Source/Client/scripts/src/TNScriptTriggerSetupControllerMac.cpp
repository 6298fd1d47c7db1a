/*
 * Edits a list of script triggers, one per row, with a check box, an event and a script, plus
 * details and mode check boxes for the selected row. The table reads its rows straight from the
 * model's entries, and handlers change an entry in place and then redraw. m_currentRow follows the
 * table's selection and is what showSelection and the mode check boxes work on. Checking a row
 * that has no script leads on to the script dialog. One event, the panel switch, can be disabled
 * by the model, and its row then refuses selection, checking and double-clicks.
 */
#include "scripts/TNScriptTriggerSetupControllerMac.h"

#include "scripts/LayoutObjectTriggerDialogModel.h"

#include "AppKit/NSButton.h"
#include "AppKit/NSNumber.h"
#include "AppKit/NSString.h"
#include "AppKit/NSTextField.h"
#include "AppKit/NSView.h"
#include "AppKit/NSWindow.h"

namespace {

void AddTriggerSetupActions(NSClass& cls)
{
    using C = TNScriptTriggerSetupControllerMac;
    cls.addMethod<C>("OnListCheckbox:", &C::OnListCheckbox);
    cls.addMethod<C>("OnBrowseCheckbox:", &C::OnBrowseCheckbox);
    cls.addMethod<C>("OnFindCheckbox:", &C::OnFindCheckbox);
    cls.addMethod<C>("OnSelectButton:", &C::OnSelectButton);
    cls.addMethod<C>("OnTableDoubleClick:", &C::OnTableDoubleClick);
}

// Turns a trigger state into a check box state: 1 is on, 0 is off, and each other value, such as
// 2, becomes -1, AppKit's mixed state.
int StateFromTriggerState(uint16_t state) { return state == 1 ? 1 : state == 0 ? 0 : -1; }

}

NS_DEFINE_CLASS_FACTORY(TNScriptTriggerSetupControllerMac, TNDialogControllerMac, AddTriggerSetupActions)

TNScriptTriggerSetupControllerMac::~TNScriptTriggerSetupControllerMac() { disconnectFromModel(); }

// Keeps a plain pointer that this class doesn't delete, so the model has to outlive its use here
// or be dropped through disconnectFromModel.
void TNScriptTriggerSetupControllerMac::setModel(void* model)
{
    m_triggerModel = static_cast<TriggerDialogModel*>(model);
    m_currentRow = -1;
}

void TNScriptTriggerSetupControllerMac::disconnectFromModel()
{
    // The table would otherwise go on calling a controller that has no model or is being
    // destroyed. The destructor calls this too, so it has to work a second time, when the model is
    // already null.
    if (NSTableView* table = tableView()) {
        table->setDataSource(nullptr);
        table->setDelegate(nullptr);
    }
    m_triggerModel = nullptr;
}

// Asks isWindowLoaded first, because fetching the window of an AppKit window controller loads it.
// That matters in the destructor, which gets here through disconnectFromModel.
NSTableView* TNScriptTriggerSetupControllerMac::tableView() const
{
    if (!isWindowLoaded())
        return nullptr;
    NSView* content = const_cast<TNScriptTriggerSetupControllerMac*>(this)->window()->contentView();
    return content ? NSDynamicCast<NSTableView>(content->viewWithTag(kTable)) : nullptr;
}

NSButton* TNScriptTriggerSetupControllerMac::button(NSInteger tag) const
{
    if (!isWindowLoaded())
        return nullptr;
    NSView* content = const_cast<TNScriptTriggerSetupControllerMac*>(this)->window()->contentView();
    return content ? NSDynamicCast<NSButton>(content->viewWithTag(tag)) : nullptr;
}

void TNScriptTriggerSetupControllerMac::windowDidLoad()
{
    if (NSTableView* table = tableView()) {
        // The columns are built only if the check column isn't there yet, so a table that already
        // has it keeps its own.
        if (!table->tableColumnWithIdentifier("Check")) {
            // The window description's own column gives way to the three.
            while (!table->tableColumns().empty())
                table->removeTableColumn(table->tableColumns().front().get());
            auto check = NSMake<NSTableColumn>("Check");
            check->setCellKind(NSTableCellKind::checkBox);
            check->setWidth(24);
            table->addTableColumn(check);
            auto event = NSMake<NSTableColumn>("Event");
            event->setWidth(160);
            table->addTableColumn(event);
            table->addTableColumn(NSMake<NSTableColumn>("Script"));
        }
        table->setDataSource(this);
        table->setDelegate(this);
        table->setTarget(this);
        table->setDoubleAction("OnTableDoubleClick:");
    }
    for (auto [tag, action] : { std::pair { kBrowseCheckbox, "OnBrowseCheckbox:" },
             std::pair { kFindCheckbox, "OnFindCheckbox:" }, std::pair { kSelectButton, "OnSelectButton:" } })
        if (NSButton* b = button(tag)) {
            b->setTarget(this);
            b->setAction(action);
        }
    if (NSTableView* table = tableView(); table && m_triggerModel) {
        table->reloadData();
        // The first enabled row is selected unless it is out of range, as with an empty list where
        // the index is 0 and the count 0, or is the disabled panel switch row. m_currentRow is
        // then read back from the table, so it reflects what was really selected.
        const int first = m_triggerModel->IndexOfFirstEnabledItemOrZero();
        if (first < int(m_triggerModel->GetCount()) && !isOnPanelSwitchDisabled(first))
            table->selectRowIndexes({ NSInteger(first) }, false);
        table->scrollRowToVisible(first);
        m_currentRow = int(table->selectedRow());
    }
    // Called outright because a table without a selection sends no change, and the detail fields
    // still have to be emptied and hidden.
    showSelection();
    TNDialogControllerMac::windowDidLoad();
}

NSInteger TNScriptTriggerSetupControllerMac::numberOfRowsInTableView(NSTableView&)
{
    return m_triggerModel ? NSInteger(m_triggerModel->GetCount()) : 0;
}

NSRef<NSObject> TNScriptTriggerSetupControllerMac::tableViewObjectValueForTableColumnRow(NSTableView&,
    NSTableColumn* column, NSInteger row)
{
    const TriggerDialogEntry* entry = m_triggerModel ? m_triggerModel->GetEntry(int(row)) : nullptr;
    if (!entry || !column)
        return nullptr;
    if (column->identifier() == "Check")
        return NSNumber::numberWithInt(StateFromTriggerState(entry->rowState));
    Vireo::unistring text;
    if (column->identifier() == "Event") {
        m_triggerModel->EventNameForIndex(int(row), text);
        return NSString::stringWithUTF8String(text.ToUTF8());
    }
    // Reached for every column other than Check and Event, so a new column would need its own
    // branch above this.
    m_triggerModel->ScriptNameFromTrigger(entry->rowTrigger, text, true);
    return NSString::stringWithUTF8String(text.ToUTF8());
}

// The stand-in's check-box cell reports its click here; it is the row's
// check box action as the selected row's.
void TNScriptTriggerSetupControllerMac::tableViewSetObjectValueForTableColumnRow(NSTableView& table, NSObject*,
    NSTableColumn* column, NSInteger row)
{
    // The row is selected first because OnListCheckbox works on the selected row and not on the
    // one clicked. A disabled row has to be turned away before that: the table might keep its old
    // selection, and the click would then change another row's trigger.
    if (!column || column->identifier() != "Check" || isOnPanelSwitchDisabled(int(row)))
        return;
    table.selectRowIndexes({ row }, false);
    OnListCheckbox(&table);
}

void TNScriptTriggerSetupControllerMac::tableViewWillDisplayCellForTableColumnRow(NSTableView&,
    NSTableCellAppearance& appearance, NSTableColumn* column, NSInteger row)
{
    appearance.grey = column && column->identifier() == "Event" && isOnPanelSwitchDisabled(int(row));
}

// True only when the model is a layout object's, that model doesn't allow panel switching, and the
// row's trigger is the panel switch. With any other model, or a row without an entry, it is false,
// so callers still have to deal with a missing entry themselves.
bool TNScriptTriggerSetupControllerMac::isOnPanelSwitchDisabled(int row) const
{
    const auto* model = dynamic_cast<const LayoutObjectTriggerDialogModel*>(m_triggerModel);
    const TriggerDialogEntry* entry = m_triggerModel ? m_triggerModel->GetEntry(row) : nullptr;
    return model && entry && !model->AllowsPanelSwitch() && entry->rowTrigger.GetID() == Vireo::ScriptTrigger::kOnPanelSwitch;
}

bool TNScriptTriggerSetupControllerMac::tableViewShouldSelectRow(NSTableView&, NSInteger row)
{
    return !isOnPanelSwitchDisabled(int(row));
}

void TNScriptTriggerSetupControllerMac::tableViewSelectionDidChange(NSTableView& table)
{
    m_currentRow = int(table.selectedRow());
    showSelection();
}

// Takes a pointer to a model method that fills in a text for a row, so one body serves several
// texts. Without a model the result is empty, and showSelection hides the field for it.
Vireo::unistring TNScriptTriggerSetupControllerMac::currentText(RowText text) const
{
    Vireo::unistring out;
    if (m_triggerModel)
        (m_triggerModel->*text)(m_currentRow, out);
    return out;
}

// Rewrites the whole detail area from m_currentRow, so it can be called after any change. An empty
// text hides its field. Without an entry the mode flags count as 0, which clears both check boxes,
// and they are disabled together with the select button.
void TNScriptTriggerSetupControllerMac::showSelection()
{
    if (!isWindowLoaded())
        return;
    NSView* content = window()->contentView();
    for (auto [tag, text] : { std::pair { kEventName, eventName() }, std::pair { kEventDescription, eventDescription() },
             std::pair { kResultDescription, resultDescription() }, std::pair { kScriptName, scriptName() } })
        if (auto* field = content ? NSDynamicCast<NSControl>(content->viewWithTag(tag)) : nullptr) {
            field->setStringValue(text.ToUTF8());
            field->setHidden(text.empty());
        }
    const TriggerDialogEntry* entry = m_triggerModel ? m_triggerModel->GetEntry(m_currentRow) : nullptr;
    const uint32_t modes = entry ? entry->rowTrigger.GetModeFlags() : 0;
    for (auto [tag, flag] : { std::pair { kBrowseCheckbox, uint32_t(Vireo::ScriptTrigger::kBrowseMode) },
             std::pair { kFindCheckbox, uint32_t(Vireo::ScriptTrigger::kFindMode) } })
        if (NSButton* b = button(tag)) {
            b->setEnabled(entry != nullptr);
            // The masked value is reduced to 1 or 0, since the raw flag bit isn't a valid check
            // box state.
            b->setState((modes & flag) ? 1 : 0);
        }
    if (NSButton* select = button(kSelectButton))
        select->setEnabled(entry != nullptr);
}

void TNScriptTriggerSetupControllerMac::OnListCheckbox(NSObject*)
{
    NSTableView* table = tableView();
    TriggerDialogEntry* entry = m_triggerModel && table ? m_triggerModel->GetEntry(int(table->selectedRow())) : nullptr;
    if (!entry)
        return;
    // Kept from before the reload, so that the dialog opens for the row that was checked.
    const int row = int(table->selectedRow());
    const uint16_t state = entry->AdvanceState();
    m_triggerModel->SetModified();
    table->reloadData();
    // A trigger that has just become active needs a script, so the dialog comes up at once.
    // Turning a row off, or turning on one that already has a script, doesn't open it.
    if (state != 0 && !entry->rowTrigger.HasScript())
        PutUpSelectScriptDialogForRow(row);
}

void TNScriptTriggerSetupControllerMac::toggleTriggerFlag(uint32_t flag)
{
    TriggerDialogEntry* entry = m_triggerModel ? m_triggerModel->GetEntry(m_currentRow) : nullptr;
    if (!entry)
        return;
    // Exclusive or flips just this mode's bit and leaves the others alone: flags 01 with flag 10
    // give 11, and a second click gives 01 again.
    entry->rowTrigger.SetModeFlags(entry->rowTrigger.GetModeFlags() ^ flag);
    m_triggerModel->SetModified();
}

void TNScriptTriggerSetupControllerMac::OnBrowseCheckbox(NSObject*) { toggleTriggerFlag(Vireo::ScriptTrigger::kBrowseMode); }

void TNScriptTriggerSetupControllerMac::OnFindCheckbox(NSObject*) { toggleTriggerFlag(Vireo::ScriptTrigger::kFindMode); }

void TNScriptTriggerSetupControllerMac::OnSelectButton(NSObject*) { PutUpSelectScriptDialogForRow(m_currentRow); }

void TNScriptTriggerSetupControllerMac::OnTableDoubleClick(NSObject*)
{
    NSTableView* table = tableView();
    // Uses the clicked row and not the selection. A double-click outside the rows gives -1, and
    // the dialog then depends on GetEntry having no entry for that row.
    const int row = table ? int(table->clickedRow()) : -1;
    if (!isOnPanelSwitchDisabled(row))
        PutUpSelectScriptDialogForRow(row);
}

// Shared by the check box, the select button and the double-click. It returns without a dialog
// when the row has no entry.
void TNScriptTriggerSetupControllerMac::PutUpSelectScriptDialogForRow(int row)
{
    TriggerDialogEntry* entry = m_triggerModel ? m_triggerModel->GetEntry(row) : nullptr;
    if (!entry)
        return;
    // The row counts as on while the script dialog is open. If SelectScript returns false, the
    // state it had before is put back, which after a check box click is the state AdvanceState has
    // just set.
    const uint16_t remembered = entry->rowState;
    entry->rowState = 1;
    bool hasScript = false;
    if (!SelectScript(*m_triggerModel, row, hasScript))
        entry->rowState = remembered;
    if (NSTableView* table = tableView())
        table->reloadData();
    showSelection();
    if (!hasScript)
        entry->rowState = 0;
}

/*
 * Connects the controls of the list dialog to a GenericListMessageBoxModel. The model has to be
 * set before the window loads, because windowDidLoad takes the title, rows, buttons and initial
 * selection from it. After that, selection changes in the table are copied to the model, and the
 * buttons follow from there. m_keepSyncingModelToSelection gates this copying: it is off while the
 * code itself sets the selection and once a button has ended the dialog.
 */
#include "cocoa/GenericListMessageBoxControllerMac.h"

#include "cocoa/GenericListMessageBox.h"

#include "AppKit/NSButton.h"
#include "AppKit/NSString.h"
#include "AppKit/NSTextField.h"
#include "AppKit/NSView.h"
#include "AppKit/NSWindow.h"

#include <string>

namespace {

void AddListActions(NSClass& cls)
{
    using C = GenericListMessageBoxControllerMac;
    // These names must match the strings that windowDidLoad gives to the buttons and to the
    // table's double action.
    cls.addMethod<C>("OnOK:", &C::OnOKPressed);
    cls.addMethod<C>("OnAlternate:", &C::OnAlternate);
    cls.addMethod<C>("OnTableDoubleClick:", &C::OnTableDoubleClick);
}

}

NS_DEFINE_CLASS_FACTORY(GenericListMessageBoxControllerMac, TNDialogControllerMac, AddListActions)

void GenericListMessageBoxControllerMac::setModel(void* model)
{
    m_model = static_cast<GenericListMessageBoxModel*>(model);
}

void GenericListMessageBoxControllerMac::windowDidLoad()
{
    NSView* content = window()->contentView();
    m_table = NSDynamicCast<NSTableView>(content->viewWithTag(kListTag));
    m_preamble = NSDynamicCast<NSTextField>(content->viewWithTag(kPreambleTag));
    m_ok = NSDynamicCast<NSButton>(content->viewWithTag(kOKTag));
    m_alternate = NSDynamicCast<NSButton>(content->viewWithTag(kAlternateTag));
    setButtonAction(kOKTag, "OnOK:");
    setButtonAction(kAlternateTag, "OnAlternate:");
    if (m_model) {
        window()->setTitle(m_model->GetDialogTitle().ToUTF8());
        if (m_preamble)
            m_preamble->setStringValue(m_model->GetDialogPreamble().ToUTF8());
    }
    SetupButtons();
    if (m_table) {
        if (m_table->tableColumns().empty())
            m_table->addTableColumn(NSMake<NSTableColumn>("item"));
        m_table->setDataSource(this);
        m_table->setDelegate(this);
        m_table->setTarget(this);
        m_table->setDoubleAction("OnTableDoubleClick:");
        // The rows have to be loaded before SyncListboxSelectionToModel selects and scrolls to
        // them.
        m_table->reloadData();
    }
    m_keepSyncingModelToSelection = true;
    SyncListboxSelectionToModel();
    MaintainSelectionEnablements();
    TNDialogControllerMac::windowDidLoad();
}

void GenericListMessageBoxControllerMac::SetupButtons()
{
    if (!m_model)
        return;
    if (m_alternate)
        m_alternate->setHidden(!m_model->GetAlternateSupported());
    // Both buttons start disabled, and only those usable without a selection are enabled here.
    // MaintainSelectionEnablements looks after the others.
    for (NSButton* button : { m_alternate, m_ok })
        if (button)
            button->setEnabled(false);
    bool enabled = false;
    const Vireo::unistring& alternate = m_model->GetAlternateButton(enabled);
    if (m_alternate && !alternate.empty())
        m_alternate->setTitle(alternate.ToUTF8());
    if (m_alternate && enabled)
        m_alternate->setEnabled(true);
    const Vireo::unistring& ok = m_model->GetOKButton(enabled);
    if (m_ok && !ok.empty())
        m_ok->setTitle(ok.ToUTF8());
    if (m_ok && enabled)
        m_ok->setEnabled(true);
}

void GenericListMessageBoxControllerMac::SyncListboxSelectionToModel()
{
    if (!m_table || !m_model)
        return;
    m_table->setAllowsMultipleSelection(m_model->GetSelectionsSupported() == GenericListMessageBoxModel::kSeveral);
    NSIndexSet rows;
    for (int32_t row : m_model->GetSelectedItems())
        rows.insert(row);
    // Copying is suspended because deselectAll could otherwise report an empty selection through
    // tableViewSelectionDidChange and wipe the model's rows before they are applied. The earlier
    // value is restored rather than set to true.
    const bool syncing = m_keepSyncingModelToSelection;
    m_keepSyncingModelToSelection = false;
    m_table->deselectAll();
    if (!rows.empty()) {
        m_table->selectRowIndexes(rows, false);
        m_table->scrollRowToVisible(m_model->GetSelectedItems().back());
    }
    m_keepSyncingModelToSelection = syncing;
}

void GenericListMessageBoxControllerMac::SyncModelToListboxSelection()
{
    if (!m_table || !m_model)
        return;
    m_model->SetSelectedItems_None();
    const NSIndexSet& rows = m_table->selectedRowIndexes();
    // Rows are stored from highest to lowest: a selection of 1 and 4 becomes 4, 1. So back() is
    // the topmost selected row, the one SyncListboxSelectionToModel scrolls to.
    std::vector<int32_t> descending(rows.rbegin(), rows.rend());
    m_model->SetSelectedItems(descending);
}

void GenericListMessageBoxControllerMac::MaintainSelectionEnablements()
{
    if (!m_model)
        return;
    const bool any = !m_model->GetSelectedItems().empty();
    bool enabled = false;
    m_model->GetAlternateButton(enabled);
    // Only buttons that need a selection are switched here; one enabled without a selection keeps
    // the state from SetupButtons.
    if (m_alternate && !enabled)
        m_alternate->setEnabled(any);
    m_model->GetOKButton(enabled);
    if (m_ok && !enabled)
        m_ok->setEnabled(any);
}

void GenericListMessageBoxControllerMac::OnOKPressed(NSObject* sender)
{
    // A double click calls this method directly, so the button's enabled state has to be checked
    // here too.
    if (!m_ok || !m_ok->isEnabled())
        return;
    SyncModelToListboxSelection();
    // Stops the copying once the final selection is stored, so that table changes while the dialog
    // closes cannot alter the result.
    m_keepSyncingModelToSelection = false;
    OnOK(sender);
}

void GenericListMessageBoxControllerMac::OnAlternate(NSObject* sender)
{
    if (!m_alternate || !m_alternate->isEnabled() || m_alternate->isHidden())
        return;
    // The dialog ends as cancelled, yet the selection is stored first, so a caller can still read
    // which rows the alternate button applied to.
    SyncModelToListboxSelection();
    m_keepSyncingModelToSelection = false;
    OnCancel(sender);
}

void GenericListMessageBoxControllerMac::OnTableDoubleClick(NSObject* sender)
{
    // A list without selection ignores double clicks; otherwise OK, which is enabled there, would
    // close it.
    if (m_model && m_model->GetSelectionsSupported() != GenericListMessageBoxModel::kNone)
        OnOKPressed(sender);
}

void GenericListMessageBoxControllerMac::Disconnect()
{
    // The table holds plain pointers to this controller, so they are cleared before the controller
    // forgets the table. With m_model null, the row and help methods return empty results.
    if (m_table) {
        m_table->setDataSource(nullptr);
        m_table->setDelegate(nullptr);
    }
    m_table = nullptr;
    m_preamble = nullptr;
    m_model = nullptr;
}

Vireo::unistring GenericListMessageBoxControllerMac::helpContextID() const
{
    // A help id of 0 means that none was set and gives an empty context.
    if (!m_model || m_model->GetCustomHelpID() == 0)
        return {};
    return Vireo::unistring::FromUTF8(std::to_string(m_model->GetCustomHelpID()));
}

NSInteger GenericListMessageBoxControllerMac::numberOfRowsInTableView(NSTableView&)
{
    return m_model ? NSInteger(m_model->GetNumberOfItems()) : 0;
}

NSRef<NSObject> GenericListMessageBoxControllerMac::tableViewObjectValueForTableColumnRow(NSTableView&, NSTableColumn*,
    NSInteger row)
{
    if (!m_model || !m_model->RowIsValid(int32_t(row)))
        return nullptr;
    return NSString::stringWithUTF8String(m_model->GetItem(int32_t(row)).ToUTF8());
}

void GenericListMessageBoxControllerMac::tableViewSelectionDidChange(NSTableView&)
{
    if (!m_keepSyncingModelToSelection)
        return;
    SyncModelToListboxSelection();
    MaintainSelectionEnablements();
}

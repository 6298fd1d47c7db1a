/*
 * Runs the Mac dialog that lists a field's index entries in a one-column table and lets the user
 * paste one. The table pulls its rows from m_model through the data source methods, and its
 * selection is mirrored in m_selected, which pasteAndClose uses. The model and the window may
 * arrive in either order: setModel and windowDidLoad both call showModel, which does nothing until
 * the window is loaded.
 */
#include "browse/InsertFromIndexControllerMac.h"

#include "browse/InsertFromIndexModel.h"

#include "AppKit/NSButton.h"
#include "AppKit/NSString.h"
#include "AppKit/NSView.h"

namespace {

void AddIndexActions(NSClass& cls)
{
    cls.addMethod<InsertFromIndexControllerMac>("toggleIndividualWords:",
        &InsertFromIndexControllerMac::toggleIndividualWordsAction);
    cls.addMethod<InsertFromIndexControllerMac>("pasteAndClose:", &InsertFromIndexControllerMac::pasteAndClose);
}

}

NS_DEFINE_CLASS_FACTORY(InsertFromIndexControllerMac, TNDialogControllerMac, AddIndexActions)

NSTableView* InsertFromIndexControllerMac::list() const
{
    if (!isWindowLoaded())
        return nullptr;
    NSView* content = const_cast<InsertFromIndexControllerMac*>(this)->window()->contentView();
    return content ? NSDynamicCast<NSTableView>(content->viewWithTag(kListTag)) : nullptr;
}

void InsertFromIndexControllerMac::setModel(void* model)
{
    // The void pointer is cast back without a check, so the caller must pass an
    // InsertFromIndexModel pointer, as the wrapper does.
    m_model = static_cast<InsertFromIndexModel*>(model);
    showModel();
}

void InsertFromIndexControllerMac::disconnectFromModel()
{
    // The table lets go of this object before the model pointer is cleared; from then on a null
    // m_model counts as an empty list.
    if (NSTableView* table = list()) {
        table->setDataSource(nullptr);
        table->setDelegate(nullptr);
    }
    m_model = nullptr;
}

void InsertFromIndexControllerMac::windowDidLoad()
{
    if (NSTableView* table = list()) {
        if (table->tableColumns().empty())
            table->addTableColumn(NSMake<NSTableColumn>("value"));
        table->setDataSource(this);
        table->setDelegate(this);
        table->setTarget(this);
        table->setDoubleAction("pasteAndClose:");
    }
    if (auto* words = NSDynamicCast<NSButton>(window()->contentView()->viewWithTag(kWordsTag))) {
        words->setButtonType(NSButtonTypeSwitch);
        words->setTarget(this);
        words->setAction("toggleIndividualWords:");
    }
    showModel();
    TNDialogControllerMac::windowDidLoad();
    // OK pastes the chosen value before the window closes.
    if (auto* ok = NSDynamicCast<NSButton>(window()->contentView()->viewWithTag(1))) {
        // Set after the base call, so that this target and action stand whatever the base gave the
        // button.
        ok->setTarget(this);
        ok->setAction("pasteAndClose:");
    }
}

void InsertFromIndexControllerMac::showModel()
{
    if (!isWindowLoaded())
        return;
    if (NSTableView* table = list()) {
        table->reloadData();
        if (m_selected >= 0)
            table->selectRowIndexes({ NSInteger(m_selected) }, false);
        else
            table->deselectAll();
    }
    // Without a model these defaults leave the checkbox disabled and unticked.
    bool byValue = true, isText = false, indexable = false, current = false, other = false;
    if (m_model)
        m_model->GetIndexInfo(byValue, isText, indexable, current, other);
    if (auto* words = NSDynamicCast<NSButton>(window()->contentView()->viewWithTag(kWordsTag))) {
        // Only text has words of its own.
        words->setEnabled(isText && (other || indexable));
        words->setState(isText && !byValue ? 1 : 0);
    }
}

void InsertFromIndexControllerMac::chooseRow(int row)
{
    if (!m_model)
        return;
    m_selected = row;
    // Selecting only on a difference spares a needless selection change.
    if (NSTableView* table = list(); table && table->selectedRow() != row)
        table->selectRowIndexes({ NSInteger(row) }, false);
}

void InsertFromIndexControllerMac::toggleIndividualWords()
{
    if (!m_model)
        return;
    bool byValue = true, isText = false, indexable = false, current = false, other = false;
    m_model->GetIndexInfo(byValue, isText, indexable, current, other);
    if (!isText)
        return;
    // Row numbers belong to the list being left: row 4 of the values means nothing among the
    // words.
    m_selected = -1;
    if (!m_model->SetIndexByValue(!byValue)) {
        // The model could not switch its list, so the dialog closes as cancelled.
        OnCancel(nullptr);
        return;
    }
    showModel();
}

void InsertFromIndexControllerMac::toggleIndividualWordsAction(NSObject*) { toggleIndividualWords(); }

// Serves both OK and a double click; with no row chosen (-1) it closes without pasting.
void InsertFromIndexControllerMac::pasteAndClose(NSObject* sender)
{
    if (m_model && m_selected >= 0)
        m_model->PasteIndexItem(m_selected);
    OnOK(sender);
}

NSInteger InsertFromIndexControllerMac::numberOfRowsInTableView(NSTableView&)
{
    return m_model ? NSInteger(m_model->GetNumberOfIndexes()) : 0;
}

NSRef<NSObject> InsertFromIndexControllerMac::tableViewObjectValueForTableColumnRow(NSTableView&, NSTableColumn*, NSInteger row)
{
    if (!m_model || row < 0 || row >= m_model->GetNumberOfIndexes())
        return nullptr;
    return NSString::stringWithUTF8String(m_model->GetIndexItem(int32_t(row)).ToUTF8());
}

void InsertFromIndexControllerMac::tableViewSelectionDidChange(NSTableView& table)
{
    if (m_model)
        m_selected = int(table.selectedRow());
}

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
    m_model = static_cast<InsertFromIndexModel*>(model);
    showModel();
}

void InsertFromIndexControllerMac::disconnectFromModel()
{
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
        table->setDoubleAction("OnOK:");
    }
    if (auto* words = NSDynamicCast<NSButton>(window()->contentView()->viewWithTag(kWordsTag))) {
        words->setButtonType(NSButtonTypeSwitch);
        words->setTarget(this);
        words->setAction("toggleIndividualWords:");
    }
    showModel();
    TNDialogControllerMac::windowDidLoad();
}

void InsertFromIndexControllerMac::showModel()
{
    if (!isWindowLoaded())
        return;
    if (NSTableView* table = list()) {
        table->reloadData();
        if (m_model && m_model->GetSelection() >= 0)
            table->selectRowIndexes({ NSInteger(m_model->GetSelection()) }, false);
        else
            table->deselectAll();
    }
    if (auto* words = NSDynamicCast<NSButton>(window()->contentView()->viewWithTag(kWordsTag))) {
        // Only text has words of its own.
        words->setEnabled(m_model && m_model->IsTextField());
        words->setState(m_model && m_model->ShowsIndividualWords() ? 1 : 0);
    }
}

void InsertFromIndexControllerMac::chooseRow(int row)
{
    if (!m_model)
        return;
    m_model->SetSelection(row);
    if (NSTableView* table = list(); table && table->selectedRow() != row)
        table->selectRowIndexes({ NSInteger(row) }, false);
}

void InsertFromIndexControllerMac::toggleIndividualWords()
{
    if (!m_model || !m_model->IsTextField())
        return;
    m_model->SetShowIndividualWords(!m_model->ShowsIndividualWords());
    m_model->SetSelection(-1);
    showModel();
}

void InsertFromIndexControllerMac::toggleIndividualWordsAction(NSObject*) { toggleIndividualWords(); }

NSInteger InsertFromIndexControllerMac::numberOfRowsInTableView(NSTableView&)
{
    return m_model ? NSInteger(m_model->GetValues().size()) : 0;
}

NSRef<NSObject> InsertFromIndexControllerMac::tableViewObjectValueForTableColumnRow(NSTableView&, NSTableColumn*, NSInteger row)
{
    if (!m_model || row < 0 || size_t(row) >= m_model->GetValues().size())
        return nullptr;
    return NSString::stringWithUTF8String(m_model->GetValues()[size_t(row)].ToUTF8());
}

void InsertFromIndexControllerMac::tableViewSelectionDidChange(NSTableView& table)
{
    if (m_model)
        m_model->SetSelection(int(table.selectedRow()));
}

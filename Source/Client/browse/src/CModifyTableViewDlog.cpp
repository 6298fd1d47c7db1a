#include "browse/CModifyTableViewDlog.h"

#include "browse/TableViewCommands.h"

#include "dialogs/TNError.h"
#include "docwindow/DocViewController.h"
#include "docwindow/TNDocWindow.h"
#include "framework/CMacListCtrl.h"
#include "framework/XListDataSpec.h"

#include "Trellis/FieldLayoutObject.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TableLayoutBuilder.h"

#include <vector>

// Row n is column object n of the table, hidden ones too.
class CModifyTableViewDlog::TNTableViewListData : public XListData {
public:
    explicit TNTableViewListData(TNDocWindow& window) : m_window(window) { Rebuild(); }

    void Rebuild()
    {
        m_columns = Vireo::TableLayoutBuilder::GetColumns(*m_window.GetLayout(), true);
        SetItemCount(int(m_columns.size()));
    }
    int GetItemCount() const override { return int(m_columns.size()); }
    Vireo::unistring GetItemText(int row, int column) const override
    {
        const Vireo::LayoutObject* object = ObjectAt(row);
        if (column != kNameColumn || !object)
            return {};
        const Vireo::unistring& name = static_cast<const Vireo::FieldLayoutObject&>(*object).GetFieldName();
        const Vireo::unistring own = m_window.GetLayout()->GetTableAliasKey() + u"::";
        return name.starts_with(own) ? name.substr(own.size()) : name;
    }
    bool GetCheck(int row, int column) const override
    {
        const Vireo::LayoutObject* object = ObjectAt(row);
        return column == kShownColumn && object && !object->HasFlag(Vireo::LayoutObject::kHiddenInTable);
    }
    void SetCheck(int row, int column, signed char check, signed char redraw) override
    {
        const Vireo::LayoutObject* object = ObjectAt(row);
        if (column != kShownColumn || !object || !m_window.IsLayoutOpen())
            return;
        Vireo::LayoutObjectStore& store = m_window.GetLayout()->GetObjectStore();
        const uint32_t flags = object->GetFlags();
        store.SetFlags(object->GetKey(), check ? flags & ~uint32_t(Vireo::LayoutObject::kHiddenInTable)
                                              : flags | Vireo::LayoutObject::kHiddenInTable);
        m_changed = true;
        if (DocViewController* doc = m_window.GetDocViewController())
            doc->LayoutViewNeedsUpdate(true);
        XListData::SetCheck(row, column, check, redraw);
    }
    bool IsChanged() const { return m_changed; }

private:
    const Vireo::LayoutObject* ObjectAt(int row) const
    {
        if (row < 0 || size_t(row) >= m_columns.size())
            return nullptr;
        return m_window.GetLayout()->GetObjectStore().GetObject(m_columns[size_t(row)]);
    }

    TNDocWindow& m_window;
    std::vector<Vireo::LayoutObject::Key> m_columns;
    bool m_changed = false;
};

CModifyTableViewDlog::CModifyTableViewDlog(TNDocWindow& window)
    : CTNDialog(kTemplate)
    , m_window(window)
    , m_data(std::make_unique<TNTableViewListData>(window))
{
    AddCtlDynamic(kList, MAC_RUNTIME_CLASS(CMacListCtrl));
}

CModifyTableViewDlog::~CModifyTableViewDlog() = default;

bool CModifyTableViewDlog::OnInitDialog()
{
    CTNDialog::OnInitDialog();
    auto* list = MAC_DYNAMIC_DOWNCAST(CMacListCtrl, GetDlgItem(kList));
    if (!list)
        return true;
    list->InsertColumn(0, {}, kListAlignLeft, 20, kShownColumn, true);
    list->InsertColumn(1, {}, kListAlignLeft, 150, kNameColumn, false);
    list->SetFillerColumn(1);
    m_data->AddListCtrl(list);
    m_data->Rebuild();
    return true;
}

void CModifyTableViewDlog::OnOK()
{
    if (Vireo::Error e = m_window.CommitTableLayout()) {
        TNError::HandleError(TNError(e));
        return;
    }
    EndDialog(1);
}

void CModifyTableViewDlog::OnCancel()
{
    EndDialog(2);
    m_window.AbortTableLayout();
    if (m_data->IsChanged())
        if (DocViewController* doc = m_window.GetDocViewController())
            doc->LayoutViewNeedsUpdate(true);
}

void TABLE_RebuildTableView(TNDocWindow& window)
{
    if (!window.GetLayout())
        return;
    if (TNError error = TABLE_LeaveAndOpenLayout(window, CModifyTableViewDlog::kCommand)) {
        TNError::HandleError(error);
        return;
    }
    window.ClearTableColumnSelection();
    CModifyTableViewDlog dialog(window);
    if (dialog.DoModal() != 1)
        window.AbortTableLayout();
    else if (window.IsLayoutOpen())
        TNError::HandleError(TNError(window.CommitTableLayout()));
    TABLE_UpdateWindow(window, true);
}

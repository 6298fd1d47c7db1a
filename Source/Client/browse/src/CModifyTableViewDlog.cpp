/*
 * Runs the dialog that adds, removes, reorders, shows and hides the columns of a table view.
 * TABLE_RebuildTableView opens the layout for editing before the dialog appears; the list data
 * then edits the objects of that open layout directly, OK commits them and Cancel aborts. The list
 * data holds the column keys in row order, so adding, removing or moving a column ends with the
 * keys being read again from the layout and the table window being updated.
 */
#include "browse/CModifyTableViewDlog.h"

#include "browse/TableViewAttrs.h"
#include "browse/TableViewCommands.h"

#include "dialogs/CSpecifyFieldDialog.h"
#include "dialogs/CursorStack.h"
#include "dialogs/TNError.h"
#include "docwindow/DocViewController.h"
#include "docwindow/TNDocWindow.h"
#include "framework/CMacCocoaKeyDownEvent.h"
#include "framework/CMacImage.h"
#include "framework/CMacListCtrl.h"
#include "framework/CMacMessageMap.h"
#include "framework/XKeyState.h"
#include "framework/XListDataSpec.h"
#include "framework/XResString.h"
#include "framework/CatalogChangeBroadcaster.h"
#include "framework/ICatalogChangeListener.h"

#include "AppKit/NSView.h"
#include "Stratum/DBSchema.h"
#include "Trellis/FieldLayoutObject.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TableLayoutBuilder.h"

#include <algorithm>
#include <vector>

namespace {

using LO = Vireo::LayoutObject;

constexpr int kListKeyDown = -155, kCheckChange = 40;
constexpr int16_t kStrings = 329, kAddTip = 2047, kRemoveTip = 2048;
constexpr int kDragHandleImage = 1510, kFieldImages = 1560;
// The image of the layout's own columns, counted from the first image of
// the field images.
constexpr int kOwnColumnImage = 5;
constexpr unsigned char kWaitCursor = 4, kNormalCursor = 0;

}

// Row n is column object n of the table, hidden ones too.
class CModifyTableViewDlog::TNTableViewListData : public XListData, public ICatalogChangeListener {
public:
    // Whether columns may be reordered is settled once, here; without a layout the answer is no.
    // OnInitDialog and GetItemImage both depend on it not changing while the dialog runs.
    explicit TNTableViewListData(TNDocWindow& window)
        : m_window(window)
        , m_reorderAllowed(window.GetLayout()
              && (window.GetLayout()->GetEffectiveLayoutFlags() & Vireo::TNLayout::kTableReorderColumns))
    {
        CatalogChangeBroadcaster::GetBroadcaster().AddListener(this);
    }
    // Pairs with the AddListener in the constructor, so the broadcaster is not left with a pointer
    // to a destroyed listener.
    ~TNTableViewListData() override { CatalogChangeBroadcaster::GetBroadcaster().RemoveListener(this); }

    bool IsReorderAllowed() const { return m_reorderAllowed; }
    bool IsChanged() const { return m_changed; }

    // The rows again from the layout, and the table behind with them.
    void RebuildTableView()
    {
        BuildColumnList();
        TABLE_UpdateWindow(m_window, true);
    }
    void BuildColumnList()
    {
        // The window must have a layout when this is called.
        m_columns = Vireo::TableLayoutBuilder::GetColumns(*m_window.GetLayout(), true);
        // Names blanked by a catalog change may be shown again, because the keys have just been
        // read anew.
        m_valid = true;
        SetItemCount(int(m_columns.size()));
    }
    // Whether a selected row is one that can be removed.
    bool AbleItems(const CMacListCtrl& list) const
    {
        // Starting from -1 finds the first selected row, and a negative result ends the walk. One
        // removable row is enough to turn Remove on, even in a mixed selection.
        for (long row = list.GetNextSelection(-1); row >= 0; row = list.GetNextSelection(row))
            if (IsRemovable(int(row)))
                return true;
        return false;
    }
    void AddItems(const std::vector<Vireo::DBFieldSpec>& fields)
    {
        if (!m_window.IsLayoutOpen())
            return;
        Vireo::DBSchema& schema = m_window.GetFileUser().GetSchema();
        std::vector<Vireo::unistring> names;
        for (const Vireo::DBFieldSpec& spec : fields) {
            Vireo::unistring alias, field;
            schema.GetTableAliasCatalog().GetMemberName(Vireo::HBAbstractKey::Serial(spec.alias), alias);
            schema.GetFieldCatalog(schema.GetAliasTable(spec.alias))
                .GetMemberName(Vireo::HBAbstractKey::Serial(spec.field), field);
            // A field whose alias or name is not found in the catalogs is left out. The others are
            // passed on in full form, for example Orders::Total.
            if (!alias.empty() && !field.empty())
                names.push_back(alias + u"::" + field.str());
        }
        // Returns before m_changed is set, so a choice that gave no usable names does not count as
        // an edit.
        if (names.empty())
            return;
        const Vireo::TLayoutObjectAttrs attrs = TABLE_GetDefaultObjAttrs(m_window);
        // An error is reported but does not end the method: the rows are read again from the
        // layout either way.
        TNError::HandleError(TNError(Vireo::TableLayoutBuilder::AddColumns(*m_window.GetLayout(), names,
            Vireo::TableLayoutBuilder::kNewColumnWidth, nullptr, &attrs)));
        m_changed = true;
        RebuildTableView();
        RedrawAllItems();
    }
    // Takes the selected rows that can be removed out of the table and the
    // layout; the others are only deselected.
    void DeleteItems(CMacListCtrl& list)
    {
        std::vector<int> selected;
        // The selection is copied first, because SelectNone clears it and the deletions below
        // shift the rows.
        for (long row = list.GetNextSelection(-1); row >= 0; row = list.GetNextSelection(row))
            selected.push_back(int(row));
        list.SelectNone();
        if (!m_window.IsLayoutOpen())
            return;
        Vireo::LayoutObjectStore& store = m_window.GetLayout()->GetObjectStore();
        // Goes from the bottom up so that the row numbers still to come stay right. With rows 2
        // and 5 selected, removing 5 first leaves 2 in place; removing 2 first would turn row 5
        // into row 4.
        for (auto row = selected.rbegin(); row != selected.rend(); ++row) {
            if (!IsRemovable(*row))
                continue;
            // Copied out, since the entry in m_columns is erased before the store needs the key.
            const LO::Key key = m_columns[size_t(*row)];
            DeleteItem(*row, 1);
            m_columns.erase(m_columns.begin() + *row);
            store.RemoveObject(key);
            m_changed = true;
        }
        RebuildTableView();
    }

    int GetItemCount() const override { return int(m_columns.size()); }
    int GetItemImage(int row, int column) const override
    {
        const LO* object = ObjectAt(row);
        if (!object)
            return -2;
        // Image 0 is the drag handle, but only because OnInitDialog adds it to the image list
        // first when reordering is allowed.
        if (column == kHandleColumn)
            return m_reorderAllowed ? 0 : -2;
        // The handle shifts the field images by one: the image of an own column is 6 when
        // reordering is allowed and 5 when not. Columns added in the table get no image, which
        // marks the rows that Remove can take out.
        if (column == kNameColumn && !object->HasFlag(Vireo::TableLayoutBuilder::kAddedInTable))
            return kOwnColumnImage + (m_reorderAllowed ? 1 : 0);
        return -2;
    }
    Vireo::unistring GetItemText(int row, int column) const override
    {
        const LO* object = ObjectAt(row);
        if (column != kNameColumn || !object || !m_valid)
            return {};
        // Relies on the table's columns being field objects, as the cast does not check it.
        const Vireo::unistring& name = static_cast<const Vireo::FieldLayoutObject&>(*object).GetFieldName();
        // Fields of the layout's own table are shown without their prefix: when that table is
        // Orders, Orders::Total reads Total, while Customers::Name stays whole.
        const Vireo::unistring own = m_window.GetLayout()->GetTableAliasKey() + u"::";
        return name.starts_with(own) ? name.substr(own.size()) : name;
    }
    bool GetCheck(int row, int column) const override
    {
        const LO* object = ObjectAt(row);
        // The check mark means shown, the reverse of the stored flag, so SetCheck clears the flag
        // on a check and sets it on an uncheck.
        return column == kShownColumn && object && !object->HasFlag(LO::kHiddenInTable);
    }
    void SetCheck(int row, int column, signed char check, signed char redraw) override
    {
        const LO* object = ObjectAt(row);
        if (column != kShownColumn || !object || !m_window.IsLayoutOpen())
            return;
        Vireo::LayoutObjectStore& store = m_window.GetLayout()->GetObjectStore();
        const uint32_t flags = object->GetFlags();
        // Changes just the one bit, so the object's other flags survive.
        store.SetFlags(object->GetKey(), check ? flags & ~uint32_t(LO::kHiddenInTable) : flags | LO::kHiddenInTable);
        m_changed = true;
        XListData::SetCheck(row, column, check, redraw);
    }
    // Every row can be selected (the base keeps no per-row switch for them).
    bool IsItemEnabled(int row) const override { return ObjectAt(row) != nullptr; }
    bool IsItemInGray(int, int) const override { return false; }
    bool IsItemMoveable(int) const override { return true; }
    // A drag: the column of row from takes the place of the column of row to.
    bool MoveItem(int from, int to) override
    {
        if (!ObjectAt(from) || !ObjectAt(to) || from == to || !m_window.IsLayoutOpen())
            return false;
        Vireo::TNLayout& layout = *m_window.GetLayout();
        const LO::Key moving = m_columns[size_t(from)], target = m_columns[size_t(to)];
        // Placing before or after the target depends on the direction, so that the column lands on
        // the target's index. In A B C D, moving row 0 to row 2 puts A after C and gives B C A D;
        // moving row 2 to row 0 puts C before A and gives C A B D.
        if (Vireo::TableLayoutBuilder::MoveColumns(layout, m_columns, { moving }, target, to < from))
            return false;
        // The object store gets the same move as the column order. It runs only once MoveColumns
        // has succeeded, so a failed move leaves both the store and the changed flag alone.
        layout.GetObjectStore().Reorder(moving, target, to < from);
        m_moved = m_changed = true;
        RebuildTableView();
        return true;
    }
    // Moves nothing and reports success; the move itself is done in MoveItem.
    bool MoveSelectedItems(signed char, int, int*) override { return true; }

    // A change of the window's file leaves the rows nameless until the next rebuild.
    void OnCatalogChange(const Vireo::TNFileUser& file, const Vireo::HBAbstractKey&, const Vireo::HBAbstractKey&) override
    {
        // Files are compared by address, so a change in another file leaves the names on show.
        if (&file == &m_window.GetFileUser())
            m_valid = false;
    }

private:
    // Turns a row into its object, or null when the row is out of range. The cell methods treat
    // null as an empty cell, so a row number that outlives a deletion does no harm to them.
    const LO* ObjectAt(int row) const
    {
        if (row < 0 || size_t(row) >= m_columns.size())
            return nullptr;
        return m_window.GetLayout()->GetObjectStore().GetObject(m_columns[size_t(row)]);
    }
    bool IsRemovable(int row) const
    {
        const LO* object = ObjectAt(row);
        // Only columns added in the table view can be taken out; the layout's own columns can
        // merely be hidden.
        return object && object->HasFlag(Vireo::TableLayoutBuilder::kAddedInTable);
    }

    TNDocWindow& m_window;
    // Keys in row order, looked up in the object store at each use, so that no object pointer is
    // held across edits.
    std::vector<LO::Key> m_columns;
    bool m_reorderAllowed;
    bool m_valid = true;
    bool m_moved = false;
    // Tells OnCancel whether the table behind needs drawing again after the abort.
    bool m_changed = false;
};

MAC_BEGIN_MESSAGE_MAP(CModifyTableViewDlog, CTNDialog)
MAC_ON_COMMAND(CModifyTableViewDlog::kAdd, OnAdd)
MAC_ON_COMMAND(CModifyTableViewDlog::kRemove, OnRemove)
MAC_ON_LIST_SELCHANGE(CModifyTableViewDlog::kList, OnListClicked)
MAC_ON_NOTIFY(kListKeyDown, CModifyTableViewDlog::kList, OnListKeyDown)
MAC_ON_CONTROL(kCheckChange, CModifyTableViewDlog::kList, OnListChkChange)
MAC_END_MESSAGE_MAP()

CModifyTableViewDlog::CModifyTableViewDlog(TNDocWindow& window, bool automaticAdd)
    : CTNDialog(kTemplate)
    , m_window(window)
    , m_data(std::make_unique<TNTableViewListData>(window))
    , m_automaticAdd(automaticAdd)
{
    AddCtlDynamic(kList, MAC_RUNTIME_CLASS(CMacListCtrl));
}

CModifyTableViewDlog::~CModifyTableViewDlog()
{
    // The data and the images belong to this dialog and are destroyed right after this body, while
    // the list control lasts until the base class goes. It is therefore detached from both first.
    m_timer.Stop();
    if (CMacListCtrl* list = List()) {
        list->SetListData(nullptr);
        list->SetImageList(nullptr);
    }
}

CMacListCtrl* CModifyTableViewDlog::List() const { return MAC_DYNAMIC_DOWNCAST(CMacListCtrl, GetDlgItem(kList)); }

bool CModifyTableViewDlog::OnInitDialog()
{
    CTNDialog::OnInitDialog();
    CMacListCtrl* list = List();
    if (!list)
        return true;
    const bool reorder = m_data->IsReorderAllowed();
    m_images = std::make_unique<CMacImageList>();
    // The order of these two Add calls fixes the image numbers that GetItemImage returns; change
    // them together.
    if (reorder)
        m_images->Add(kDragHandleImage);
    m_images->Add(kFieldImages);
    list->SetImageList(m_images.get());
    // The rows are built before the list is attached, so the list finds them ready.
    m_data->BuildColumnList();
    m_data->AddListCtrl(list);
    if (reorder)
        list->EnableReorder(1, kHandleColumn, CMacListCtrl::kReorderByInsert, 0);
    list->InsertColumn(0, {}, kListAlignLeft, 20, kShownColumn, true);
    list->InsertColumn(1, {}, kListAlignLeft, 20, kHandleColumn, false);
    list->InsertColumn(2, {}, kListAlignLeft, 150, kNameColumn, false);
    list->SetFillerColumn(2);
    for (auto [id, tip] : { std::pair { kAdd, kAddTip }, std::pair { kRemove, kRemoveTip } })
        if (NSView* button = GetCocoaControl(unsigned(id), "NSView"))
            button->setToolTip(XGetResString(kStrings, tip, kXCleanupDisplay).ToUTF8());
    AbleItems();
    // The timer puts the field picker off until this method has returned; opened from here, the
    // modal picker would run before the dialog had finished setting up.
    if (m_automaticAdd)
        m_timer.Start(*this, kAddTimer, kAddTicks);
    return true;
}

void CModifyTableViewDlog::OnTimer(unsigned long id)
{
    if (id != kAddTimer) {
        CTNDialog::OnTimer(id);
        return;
    }
    // Stopped before OnAdd, whose modal picker could otherwise let the timer fire again and open a
    // second one.
    m_timer.Stop();
    OnAdd();
}

void CModifyTableViewDlog::OnAdd()
{
    const auto& layout = m_window.GetLayout();
    if (!layout)
        return;
    Vireo::TNFileUser& file = m_window.GetFileUser();
    Vireo::DBFieldSpec spec;
    CSpecifyFieldDialog picker(file, spec, false, false, {}, file.GetSchema().FindTableAlias(layout->GetTableAliasKey()),
        true, false, false);
    // Rebuilding after a cancelled picker also brings back names that a catalog change blanked
    // while the picker was open.
    if (picker.DoModal() != 1) {
        m_data->RebuildTableView();
        m_data->RedrawAllItems();
        return;
    }
    if (!picker.GetChosenFields().empty())
        m_data->AddItems(picker.GetChosenFields());
    AbleItems();
}

void CModifyTableViewDlog::OnRemove()
{
    CMacListCtrl* list = List();
    // Remembered now, because DeleteItems clears the selection. A list that was not found gives -1
    // as well, so the code after the test can use the pointer.
    const long first = list ? list->GetNextSelection(-1) : -1;
    if (first < 0)
        return;
    ChangeCursor(kWaitCursor);
    m_data->DeleteItems(*list);
    const long rows = list->GetItemCount();
    // Selects the row that moved up into the first removed place, or the last row if there is
    // none: with five rows and row 4 removed, four remain and min(4, 3) selects row 3. Repeated
    // presses of Delete can thus walk through the list.
    if (rows > 0 && list->GetSelectedCount() == 0)
        list->SelectItem(std::min(first, rows - 1), 1, 0, 1);
    SetCtlFocus(kList);
    AbleItems();
    ChangeCursor(kNormalCursor);
}

void CModifyTableViewDlog::OnListClicked() { AbleItems(); }

void CModifyTableViewDlog::OnListKeyDown(MacNMHDR* header, int64_t*)
{
    // The notification carries the key event in data1, and zero means there is no event to look
    // at.
    if (!header || !header->data1)
        return;
    CMacCocoaKeyDownEvent key(reinterpret_cast<NSEvent*>(header->data1));
    if (XIsDeleteKey(XGetKeyDownType(key)))
        OnRemove();
}

// SetCheck only stores the flag in the layout; this rebuild makes the table behind show it.
void CModifyTableViewDlog::OnListChkChange() { m_data->RebuildTableView(); }

void CModifyTableViewDlog::AbleItems()
{
    const CMacListCtrl* list = List();
    SetCtlEnable(kRemove, list && m_data->AbleItems(*list) ? 1 : 0);
}

void CModifyTableViewDlog::OnOK()
{
    // A failed commit keeps the dialog open, so the user can change the columns or cancel.
    if (Vireo::Error e = m_window.CommitTableLayout()) {
        TNError::HandleError(TNError(e));
        return;
    }
    EndDialog(1);
}

void CModifyTableViewDlog::OnCancel()
{
    m_timer.Stop();
    EndDialog(2);
    // The abort comes before the update, so the table is drawn from the layout as it is after the
    // edits were dropped.
    m_window.AbortTableLayout();
    if (m_data->IsChanged())
        TABLE_UpdateWindow(m_window, true);
}

void TABLE_RebuildTableView(TNDocWindow& window, bool automaticAdd)
{
    if (!window.GetLayout())
        return;
    // The dialog edits an open layout, so when opening fails the error is shown and the dialog
    // never appears.
    if (TNError error = TABLE_LeaveAndOpenLayout(window, cmd::kModifyTableView)) {
        TNError::HandleError(error);
        return;
    }
    window.ClearTableColumnSelection();
    CModifyTableViewDlog dialog(window, automaticAdd);
    // Any result other than 1 ends in an abort, including a dialog that could not run. After
    // Cancel this follows the abort already made in OnCancel.
    if (dialog.DoModal() != 1)
        window.AbortTableLayout();
    else if (window.IsLayoutOpen())
        TNError::HandleError(TNError(window.CommitTableLayout()));
    TABLE_UpdateWindow(window, true);
}

#include "app/CSpecifyCommandDlog.h"

#include "app/MenuState.h"
#include "app/TNCustomMenusDirector.h"
#include "framework/CMacListCtrl.h"
#include "framework/CMacMessageMap.h"
#include "framework/XResString.h"

#include "Plinth/International.h"
#include "Trellis/TNCustomMenuCatalog.h"
#include "Plinth/CommandIds.h"

#include <algorithm>

namespace {

constexpr int16_t kStrings = 329, kNameTitle = 1494, kMenuTitle = 1495, kUnknown = 1504, kUndoAlternate = 1523;
constexpr int kListDoubleClick = -3;
constexpr uint32_t kFirstCommand = 0xC000;

bool NeverListed(uint32_t id)
{
    return id == cmd::kSharingOption1 || id == cmd::kSharingOption2 || id == cmd::kSharingOption3
        || id == cmd::kOpenFromHost;
}

Vireo::unistring Stripped(Vireo::unistring text)
{
    MENU::StripTabAmpersand(text, true, true);
    return text;
}

}

int16_t CommandItemListData::mLastSortOrder = 0;

Vireo::unistring CommandItemListData::GetTextFromID(int id, int column) const
{
    const auto* entry = Vireo::TNCustomMenu::GetCommandDefaults(uint32_t(id));
    if (!entry)
        return XGetResString(kStrings, kUnknown);
    if (column == 0) {
        Vireo::unistring title = entry->title;
        CSpecifyCommandDlog::ReplaceCommandNameWithDisambiguation(id, title);
        return Stripped(title);
    }
    if (column == 2) {
        const auto* home = Vireo::TNCustomMenu::GetCommandDefaults(entry->menuID);
        return home ? Stripped(home->title) : Vireo::unistring();
    }
    return {};
}

Vireo::unistring CommandItemListData::GetItemText(int row, int column) const
{
    const int id = GetCommandID(row);
    return id < 0 ? Vireo::unistring() : GetTextFromID(id, column);
}

int CommandItemListData::GetCommandID(int row) const
{
    if (row < 0 || size_t(row) >= m_ids.size())
        return -1;
    return m_ids[SortAscending() ? size_t(row) : m_ids.size() - 1 - size_t(row)];
}

int CommandItemListData::GetRowOfID(int id) const
{
    for (int row = 0; row < int(m_ids.size()); ++row)
        if (GetCommandID(row) == id)
            return row;
    return -1;
}

void CommandItemListData::InsertItem(int id)
{
    m_ids.push_back(id);
    SetItemCount(int(m_ids.size()));
    RedrawAllItems();
}

void CommandItemListData::SelectItemByID(int id)
{
    const int row = GetRowOfID(id);
    if (row < 0)
        return;
    for (CMacListCtrl* list : GetListCtrls())
        list->SelectItem(row, 1, 0, 1);
}

std::vector<int> CommandItemListData::SelectedIDs() const
{
    std::vector<int> ids;
    if (GetListCtrls().empty())
        return ids;
    const CMacListCtrl* list = GetListCtrls().front();
    for (long row = list->GetNextSelection(-1); row >= 0; row = list->GetNextSelection(row))
        ids.push_back(GetCommandID(int(row)));
    return ids;
}

void CommandItemListData::SelectIDs(const std::vector<int>& ids)
{
    for (CMacListCtrl* list : GetListCtrls()) {
        list->SelectNone();
        bool first = true;
        for (int id : ids)
            if (const int row = GetRowOfID(id); row >= 0) {
                list->SelectItem(row, 1, first ? 0 : 1, 1);
                first = false;
            }
    }
}

bool CommandItemListData::Sort(int column, signed char ascending, signed char redraw)
{
    const std::vector<int> selected = SelectedIDs();
    mLastSortOrder = int16_t(column);
    const Vireo::Locale locale;
    std::stable_sort(m_ids.begin(), m_ids.end(), [&](int a, int b) {
        if (a == b)
            return false;
        const Vireo::unistring ta = GetTextFromID(a, column), tb = GetTextFromID(b, column);
        if (ta == tb)
            return false;
        return Vireo::International::Compare(locale, ta, tb) < 0;
    });
    SetSortAscending(ascending, 1);
    SetSortSubItem(column, 1);
    SelectIDs(selected);
    if (redraw)
        RedrawAllItems();
    return true;
}

MAC_BEGIN_MESSAGE_MAP(CSpecifyCommandDlog, CTNDialog)
MAC_ON_LIST_SELCHANGE(CSpecifyCommandDlog::kList, AbleItems)
MAC_ON_COMMAND(CSpecifyCommandDlog::kEmptyMenu, AbleItems)
MAC_ON_COMMAND(CSpecifyCommandDlog::kStandardMenu, AbleItems)
MAC_ON_NOTIFY(kListDoubleClick, CSpecifyCommandDlog::kList, OnListDoubleClick)
MAC_END_MESSAGE_MAP()

CSpecifyCommandDlog::CSpecifyCommandDlog(int& id, bool commandMode, const Vireo::TNCustomMenuCatalog* catalog)
    : CTNDialog(commandMode ? kCommandTemplate : kMenuTemplate)
    , m_id(id)
    , m_commandMode(commandMode)
    , m_sortOrderAtStart(CommandItemListData::mLastSortOrder)
    , m_catalog(catalog)
{
}

CSpecifyCommandDlog::~CSpecifyCommandDlog()
{
    if (CMacListCtrl* list = List()) {
        if (m_listData)
            m_listData->RemoveListCtrl(list);
        list->SetListData(nullptr);
    }
}

CMacListCtrl* CSpecifyCommandDlog::List() const { return MAC_DYNAMIC_DOWNCAST(CMacListCtrl, GetDlgItem(kList)); }

void CSpecifyCommandDlog::ReplaceCommandNameWithDisambiguation(int id, Vireo::unistring& name)
{
    if (id == cmd::kUndoOrRedo)
        name = XGetResString(kStrings, kUndoAlternate);
}

long CSpecifyCommandDlog::DoModal()
{
    if (!AddCtlDynamic(kList, MAC_RUNTIME_CLASS(CMacListCtrl)))
        return 2;
    const long result = CTNDialog::DoModal();
    if (m_listData)
        m_sortAscending = m_listData->SortAscending();
    return result;
}

bool CSpecifyCommandDlog::OnInitDialog()
{
    const bool result = CTNDialog::OnInitDialog();
    m_listData = std::make_unique<CommandItemListData>();
    CMacListCtrl* list = List();
    if (list) {
        list->InsertColumn(0, XGetResString(kStrings, kNameTitle), kListAlignLeft, 200, 0, 0);
        if (m_commandMode) {
            list->InsertColumn(1, XGetResString(kStrings, kMenuTitle), kListAlignLeft, 150, 2, 0);
            list->SetFillerColumn(1);
        } else {
            list->SetFillerColumn(0);
        }
        m_listData->AddListCtrl(list);
    }
    if (!m_commandMode)
        SetCtlRadioGroup(kEmptyMenu, m_id != 0 ? 1 : 0);
    for (const auto& [id, entry] : Vireo::TNCustomMenu::AllCommandDefaults()) {
        if (NeverListed(id))
            continue;
        const bool wanted = m_commandMode
            ? id >= kFirstCommand && !TNCustomMenusDirector::IsCommandExcludedFromCmdList(id)
            : id < kFirstCommand && !TNCustomMenusDirector::IsMenuLocked(id) && !TNCustomMenusDirector::IsLegacyMenu(id);
        if (wanted)
            m_listData->InsertItem(int(id));
    }
    if (m_commandMode) {
        m_listData->Sort(CommandItemListData::mLastSortOrder, m_sortAscending, 1);
    } else {
        m_listData->Sort(0, m_listData->SortAscending(), 1);
        m_sortAscending = m_listData->SortAscending();
    }
    if (!m_commandMode && m_catalog)
        for (const auto& [id, entry] : Vireo::TNCustomMenu::AllCommandDefaults())
            if (id < kFirstCommand && !NeverListed(id) && TNCustomMenusDirector::IsMenuLocked(id)
                && !TNCustomMenusDirector::IsLegacyMenu(id) && !m_catalog->GetKeyByBaseMenuID(id))
                m_listData->InsertItem(int(id));
    if (list) {
        if (m_id == -1 && m_listData->GetItemCount() > 0)
            list->SelectItem(0, 1, 0, 1);
        else if (m_id > 0)
            m_listData->SelectItemByID(m_id);
    }
    AbleItems();
    return result;
}

void CSpecifyCommandDlog::AbleItems()
{
    const CMacListCtrl* list = List();
    const bool selected = list && list->GetSelectedCount() > 0;
    bool ok = selected;
    if (!m_commandMode) {
        const bool standard = GetCtlRadioGroup(kEmptyMenu) == 1;
        SetCtlEnable(kList, standard);
        if (standard)
            SetCtlFocus(kList);
        ok = !standard || selected;
    }
    SetCtlEnable(1, ok);
    DLOG_SetDefaultButtons(ok ? 1 : 2, 2);
}

void CSpecifyCommandDlog::OnListDoubleClick(MacNMHDR*, int64_t*) { OnOK(); }

void CSpecifyCommandDlog::OnOK()
{
    if (!m_commandMode && GetCtlRadioGroup(kEmptyMenu) == 0) {
        m_id = 0;
        CTNDialog::OnOK();
        return;
    }
    const CMacListCtrl* list = List();
    const long row = list ? list->GetNextSelection(-1) : -1;
    if (row < 0 || !m_listData)
        return;
    m_id = m_listData->GetCommandID(int(row));
    CTNDialog::OnOK();
}

void CSpecifyCommandDlog::OnCancel()
{
    CommandItemListData::mLastSortOrder = m_sortOrderAtStart;
    CTNDialog::OnCancel();
}

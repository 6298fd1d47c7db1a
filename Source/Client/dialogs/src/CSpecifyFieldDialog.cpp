#include "dialogs/CSpecifyFieldDialog.h"

#include "dialogs/CTNPopupCtl.h"
#include "dialogs/TNFieldListData.h"
#include "framework/CMacDataExchange.h"
#include "framework/CMacListCtrl.h"
#include "framework/CMacMessageMap.h"
#include "framework/XMenu.h"

#include "Stratum/DBCatalog.h"
#include "Stratum/DBSchema.h"
#include "Trellis/TNFileUser.h"

#include <algorithm>

namespace {

constexpr uint32_t kOccurrenceGroup = 41u << 16;
constexpr short kOKButton = 1;
constexpr int kListDoubleClick = -3;

}

MAC_BEGIN_MESSAGE_MAP(CSpecifyFieldDialog, CTNDialog)
MAC_ON_CONTROL(1, CSpecifyFieldDialog::kTablePopup, DoTableMenu)
MAC_ON_LIST_SELCHANGE(CSpecifyFieldDialog::kFieldList, OnFieldListSel)
MAC_ON_NOTIFY(kListDoubleClick, CSpecifyFieldDialog::kFieldList, OnFieldListDoubleClick)
MAC_END_MESSAGE_MAP()

CSpecifyFieldDialog::CSpecifyFieldDialog(Vireo::TNFileUser& file, Vireo::DBFieldSpec& spec, bool showOption,
    bool option, std::vector<int16_t> excludedKinds, uint64_t currentAlias, bool multiple, bool showExtra,
    bool showManageDatabase)
    : CTNDialog(multiple ? kMultipleTemplate : kTemplate), m_file(file), m_spec(spec), m_showOption(showOption),
      m_option(option), m_showExtra(showExtra), m_showManageDatabase(showManageDatabase), m_currentAlias(currentAlias),
      m_fields(std::make_unique<TNFieldListData>(nullptr, nullptr, false, false))
{
    m_fields->mExcludedFieldKinds = std::move(excludedKinds);
}

CSpecifyFieldDialog::~CSpecifyFieldDialog()
{
    if (CMacListCtrl* list = FieldList())
        list->SetListData(nullptr);
    if (m_tableMenu)
        m_tableMenu->ForceDestroy();
}

CMacListCtrl* CSpecifyFieldDialog::FieldList() const
{
    return MAC_DYNAMIC_DOWNCAST(CMacListCtrl, GetDlgItem(kFieldList));
}

long CSpecifyFieldDialog::DoModal()
{
    if (!AddCtlDynamic(kFieldList, MAC_RUNTIME_CLASS(CMacListCtrl)))
        return 2;
    return CTNDialog::DoModal();
}

bool CSpecifyFieldDialog::OnInitDialog()
{
    const bool result = CTNDialog::OnInitDialog();
    if (m_showOption)
        SetCtlCheck(kOption, m_option ? 1 : 0);
    else
        ShowCtl(kOption, 0, 0);

    Vireo::DBSchema& schema = m_file.GetSchema();
    Vireo::DBCatalog& aliases = schema.GetTableAliasCatalog();
    m_occurrences.clear();
    auto it = aliases.MakeIterator(Vireo::DBCatalog::kByName);
    for (Vireo::HBAbstractKey key; it->Next(key);)
        m_occurrences.push_back(key.GetSerialKeyValue());
    m_tableMenu = XMenu::Create(kTableMenu, Vireo::unistring());
    if (m_tableMenu) {
        for (size_t i = 0; i < m_occurrences.size(); ++i) {
            Vireo::unistring name;
            aliases.GetMemberName(Vireo::HBAbstractKey::Serial(m_occurrences[i]), name);
            if (m_occurrences[i] == m_currentAlias)
                name = name + u" \u2713";
            m_tableMenu->InsertCommand(name, kOccurrenceGroup + uint32_t(i), short(i));
        }
        DLOG_InstallPopUp(kTablePopup, kTableMenu, 1, m_tableMenu, 0, 0, 1, 0);
    }

    if (CMacListCtrl* list = FieldList()) {
        list->InsertColumn(0, {}, kListAlignLeft, 260, 0, 0);
        list->SetFillerColumn(0);
        m_fields->AddListCtrl(list);
    }
    const bool known = std::find(m_occurrences.begin(), m_occurrences.end(), m_spec.alias) != m_occurrences.end();
    ShowOccurrence(known ? m_spec.alias : m_currentAlias, false);
    if (CMacListCtrl* list = FieldList()) {
        const int row = m_spec.field ? m_fields->GetItemIndex(Vireo::HBAbstractKey::Serial(m_spec.field)) : -1;
        if (row >= 0 && m_shownAlias == m_spec.alias)
            list->SelectItem(row, 1, 0, 1);
    }

    const bool global = m_file.HasGlobalAccess();
    if (m_showExtra)
        SetCtlEnable(kExtra, global);
    else
        ShowCtl(kExtra, 0, 0);
    // The database definition cannot be opened from here.
    if (m_showManageDatabase)
        SetCtlEnable(kManageDatabase, 0);
    else
        ShowCtl(kManageDatabase, 0, 0);
    OnFieldListSel();
    SetCtlFocus(kFieldList);
    return result;
}

void CSpecifyFieldDialog::ShowOccurrence(uint64_t alias, bool keepSelection)
{
    const auto at = std::find(m_occurrences.begin(), m_occurrences.end(), alias);
    if (at == m_occurrences.end())
        return;
    if (auto* popup = MAC_DYNAMIC_DOWNCAST(CTNPopupCtl, GetDlgItem(kTablePopup)))
        popup->SetMenuSelection(short(at - m_occurrences.begin() + 1));
    if (alias == m_shownAlias)
        return;
    Vireo::DBSchema& schema = m_file.GetSchema();
    CMacListCtrl* list = FieldList();
    // The same base table keeps the chosen fields.
    const bool sameTable = m_shownAlias && schema.GetAliasTable(m_shownAlias) == schema.GetAliasTable(alias);
    TNCatalogListData::KeyList selected;
    if (keepSelection && sameTable)
        m_fields->GetSelectedItemKeys(selected, false, false);
    m_shownAlias = alias;
    auto catalog = std::make_unique<Vireo::DBFieldCatalog>(m_file.GetFile(), schema.GetAliasTable(alias));
    m_fields->SetCatalog(catalog.get());
    m_catalog = std::move(catalog);
    if (list) {
        list->SelectNone();
        m_fields->SelectItemKeys(selected);
    }
}

void CSpecifyFieldDialog::DoTableMenu()
{
    const auto* popup = MAC_DYNAMIC_DOWNCAST(CTNPopupCtl, GetDlgItem(kTablePopup));
    const short item = popup ? popup->GetMenuSelection() : 0;
    if (item < 1 || size_t(item) > m_occurrences.size())
        return;
    ShowOccurrence(m_occurrences[size_t(item - 1)], true);
    OnFieldListSel();
}

void CSpecifyFieldDialog::OnFieldListSel()
{
    const CMacListCtrl* list = FieldList();
    SetCtlEnable(kOKButton, list && list->GetSelectedCount() > 0);
}

void CSpecifyFieldDialog::OnFieldListDoubleClick(MacNMHDR*, int64_t*)
{
    const CMacListCtrl* list = FieldList();
    if (!list || list->GetSelectedCount() == 0)
        return;
    ReadItems();
    EndDialog(kOKButton);
}

void CSpecifyFieldDialog::DoDataExchange(CMacDataExchange* exchange)
{
    if (exchange->m_bSaveAndValidate)
        ReadItems();
}

void CSpecifyFieldDialog::ReadItems()
{
    if (m_showOption)
        m_option = GetCtlCheck(kOption) != 0;
    m_chosenFields.clear();
    m_chosen = false;
    const CMacListCtrl* list = FieldList();
    for (long row = list ? list->GetNextSelection(-1) : -1; row >= 0; row = list->GetNextSelection(row)) {
        Vireo::HBAbstractKey key;
        if (!m_fields->GetItemKey(int(row), key))
            continue;
        const Vireo::DBFieldSpec spec { m_shownAlias, key.GetSerialKeyValue(), 1 };
        if (!m_chosen) {
            m_spec.alias = spec.alias;
            m_spec.field = spec.field;
            m_chosen = true;
        }
        m_chosenFields.push_back(spec);
    }
}

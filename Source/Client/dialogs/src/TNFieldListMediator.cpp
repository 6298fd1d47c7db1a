#include "dialogs/TNFieldListMediator.h"

#include "dialogs/CTNDialog.h"
#include "dialogs/CTNPopupCtl.h"
#include "dialogs/TNFieldListData.h"
#include "dialogs/TNTableAliasPopup.h"
#include "framework/CMacListCtrl.h"
#include "framework/XMenu.h"

#include "Stratum/DBCatalog.h"
#include "Stratum/DBFieldSpec.h"
#include "Stratum/DBSchema.h"
#include "Stratum/DBTableAliasCatalog.h"
#include "Trellis/TNFileUser.h"

#include <algorithm>

namespace {

constexpr uint32_t kOccurrenceGroup = 41u << 16;

}

TNFieldListMediator::TNFieldListMediator(Vireo::TNFileUser& file, TNFieldListData& fields)
    : m_fieldList(&fields), m_file(&file)
{
}

TNFieldListMediator::TNFieldListMediator(TNTableAliasPopup* popup, TNFieldListData* fields)
    : m_popup(popup), m_fieldList(fields)
{
}

TNFieldListMediator::~TNFieldListMediator()
{
    if (m_menu)
        m_menu->ForceDestroy();
}

CMacListCtrl* TNFieldListMediator::List() const
{
    if (!m_fieldList)
        return nullptr;
    const auto& lists = m_fieldList->GetListCtrls();
    return lists.empty() ? nullptr : lists.front();
}

void TNFieldListMediator::Install(CTNDialog& dialog, short popupId, short menuId, uint64_t currentAlias)
{
    m_dialog = &dialog;
    m_popupId = popupId;
    Vireo::DBCatalog& aliases = m_file->GetSchema().GetTableAliasCatalog();
    m_occurrences.clear();
    auto it = aliases.MakeIterator(Vireo::DBCatalog::kByName);
    for (Vireo::HBAbstractKey key; it->Next(key);)
        m_occurrences.push_back(key.GetSerialKeyValue());
    m_menu = XMenu::Create(menuId, Vireo::unistring());
    if (!m_menu)
        return;
    for (size_t i = 0; i < m_occurrences.size(); ++i) {
        Vireo::unistring name;
        aliases.GetMemberName(Vireo::HBAbstractKey::Serial(m_occurrences[i]), name);
        if (currentAlias && m_occurrences[i] == currentAlias)
            name = name + u" \u2713";
        m_menu->InsertCommand(name, kOccurrenceGroup + uint32_t(i), short(i));
    }
    dialog.DLOG_InstallPopUp(popupId, menuId, 1, m_menu, 0, 0, 1, 0);
}

bool TNFieldListMediator::Lists(uint64_t alias) const
{
    return std::find(m_occurrences.begin(), m_occurrences.end(), alias) != m_occurrences.end();
}

void TNFieldListMediator::ShowOccurrence(uint64_t alias, bool keepSelection)
{
    const auto at = std::find(m_occurrences.begin(), m_occurrences.end(), alias);
    if (at == m_occurrences.end())
        return;
    auto* popup = m_dialog ? MAC_DYNAMIC_DOWNCAST(CTNPopupCtl, m_dialog->GetDlgItem(unsigned(m_popupId))) : nullptr;
    if (popup)
        popup->SetMenuSelection(short(at - m_occurrences.begin() + 1));
    if (alias == m_shownAlias)
        return;
    Vireo::DBSchema& schema = m_file->GetSchema();
    // The same base table keeps the chosen fields.
    const bool sameTable = m_shownAlias && schema.GetAliasTable(m_shownAlias) == schema.GetAliasTable(alias);
    TNCatalogListData::KeyList selected;
    if (keepSelection && sameTable)
        m_fieldList->GetSelectedItemKeys(selected, false, false);
    m_shownAlias = alias;
    auto catalog = std::make_unique<Vireo::DBFieldCatalog>(m_file->GetFile(), schema.GetAliasTable(alias));
    m_fieldList->SetCatalog(catalog.get());
    m_catalog = std::move(catalog);
    if (CMacListCtrl* list = List()) {
        list->SelectNone();
        m_fieldList->SelectItemKeys(selected);
    }
}

void TNFieldListMediator::OnMenuChanged()
{
    const auto* popup = m_dialog ? MAC_DYNAMIC_DOWNCAST(CTNPopupCtl, m_dialog->GetDlgItem(unsigned(m_popupId))) : nullptr;
    const short item = popup ? popup->GetMenuSelection() : 0;
    if (item >= 1 && size_t(item) <= m_occurrences.size())
        ShowOccurrence(m_occurrences[size_t(item - 1)], true);
}

void TNFieldListMediator::SelectField(uint64_t alias, uint64_t field)
{
    CMacListCtrl* list = List();
    const int row = field ? m_fieldList->GetItemIndex(Vireo::HBAbstractKey::Serial(field)) : -1;
    if (list && row >= 0 && alias == m_shownAlias)
        list->SelectItem(row, 1, 0, 1);
}

uint64_t TNFieldListMediator::GetTableAliasKey() const
{
    return m_popup ? m_popup->GetSelectedTableKey() : 0;
}

bool TNFieldListMediator::GetItemKey(int row, Vireo::HBAbstractKey& key) const
{
    key = Vireo::KUnknown;
    return m_fieldList && m_fieldList->GetItemKey(row, key);
}

bool TNFieldListMediator::GetItem(int row, Vireo::DBFieldSpec& spec) const
{
    Vireo::HBAbstractKey key;
    const bool found = GetItemKey(row, key);
    spec = { GetTableAliasKey(), key == Vireo::KUnknown ? 0 : key.GetSerialKeyValue(), 1 };
    return found;
}

void TNFieldListMediator::SetupShowColon()
{
    if (!m_popup || !m_fieldList)
        return;
    const uint64_t current = m_popup->GetCurTableAliasKey();
    m_fieldList->SetColonPrefix(current && m_popup->GetSelectedTableKey() != current);
}

void TNFieldListMediator::ShowSelectedFields()
{
    const uint64_t alias = GetTableAliasKey();
    Vireo::DBCatalog* aliases = m_popup ? m_popup->GetCatalog() : nullptr;
    if (!alias || !aliases) {
        m_fieldList->SetCatalog(nullptr);
        m_catalog.reset();
        return;
    }
    const uint64_t table = Vireo::DBSchema(aliases->GetFile()).GetAliasTable(alias);
    // The same table keeps its catalogue, so that the list is not rebuilt twice.
    if (!m_catalog || m_catalog->GetTable() != table || &m_catalog->GetFile() != &aliases->GetFile()) {
        auto catalog = std::make_unique<Vireo::DBFieldCatalog>(aliases->GetFile(), table);
        m_fieldList->SetCatalog(catalog.get());
        m_catalog = std::move(catalog);
        return;
    }
    m_fieldList->SetCatalog(m_catalog.get());
}

Vireo::DBFileUser* TNFieldListMediator::GetFileUser() const
{
    const Vireo::DBTableAliasCatalog* aliases = m_popup ? m_popup->GetTableAliasCatalog() : nullptr;
    return aliases ? &aliases->GetFileUser() : nullptr;
}

void TNFieldListMediator::SetTableAliasPopup(TNTableAliasPopup* popup)
{
    m_popup = popup;
    if (!m_fieldList)
        return;
    if (!m_popup) {
        m_fieldList->SetCatalog(nullptr);
        m_catalog.reset();
        return;
    }
    SetupShowColon();
    ShowSelectedFields();
}

void TNFieldListMediator::OnMenuChanged(CMacListCtrl*)
{
    if (!m_popup || m_inMenuChange)
        return;
    m_inMenuChange = true;
    m_popup->OnMenuChanged();
    if (m_fieldList) {
        SetupShowColon();
        ShowSelectedFields();
        m_fieldList->RebuildList();
    }
    m_inMenuChange = false;
}

void TNFieldListMediator::Update()
{
    if (m_popup)
        m_popup->RebuildMenu();
    if (m_fieldList) {
        SetupShowColon();
        ShowSelectedFields();
    }
}

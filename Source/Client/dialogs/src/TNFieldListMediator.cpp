#include "dialogs/TNFieldListMediator.h"

#include "dialogs/CTNDialog.h"
#include "dialogs/CTNPopupCtl.h"
#include "dialogs/TNFieldListData.h"
#include "framework/CMacListCtrl.h"
#include "framework/XMenu.h"

#include "Stratum/DBCatalog.h"
#include "Stratum/DBSchema.h"
#include "Trellis/TNFileUser.h"

#include <algorithm>

namespace {

constexpr uint32_t kOccurrenceGroup = 41u << 16;

}

TNFieldListMediator::TNFieldListMediator(Vireo::TNFileUser& file, TNFieldListData& fields)
    : m_file(file), m_fields(fields)
{
}

TNFieldListMediator::~TNFieldListMediator()
{
    if (m_menu)
        m_menu->ForceDestroy();
}

CMacListCtrl* TNFieldListMediator::List() const
{
    const auto& lists = m_fields.GetListCtrls();
    return lists.empty() ? nullptr : lists.front();
}

void TNFieldListMediator::Install(CTNDialog& dialog, short popupId, short menuId, uint64_t currentAlias)
{
    m_dialog = &dialog;
    m_popupId = popupId;
    Vireo::DBCatalog& aliases = m_file.GetSchema().GetTableAliasCatalog();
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
    Vireo::DBSchema& schema = m_file.GetSchema();
    // The same base table keeps the chosen fields.
    const bool sameTable = m_shownAlias && schema.GetAliasTable(m_shownAlias) == schema.GetAliasTable(alias);
    TNCatalogListData::KeyList selected;
    if (keepSelection && sameTable)
        m_fields.GetSelectedItemKeys(selected, false, false);
    m_shownAlias = alias;
    auto catalog = std::make_unique<Vireo::DBFieldCatalog>(m_file.GetFile(), schema.GetAliasTable(alias));
    m_fields.SetCatalog(catalog.get());
    m_catalog = std::move(catalog);
    if (CMacListCtrl* list = List()) {
        list->SelectNone();
        m_fields.SelectItemKeys(selected);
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
    const int row = field ? m_fields.GetItemIndex(Vireo::HBAbstractKey::Serial(field)) : -1;
    if (list && row >= 0 && alias == m_shownAlias)
        list->SelectItem(row, 1, 0, 1);
}

#include "dialogs/TNFieldListLayoutMediator.h"

#include "dialogs/TNFieldListData.h"
#include "dialogs/TNTableAliasLayoutPopup.h"
#include "dialogs/TNUserFieldListData.h"

#include "Stratum/DBFieldSpec.h"

TNFieldListLayoutMediator::TNFieldListLayoutMediator(
    TNTableAliasPopup* popup, TNFieldListData* fields, TNUserFieldListData* layoutFields)
    : TNFieldListMediator(popup, fields), m_layoutFields(layoutFields)
{
}

TNTableAliasLayoutPopup* TNFieldListLayoutMediator::LayoutPopup() const
{
    return dynamic_cast<TNTableAliasLayoutPopup*>(m_popup);
}

bool TNFieldListLayoutMediator::LayoutItemSelected() const
{
    const TNTableAliasLayoutPopup* popup = LayoutPopup();
    return popup && popup->IsLayoutItemSelected();
}

bool TNFieldListLayoutMediator::GetItemKey(int row, Vireo::HBAbstractKey& key) const
{
    if (!LayoutItemSelected())
        return TNFieldListMediator::GetItemKey(row, key);
    key = Vireo::KUnknown;
    Vireo::DBFieldSpec spec;
    if (!m_layoutFields || !m_layoutFields->GetItem(row, spec))
        return false;
    key = Vireo::HBAbstractKey::Serial(spec.field);
    return true;
}

bool TNFieldListLayoutMediator::GetItem(int row, Vireo::DBFieldSpec& spec) const
{
    if (!LayoutItemSelected())
        return TNFieldListMediator::GetItem(row, spec);
    spec = { 0, 0, 1 };
    return m_layoutFields && m_layoutFields->GetItem(row, spec);
}

void TNFieldListLayoutMediator::OnMenuChanged(CMacListCtrl* list)
{
    TNTableAliasLayoutPopup* popup = LayoutPopup();
    if (!popup || !m_layoutFields) {
        TNFieldListMediator::OnMenuChanged(list);
        return;
    }
    popup->OnMenuChanged();
    const bool selected = popup->IsLayoutItemSelected();
    if (selected != m_layoutSelected) {
        m_layoutSelected = selected;
        if (list && m_fieldList) {
            XListDataSpec& from = selected ? static_cast<XListDataSpec&>(*m_fieldList) : *m_layoutFields;
            XListDataSpec& to = selected ? static_cast<XListDataSpec&>(*m_layoutFields) : *m_fieldList;
            from.RemoveListCtrl(list);
            to.AddListCtrl(list);
        }
    }
    UpdateListData();
}

void TNFieldListLayoutMediator::UpdateListData()
{
    if (m_layoutSelected) {
        if (m_layoutFields)
            m_layoutFields->RebuildList();
        return;
    }
    if (!m_fieldList)
        return;
    SetupShowColon();
    ShowSelectedFields();
    m_fieldList->RebuildList();
}

void TNFieldListLayoutMediator::Update()
{
    if (!LayoutPopup() || !m_layoutFields) {
        TNFieldListMediator::Update();
        return;
    }
    m_popup->RebuildMenu();
    UpdateListData();
}

void TNFieldListLayoutMediator::SelectLayoutMenuItem(CMacListCtrl* list)
{
    TNTableAliasLayoutPopup* popup = LayoutPopup();
    if (!popup || !list || !m_layoutFields)
        return;
    popup->SelectLayoutItem();
    OnMenuChanged(list);
}

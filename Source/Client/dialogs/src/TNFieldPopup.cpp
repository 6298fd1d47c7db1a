#include "dialogs/TNFieldPopup.h"

#include "Stratum/DBField.h"

MAC_IMPLEMENT_DYNCREATE(TNFieldPopup, TNCatalogPopup)

namespace {

constexpr int16_t kStrings = 329, kManageDatabase = 1570;

}

TNFieldPopup::TNFieldPopup() : TNCatalogPopup(Vireo::DBCatalog::kByCreation)
{
    SetDefineStringInfo(kStrings, kManageDatabase);
}

void TNFieldPopup::SetFieldDefinitionFilter(int32_t kind, int32_t dataType, bool on)
{
    if (kind == m_filterKind && dataType == m_filterType && on == m_filterOn)
        return;
    m_filterKind = kind;
    m_filterType = dataType;
    m_filterOn = on;
    RebuildMenu();
}

bool TNFieldPopup::ListsMember(const Vireo::HBAbstractKey& key) const
{
    if (!m_filterOn)
        return true;
    const auto* fields = dynamic_cast<const Vireo::DBFieldCatalog*>(m_catalog);
    Vireo::DBFieldDefinition definition;
    if (!fields || Vireo::DBField(fields->GetFile(), fields->GetTable(), key).GetFieldDefinition(definition))
        return false;
    return definition.kind == m_filterKind && int32_t(definition.dataType) == m_filterType;
}

#include "schema/ScriptCatalogTree.h"

#include "Stratum/HBAbstractKey.h"
#include "Trellis/TNScriptCatalog.h"

const Vireo::TNCatalogOrder* ScriptCatalogTree::GetOrder() const
{
    return m_catalog ? &m_catalog->GetOrder() : nullptr;
}

Vireo::unistring ScriptCatalogTree::GetMemberName(uint32_t key) const
{
    auto script = m_catalog ? m_catalog->GetScript(key) : nullptr;
    return script ? script->GetName() : Vireo::unistring();
}

bool ScriptCatalogTree::IsOwnCatalog(const Vireo::HBAbstractKey& catalog) const
{
    return catalog.StartsWith(Vireo::KScriptDefs);
}

#include "app/CAppPrefModel.h"

#include "app/CTNRegistry.h"

#include "Stratum/DBPlugIn.h"
#include "Stratum/StratumServices.h"

CAppPrefModel::CAppPrefModel(const GenPrefsType& prefs, const GenPrefs2Type& prefs2, uint32_t pages, CMacWnd* window)
    : m_prefs(prefs)
    , m_prefs2(prefs2)
    , m_openPrefs(prefs)
    , m_openPrefs2(prefs2)
    , m_pages(pages)
    , m_window(window)
{
    if (!(pages & kPagePlugIns))
        return;
    CTNRegistry().ReadPlugInPrefs(m_disabledPlugIns);
    for (const auto& plugIn : Vireo::DBPlugIn::sPlugIns)
        m_enabledAtOpen.push_back(plugIn && plugIn->GetStatus() == Vireo::DBPlugIn::kOn);
    m_enabled = m_enabledAtOpen;
}

void CAppPrefModel::WriteDirtyPrefs()
{
    if (!m_dirty)
        return;
    CTNRegistry registry;
    if (m_dirty & (kDirtyGeneral | kDirtyLayout | kDirtyMemory))
        registry.WriteGenPrefs(CTNRegistry::kGeneral, m_prefs, m_prefs2, m_openPrefs, m_openPrefs2);
    if (m_dirty & kDirtyMemory)
        Vireo::HCacheMgr::gHCacheMgr.SetFlushDelay(MemOptionFlushDelay(m_prefs.memOption));
    if (m_dirty & kDirtyPlugIns)
        registry.WritePlugInPrefs(m_disabledPlugIns);
    m_dirty = 0;
}

void CAppPrefModel::ResetPluginPrefs()
{
    m_enabled = m_enabledAtOpen;
    const auto& plugIns = Vireo::DBPlugIn::sPlugIns;
    for (size_t i = 0; i < plugIns.size() && i < m_enabledAtOpen.size(); ++i)
        if (plugIns[i])
            plugIns[i]->SetStatus(m_enabledAtOpen[i] ? Vireo::DBPlugIn::kOn : Vireo::DBPlugIn::kOff);
}

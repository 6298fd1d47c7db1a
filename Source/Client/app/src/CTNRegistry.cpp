#include "app/CTNRegistry.h"

#include "scripts/ScriptingPreferenceStore.h"

#include "framework/XApp.h"
#include "framework/XRegistry.h"

#include "Stratum/DBPlugIn.h"

using Vireo::QuadChar;
using Vireo::unistring;

const unistring kPreferencesSection = u"Preferences";
const unistring kPlugInPrefSection = u"PlugInPref";

namespace {

constexpr uint16_t kDefaultOptions = 2178; // bits 1, 7 and 11
constexpr int32_t kDefaultFileCacheSize = 131072;
constexpr int16_t kDefaultRecentFileLimit = 10;

const unistring kAppGenOptions = u"AppGenOptions";
const unistring kMemOption = u"MemOption";
const unistring kUserName = u"UserName";
const unistring kNetworkName = u"NetworkName";
const unistring kFileCacheSize = u"FileCacheSize";
const unistring kRecentFile = u"RecentFile";
const unistring kAllowToUpdatePlugins = u"AllowToUpdatePlugins";
const unistring kUseHardwareAcceleration = u"UseHardwareAcceleration";
const unistring kNoConfirmSaveTheme = u"NoConfirmSaveTheme";
const unistring kDisablePlugIn = u"DisablePlugIn";

}

CTNRegistry::CTNRegistry()
    : m_registry(XAppRegistryOrStandIn())
{
}

void CTNRegistry::ReadGenPref(int16_t kind, GenPrefsType& prefs, GenPrefs2Type& prefs2, std::vector<QuadChar>* plugIns)
{
    if (kind == kPlugIns) {
        if (plugIns)
            ReadPlugInPrefs(*plugIns);
        return;
    }
    if (kind != kGeneral)
        return;

    prefs.userName.clear();
    prefs.networkName.clear();
    prefs.memOption = 0;
    prefs2.recentFileLimit = kDefaultRecentFileLimit;
    prefs.options = kDefaultOptions;
    prefs.fileCacheSize = 65536;
    prefs.allowToUpdatePlugins = 1;

    int32_t n = 0;
    if (m_registry.Read(kPreferencesSection, kAppGenOptions, n, prefs.options))
        prefs.options = static_cast<uint16_t>(n);
    if (m_registry.Read(kPreferencesSection, kMemOption, n, prefs.memOption))
        prefs.memOption = static_cast<uint8_t>(n);
    unistring text;
    if (m_registry.Read(kPreferencesSection, kUserName, text))
        prefs.userName = text;
    if (m_registry.Read(kPreferencesSection, kNetworkName, text))
        prefs.networkName = text;
    m_registry.Read(kPreferencesSection, kFileCacheSize, n, kDefaultFileCacheSize);
    prefs.fileCacheSize = n;
    if (m_registry.Read(kPreferencesSection, kRecentFile, n, prefs2.recentFileLimit))
        prefs2.recentFileLimit = static_cast<int16_t>(n);
    if (m_registry.Read(kPreferencesSection, kAllowToUpdatePlugins, n, prefs.allowToUpdatePlugins))
        prefs.allowToUpdatePlugins = static_cast<int16_t>(n);
    m_registry.Read(kPreferencesSection, kUseHardwareAcceleration, n, 1);
    prefs.useHardwareAcceleration = static_cast<int16_t>(n);
    if (m_registry.Read(kPreferencesSection, kNoConfirmSaveTheme, n, prefs.noConfirmSaveTheme))
        prefs.noConfirmSaveTheme = static_cast<int16_t>(n);
}

bool CTNRegistry::WriteGenPrefs(int16_t kind, const GenPrefsType& prefs, const GenPrefs2Type& prefs2,
    const GenPrefsType&, const GenPrefs2Type&, const std::vector<QuadChar>* plugIns)
{
    switch (kind) {
    case kGeneralOptionsOnly:
        return m_registry.Write(kPreferencesSection, kAppGenOptions, static_cast<int32_t>(prefs.options));
    case kPlugIns:
        return plugIns ? WritePlugInPrefs(*plugIns) : false;
    case kGeneral:
        break;
    default:
        return false;
    }
    // Every value goes to the one file: report success only when all arrived.
    bool ok = m_registry.Write(kPreferencesSection, kAppGenOptions, static_cast<int32_t>(prefs.options));
    ok = m_registry.Write(kPreferencesSection, kMemOption, static_cast<int32_t>(prefs.memOption)) && ok;
    ok = m_registry.Write(kPreferencesSection, kUserName, prefs.userName) && ok;
    ok = m_registry.Write(kPreferencesSection, kNetworkName, prefs.networkName) && ok;
    ok = m_registry.Write(kPreferencesSection, kFileCacheSize, prefs.fileCacheSize) && ok;
    ok = m_registry.Write(kPreferencesSection, kRecentFile, static_cast<int32_t>(prefs2.recentFileLimit)) && ok;
    ok = m_registry.Write(kPreferencesSection, kAllowToUpdatePlugins, static_cast<int32_t>(prefs.allowToUpdatePlugins)) && ok;
    ok = m_registry.Write(kPreferencesSection, kUseHardwareAcceleration,
        static_cast<int32_t>(prefs.useHardwareAcceleration)) && ok;
    ok = m_registry.Write(kPreferencesSection, kNoConfirmSaveTheme, static_cast<int32_t>(prefs.noConfirmSaveTheme)) && ok;
    return ok;
}

void CTNRegistry::ReadPlugInPrefs(std::vector<QuadChar>& plugIns)
{
    plugIns.clear();
    unistring text;
    if (!m_registry.Read(kPlugInPrefSection, kDisablePlugIn, text) || text[0] != u'$') {
        plugIns.assign(std::begin(kDefaultDisabledPlugIns), std::end(kDefaultDisabledPlugIns));
        return;
    }
    for (size_t i = 1; i + 4 <= text.size(); i += 4) {
        plugIns.emplace_back(static_cast<char>(text[i] & 0xFF), static_cast<char>(text[i + 1] & 0xFF),
            static_cast<char>(text[i + 2] & 0xFF), static_cast<char>(text[i + 3] & 0xFF));
    }
}

bool CTNRegistry::WritePlugInPrefs(const std::vector<QuadChar>& plugIns)
{
    unistring text = u"$";
    for (QuadChar id : plugIns) {
        for (int i = 0; i < 4; ++i)
            text.push_back(static_cast<char16_t>(id.At(i)));
    }
    return m_registry.Write(kPlugInPrefSection, kDisablePlugIn, text);
}

void CTNRegistry::GetCurrentPlugInState(std::vector<QuadChar>& plugIns)
{
    plugIns.clear();
    for (const auto& plugIn : Vireo::DBPlugIn::sPlugIns) {
        if (plugIn && plugIn->GetStatus() != Vireo::DBPlugIn::kOn)
            plugIns.emplace_back(static_cast<uint32_t>(plugIn->GetID()));
    }
}

void CTNRegistry::ReadDeviceGuidePref(uint32_t& state, int32_t& width, int32_t& height)
{
    // A damaged state shows no guides rather than the nearest bit set.
    if (!m_registry.Read(kPreferencesSection, u"DGGuideState", state, 0u))
        state = 0;
    m_registry.Read(kPreferencesSection, u"DGCustomWidth", width, -1);
    m_registry.Read(kPreferencesSection, u"DGCustomHeight", height, -1);
}

bool CTNRegistry::WriteDeviceGuideState(uint32_t state)
{
    return m_registry.Write(kPreferencesSection, u"DGGuideState", state);
}

bool CTNRegistry::ReadTNColor(const unistring& section, const unistring& key, Vireo::TNStyle::Color& color)
{
    return ScriptingPreferenceStore(m_registry).ReadTNColor(section, key, color);
}

bool CTNRegistry::WriteTNColor(const unistring& section, const unistring& key, const Vireo::TNStyle::Color& color)
{
    return ScriptingPreferenceStore(m_registry).WriteTNColor(section, key, color);
}

bool CTNRegistry::ReadScriptingPreferences(ScriptingPreferences& prefs)
{
    return ScriptingPreferenceStore(m_registry).Read(prefs);
}

bool CTNRegistry::WriteScriptingPreferences(const ScriptingPreferences& prefs)
{
    return ScriptingPreferenceStore(m_registry).Write(prefs);
}

uint32_t GetCacheSize()
{
    CTNRegistry().ReadGenPref(CTNRegistry::kGeneral, gGenPrefs, gGenPrefs2);
    auto size = static_cast<uint32_t>(gGenPrefs.fileCacheSize);
    return size < 1000000 ? size : static_cast<uint32_t>(kDefaultFileCacheSize);
}

void GetPreferences(int16_t kind)
{
    CTNRegistry().ReadGenPref(kind, gGenPrefs, gGenPrefs2);
}

int32_t MemOptionFlushDelay(uint8_t option)
{
    switch (option) {
    case 1: return 600;
    case 2: return 900;
    case 3: return 1800;
    case 4: return 3600;
    default: return 0;
    }
}

bool PREFS_GettingStartedState()
{
    int32_t state = 0;
    bool stored = XAppRegistryOrStandIn().Read(kPreferencesSection, u"Launched Getting Started", state, 0);
    return !(stored && state == 1);
}

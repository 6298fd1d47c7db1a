#pragma once

#include "app/GenPrefs2Type.h"
#include "app/GenPrefsType.h"
#include "framework/FunctionFilterPreference.h"

#include "Plinth/QuadChar.h"
#include "Plinth/unistring.h"
#include "Trellis/TNStyle.h"

#include <cstdint>
#include <vector>

class XRegistry;
struct ScriptingPreferences;

// The application's typed reader and writer of its own preferences, over
// the application's registry. Construct one where it is needed.
class CTNRegistry {
public:
    enum Kind : int16_t {
        kGeneral = 0,
        kPlugIns = 8,
        kGeneralOptionsOnly = 9,
    };

    CTNRegistry();
    explicit CTNRegistry(XRegistry& registry) : m_registry(registry) {}

    // kGeneral reads the general preferences; kPlugIns with a list reads the
    // disabled plug-ins; other kinds do nothing.
    void ReadGenPref(int16_t kind, GenPrefsType& prefs, GenPrefs2Type& prefs2,
        std::vector<Vireo::QuadChar>* plugIns = nullptr);
    // kGeneral writes every general preference, kGeneralOptionsOnly only
    // "AppGenOptions", kPlugIns the list. The old records are not used.
    // The result is that of the last write.
    bool WriteGenPrefs(int16_t kind, const GenPrefsType& prefs, const GenPrefs2Type& prefs2,
        const GenPrefsType& oldPrefs, const GenPrefs2Type& oldPrefs2,
        const std::vector<Vireo::QuadChar>* plugIns = nullptr);

    void ReadPlugInPrefs(std::vector<Vireo::QuadChar>& plugIns);
    bool WritePlugInPrefs(const std::vector<Vireo::QuadChar>& plugIns);
    // The loaded plug-ins that are switched off now.
    void GetCurrentPlugInState(std::vector<Vireo::QuadChar>& plugIns);

    void ReadDeviceGuidePref(uint32_t& state, int32_t& width, int32_t& height);
    bool WriteDeviceGuideState(uint32_t state);

    bool ReadScriptingPreferences(ScriptingPreferences& prefs);
    bool WriteScriptingPreferences(const ScriptingPreferences& prefs);
    // A colour stored as CSS text; tries the "ScriptWorkspace" section when
    // the given one has none. The colour is unchanged when nothing parses.
    bool ReadTNColor(const Vireo::unistring& section, const Vireo::unistring& key, Vireo::TNStyle::Color& color);
    bool WriteTNColor(const Vireo::unistring& section, const Vireo::unistring& key, const Vireo::TNStyle::Color& color);

    // The plug-ins that start switched off when nothing is stored.
    static constexpr Vireo::QuadChar kDefaultDisabledPlugIns[2] = { { 'T', 'N', 'E', 'X' }, { 'T', 'N', 'W', 'B' } };

private:
    XRegistry& m_registry;
};

// Section and key texts.
extern const Vireo::unistring kPreferencesSection;
extern const Vireo::unistring kPlugInPrefSection;

// Reads the general preferences into gGenPrefs and gGenPrefs2 and answers
// the cache size for the engine: the stored size below 1000000 (compared
// unsigned), else 131072.
uint32_t GetCacheSize();
// Reads the general preferences of the kind into gGenPrefs and gGenPrefs2.
void GetPreferences(int16_t kind);
// The engine's flush delay for a memory option: 1 to 4 give 600, 900, 1800
// and 3600; anything else 0.
int32_t MemOptionFlushDelay(uint8_t option);
// False only when "Launched Getting Started" is stored as exactly 1.
bool PREFS_GettingStartedState();

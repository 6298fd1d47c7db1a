#pragma once

#include "app/GenPrefs2Type.h"
#include "app/GenPrefsType.h"

#include "framework/XModel.h"

#include "Plinth/QuadChar.h"

#include <cstdint>
#include <vector>

class CMacWnd;

// The values the application preferences dialog edits.
class CAppPrefModel : public XModel {
public:
    enum : uint32_t { kDirtyGeneral = 0x1, kDirtyLayout = 0x2, kDirtyMemory = 0x4, kDirtyPlugIns = 0x8 };
    enum : uint32_t { kPageGeneral = 0x01, kPageLayout = 0x02, kPageMemory = 0x04, kPagePlugIns = 0x08,
        kPagePermitted = 0x10, kPageRemotePrograms = 0x40 };

    CAppPrefModel(const GenPrefsType& prefs, const GenPrefs2Type& prefs2, uint32_t pages, CMacWnd* window);

    // Writes what the pages read; the live copy is the caller's.
    void WriteDirtyPrefs();
    // Puts every plug-in back as it was when the dialog opened.
    void ResetPluginPrefs();

    GenPrefsType m_prefs;
    GenPrefs2Type m_prefs2;
    GenPrefsType m_openPrefs;
    GenPrefs2Type m_openPrefs2;
    uint32_t m_dirty = 0;
    uint32_t m_pages;
    CMacWnd* m_window;
    std::vector<Vireo::QuadChar> m_disabledPlugIns;
    // One flag per loaded plug-in, in the engine's order.
    std::vector<bool> m_enabledAtOpen;
    // The plug-in page's checks, one per loaded plug-in.
    std::vector<bool> m_enabled;
};

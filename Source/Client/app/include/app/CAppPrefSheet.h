#pragma once

#include "app/CAppGeneralPrefPage.h"
#include "app/CAppPrefModel.h"
#include "app/CMemoryPrefPage.h"
#include "app/CPermittedListPage.h"
#include "app/CPlugInPrefPage.h"
#include "app/CRemoteProgramsPage.h"

#include "framework/CMacPropertySheet.h"

class CMacWnd;

// The application preferences dialog: the pages of the page mask.
class CAppPrefSheet : public XPropertySheet {
    MAC_DECLARE_DYNAMIC(CAppPrefSheet)
public:
    static constexpr unsigned kTemplate = 1700;
    // General, memory, plug-ins, permitted connections and 0x20.
    static constexpr uint32_t kEditMask = 61;
    // The pages the preferences command shows: those and the other programs.
    static constexpr uint32_t kShownPages = kEditMask | CAppPrefModel::kPageRemotePrograms;

    CAppPrefSheet(const Vireo::unistring& title, CAppPrefModel* model, uint32_t pages, unsigned startPage);
    bool OnInitDialog() override;
    bool IsWPF() const override { return false; }
    // Only position 3 is honoured.
    int SetActivePage(int index);

    CAppGeneralPrefPage m_general;
    CMemoryPrefPage m_memory;
    CPlugInPrefPage m_plugIns;
    CPermittedListPage m_permitted;
    CRemoteProgramsPage m_remotePrograms;
};

// What the dialog's end does: on OK (1) the dirty values are written and
// the live copy takes them; otherwise plug-ins go back as they were.
void ApplyPreferences(long result, CAppPrefModel& model);
// Runs the application preferences; on OK the live copy takes the edited
// values. Answers the sheet's result.
long EditPreferences(int startPage, CMacWnd* window);

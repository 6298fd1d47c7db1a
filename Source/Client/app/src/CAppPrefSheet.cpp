#include "app/CAppPrefSheet.h"

#include "app/CAppPrefModel.h"
#include "app/Globals.h"

#include "framework/XResString.h"

#include "AppKit/NSTabView.h"

#include <string>

MAC_IMPLEMENT_DYNAMIC(CAppPrefSheet, XPropertySheet)

namespace {

// Tabs of the description that no page of this sheet fills.
void RemoveTabsWithoutPages(CAppPrefSheet& sheet)
{
    NSView* content = sheet.GetContentView();
    if (!content)
        return;
    for (const auto& view : content->subviews()) {
        auto* tabs = NSDynamicCast<NSTabView>(view.get());
        if (!tabs)
            continue;
        for (NSTabViewItem* item : tabs->tabViewItems()) {
            bool used = false;
            for (int i = 0; i < sheet.GetPageCount(); ++i) {
                CMacPropertyPage* page = sheet.GetPage(i);
                used = used || (page && std::to_string(page->GetTemplateID()) == item->identifier());
            }
            if (!used)
                item->removeFromSuperview();
        }
    }
}

}

CAppPrefSheet::CAppPrefSheet(const Vireo::unistring& title, CAppPrefModel* model, uint32_t pages, unsigned startPage)
    : XPropertySheet(title, model, nullptr, startPage, kTemplate)
{
    if (pages & CAppPrefModel::kPageGeneral)
        AddPage(&m_general);
    if (pages & CAppPrefModel::kPageMemory)
        AddPage(&m_memory);
    if (pages & CAppPrefModel::kPagePlugIns)
        AddPage(&m_plugIns);
    if (pages & CAppPrefModel::kPagePermitted)
        AddPage(&m_permitted);
    if (pages & CAppPrefModel::kPageRemotePrograms)
        AddPage(&m_remotePrograms);
}

bool CAppPrefSheet::OnInitDialog()
{
    RemoveTabsWithoutPages(*this);
    return XPropertySheet::OnInitDialog();
}

int CAppPrefSheet::SetActivePage(int index)
{
    return index == 3 ? CMacPropertySheet::SetActivePage(index) : 0;
}

void ApplyPreferences(long result, CAppPrefModel& model)
{
    const uint32_t dirty = model.m_dirty;
    if (result != 1) {
        if (dirty & CAppPrefModel::kDirtyPlugIns)
            model.ResetPluginPrefs();
        return;
    }
    model.WriteDirtyPrefs();
    if (!(dirty & (CAppPrefModel::kDirtyGeneral | CAppPrefModel::kDirtyLayout | CAppPrefModel::kDirtyMemory)))
        return;
    gGenPrefs = model.m_prefs;
    gGenPrefs2.recentFileLimit = model.m_prefs2.recentFileLimit;
    GlobalNeeds |= 0x04;
}

long EditPreferences(int startPage, CMacWnd* window)
{
    CAppPrefModel model(gGenPrefs, gGenPrefs2, CAppPrefSheet::kShownPages, window);
    CAppPrefSheet sheet(XGetResString(329, 1012), &model, CAppPrefSheet::kShownPages, unsigned(startPage));
    const long result = sheet.DoModal();
    ApplyPreferences(result, model);
    return result;
}

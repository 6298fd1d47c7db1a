#pragma once

#include "app/CAppPrefPage.h"

#include <memory>
#include <vector>

class XListData;
struct MacNMHDR;
namespace Vireo {
class DBPlugIn;
}

// The plug-in page: one checked row per loaded plug-in.
class CPlugInPrefPage : public CAppPrefPage {
    MAC_DECLARE_DYNAMIC(CPlugInPrefPage)
public:
    CPlugInPrefPage();
    ~CPlugInPrefPage() override;
    Vireo::unistring GetHelpContextID() const override { return u"HID_APPPREFS_PLUGINS"; }
    bool OnInitDialog() override;
    void OnDestroy() override;
    void DoDataExchange(CMacDataExchange* exchange) override;
    bool OnSetActive() override;
    XListData* GetListData() const { return m_listData.get(); }
    // A click in the list: every plug-in takes its row's check at once (a
    // refusal puts the check back and says so); the selected one's
    // description shows and Configure follows it.
    void OnListClick();
    // Configure: the selected plug-in's own preferences, when it is on.
    void OnConfig();
    // Show Folder: the user's plug-in folder, with Shift also the
    // program's and the machine's, through the desktop's opener.
    void OnRevealFolder();

private:
    MAC_DECLARE_MESSAGE_MAP()
    void OnListDoubleClick(MacNMHDR*, int64_t*) { OnConfig(); }
    Vireo::DBPlugIn* SelectedPlugIn() const;
    std::unique_ptr<XListData> m_listData;
    // What 101 shows while no plug-in is selected.
    Vireo::unistring m_noSelectionText;
    // The index in the engine's list of the plug-in each row shows.
    std::vector<size_t> m_rowPlugIns;
};

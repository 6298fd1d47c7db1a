#pragma once

#include "app/CAppPrefPage.h"

#include <memory>
#include <vector>

class XListData;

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
    XListData* GetListData() const { return m_listData.get(); }
    // Show Folder: the user's plug-in folder, with Shift also the
    // program's and the machine's, through the desktop's opener.
    void OnRevealFolder();

private:
    MAC_DECLARE_MESSAGE_MAP()
    std::unique_ptr<XListData> m_listData;
    // The index in the engine's list of the plug-in each row shows.
    std::vector<size_t> m_rowPlugIns;
};

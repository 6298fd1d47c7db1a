#pragma once

#include "app/CAppPrefPage.h"

#include "Stratum/DBPermittedListManager.h"

#include <memory>
#include <string>
#include <vector>

class XListData;
struct MacNMHDR;

// The permitted connections page: the hosts whose certificate the user
// accepted despite its errors. Removals wait for OK.
class CPermittedListPage : public CAppPrefPage {
    MAC_DECLARE_DYNAMIC(CPermittedListPage)
    MAC_DECLARE_MESSAGE_MAP()
public:
    CPermittedListPage();
    ~CPermittedListPage() override;
    Vireo::unistring GetHelpContextID() const override { return u"HID_APPPREFS_PERMITTED_CONNECTIONS"; }
    bool OnInitDialog() override;
    void OnDestroy() override;
    void OnOK() override;
    XListData* GetListData() const { return m_listData.get(); }

    void OnClear();
    // Removes the selected rows.
    void RemoveSelected();
    void OnListKeyDown(MacNMHDR* header, int64_t* result);

private:
    void Fill();

    std::unique_ptr<XListData> m_listData;
    Vireo::DBPermittedListManager::Map m_hosts;
    std::vector<std::string> m_removed;
};

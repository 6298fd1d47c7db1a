#pragma once

#include "app/CAppPrefPage.h"
#include "app/RemoteProgramConsents.h"

#include <memory>
#include <string>
#include <vector>

class XListData;

// The other programs page: the programs the user allowed or refused to
// control this one, by path. Remove withdraws the selected answers on OK,
// so those programs are asked again.
class CRemoteProgramsPage : public CAppPrefPage {
    MAC_DECLARE_DYNAMIC(CRemoteProgramsPage)
    MAC_DECLARE_MESSAGE_MAP()
public:
    static constexpr unsigned kTemplate = 1709;
    enum Control : int { kList = 101, kRemove = 102 };

    CRemoteProgramsPage();
    ~CRemoteProgramsPage() override;
    Vireo::unistring GetHelpContextID() const override { return u"HID_APPPREFS_OTHER_PROGRAMS"; }
    bool OnInitDialog() override;
    void OnDestroy() override;
    void OnOK() override;
    XListData* GetListData() const { return m_listData.get(); }

    void OnRemove();
    void OnSelectionChange();

private:
    void Fill();

    std::unique_ptr<XListData> m_listData;
    std::vector<RemoteProgramConsents::Answer> m_answers;
    std::vector<std::string> m_removed;
};

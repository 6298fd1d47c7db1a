#include "app/CPermittedListPage.h"

#include "framework/CMacCocoaKeyDownEvent.h"
#include "framework/CMacListCtrl.h"
#include "framework/CMacMessageMap.h"
#include "framework/XKeyState.h"
#include "framework/XListDataSpec.h"
#include "framework/XResString.h"

namespace {

constexpr unsigned kList = 101, kClear = 102;
constexpr int kListKeyDown = -155;

}

MAC_IMPLEMENT_DYNAMIC(CPermittedListPage, CAppPrefPage)

MAC_BEGIN_MESSAGE_MAP(CPermittedListPage, CAppPrefPage)
    MAC_ON_COMMAND(kClear, OnClear)
    MAC_ON_NOTIFY(kListKeyDown, kList, OnListKeyDown)
MAC_END_MESSAGE_MAP()

CPermittedListPage::CPermittedListPage()
    : CAppPrefPage(1708)
{
    AddCtlDynamic(kList, MAC_RUNTIME_CLASS(CMacListCtrl));
}

CPermittedListPage::~CPermittedListPage() = default;

bool CPermittedListPage::OnInitDialog()
{
    CAppPrefPage::OnInitDialog();
    m_removed.clear();
    m_hosts = Vireo::DBPermittedListManager::TheManager().GetDecryptedMap();
    auto* list = MAC_DYNAMIC_DOWNCAST(CMacListCtrl, GetDlgItem(kList));
    if (list) {
        list->InsertColumn(0, XGetResString(329, 1014), kListAlignLeft, 180, 0, 0);
        list->InsertColumn(1, XGetResString(329, 1015), kListAlignLeft, 200, 1, 0);
        list->SetFillerColumn(1);
        m_listData = std::make_unique<XListData>(list);
    }
    Fill();
    return true;
}

void CPermittedListPage::OnDestroy()
{
    m_listData.reset();
    CAppPrefPage::OnDestroy();
}

void CPermittedListPage::Fill()
{
    if (m_listData) {
        m_listData->DeleteAllItems();
        for (const auto& [address, host] : m_hosts) {
            const int row = m_listData->InsertItem(m_listData->GetItemCount(), Vireo::unistring::FromUTF8(address), -2,
                {}, false);
            m_listData->SetItemText(row, 1, Vireo::DBPermittedListManager::GetSSLErrorMessage(host));
        }
    }
    SetCtlEnable(kClear, !m_hosts.empty());
}

void CPermittedListPage::OnClear()
{
    for (const auto& [address, host] : m_hosts)
        m_removed.push_back(address);
    m_hosts.clear();
    Fill();
}

void CPermittedListPage::RemoveSelected()
{
    auto* list = MAC_DYNAMIC_DOWNCAST(CMacListCtrl, GetDlgItem(kList));
    if (!list || !m_listData)
        return;
    for (long row = list->GetNextSelection(-1); row >= 0; row = list->GetNextSelection(row)) {
        const std::string address = m_listData->GetItemText(int(row), 0).ToUTF8();
        if (m_hosts.erase(address))
            m_removed.push_back(address);
    }
    Fill();
}

void CPermittedListPage::OnListKeyDown(MacNMHDR* header, int64_t*)
{
    if (!header || !header->data1)
        return;
    CMacCocoaKeyDownEvent key(reinterpret_cast<NSEvent*>(header->data1));
    if (XGetKeyDownType(key) == kXKeyDelete)
        RemoveSelected();
}

void CPermittedListPage::OnOK()
{
    auto& manager = Vireo::DBPermittedListManager::TheManager();
    for (const std::string& address : m_removed)
        manager.DeleteKey(address);
    m_removed.clear();
}

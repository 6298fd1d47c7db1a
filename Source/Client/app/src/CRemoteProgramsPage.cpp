#include "app/CRemoteProgramsPage.h"

#include "framework/CMacListCtrl.h"
#include "framework/CMacMessageMap.h"
#include "framework/XListDataSpec.h"
#include "framework/XResString.h"

#include <algorithm>

namespace {

constexpr int16_t kStrings = 329, kProgramColumn = 3765, kAnswerColumn = 3766, kAllowed = 3767, kRefused = 3768;

}

MAC_IMPLEMENT_DYNAMIC(CRemoteProgramsPage, CAppPrefPage)

MAC_BEGIN_MESSAGE_MAP(CRemoteProgramsPage, CAppPrefPage)
    MAC_ON_COMMAND(CRemoteProgramsPage::kRemove, OnRemove)
    MAC_ON_LIST_SELCHANGE(CRemoteProgramsPage::kList, OnSelectionChange)
MAC_END_MESSAGE_MAP()

CRemoteProgramsPage::CRemoteProgramsPage()
    : CAppPrefPage(kTemplate)
{
    AddCtlDynamic(kList, MAC_RUNTIME_CLASS(CMacListCtrl));
}

CRemoteProgramsPage::~CRemoteProgramsPage() = default;

bool CRemoteProgramsPage::OnInitDialog()
{
    CAppPrefPage::OnInitDialog();
    m_removed.clear();
    m_answers = RemoteProgramConsents::List();
    auto* list = MAC_DYNAMIC_DOWNCAST(CMacListCtrl, GetDlgItem(kList));
    if (list) {
        list->InsertColumn(0, XGetResString(kStrings, kProgramColumn), kListAlignLeft, 300, 0, 0);
        list->InsertColumn(1, XGetResString(kStrings, kAnswerColumn), kListAlignLeft, 100, 1, 0);
        list->SetFillerColumn(0);
        m_listData = std::make_unique<XListData>(list);
    }
    Fill();
    return true;
}

void CRemoteProgramsPage::OnDestroy()
{
    m_listData.reset();
    CAppPrefPage::OnDestroy();
}

void CRemoteProgramsPage::Fill()
{
    if (m_listData) {
        m_listData->DeleteAllItems();
        for (const RemoteProgramConsents::Answer& answer : m_answers) {
            const int row = m_listData->InsertItem(m_listData->GetItemCount(),
                Vireo::unistring::FromUTF8(answer.program), -2, {}, false);
            m_listData->SetItemText(row, 1, XGetResString(kStrings, answer.allowed ? kAllowed : kRefused));
        }
    }
    OnSelectionChange();
}

void CRemoteProgramsPage::OnSelectionChange()
{
    const auto* list = MAC_DYNAMIC_DOWNCAST(CMacListCtrl, GetDlgItem(kList));
    SetCtlEnable(kRemove, list && list->GetNextSelection(-1) >= 0);
}

void CRemoteProgramsPage::OnRemove()
{
    auto* list = MAC_DYNAMIC_DOWNCAST(CMacListCtrl, GetDlgItem(kList));
    if (!list || !m_listData)
        return;
    std::vector<std::string> chosen;
    for (long row = list->GetNextSelection(-1); row >= 0; row = list->GetNextSelection(row))
        chosen.push_back(m_listData->GetItemText(int(row), 0).ToUTF8());
    for (const std::string& program : chosen) {
        const auto at = std::find_if(m_answers.begin(), m_answers.end(),
            [&](const RemoteProgramConsents::Answer& a) { return a.program == program; });
        if (at != m_answers.end()) {
            m_answers.erase(at);
            m_removed.push_back(program);
        }
    }
    Fill();
}

void CRemoteProgramsPage::OnOK()
{
    for (const std::string& program : m_removed)
        RemoteProgramConsents::Set(program, RemoteProgramConsents::Consent::kNotAsked);
    m_removed.clear();
}

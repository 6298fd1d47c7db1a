#include "app/CPlugInPrefPage.h"

#include "app/CAppPrefModel.h"
#include "app/TNPlugIns.h"

#include "framework/CocoaAssists.h"
#include "framework/XKeyState.h"

#include "dialogs/TNError.h"
#include "framework/CMacListCtrl.h"
#include "framework/XListDataSpec.h"

#include "Stratum/DBPlugIn.h"

#include <filesystem>

namespace {

constexpr int kList = 100, kDescription = 101, kConfigure = 102, kAllowUpdates = 103, kLockable = 104,
              kRevealFolder = 105;
constexpr int kListDoubleClick = -3;
constexpr unsigned short kShiftKey = 56;
constexpr int16_t kErrCannotSwitch = 1550, kErrSettingsLocked = 2021;

}

MAC_IMPLEMENT_DYNAMIC(CPlugInPrefPage, CAppPrefPage)

MAC_BEGIN_MESSAGE_MAP(CPlugInPrefPage, CAppPrefPage)
    MAC_ON_LIST_SELCHANGE(kList, OnListClick)
    MAC_ON_CONTROL(40, kList, OnListClick)
    MAC_ON_NOTIFY(kListDoubleClick, kList, OnListDoubleClick)
    MAC_ON_COMMAND(kConfigure, OnConfig)
    MAC_ON_COMMAND(kRevealFolder, OnRevealFolder)
MAC_END_MESSAGE_MAP()

CPlugInPrefPage::CPlugInPrefPage()
    : CAppPrefPage(1707)
{
    AddCtlDynamic(100, MAC_RUNTIME_CLASS(CMacListCtrl));
}

CPlugInPrefPage::~CPlugInPrefPage() = default;

bool CPlugInPrefPage::OnInitDialog()
{
    CAppPrefPage::OnInitDialog();
    // The list exists once the page's controls do; fill it then.
    auto* list = MAC_DYNAMIC_DOWNCAST(CMacListCtrl, GetDlgItem(100));
    if (!list)
        return true;
    list->SingleColumn({}, kListAlignLeft, 300, 0, true);
    m_listData = std::make_unique<XListData>(list);
    m_noSelectionText = GetCtlText(kDescription);
    UpdateData(false);
    return true;
}

bool CPlugInPrefPage::OnSetActive()
{
    const bool active = CAppPrefPage::OnSetActive();
    if (gTNPlugInsLocked)
        TNError::HandleError(TNError(kErrSettingsLocked));
    return active;
}

Vireo::DBPlugIn* CPlugInPrefPage::SelectedPlugIn() const
{
    const auto* list = MAC_DYNAMIC_DOWNCAST(CMacListCtrl, GetDlgItem(kList));
    const long row = list ? list->GetNextSelection(-1) : -1;
    if (row < 0 || size_t(row) >= m_rowPlugIns.size() || m_rowPlugIns[size_t(row)] >= Vireo::DBPlugIn::sPlugIns.size())
        return nullptr;
    return Vireo::DBPlugIn::sPlugIns[m_rowPlugIns[size_t(row)]].get();
}

void CPlugInPrefPage::OnListClick()
{
    if (!m_listData)
        return;
    const auto& plugIns = Vireo::DBPlugIn::sPlugIns;
    for (size_t row = 0; row < m_rowPlugIns.size() && m_rowPlugIns[row] < plugIns.size(); ++row) {
        Vireo::DBPlugIn& plugIn = *plugIns[m_rowPlugIns[row]];
        const int16_t wanted = m_listData->GetCheck(int(row), 0) ? Vireo::DBPlugIn::kOn : Vireo::DBPlugIn::kOff;
        if (plugIn.GetStatus() == wanted || plugIn.SetStatus(wanted))
            continue;
        m_listData->SetCheck(int(row), 0, plugIn.GetStatus() == Vireo::DBPlugIn::kOn, true);
        TNError::ErrorParamText(m_listData->GetItemText(int(row), 0));
        TNError::HandleError(TNError(kErrCannotSwitch));
    }
    const Vireo::DBPlugIn* selected = SelectedPlugIn();
    SetCtlText(kDescription, selected ? selected->GetDescription() : m_noSelectionText);
    SetCtlEnable(kConfigure,
        selected && selected->GetStatus() == Vireo::DBPlugIn::kOn && selected->HasPreferences() && !gTNPlugInsLocked);
}

void CPlugInPrefPage::OnConfig()
{
    const Vireo::DBPlugIn* selected = SelectedPlugIn();
    if (selected && selected->GetStatus() == Vireo::DBPlugIn::kOn && selected->HasPreferences())
        Vireo::DBPlugIn::DoApplicationPreferences(selected->GetID());
}

void CPlugInPrefPage::OnDestroy()
{
    m_listData.reset();
    m_rowPlugIns.clear();
    CAppPrefPage::OnDestroy();
}

void CPlugInPrefPage::DoDataExchange(CMacDataExchange* exchange)
{
    CAppPrefModel* model = GetPrefModel();
    if (!model || !m_listData)
        return;
    const auto& plugIns = Vireo::DBPlugIn::sPlugIns;
    if (!exchange->m_bSaveAndValidate) {
        m_listData->DeleteAllItems();
        m_rowPlugIns.clear();
        for (size_t i = 0; i < plugIns.size() && i < model->m_enabled.size(); ++i) {
            if (!plugIns[i])
                continue;
            const int row = m_listData->InsertItem(m_listData->GetItemCount(), plugIns[i]->GetName(), -2, {}, false);
            m_listData->SetCheck(row, 0, model->m_enabled[i], false);
            m_rowPlugIns.push_back(i);
        }
        SetCtlCheck(kAllowUpdates, model->m_prefs.allowToUpdatePlugins ? 1 : 0);
        SetCtlEnable(kConfigure, false);
        SetCtlEnable(kRevealFolder, true);
        for (int id : { kList, kDescription, kAllowUpdates, kLockable })
            SetCtlEnable(id, !gTNPlugInsLocked);
        return;
    }
    for (size_t row = 0; row < m_rowPlugIns.size(); ++row) {
        const size_t i = m_rowPlugIns[row];
        model->m_enabled[i] = m_listData->GetCheck(int(row), 0);
        plugIns[i]->SetStatus(model->m_enabled[i] ? Vireo::DBPlugIn::kOn : Vireo::DBPlugIn::kOff);
    }
    model->m_prefs.allowToUpdatePlugins = GetCtlCheck(kAllowUpdates) == 1 ? 1 : 0;
    model->m_disabledPlugIns.clear();
    for (size_t i = 0; i < plugIns.size() && i < model->m_enabled.size(); ++i) {
        if (plugIns[i] && !model->m_enabled[i])
            model->m_disabledPlugIns.emplace_back(static_cast<uint32_t>(plugIns[i]->GetID()));
    }
    model->m_dirty |= CAppPrefModel::kDirtyPlugIns;
}

void CPlugInPrefPage::OnRevealFolder()
{
    const bool shift = XKeyState(kShiftKey);
    // The user's folder is made when missing, for the user alone, so there
    // is a place to put plug-ins into.
    std::error_code ec;
    const std::filesystem::path& user = gTNPlugInFolders.user;
    if (!user.empty() && !std::filesystem::exists(user, ec)
        && std::filesystem::create_directories(user, ec))
        std::filesystem::permissions(user, std::filesystem::perms::owner_all, ec);
    OpenFolderInFinder(user.string());
    if (!shift)
        return;
    for (const std::filesystem::path& folder : { gTNPlugInFolders.application, gTNPlugInFolders.system })
        OpenFolderInFinder(folder.string());
}

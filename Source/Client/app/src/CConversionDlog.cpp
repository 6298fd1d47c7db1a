#include "app/CConversionDlog.h"

#include "app/CFileRecover.h"
#include "app/CTNNovaApp.h"
#include "app/TNFileConverter.h"
#include "dialogs/CHelpLinkControl.h"
#include "dialogs/CTNEditCtl.h"
#include "dialogs/TNError.h"
#include "files/COpenMgrPutDlg.h"
#include "framework/CMacDataExchange.h"
#include "framework/CMacMessageMap.h"
#include "framework/XResString.h"

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int16_t kTextList = 329;
constexpr int16_t kLearnMore = 120, kPanelTitle = 469, kOldFilePattern = 471;
constexpr int16_t kErrSamePath = 4001, kErrRename = 4002;
constexpr int kCancel = 2;

// A name in the old file's folder: no folder part, nothing hidden in it.
bool IsPlainName(const std::string& name)
{
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos)
        return false;
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7F)
            return false;
    return true;
}

// Never over an existing file.
bool RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to)
{
    return renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0;
}

}

MAC_BEGIN_MESSAGE_MAP(CConversionDlog, CTNDialog)
    MAC_ON_COMMAND(CConversionDlog::kRenameCheck, OnCheckBox)
MAC_END_MESSAGE_MAP()

CConversionDlog::CConversionDlog(const std::filesystem::path& oldPath, std::filesystem::path& destination)
    : CTNDialog(kTemplate)
    , m_location(oldPath)
    , m_destination(destination)
    , m_oldPath(oldPath)
{
}

bool CConversionDlog::OnInitDialog()
{
    ParamText(Vireo::unistring::FromUTF8(m_oldPath.filename().string()), {}, {}, {});
    AddCtlDynamic(kNewNameEdit, MAC_RUNTIME_CLASS(CTNEditCtl));
    AddCtlDynamic(kHelpLink, MAC_RUNTIME_CLASS(CHelpLinkControl));
    const bool result = CTNDialog::OnInitDialog();
    SetEditTextLimit(kNewNameEdit, kMaxLength);
    if (auto* link = dynamic_cast<CHelpLinkControl*>(GetDlgItem(kHelpLink))) {
        Vireo::unistring title = XGetResString(kTextList, kLearnMore);
        link->SetText(title);
        link->mHelpTopic = u"HID_Conversion_LearnMore";
    }
    return result;
}

void CConversionDlog::DoDataExchange(CMacDataExchange* exchange)
{
    CTNDialog::DoDataExchange(exchange);
    if (exchange && !exchange->m_bSaveAndValidate)
        SetItems();
}

void CConversionDlog::SetItems()
{
    m_renameOldFile = false;
    SetCtlCheck(kRenameCheck, 0);
    SetCtlEnable(kNewNameEdit, false);
    // An old file that cannot be written cannot be renamed either.
    const int fd = open(m_oldPath.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        SetCtlEnable(kRenameCheck, false);
    else
        close(fd);
    const std::filesystem::path aside = CFileRecover::UniqueName(m_oldPath, kOldFilePattern);
    SetCtlText(kNewNameEdit, Vireo::unistring::FromUTF8(aside.filename().string()));
}

void CConversionDlog::OnCheckBox()
{
    m_renameOldFile = GetCtlCheck(kRenameCheck) == 1;
    SetCtlEnable(kNewNameEdit, m_renameOldFile);
}

void CConversionDlog::OnOK()
{
    if (m_renameOldFile && !RenameOldFile()) {
        SetCtlFocus(kNewNameEdit);
        return;
    }
    if (GetDestFilePath())
        CTNDialog::OnOK();
    else
        EndDialog(kCancel);
}

bool CConversionDlog::RenameOldFile()
{
    Vireo::unistring text;
    GetCtlText(kNewNameEdit, text);
    const std::string name = text.ToUTF8();
    const std::filesystem::path renamed = m_oldPath.parent_path() / name;
    if (!IsPlainName(name) || !RenameNoReplace(m_oldPath, renamed)) {
        TNError::HandleError(TNError(kErrRename));
        return false;
    }
    m_location = renamed;
    return true;
}

bool CConversionDlog::GetDestFilePath()
{
    // Renamed aside, the old file leaves its own name to the converted one.
    m_destination = m_renameOldFile ? m_oldPath : TNFileConverter::ProposeDestination(m_oldPath, m_oldPath.parent_path());
    if (CTNNovaApp::BatchOpenHaveData())
        return true;
    const Vireo::unistring title = XGetResString(kTextList, kPanelTitle);
    for (;;) {
        std::filesystem::path chosen = m_destination;
        COpenMgrPutDlg panel(Vireo::unistring::FromUTF8(m_destination.filename().string()), title, chosen);
        if (!panel.DoModal()) {
            if (m_renameOldFile && m_location != m_oldPath && RenameNoReplace(m_location, m_oldPath))
                m_location = m_oldPath;
            return false;
        }
        // The old file, under its own name or the one it was renamed to, is never the destination.
        std::error_code ec;
        const std::filesystem::path& old = m_renameOldFile ? m_location : m_oldPath;
        if (chosen == old || std::filesystem::equivalent(chosen, old, ec)) {
            TNError::HandleError(TNError(kErrSamePath));
            continue;
        }
        m_destination = chosen;
        return true;
    }
}

#include "app/BatchOpenDialog.h"

#include "app/TNAppSession.h"
#include "framework/XResString.h"

#include "AppKit/NSSavePanel.h"

#include <system_error>

namespace {

constexpr int kChoiceGroup = 100;
constexpr int kFolderText = 102;
constexpr int kSpecifyButton = 103;
constexpr int16_t kNotAFolderAlert = 4550;

}

MAC_BEGIN_MESSAGE_MAP(BatchOpenDialog, XDialog)
    MAC_ON_COMMAND_RANGE(100, 101, OnRadioHit)
    MAC_ON_COMMAND(103, OnSpecifyFolderButton)
MAC_END_MESSAGE_MAP()

BatchOpenDialog::BatchOpenDialog(TNAppSession& session, std::filesystem::path folder)
    : XDialog(kTemplate, nullptr, nullptr)
    , m_session(session)
    , m_folder(std::move(folder))
{
}

bool BatchOpenDialog::OnInitDialog()
{
    XDialog::OnInitDialog();
    SetCtlRadioGroup(kChoiceGroup, 0);
    SetCtlText(kFolderText, Vireo::unistring::FromUTF8(m_folder.string()));
    // The choice stays open to the user; the folder only matters for choice 1.
    SetCtlEnable(kFolderText, false);
    SetCtlEnable(kSpecifyButton, false);
    return true;
}

void BatchOpenDialog::OnRadioHit(uint32_t id)
{
    bool chosenFolder = id == 101;
    SetCtlEnable(kFolderText, chosenFolder);
    SetCtlEnable(kSpecifyButton, chosenFolder);
}

void BatchOpenDialog::OnSpecifyFolderButton()
{
    NSRef<NSOpenPanel> panel = NSMake<NSOpenPanel>();
    panel->setCanChooseFiles(false);
    panel->setCanChooseDirectories(true);
    panel->setMessage(XGetResString(329, 848).ToUTF8());
    Vireo::unistring typed;
    GetCtlText(kFolderText, typed);
    panel->setDirectoryURL(typed.ToUTF8());
    if (panel->runModal() == NSModalResponseOK && !panel->URL().empty())
        SetCtlText(kFolderText, Vireo::unistring::FromUTF8(panel->URL().string()));
}

void BatchOpenDialog::OnOK()
{
    m_sameFolder = GetCtlRadioGroup(kChoiceGroup) == 0;
    if (!m_sameFolder) {
        Vireo::unistring typed;
        GetCtlText(kFolderText, typed);
        std::filesystem::path folder(typed.ToUTF8());
        std::error_code ec;
        if (typed.empty() || !std::filesystem::is_directory(folder, ec)) {
            m_session.ErrorParamText(XGetResString(329, 846), typed, {}, {});
            m_session.HandleError(Vireo::DBError(kNotAFolderAlert));
            return;
        }
        m_folder = folder;
    }
    XDialog::OnOK();
}

#include "importexport/CBatchFileImportOptionsDialog.h"

#include "importexport/IMP.h"
#include "framework/XResString.h"

#include "Trellis/TNBatchFileProfile.h"

namespace {

constexpr int16_t kNoFolderText = 2427;

}

MAC_BEGIN_MESSAGE_MAP(CBatchFileImportOptionsDialog, CTNDialog)
    MAC_ON_COMMAND(kSpecify, OnSpecifyButton)
    MAC_ON_COMMAND_RANGE(kPictures, kTextFiles, OnImportMethodRadio)
MAC_END_MESSAGE_MAP()

CBatchFileImportOptionsDialog::CBatchFileImportOptionsDialog(Vireo::TNBatchFileProfile& profile)
    : CTNDialog(kTemplate), m_profile(profile)
{
}

bool CBatchFileImportOptionsDialog::OnInitDialog()
{
    CTNDialog::OnInitDialog();
    GetCtlText(kFolderText, m_folderTemplate);
    SetFolderLocationText();
    SetCtlCheck(kEnclosedFolders, m_profile.includeEnclosedFolders ? 1 : 0);
    SetCtlRadioGroup(kPictures, m_profile.picturesAndMovies ? 0 : 1);
    SetCtlCheck(kByReference, m_profile.importByReference ? 1 : 0);
    SetCtlEnable(kByReference, m_profile.picturesAndMovies);
    return true;
}

void CBatchFileImportOptionsDialog::SetFolderLocationText()
{
    std::filesystem::path folder;
    const bool set = m_profile.GetFolderLocation(folder);
    if (set) {
        SetCtlText(kFolderText, m_folderTemplate);
        SetCtlParamText(kFolderText, m_profile.GetFolderName());
    } else {
        SetCtlText(kFolderText, XGetResString(329, kNoFolderText));
    }
    SetCtlEnable(kFolderText, set);
    SetCtlEnable(1, set);
}

void CBatchFileImportOptionsDialog::OnSpecifyButton()
{
    std::filesystem::path folder = m_profile.folder;
    if (!IMP_ChooseFolder(folder, GetNativeDialogWindowPtr()))
        return;
    m_profile.SetFolderLocation(folder);
    SetFolderLocationText();
}

void CBatchFileImportOptionsDialog::OnImportMethodRadio(unsigned)
{
    SetCtlEnable(kByReference, GetCtlRadioGroup(kPictures) == 0);
}

void CBatchFileImportOptionsDialog::OnOK()
{
    std::filesystem::path folder;
    if (!m_profile.GetFolderLocation(folder))
        return;
    m_profile.includeEnclosedFolders = GetCtlCheck(kEnclosedFolders) != 0;
    m_profile.picturesAndMovies = GetCtlRadioGroup(kPictures) == 0;
    m_profile.importByReference = GetCtlCheck(kByReference) != 0;
    CTNDialog::OnOK();
}

/*
 * Edits the options of a folder import, either for an import about to run or, when a path list is
 * given, for a script step. The list pointer decides the titles, the way a folder is chosen and
 * whether OK needs a folder. The check boxes and radio buttons reach the profile in OnOK, but a
 * chosen folder is stored at once.
 */
#include "importexport/CBatchFileImportOptionsDialog.h"

#include "importexport/IMP.h"
#include "framework/XResString.h"
#include "scripts/CSpecifyFileDlog.h"

#include "Trellis/TNBatchFileProfile.h"

namespace {

constexpr int16_t kStrings = 329, kNoFolderText = 2427, kStepTitle = 2428, kStepOK = 903;

}

MAC_BEGIN_MESSAGE_MAP(CBatchFileImportOptionsDialog, CTNDialog)
    MAC_ON_COMMAND(kSpecify, OnSpecifyButton)
    MAC_ON_COMMAND_RANGE(kPictures, kTextFiles, OnImportMethodRadio)
MAC_END_MESSAGE_MAP()

CBatchFileImportOptionsDialog::CBatchFileImportOptionsDialog(Vireo::TNBatchFileProfile& profile)
    : CTNDialog(kTemplate), m_profile(profile)
{
}

CBatchFileImportOptionsDialog::CBatchFileImportOptionsDialog(Vireo::TNBatchFileProfile& profile,
    std::vector<Vireo::UniversalPath>& paths, std::string basePath)
    : CTNDialog(kTemplate), m_profile(profile), m_paths(&paths), m_basePath(std::move(basePath))
{
}

bool CBatchFileImportOptionsDialog::OnInitDialog()
{
    CTNDialog::OnInitDialog();
    // Kept before SetFolderLocationText can replace it with the text for no folder.
    GetCtlText(kFolderText, m_folderTemplate);
    if (m_paths) {
        SetCtlText(kTitle, XGetResString(kStrings, kStepTitle));
        SetCtlText(1, XGetResString(kStrings, kStepOK));
    }
    SetFolderLocationText();
    SetCtlCheck(kEnclosedFolders, m_profile.includeEnclosedFolders ? 1 : 0);
    // Button 0 of the group is pictures and movies, 1 is text files; importing by reference is
    // offered only with 0.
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
        // The template goes back in first, since the control may still show the last folder's name
        // or the text for no folder.
        SetCtlText(kFolderText, m_folderTemplate);
        SetCtlParamText(kFolderText, m_profile.GetFolderName());
    } else {
        SetCtlText(kFolderText, XGetResString(kStrings, kNoFolderText));
    }
    SetCtlEnable(kFolderText, set);
    // A step may be confirmed without a folder; OnOK applies the same condition.
    SetCtlEnable(1, set || m_paths);
}

void CBatchFileImportOptionsDialog::OnSpecifyButton()
{
    std::filesystem::path folder = m_profile.folder;
    if (m_paths) {
        CSpecifyFileDlog list(*m_paths, CSpecifyFileDlog::kFolders, m_basePath);
        if (list.DoModal() != 1)
            return;
        // Only the first path of the list sets the profile's folder, made absolute from the base
        // path; an empty list gives an empty path.
        Vireo::UniversalPath first = m_paths->empty() ? Vireo::UniversalPath() : m_paths->front();
        if (!first.IsEmpty())
            first.SetAbsoluteFrom(m_basePath);
        folder = first.GetPath();
    } else if (!IMP_ChooseFolder(folder, GetNativeDialogWindowPtr())) {
        return;
    }
    m_profile.SetFolderLocation(folder);
    SetFolderLocationText();
}

void CBatchFileImportOptionsDialog::OnImportMethodRadio(unsigned)
{
    // Reads the control, because the profile keeps its old method until OnOK.
    SetCtlEnable(kByReference, GetCtlRadioGroup(kPictures) == 0);
}

void CBatchFileImportOptionsDialog::OnOK()
{
    std::filesystem::path folder;
    if (!m_paths && !m_profile.GetFolderLocation(folder))
        return;
    m_profile.includeEnclosedFolders = GetCtlCheck(kEnclosedFolders) != 0;
    m_profile.picturesAndMovies = GetCtlRadioGroup(kPictures) == 0;
    m_profile.importByReference = GetCtlCheck(kByReference) != 0;
    CTNDialog::OnOK();
}

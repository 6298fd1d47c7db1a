#pragma once

#include "dialogs/CTNDialog.h"

#include "Plinth/unistring.h"

namespace Vireo {
struct TNBatchFileProfile;
}

// The options of a folder import: the folder, whether enclosed folders
// count, pictures and movies or text files, pictures by reference. A
// folder chosen with the button is kept even when the dialog is cancelled.
class CBatchFileImportOptionsDialog : public CTNDialog {
    MAC_DECLARE_MESSAGE_MAP()
public:
    static constexpr unsigned kTemplate = 5054;
    enum Control {
        kTitle = 100, kSpecify = 102, kFolderText = 103, kEnclosedFolders = 104, kPictures = 106, kTextFiles = 107,
        kByReference = 108
    };

    explicit CBatchFileImportOptionsDialog(Vireo::TNBatchFileProfile& profile);

    bool OnInitDialog() override;
    void OnOK() override;

private:
    void OnSpecifyButton();
    void OnImportMethodRadio(unsigned id);
    void SetFolderLocationText();

    Vireo::TNBatchFileProfile& m_profile;
    Vireo::unistring m_folderTemplate;
};

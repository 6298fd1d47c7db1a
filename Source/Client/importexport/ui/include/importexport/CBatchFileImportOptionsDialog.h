#pragma once

#include "dialogs/CTNDialog.h"

#include "Plinth/UniversalPath.h"
#include "Plinth/unistring.h"

#include <string>
#include <vector>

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
    // An import script step's form: the folder is the first of the step's
    // paths (relative ones from the folder of the base file), and OK needs
    // none.
    CBatchFileImportOptionsDialog(Vireo::TNBatchFileProfile& profile, std::vector<Vireo::UniversalPath>& paths,
        std::string basePath);

    bool OnInitDialog() override;
    void OnOK() override;

private:
    void OnSpecifyButton();
    void OnImportMethodRadio(unsigned id);
    void SetFolderLocationText();

    Vireo::TNBatchFileProfile& m_profile;
    Vireo::unistring m_folderTemplate;
    std::vector<Vireo::UniversalPath>* m_paths = nullptr;
    std::string m_basePath;
};

#pragma once

#include "dialogs/CTNDialog.h"

#include "Plinth/QuadChar.h"
#include "Plinth/UniversalPath.h"
#include "Plinth/unistring.h"

#include <cstdint>
#include <vector>

class XMenu;

namespace Vireo {
class DBFileUser;
}

// Edits the list of paths a file step tries in turn, one a line; a button
// adds a file asked for with the step's own question, relative to the
// database file. OK checks every line; a bad one is selected and reported
// (3431) and the dialog stays open. The import and export steps choose
// their file type in a pop-up as well. The folder form (kind kFolders)
// lists folders, relative to a base folder; kinds kXMLFiles and kXSLFiles
// list XML sources and style sheets the same way.
class CSpecifyFileDlog : public CTNDialog {
    MAC_DECLARE_MESSAGE_MAP()
public:
    enum Control : short { kPaths = 100, kSpecifyButton = 102, kFileTypePopup = 103, kFileTypeLabel = 104,
        kFirstOption = 105, kSecondOption = 106 };
    static constexpr uint32_t kFileTemplate = 1505, kFolderTemplate = 1506, kOutputTemplate = 1507,
                              kImageTemplate = 1508, kReferenceTemplate = 1510, kPDFTemplate = 1511,
                              kAudioVideoTemplate = 1543;
    static constexpr int kTextLimit = 30000;
    static constexpr short kFolders = -3, kXMLFiles = -2, kXSLFiles = -1;

    // The script-step form; the file type is that of steps 35, 36, 139 and
    // 143, changed as soon as the pop-up or the import panel changes it.
    CSpecifyFileDlog(std::vector<Vireo::UniversalPath>& paths, short stepId, const Vireo::DBFileUser* file,
        Vireo::QuadChar* fileType = nullptr);
    // The folder form, or the XML or style-sheet form.
    CSpecifyFileDlog(std::vector<Vireo::UniversalPath>& paths, short kind, std::string basePath);
    ~CSpecifyFileDlog() override;

    // The two option check boxes, read back after OK.
    void SetOptions(bool first, bool second)
    {
        m_firstOption = first;
        m_secondOption = second;
    }
    bool GetFirstOption() const { return m_firstOption; }
    bool GetSecondOption() const { return m_secondOption; }
    // The step's compression choice, given to the file question that offers
    // it and changed by it.
    void SetCompressChoice(bool* compress) { m_compress = compress; }

    long DoModal() override;
    bool OnInitDialog() override;
    void OnOK() override;
    bool IsWPF() const override { return false; }

private:
    void OnSpecifyFileButton();
    void OnFileTypePopupSelChange();
    // The pop-up's menu id for the step, 0 when it shows none.
    short FileTypeMenu() const;
    // The current type's position in the pop-up (from 1), -1 for none.
    short GetFileTypeIndex() const;
    void SetFileTypeIndex(short position);
    // Asks for a file or folder as the kind does; false when cancelled.
    bool AskPath(Vireo::UniversalPath& path);
    // Whether the step takes paths of the kind the prefix names.
    bool IsGoodPathType(const Vireo::unistring& type) const;
    bool ShowsFirstOption() const;
    // Paths relative to the base folder rather than to the file.
    bool IsListForm() const { return m_stepId == kFolders || m_stepId == kXMLFiles || m_stepId == kXSLFiles; }
    bool ShowsSecondOption() const;

    std::vector<Vireo::UniversalPath>& m_paths;
    short m_stepId;
    const Vireo::DBFileUser* m_file;
    Vireo::QuadChar* m_fileType = nullptr;
    std::string m_basePath;
    XMenu* m_fileTypeMenu = nullptr;
    bool* m_compress = nullptr;
    bool m_firstOption = false;
    bool m_secondOption = false;
};

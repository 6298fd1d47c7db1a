#pragma once

#include "dialogs/CTNDialog.h"
#include "dialogs/TNError.h"

#include "Plinth/UniversalPath.h"
#include "Trellis/TNXMLImportProfile.h"

#include <string>
#include <vector>

namespace Vireo {
class DBFileUser;
}

// Where an import step's XML source and style sheet come from: a list of
// files tried in turn, an http or https address, or a calculation giving
// the file's path. The profile and the caller's list change only on OK.
class CSpecifyXMLDialogDefinition : public CTNDialog {
    MAC_DECLARE_MESSAGE_MAP()
public:
    static constexpr unsigned kTemplate = 5058;
    enum Control {
        kXMLFromFile = 100, kXMLFromHttp = 101, kXMLFromCalc = 102, kXMLFileButton = 103, kXMLFileName = 104,
        kXMLUrl = 105, kXMLCalcButton = 106, kXMLCalcText = 107,
        kXSLFromFile = 110, kXSLFromHttp = 111, kXSLFromCalc = 112, kXSLFileButton = 113, kXSLFileName = 114,
        kXSLUrl = 115, kXSLCalcButton = 116, kXSLCalcText = 117, kUseStyleSheet = 119
    };

    // Paths are found relative to the database file and written relative
    // to basePath.
    CSpecifyXMLDialogDefinition(Vireo::TNXMLImportProfile& profile, std::vector<Vireo::UniversalPath>& xmlPaths,
        Vireo::DBFileUser& file, std::string basePath);

    // 1 for OK; on Cancel 2 with error 1.
    long CallDoModal(TNError& error);
    bool OnInitDialog() override;
    void OnOK() override;
    bool IsWPF() const override { return false; }

private:
    void SetItems();
    void ReadItems();
    void AbleItems();
    void OnXMLRadio();
    void OnXSLRadio();
    void OnUseStyleSheet();
    void OnSpecifyXMLFileButtonHit();
    void OnSpecifyXSLFileButtonHit();
    void OnSpecifyXMLCalcButtonHit();
    void OnSpecifyXSLCalcButtonHit();
    bool EditPaths(std::vector<Vireo::UniversalPath>& paths, short kind, short nameControl);
    bool EditCalc(Vireo::unistring& text, short control);
    void ShowFileName(short control, const std::vector<Vireo::UniversalPath>& paths);
    // The first of the paths whose file exists, else the first path.
    bool FindFile(const std::vector<Vireo::UniversalPath>& paths, Vireo::UniversalPath& found) const;

    Vireo::TNXMLImportProfile& m_profile;
    std::vector<Vireo::UniversalPath>& m_callerPaths;
    std::vector<Vireo::UniversalPath> m_xmlPaths;
    std::vector<Vireo::UniversalPath> m_xslPaths;
    Vireo::DBFileUser& m_file;
    std::string m_basePath;
    int16_t m_xmlKind = Vireo::TNXMLImportProfile::kFile;
    int16_t m_xslKind = Vireo::TNXMLImportProfile::kNone;
    int16_t m_lastXslKind = Vireo::TNXMLImportProfile::kNone;
    bool m_xmlChosen = false;
    bool m_xslChosen = false;
    Vireo::unistring m_xmlCalc;
    Vireo::unistring m_xslCalc;
};

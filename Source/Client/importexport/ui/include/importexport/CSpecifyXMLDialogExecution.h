#pragma once

#include "dialogs/CTNDialog.h"
#include "dialogs/TNError.h"

#include "Trellis/TNXMLImportProfile.h"

#include <string>

// Asks where an XML import reads from before it runs: the XML file or
// web address and, when one is to be used, the style sheet it goes
// through, a file or web address too. The profile changes only on OK,
// and a web address must be an http or https one.
class CSpecifyXMLDialogExecution : public CTNDialog {
    MAC_DECLARE_MESSAGE_MAP()
public:
    static constexpr unsigned kTemplate = 5048;
    enum Control {
        kXMLFromFile = 100, kXMLFromHttp = 101, kXMLFileButton = 103, kXMLFileName = 104, kXMLUrl = 105,
        kXSLFromFile = 110, kXSLFromHttp = 111, kXSLFileButton = 113, kXSLFileName = 114, kXSLUrl = 115,
        kUseStyleSheet = 119
    };

    explicit CSpecifyXMLDialogExecution(Vireo::TNXMLImportProfile& profile);

    // 1 for OK; on Cancel 2 with error 1.
    long CallDoModal(TNError& error);
    bool OnInitDialog() override;
    void OnOK() override;

private:
    void OnXMLFileButton();
    void OnXSLFileButton();
    void OnXMLRadio();
    void OnXSLRadio();
    void OnXMLHttpRadio();
    void OnXSLHttpRadio();
    void OnUseStyleSheet();
    void ShowFileName(int control, const std::filesystem::path& file);
    void EnableStyleSheet();
    // The address typed in an edit, trimmed; empty when it is no web address.
    std::string WebAddress(int edit) const;

    Vireo::TNXMLImportProfile& m_profile;
    std::filesystem::path m_xmlFile;
    std::filesystem::path m_xslFile;
};

#pragma once

#include "dialogs/CTNDialog.h"

#include "Plinth/UniversalPath.h"
#include "Trellis/TNXMLExportProfile.h"

#include <cstdint>
#include <vector>

namespace Vireo {
class DBFileUser;
class ScriptRuntimeBase;
}
class XMenu;

// The XML export's format and optional style sheet: a file, a location
// text or (when defined for a script step) a calculation. The profile
// changes only on OK.
class CXMLExportBase : public CTNDialog {
    MAC_DECLARE_MESSAGE_MAP()
public:
    enum Control : short {
        kFormat = 100, kUseXSL = 101, kFromFile = 103, kFromLocation = 104, kFromCalc = 105, kSpecifyFile = 106,
        kFileName = 107, kLocation = 108, kSpecifyCalc = 109, kCalcText = 110
    };
    static constexpr short kFormatMenu = 5046;
    static constexpr int kLocationLimit = 2048;

    CXMLExportBase(unsigned templateID, Vireo::TNXMLExportProfile& profile, Vireo::DBFileUser& file);
    ~CXMLExportBase() override;

    // 2 without showing anything when the edit or pop-up cannot be made.
    long DoModal() override;
    bool OnInitDialog() override;
    void OnOK() override;
    bool IsWPF() const override { return false; }

protected:
    virtual void OnSpecifyFileClicked() = 0;
    virtual void SetCalculation() {}
    // Which controls work follows the check box and the chosen radio.
    virtual void AbleItems() = 0;
    void SetItems();
    void ReadItems();
    // The first existing file of the list is shown, quoted; none hides it.
    void ShowFoundFile();
    void OnXSLRadioSelected(uint32_t id);
    void OnSpecifyCalcClicked();
    void OnSpecifyUseXSLClicked();

    short m_currentRadio = kFromLocation;
    XMenu* m_formatMenu = nullptr;
    std::vector<Vireo::UniversalPath> m_files;
    Vireo::TNXMLExportProfile& m_profile;
    Vireo::DBFileUser& m_file;
    Vireo::unistring m_calculation;
};

// Shown when an export is defined for later, by the export step's options.
class CXMLExportDefinition : public CXMLExportBase {
public:
    static constexpr unsigned kTemplate = 5047;
    CXMLExportDefinition(Vireo::TNXMLExportProfile& profile, Vireo::DBFileUser& file);

protected:
    void OnSpecifyFileClicked() override;
    void SetCalculation() override;
    void AbleItems() override;
};

// Shown when an export runs: the style sheet is a file or a location; a
// step's calculation is solved by the running script and shown as the
// location it gives.
class CXMLExportExecution : public CXMLExportBase {
public:
    static constexpr unsigned kTemplate = 5046;
    CXMLExportExecution(Vireo::TNXMLExportProfile& profile, Vireo::DBFileUser& file,
        Vireo::ScriptRuntimeBase* runtime = nullptr);

protected:
    void OnSpecifyFileClicked() override;
    void SetCalculation() override;
    void AbleItems() override;

private:
    Vireo::ScriptRuntimeBase* m_runtime;
};

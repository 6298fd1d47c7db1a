#pragma once

#include "dialogs/CTNDialog.h"

#include "Trellis/ScriptStepList.h"

#include <array>
#include <cstdint>

namespace Vireo {
class DBFileUser;
struct TNScriptStep;
}

// The workbook options of a script step, each text a calculation: field
// names as column names, the sheet's name, title, subject and author. On
// OK the step holds them with the bit that says it has them; a formula
// that does not check keeps the dialog open.
class CExcelOptionsVovozeVididBase : public CTNDialog {
    MAC_DECLARE_MESSAGE_MAP()
public:
    static constexpr int kFieldNames = 101, kSpecifyFirst = 102, kSpecifyLast = 105, kWorksheet = 106;
    static constexpr int kCalcTextLimit = 30000;
    // Where the step keeps them: four calculations from the worksheet's,
    // and whether the names row is left out.
    static constexpr uint16_t kWorksheetSetting = 50, kOmitNamesSetting = 54;
    static constexpr uint32_t kOptionsGiven = 0x02000000;

    CExcelOptionsVovozeVididBase(unsigned templateID, Vireo::DBFileUser& file, Vireo::ScriptStepListIter list,
        int16_t stepIndex);

    bool OnInitDialog() override;
    void OnOK() override;
    bool IsWPF() const override { return false; }

protected:
    // False when a formula does not check.
    virtual bool ReadItems();

private:
    void OnSpecify(uint32_t id);
    Vireo::TNScriptStep* Step() const;

    Vireo::DBFileUser& m_file;
    Vireo::ScriptStepListIter m_list;
    int16_t m_stepIndex;
    std::array<uint64_t, 4> m_contexts {};
};

// Those of the export step when it writes a workbook.
class CExcelExportOptionsVovozeVidid : public CExcelOptionsVovozeVididBase {
public:
    static constexpr unsigned kTemplate = 8915;
    CExcelExportOptionsVovozeVidid(Vireo::DBFileUser& file, Vireo::ScriptStepListIter list, int16_t stepIndex)
        : CExcelOptionsVovozeVididBase(kTemplate, file, std::move(list), stepIndex)
    {
    }
};

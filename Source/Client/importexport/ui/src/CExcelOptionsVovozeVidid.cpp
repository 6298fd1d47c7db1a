/*
 * Edits the Excel options of a script step, where four texts are held as calculations.
 * OnInitDialog loads each formula from the step into its edit, OnSpecify opens the formula editor
 * for one of them, and OnOK checks and stores them all. Edit ids, button ids, setting ids and
 * m_contexts run in parallel, so one index i picks the same option in each.
 */
#include "importexport/CExcelOptionsVovozeVidid.h"

#include "framework/XResString.h"
#include "scripts/SCRIPTS.h"

#include "Stratum/DBFileUser.h"
#include "Trellis/TNScript.h"

#include <cstdlib>

namespace {

constexpr int16_t kExportStep = 36;
constexpr int16_t kStrings = 329, kExportTitle = 2637;

}

MAC_BEGIN_MESSAGE_MAP(CExcelOptionsVovozeVididBase, CTNDialog)
MAC_ON_COMMAND_RANGE(CExcelOptionsVovozeVididBase::kSpecifyFirst, CExcelOptionsVovozeVididBase::kSpecifyLast, OnSpecify)
MAC_END_MESSAGE_MAP()

CExcelOptionsVovozeVididBase::CExcelOptionsVovozeVididBase(unsigned templateID, Vireo::DBFileUser& file,
    Vireo::ScriptStepListIter list, int16_t stepIndex)
    : CTNDialog(templateID), m_file(file), m_list(std::move(list)), m_stepIndex(stepIndex)
{
}

Vireo::TNScriptStep* CExcelOptionsVovozeVididBase::Step() const
{
    // The step is looked up by index on each call and not kept, so callers must be ready for null.
    return m_list ? m_list->Get(m_stepIndex) : nullptr;
}

bool CExcelOptionsVovozeVididBase::OnInitDialog()
{
    CTNDialog::OnInitDialog();
    const Vireo::TNScriptStep* step = Step();
    int64_t omit = 0;
    if (step)
        step->GetNumericData(kOmitNamesSetting, omit);
    SetCtlCheck(kFieldNames, omit ? 0 : 1);
    for (int i = 0; i < 4; ++i) {
        const short id = short(kWorksheet + i);
        DLOG_InstallCalculationEdit(id, &m_file, nullptr, Vireo::DBDataType::kText, uint32_t(kSpecifyFirst + i),
            kCalcTextLimit, false, false);
        if (step)
            LoadCalculation(*this, id, m_file, *step, m_contexts[size_t(i)], uint16_t(kWorksheetSetting + i));
    }
    // Taking the absolute value lets a step with a negative id match too: 36 and -36 both get the
    // export title.
    if (step && std::abs(step->id) == kExportStep)
        SetWindowText(XGetResString(kStrings, kExportTitle));
    SetCtlFocus(kWorksheet);
    return true;
}

void CExcelOptionsVovozeVididBase::OnSpecify(uint32_t id)
{
    // Button kSpecifyFirst + 2 gives i = 2, hence the edit kWorksheet + 2 and m_contexts[2]. The
    // command range must stay in step with the four options.
    const size_t i = id - kSpecifyFirst;
    EditCalculation(*this, short(kWorksheet + int(i)), m_file, m_contexts[i], Vireo::DBDataType::kText, false, nullptr);
}

// The formulas are checked as they are stored: an edit left empty stands
// for no text, which the edits' own check would refuse.
void CExcelOptionsVovozeVididBase::OnOK()
{
    if (ReadItems())
        EndDialog(1);
}

bool CExcelOptionsVovozeVididBase::ReadItems()
{
    Vireo::TNScriptStep* step = Step();
    // Without a step there is nothing to store, yet true is returned so that OK still closes the
    // dialog.
    if (!step)
        return true;
    // All four are checked before any is stored, so a refused one leaves
    // the step as it was.
    for (const bool checkOnly : { true, false })
        for (int i = 0; i < 4; ++i)
            if (SaveCalculation(*this, short(kWorksheet + i), m_file, *step, m_contexts[size_t(i)],
                    Vireo::DBDataType::kText, uint16_t(kWorksheetSetting + i), checkOnly))
                return false;
    step->SetNumericData(kOmitNamesSetting, GetCtlCheck(kFieldNames) ? 0 : 1);
    step->optionBits |= kOptionsGiven;
    return true;
}

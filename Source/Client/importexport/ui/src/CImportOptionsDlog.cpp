/*
 * Edits the repetition, auto-enter and container flags of the caller's import options. The
 * constructor's booleans decide which controls are enabled, and the flags change only on OK.
 */
#include "importexport/CImportOptionsDlog.h"

#include "Trellis/TNImportOptions.h"

using Vireo::TNImportOptions;

CImportOptionsDlog::CImportOptionsDlog(TNImportOptions& options, bool autoEnter, bool repetitions, bool containers)
    : CTNDialog(kTemplate), m_options(options), m_autoEnter(autoEnter), m_repetitions(repetitions),
      m_containers(containers)
{
}

bool CImportOptionsDlog::OnInitDialog()
{
    CTNDialog::OnInitDialog();
    const bool split = m_repetitions && (m_options.flags & TNImportOptions::kRepetitions);
    SetCtlRadioGroup(kKeepRepetitions, split ? 1 : 0);
    for (int id : { kKeepRepetitions, kSplitRepetitions, kRepetitionsLabel })
        SetCtlEnable(id, m_repetitions);
    SetCtlCheck(kAutoEnter, (m_options.flags & TNImportOptions::kAutoEnter) != 0);
    SetCtlEnable(kAutoEnter, m_autoEnter);
    SetCtlEnable(kAutoEnterNote, m_autoEnter);
    SetCtlCheck(kContainerReferences, (m_options.flags & TNImportOptions::kContainers) != 0);
    SetCtlEnable(kContainerReferences, m_containers);
    return true;
}

void CImportOptionsDlog::OnOK()
{
    auto set = [this](uint32_t flag, bool on) { m_options.flags = on ? (m_options.flags | flag) : (m_options.flags & ~flag); };
    // When repetitions do not apply, the radio shows the first choice whatever the flag says, so
    // storing it could clear a set flag. The other boxes show their flags even when disabled, so
    // writing those back is harmless.
    if (m_repetitions)
        set(TNImportOptions::kRepetitions, GetCtlRadioGroup(kKeepRepetitions) != 0);
    set(TNImportOptions::kAutoEnter, GetCtlCheck(kAutoEnter) != 0);
    set(TNImportOptions::kContainers, GetCtlCheck(kContainerReferences) != 0);
    CTNDialog::OnOK();
}

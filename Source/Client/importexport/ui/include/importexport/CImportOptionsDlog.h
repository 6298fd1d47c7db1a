#pragma once

#include "dialogs/CTNDialog.h"

namespace Vireo {
class TNImportOptions;
}

// The further choices of an import, each offered only when it applies:
// repetitions kept in their record or split into records (flag 1),
// auto-enter performed (flag 2), container references kept (flag 16).
class CImportOptionsDlog : public CTNDialog {
public:
    static constexpr unsigned kTemplate = 1518;
    enum Control : int { kKeepRepetitions = 100, kSplitRepetitions = 101, kRepetitionsLabel = 102, kAutoEnter = 103,
        kAutoEnterNote = 104, kContainerReferences = 105 };

    CImportOptionsDlog(Vireo::TNImportOptions& options, bool autoEnter, bool repetitions, bool containers);

    bool OnInitDialog() override;
    void OnOK() override;

private:
    Vireo::TNImportOptions& m_options;
    bool m_autoEnter;
    bool m_repetitions;
    bool m_containers;
};

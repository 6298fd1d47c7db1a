#pragma once

#include "dialogs/CTNDialog.h"

#include "Plinth/UniversalPath.h"
#include "Plinth/unistring.h"

#include <cstdint>
#include <vector>

namespace Vireo {
class DBFileUser;
}

// Edits the list of paths a file step tries in turn, one a line; a button
// adds a file asked for with the step's own question, relative to the
// database file. OK checks every line; a bad one is selected and reported
// (3431) and the dialog stays open.
class CSpecifyFileDlog : public CTNDialog {
    MAC_DECLARE_MESSAGE_MAP()
public:
    enum Control : short { kPaths = 100, kSpecifyButton = 102, kFirstOption = 105, kSecondOption = 106 };
    static constexpr uint32_t kFileTemplate = 1505, kOutputTemplate = 1507, kImageTemplate = 1508,
                              kReferenceTemplate = 1510, kPDFTemplate = 1511, kAudioVideoTemplate = 1543;
    static constexpr int kTextLimit = 30000;

    CSpecifyFileDlog(std::vector<Vireo::UniversalPath>& paths, short stepId, const Vireo::DBFileUser* file);

    // The two option check boxes, read back after OK.
    void SetOptions(bool first, bool second)
    {
        m_firstOption = first;
        m_secondOption = second;
    }
    bool GetFirstOption() const { return m_firstOption; }
    bool GetSecondOption() const { return m_secondOption; }

    long DoModal() override;
    bool OnInitDialog() override;
    void OnOK() override;
    bool IsWPF() const override { return false; }

private:
    void OnSpecifyFileButton();
    // Whether the step takes paths of the kind the prefix names.
    bool IsGoodPathType(const Vireo::unistring& type) const;
    bool ShowsFirstOption() const;
    bool ShowsSecondOption() const;

    std::vector<Vireo::UniversalPath>& m_paths;
    short m_stepId;
    const Vireo::DBFileUser* m_file;
    bool m_firstOption = false;
    bool m_secondOption = false;
};

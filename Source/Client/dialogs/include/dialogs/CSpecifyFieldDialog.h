#pragma once

#include "dialogs/CTNDialog.h"

#include "Stratum/DBFieldSpec.h"

#include <cstdint>
#include <memory>
#include <vector>

class CMacListCtrl;
struct MacNMHDR;
class TNFieldListData;
class TNFieldListMediator;

namespace Vireo {
class TNFileUser;
}

// Picks a field of a table occurrence: the pop-up chooses the occurrence,
// the list its field; OK needs a chosen field. An option check box (102)
// is shown on request; 103 and 104 are shown on request and enabled only
// for an account with global access. On OK the chosen field, keeping the
// given repetition, goes into the field reference passed in.
class CSpecifyFieldDialog : public CTNDialog {
    MAC_DECLARE_MESSAGE_MAP()
public:
    static constexpr uint32_t kTemplate = 5013, kMultipleTemplate = 5029;
    enum Control : short { kFieldList = 100, kTablePopup = 101, kOption = 102, kExtra = 103, kManageDatabase = 104 };
    static constexpr short kTableMenu = 5013;

    // Fields of the excluded kinds are listed disabled. The pop-up marks
    // the current occurrence and starts at the given field's (or the current) one.
    CSpecifyFieldDialog(Vireo::TNFileUser& file, Vireo::DBFieldSpec& spec, bool showOption, bool option,
        std::vector<int16_t> excludedKinds, uint64_t currentAlias, bool multiple = false, bool showExtra = false,
        bool showManageDatabase = false);
    ~CSpecifyFieldDialog() override;

    // 2 without showing when the list or pop-up cannot be attached.
    long DoModal() override;
    bool OnInitDialog() override;
    void DoDataExchange(CMacDataExchange* exchange) override;
    bool IsWPF() const override { return false; }

    bool GetOption() const { return m_option; }
    bool WasFieldChosen() const { return m_chosen; }
    // Every selected row's field, in row order, each with repetition 1.
    const std::vector<Vireo::DBFieldSpec>& GetChosenFields() const { return m_chosenFields; }

private:
    void DoTableMenu();
    void OnFieldListSel();
    void OnFieldListDoubleClick(MacNMHDR* header, int64_t* result);
    void ReadItems();
    CMacListCtrl* FieldList() const;

    Vireo::TNFileUser& m_file;
    Vireo::DBFieldSpec& m_spec;
    bool m_showOption;
    bool m_option;
    bool m_chosen = false;
    bool m_showExtra;
    bool m_showManageDatabase;
    uint64_t m_currentAlias;
    std::vector<Vireo::DBFieldSpec> m_chosenFields;
    std::unique_ptr<TNFieldListData> m_fields;
    std::unique_ptr<TNFieldListMediator> m_mediator;
};

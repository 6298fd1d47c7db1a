#pragma once

#include "dialogs/CTNDialog.h"

#include "Stratum/DBFieldSpec.h"
#include "Trellis/ScriptStepList.h"

#include <cstdint>
#include <memory>

class CMacListCtrl;
struct MacNMHDR;
class TNFieldListData;
class TNFieldListLayoutMediator;
class TNTableAliasLayoutPopup;
class TNUserFieldListData;

namespace Vireo {
class DBTableAliasCatalog;
class TNFileUser;
class TNLayout;
}

// Picks the field a script step targets: the pop-up chooses the table
// occurrence, the list its field, and a repetition is asked for as a whole
// number or as a calculation. On OK the field reference holds the
// choice; a calculated repetition is stored with the step.
class CSpecifyFieldForScriptDlog : public CTNDialog {
    MAC_DECLARE_MESSAGE_MAP()
public:
    static constexpr uint32_t kNoRepetitionTemplate = 15040, kRepetitionTemplate = 1503,
                              kCalcRepetitionTemplate = 1504;
    enum Control : short { kFieldList = 100, kRepetition = 102, kTablePopup = 103, kRepetitionCalc = 105 };
    static constexpr int16_t kMaxRepetition = 32000;

    CSpecifyFieldForScriptDlog(Vireo::TNFileUser& file, Vireo::DBFieldSpec& spec, bool calcRepetition,
        bool askRepetition);
    // A whole-number repetition; the pop-up offers the layout's fields first.
    CSpecifyFieldForScriptDlog(Vireo::TNFileUser& file, Vireo::DBFieldSpec& spec, const Vireo::TNLayout* layout);
    ~CSpecifyFieldForScriptDlog() override;

    // The step whose calculated repetition the dialog edits; needed before
    // DoModal for a calculated repetition.
    void SetCalcRepInfo(Vireo::ScriptStepListIter list, int16_t stepIndex);
    // 2 without showing when the list or the pop-up cannot be attached.
    long DoModal() override;
    bool OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CMacDataExchange* exchange) override;
    bool IsWPF() const override { return false; }

private:
    void DoTableMenu();
    void OnFieldListSel();
    void OnFieldListDoubleClick(MacNMHDR* header, int64_t* result);
    void OnRepetitionCalc();
    // False when the repetition does not check: the dialog stays open.
    bool ReadItems();
    Vireo::TNScriptStep* Step() const;
    CMacListCtrl* FieldList() const;
    TNTableAliasLayoutPopup* TablePopup() const;

    Vireo::TNFileUser& m_file;
    Vireo::DBFieldSpec& m_spec;
    bool m_calcRepetition;
    bool m_askRepetition;
    Vireo::ScriptStepListIter m_list;
    int16_t m_stepIndex = -1;
    uint64_t m_contextAlias = 0;
    const Vireo::TNLayout* m_layout = nullptr;
    std::unique_ptr<Vireo::DBTableAliasCatalog> m_aliases;
    std::unique_ptr<TNFieldListData> m_fields;
    std::unique_ptr<TNUserFieldListData> m_layoutFields;
    std::unique_ptr<TNFieldListLayoutMediator> m_mediator;
};

#pragma once

#include "dialogs/CTNDialog.h"

#include "Stratum/DBField.h"
#include "Stratum/DBTableAliasCatalog.h"

#include <memory>

class CMacListCtrl;
class TNSummaryByFieldListData;
class TNSummaryOfFieldListData;
class TNTableAliasPopup;
class XMenu;

// The summary definition of a summary field: its type, the field it
// summarizes, the type's option and by-field, and how repetitions count.
// It edits and commits the field within its own open.
class CSummaryDlog : public CTNDialog {
    MAC_DECLARE_MESSAGE_MAP()
public:
    static constexpr uint32_t kTemplate = 8110, kCreateTemplate = 8113;
    enum Result : long { kOK = 1, kCancel = 2 };
    enum Control : short {
        kTypeFirst = 100, kTypeLast = 107, kRestart = 108, kOfList = 109, kByList = 110, kByLabel = 111,
        kByTable = 112, kRepetitions = 120, kOption = 127
    };
    static constexpr short kRepetitionMenuID = 120;

    CSummaryDlog(Vireo::DBField& field, bool create);
    ~CSummaryDlog() override;

    long DoModal() override;
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnDestroy() override;
    bool IsWPF() const override { return false; }

    virtual void AllowOKButton();
    virtual void SetItems();
    virtual bool ReadItems();

    // The summary type of a radio index, 0 for none.
    static uint8_t TypeOfIndex(int index);

private:
    void AbleItems();
    void ResetAuxFieldList();
    int TypeIndex() const { return GetCtlRadioGroup(kTypeFirst); }
    bool Checked(short id) const { return GetCtlCheck(id) != 0; }
    bool Selected(short id, long& row) const;
    CMacListCtrl* List(short id) const;
    TNTableAliasPopup* ByTablePopup() const;
    uint64_t OwnAlias() const;
    void SelectFirstEnabledItem(CMacListCtrl& list);
    void OnListOf() { AllowOKButton(); }
    void OnRadioButton(uint32_t);
    void OnSummaryCheckbox();
    void OnCheckbox();
    void OnAuxTableMenu();

    Vireo::DBField& m_field;
    std::unique_ptr<Vireo::DBFieldCatalog> m_fields, m_byFields;
    std::unique_ptr<Vireo::DBTableAliasCatalog> m_aliases;
    std::unique_ptr<TNSummaryOfFieldListData> m_ofList;
    std::unique_ptr<TNSummaryByFieldListData> m_byList;
    uint64_t m_byTable = 0;
    XMenu* m_repetitionMenu = nullptr;
    bool m_opened = false;
};

#pragma once

#include "dialogs/CTNDialog.h"
#include "schema/CLanguageMenu.h"

#include "Stratum/DBFieldSpec.h"
#include "Stratum/DBValueList.h"

#include <memory>

class CMacListCtrl;
class TNFieldListData;
class TNFieldListMediator;
class TNTableAliasPopup;

namespace Vireo {
class DBTableAliasCatalog;
}

// Where a value list of field values takes them from: the first field,
// an optional second field shown beside it (or alone), all values or only
// those related to an occurrence, the field they are sorted by and a
// language to re-sort them by. It writes and commits the list within its
// own open.
class SpecifyFieldBasedValueList : public CTNDialog {
    MAC_DECLARE_MESSAGE_MAP()
public:
    static constexpr uint32_t kTemplate = 8211;
    enum Result : long { kOK = 1, kCancel = 2 };
    enum Control : short {
        kAllValues = 100, kRelatedValues = 101, kFirstList = 102, kSecondList = 103, kFirstTable = 104,
        kSecondTable = 105, kUseSecond = 107, kSortLabel = 108, kSortByFirst = 109, kSortBySecond = 110,
        kRelatedTable = 113, kOnlySecond = 114, kResort = 115, kLanguage = 116
    };
    static constexpr short kFirstMenuID = 8212, kSecondMenuID = 8213;
    static constexpr int16_t kNotIndexable = 3211;

    SpecifyFieldBasedValueList(Vireo::DBValueList& list, Vireo::DBTableAliasCatalog& aliases);
    ~SpecifyFieldBasedValueList() override;

    long DoModal() override;
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnDestroy() override;
    bool IsWPF() const override { return false; }

private:
    Vireo::Error WriteItems();
    void AbleOkItems();
    void AbleSecondaryItems();
    bool TwoTablesAreRelated() const;
    bool GetListSelection(short list, const TNFieldListMediator& mediator, const TNFieldListData& fields,
        Vireo::DBFieldSpec& out) const;
    // The field may serve as an index of values; error 3211 shown otherwise.
    Vireo::Error CheckIndexable(const Vireo::DBFieldSpec& spec) const;
    CMacListCtrl* List(short id) const;
    TNTableAliasPopup* RelatedPopup() const;
    bool Checked(short id) const { return GetCtlCheck(id) != 0; }
    bool HasSelection(short id) const;
    void OnFieldList1();
    void OnPrimaryTableMenu();
    void OnSecondaryTableMenu();
    void OnSecondaryCheckbox();
    void OnShowOnlySecondFieldCheckbox();
    void OnRelatedValuesTableMenu();
    void OnRelatedValuesRadioButton(uint32_t id);
    void OnResortCheckbox();

    Vireo::DBValueList& m_list;
    Vireo::DBTableAliasCatalog& m_aliases;
    std::unique_ptr<TNFieldListData> m_firstFields, m_secondFields;
    std::unique_ptr<TNFieldListMediator> m_first, m_second;
    CLanguageMenu m_languages;
    bool m_open = false;
    // What Cancel puts back into an edit this dialog did not open.
    Vireo::DBValueList::Type m_savedType = Vireo::DBValueList::kCustomValues;
    Vireo::DBValueList::FieldSource m_savedSource;
};

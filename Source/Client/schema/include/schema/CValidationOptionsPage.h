/*
 * Edits the validation rules of one field through numbered dialog controls and their handlers.
 * Some handlers only pass their own control id to AbleItems, and the unique and existing
 * checkboxes share one handler. The field is a reference that must outlive the page, while the
 * schema belongs to the page.
 */
#pragma once

#include "dialogs/CTNPropertyPage.h"
#include "framework/XWndObserver.h"

#include <memory>

class ValueListDefinePopup;
class XMenu;
namespace Vireo {
class DBField;
class DBSchema;
}

// The second page of the field options: the rules a value must meet and
// the message shown when it does not.
class CValidationOptionsPage : public CTNPropertyPage {
    MAC_DECLARE_DYNAMIC(CValidationOptionsPage)
    MAC_DECLARE_MESSAGE_MAP()
public:
    static constexpr uint32_t kTemplate = 5002;
    enum Control : short {
        kDataType = 100, kNotEmpty = 101, kUnique = 102, kExisting = 103, kValueList = 104, kRange = 105,
        kCalc = 106, kStrict = 107, kMessage = 108, kCalcButton = 109, kDataTypeMenu = 110, kValueListPopup = 111,
        kRangeLabel = 112, kRangeFrom = 113, kRangeTo = 114, kMessageText = 115, kMaxSize = 116, kMaxSizeValue = 117,
        kAlways = 118, kInDataEntry = 119
    };

    explicit CValidationOptionsPage(Vireo::DBField& field);
    // Kept out of line because DBSchema is only forward-declared here, and deleting it through
    // unique_ptr needs the complete type.
    ~CValidationOptionsPage() override;

    bool OnInitDialog() override;
    bool OnSetActive() override;
    void OnDestroy() override;
    void DoDataExchange(CMacDataExchange* exchange) override;

private:
    void AbleItems(short id);
    void ValidationSave();
    void ValidationCalc();
    ValueListDefinePopup* ValueListPopup() const;

    void OnDataTypeCheck();
    void OnDataTypeMenu();
    void OnNotEmptyCheck() { AbleItems(kNotEmpty); }
    // The two wrappers below pass kUnique (102) or kExisting (103), so id tells which checkbox was
    // clicked.
    void OnUniqueExistCheck(unsigned id);
    void OnUniqueCheck() { OnUniqueExistCheck(kUnique); }
    void OnExistingCheck() { OnUniqueExistCheck(kExisting); }
    void OnValueListCheck();
    void OnValueListMenu();
    void OnRangeCheck();
    void OnValidCalcCheckBox();
    void OnValidCalcButton();
    void OnStrictCheck() { AbleItems(kStrict); }
    void OnMessageCheck();
    void OnMaxSizeCheck();

    Vireo::DBField& m_field;
    // Null until a schema is assigned, and freed with the page.
    std::unique_ptr<Vireo::DBSchema> m_schema;
    XMenu* m_dataTypeMenu = nullptr;
    XCheckRadioGroup m_uniqueGroup { kUnique, kExisting };
    bool m_notContainer = true;
};

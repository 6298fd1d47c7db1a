#pragma once

#include "schema/CLanguageMenu.h"

#include "dialogs/CTNDialog.h"

namespace Vireo {
class DBField;
}

// How a calculation field keeps its results: global, not stored, and the
// indexing with its language. Edited within its own open of the field.
class CCalcStorageOptionsDlog : public CTNDialog {
    MAC_DECLARE_MESSAGE_MAP()
public:
    static constexpr uint32_t kTemplate = 8101;
    enum Result : int { kOK = 1, kCancel = 2 };
    enum Control : short {
        kIndexNone = 100, kIndexMinimal = 101, kIndexAll = 102, kAutoIndex = 103, kUnstored = 104,
        kLanguagePopup = 106, kLanguageLabel = 107, kIndexLabel = 109, kGlobal = 114
    };

    CCalcStorageOptionsDlog(Vireo::DBField& field, bool mustBeUnstored, bool option);

    long DoModal() override;
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    bool IsWPF() const override { return false; }
    Vireo::DBField& GetField() const { return m_field; }
    bool MustBeUnstored() const { return m_mustBeUnstored; }

private:
    void SetItems();
    void AbleItems();
    void ReadItems();
    void OnRadioButton(uint32_t) { AbleItems(); }
    void OnStorageCheckBox();
    void OnGlobalCheckBox();
    void OnLanguageMenu();

    Vireo::DBField& m_field;
    CLanguageMenu m_languages;
    bool m_mustBeUnstored;
    bool m_option;
    int32_t m_indexChoice = 0;
    bool m_opened = false;
};

#pragma once

#include "dialogs/CTNDialog.h"
#include "dialogs/TNError.h"

namespace Vireo {
class TNImportODBC;
}

// The SQL statement of an ODBC import, as text (kind 0) or as a
// calculation (kind 1), in the translator's profile. OK checks the text
// on the source; Cancel puts back the statement the dialog opened with.
class CSpecifyODBCQueryDlogBase : public CTNDialog {
    MAC_DECLARE_MESSAGE_MAP()
public:
    enum Control { kCalcRadio = 100, kTextRadio = 101, kCalcButton = 102, kCalcText = 103, kQuery = 104, kBuilder = 105 };
    static constexpr long kMaxQuery = 30000;
    static constexpr int16_t kBadStatement = 3906;

    CSpecifyODBCQueryDlogBase(unsigned templateId, Vireo::TNImportODBC& translator);

    // 1 for OK; 0 when the statement field cannot be made; on Cancel 2 with error 1.
    virtual long CallDoModal(TNError& error);
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    bool IsWPF() const override { return false; }

protected:
    virtual void On_ODBCCalcButtonHit() {}
    virtual void On_ODBCCalcRadioHit() {}
    virtual void OnUseTextRadioHit() {}
    void SetItems();
    bool ReadItems();
    void OnQueryBuilderButtonHit();

    Vireo::unistring m_savedQuery;
    Vireo::unistring m_calcText;
    uint8_t m_kind = 0;
    Vireo::TNImportODBC& m_translator;
    unsigned m_templateId;
};

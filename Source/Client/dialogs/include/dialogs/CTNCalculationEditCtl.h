#pragma once

#include "dialogs/CTNEditCtl.h"

#include "Plinth/Error.h"
#include "Stratum/DBField.h"
#include "Stratum/HBAbstractKey.h"

#include <cstdint>

namespace Vireo {
class DBFileUser;
}

// An edit field of a formula: the engine checks it before the focus may
// leave, and the faulty part is selected when it fails.
class CTNCalculationEditCtl : public CTNEditCtl {
    MAC_DECLARE_DYNCREATE(CTNCalculationEditCtl)
public:
    CTNCalculationEditCtl() = default;

    void SetContext(const Vireo::DBFileUser* file, const Vireo::HBSerialKey<5>* table, Vireo::DBDataType resultType)
    {
        m_file = file;
        m_table = table;
        m_resultType = resultType;
    }
    void SetCompanionID(uint32_t id) { m_companion = id; }
    uint32_t GetCompanionID() const { return m_companion; }
    void SetFlags(bool noQuoting, bool extraOption)
    {
        m_noQuoting = noQuoting;
        m_extraOption = extraOption;
    }
    const Vireo::Error& GetLastCheck() const { return m_lastCheck; }

    bool Validate() override;
    void HiliteErrorText();
    virtual int GetQuotingOption() const;

    // 0: a failing check alerts and keeps the focus; 1: the calculation
    // dialog is being opened from an edit; 3: it alerted once in state 1.
    // Above 1 every calculation edit accepts without checking.
    static int32_t mShowAlert;

private:
    const Vireo::DBFileUser* m_file = nullptr;
    const Vireo::HBSerialKey<5>* m_table = nullptr;
    Vireo::DBDataType m_resultType {};
    Vireo::Error m_lastCheck;
    uint32_t m_companion = 0;
    bool m_noQuoting = false;
    bool m_extraOption = false;
};

// The formula of a custom menu item: always quoting option 2.
class CustomMenuCalculationEditCtl : public CTNCalculationEditCtl {
    MAC_DECLARE_DYNCREATE(CustomMenuCalculationEditCtl)
public:
    int GetQuotingOption() const override { return 2; }
};

/*
 * Keeps the context of a formula check (file, table key, result type and options) together with
 * the last validated text and error, behind the interface the text controls use. The setters only
 * replace the context and check nothing, so the stored text and error may stem from an earlier
 * context until the next check.
 */
#pragma once

#include "dialogs/ICalcValidatorModel.h"

#include "Plinth/Text.h"
#include "Stratum/DBField.h"

// Checks formulas against the schema of one open file. Whoever makes it
// deletes it; the controls only point at it.
class CalcValidatorModel : public ICalcValidatorModel {
public:
    CalcValidatorModel(const Vireo::DBFileUser* fileUser, const Vireo::HBSerialKey<5>& tableKey,
        Vireo::DBDataType resultType, uint32_t options);

    const Vireo::HBSerialKey<5>& GetTableAliasKey() const override { return m_tableKey; }
    const Vireo::DBFileUser* GetFileUser() const override { return m_fileUser; }
    bool IsFileUserValid() const override;
    int32_t GetResultType() const override { return int32_t(m_resultType); }
    uint32_t GetCalcOptions() const override { return m_options; }
    Vireo::Error SetCalcText(const Vireo::Text& text) override;
    // Being const, it cannot update the stored text or error; the outcome reaches the caller
    // through the result and the text argument.
    Vireo::Error IsCalcTextValid(Vireo::Text& text) const override;
    const Vireo::Text& GetValidatedCalcText() const override { return m_validated; }
    const Vireo::Error& GetValidationError() const override { return m_lastError; }
    void SetTableAliasKey(const Vireo::HBSerialKey<5>& key) override { m_tableKey = key; }
    void SetFileUser(const Vireo::DBFileUser* fileUser) override { m_fileUser = fileUser; }
    // The interface carries the type as int32_t; this cast and the one in GetResultType must stay
    // a matching pair.
    void SetResultType(int32_t type) override { m_resultType = Vireo::DBDataType(type); }
    void SetCalcOptions(uint32_t options) override { m_options = options; }

private:
    // Borrowed, and replaced without being released; the table key below is the model's own copy.
    const Vireo::DBFileUser* m_fileUser;
    Vireo::HBSerialKey<5> m_tableKey;
    Vireo::DBDataType m_resultType;
    uint32_t m_options;
    Vireo::Error m_lastError;
    Vireo::Text m_validated;
};

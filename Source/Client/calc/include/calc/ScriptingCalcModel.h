/*
 * Holds a formula text and its result type and reports both through the CalcModel interface.
 */
#pragma once

#include "calc/CalcModel.h"

// A script step's calculation: checked without a context; the caller takes
// the text.
class ScriptingCalcModel : public CalcModel {
public:
    ScriptingCalcModel(Vireo::DBFileUser& user, const Vireo::unistring& formula, int resultType);

    // Held per object, where the portal filter and record privilege models answer a fixed 7.
    int GetDataType() const override { return m_resultType; }
    int GetDialogType() const override { return 0; }
    Vireo::unistring GetCalcFormula() const override { return m_formula; }
    // The error itself is returned, its place in the text through the two references.
    std::unique_ptr<NativeScriptError> SetValue(const Vireo::unistring& text, int32_t& errorStart,
        int32_t& errorLength) override;
    void OverrideTableAliasKey() override;
    bool UpdateOverrideTableKey() override;
    void InsertTableName(Vireo::unistring& name) override;

private:
    Vireo::unistring m_formula;
    int m_resultType;
};

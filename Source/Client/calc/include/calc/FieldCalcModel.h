/*
 * Binds the calculation model to one field and one of its formulas, picked by the selector.
 * Options such as the repetition count are read straight from the field rather than from a copy.
 * The dialog must therefore end with either a save or a revert.
 */
#pragma once

#include "calc/CalcModel.h"

#include "Stratum/DBField.h"

// A formula of a field definition: the calculation, auto-enter,
// validation or storage formula. The field stays open for changes until
// SaveChanges or RevertChanges.
class FieldCalcModel : public CalcModel {
public:
    FieldCalcModel(Vireo::DBFileUser& user, Vireo::DBField& field, Vireo::DBField::CalculationSelector selector);

    int GetDataType() const override;
    void SetDataType(int dataType) override;
    int GetDialogType() const override;
    Vireo::unistring GetDialogTitle() const override;
    Vireo::unistring GetCalcFormula() const override { return m_formula; }
    std::unique_ptr<NativeScriptError> SetValue(const Vireo::unistring& text, int32_t& errorStart,
        int32_t& errorLength) override;
    void GetCalcResultTypeList(std::vector<Vireo::unistring>& out) const override;
    // Turns the data type, which counts from 1, into a list index, which counts from 0: type 1 is
    // row 0 and type 6 is row 5.
    int GetCalcResultTypeCurrentIndex() const override { return GetDataType() - 1; }
    void SetCalcResultTypeCurrentIndex(int index) override;
    bool GetValidate() const override;
    void SetValidate(bool validate) override;
    bool GetDoNotEvaluate() const override;
    void SetDoNotEvaluate(bool doNotEvaluate) override;
    int GetRepetition() const override { return m_field.GetMaxRepetitions(); }
    void SetRepetition(int count) override;
    void LaunchStorageOptions() override;
    void GetEvaluateFromTablesList(std::vector<Vireo::unistring>& out) const override;
    // Commits the field; a refused commit is shown.
    void SaveChanges() override;
    // Aborts the field directly, without going through the base class, whose version does nothing.
    void RevertChanges() override { m_field.Abort(); }

private:
    Vireo::unistring FieldName() const;

    // A reference, not a copy: the field must outlive the model.
    Vireo::DBField& m_field;
    Vireo::DBField::CalculationSelector m_selector;
    Vireo::unistring m_formula;
};

/*
 * Separates the calculation dialog from the place a formula comes from. The dialog hands over text
 * and selection, requests lists or insertions, and reads the new state back through output
 * parameters. SetValue checks and stores the formula, while SaveChanges and RevertChanges end the
 * session. Options that a kind of formula lacks are still part of the interface, so
 * implementations answer them with neutral values.
 */
#pragma once

#include "calc/CalcFunctionCatalog.h"

#include "Plinth/unistring.h"
#include "Stratum/DBField.h"

#include <cstdint>
#include <memory>
#include <vector>

class ICalcCompletionResult;
class ICalcUIObserver;
class IFieldResult;
class IScriptStepParameter;
// Only declared here, yet SetValue returns it in a unique_ptr, so code that receives the answer
// must include the full type to be able to destroy it.
class NativeScriptError;

// Operators the dialog's buttons insert.
enum CalcOperators : int {
    // The values run from 0 to 18 without gaps; append new operators at the end so that the
    // existing numbers keep their meaning.
    kCalcQuote = 0,
    kCalcParentheses = 1,
    kCalcConcatenate = 2,
    kCalcPilcrow = 3,
    kCalcEqual = 4,
    kCalcNotEqual = 5,
    kCalcGreater = 6,
    kCalcLess = 7,
    kCalcGreaterOrEqual = 8,
    kCalcLessOrEqual = 9,
    kCalcAdd = 10,
    kCalcSubtract = 11,
    kCalcDivide = 12,
    kCalcMultiply = 13,
    kCalcNot = 14,
    kCalcAnd = 15,
    kCalcOr = 16,
    kCalcXor = 17,
    kCalcPower = 18,
};

// A catalogue ordering (DBCatalog::OrderingID).
using FieldOrderingType = int16_t;

// What the calculation dialog asks of its model.
class ICalculationModel {
public:
    // Virtual, so a model can be destroyed through this interface.
    virtual ~ICalculationModel() = default;

    virtual void GetCalcState(Vireo::unistring& text, int32_t& start, int32_t& length) const = 0;
    virtual void SetCalcState(const Vireo::unistring& text, int32_t start, int32_t length) = 0;
    // The filter can hold 2 to 17 although these have no enumerators; the fixed int type makes
    // them valid, and a switch needs a default for them. Adding 2 gives the category: filter 15 is
    // category 17, the Get functions, and 18 and 19 give 20 and 21, custom and plug-in.
    virtual std::vector<ICalcCompletionResult*> GetFunctionsList(Vireo::unistring filterText, FunctionFilter filter) = 0;
    // Offers completions for the text at the caret. Besides the rows it returns the row to
    // preselect, the partial word and a request flag through references, so the caller needs
    // variables for all three.
    virtual std::vector<ICalcCompletionResult*> GetCompletionResults(const Vireo::unistring& text, int32_t caret,
        int32_t& defaultRow, Vireo::unistring& partial, bool& notGetRequest) = 0;
    // Text, selection and the flag are passed by reference; the caller must take over the returned
    // values instead of keeping its own copies.
    virtual void CommitCalcCompletion(int32_t row, Vireo::unistring& text, int32_t& start, int32_t& length,
        bool& askAgain) = 0;
    virtual bool InsertOperator(CalcOperators op) = 0;
    virtual bool InsertField(const IFieldResult* field) = 0;
    virtual bool InsertFunction(const ICalcCompletionResult* function) = 0;
    virtual int GetSelectedTable() const = 0;
    virtual void UpdateSelectedTable(int index) = 0;
    virtual void GetListOfTables(std::vector<Vireo::unistring>& names, std::vector<bool>& enabled) = 0;
    virtual std::vector<IFieldResult*> GetListOfFields(Vireo::unistring filterText, FieldOrderingType ordering) = 0;
    virtual FieldOrderingType GetCurrentFieldOrdering() const = 0;
    virtual void GetEvaluateFromTablesList(std::vector<Vireo::unistring>& out) const = 0;
    virtual bool SetSelectedEvaluateFromTable(int index) = 0;
    virtual int GetSelectedEvaluateFromTable() const = 0;
    virtual void GetCalcResultTypeList(std::vector<Vireo::unistring>& out) const = 0;
    virtual Vireo::unistring GetStringForDataType(int dataType) const = 0;
    virtual int GetDataType() const = 0;
    virtual void SetDataType(int dataType) = 0;
    virtual int GetDialogType() const = 0;
    virtual Vireo::unistring GetDialogTitle() const = 0;
    virtual Vireo::unistring GetCalcFormula() const = 0;
    // Checks and stores the formula; the caller owns the answer.
    virtual std::unique_ptr<NativeScriptError> SetValue(const Vireo::unistring& text, int32_t& errorStart, int32_t& errorLength) = 0;
    virtual void LaunchStorageOptions() = 0;
    virtual bool GetValidate() const = 0;
    virtual void SetValidate(bool) = 0;
    virtual bool GetDoNotEvaluate() const = 0;
    virtual void SetDoNotEvaluate(bool) = 0;
    // CalcModel answers -1 where there is no repetition count, so test for that before showing the
    // number.
    virtual int GetRepetition() const = 0;
    virtual void SetRepetition(int) = 0;
    virtual void SetParameter(IScriptStepParameter*) = 0;
    virtual void Log(const Vireo::unistring&) = 0;
    virtual void SaveChanges() = 0;
    virtual void RevertChanges() = 0;
    virtual FunctionFilter GetDefaultFunctionFilter() const = 0;
    virtual void SetDefaultFunctionFilter(FunctionFilter filter) = 0;
    virtual void SetPanelWidths(const std::vector<int>& widths) = 0;
    virtual std::vector<int> GetPanelWidths() const = 0;
    virtual bool HasDefineItem() const = 0;
    virtual bool IsLayoutItemSelected() const = 0;
    virtual bool ShowErrorDialogOnOpen() const = 0;
    virtual void SetShowErrorDialogOnOpen(bool) = 0;
    virtual void SetUIObserver(ICalcUIObserver* observer) = 0;
    virtual bool Evaluate(const Vireo::unistring& text, Vireo::unistring& result, int32_t& errorStart,
        int32_t& errorLength) = 0;
    // An index into the result type list, not a data type; CalcModel gives -1 when there is no
    // current entry.
    virtual int GetCalcResultTypeCurrentIndex() const = 0;
    virtual void SetCalcResultTypeCurrentIndex(int) = 0;
    virtual void ShowContextualHelp() = 0;
    virtual Vireo::unistring HelpContextID() const = 0;
};

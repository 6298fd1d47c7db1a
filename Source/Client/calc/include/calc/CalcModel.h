/*
 * Implements most of the dialog's model interface but leaves the data type, dialog type, formula
 * text and SetValue to derived models, so CalcModel itself is abstract. The dialog puts the edited
 * text and selection in, asks for an insertion or a completion, and reads the state back. The
 * occurrence catalogue, the context key and the two pop-ups are state that derived models reach
 * through the protected helpers. List rows belong to the model and go out as plain pointers, so a
 * caller must neither delete them nor keep them once a list is rebuilt.
 */
#pragma once

#include "calc/CalcListData.h"
#include "calc/ICalculationModel.h"

#include "framework/ICatalogChangeListener.h"

#include "Stratum/DBCalcFormula.h"
#include "Stratum/DBCalcScan.h"
#include "Stratum/DBTableAliasCatalog.h"

#include <memory>

class ICalcCompletionResult;
class IFieldResult;
class TableAliasPopupModel;

namespace Vireo {
class TNLayout;
}

// The model behind the calculation dialog: the formula being edited and its
// selection, the formula's context occurrence, the dialog's two occurrence
// pop-ups, and the lists the dialog shows and completes from. Each place a
// formula goes derives its own model (the target models).
class CalcModel : public ICalculationModel, private ICatalogChangeListener {
public:
    // This is a size_t while selection offsets are int32_t. Compare the two only after checking
    // the offset, because a negative int32_t converts to a huge unsigned value.
    static constexpr size_t kMaxFormulaLength = 30000;

    CalcModel(Vireo::DBFileUser& user, uint64_t contextTable);
    CalcModel(const Vireo::DBTableAliasCatalog& catalog, uint64_t contextTable);
    // Defined out of line because the unique_ptr members point to types that are only
    // forward-declared here; destroying them needs the complete types.
    ~CalcModel() override;
    // The unique_ptr members rule out copying anyway, and plain pointers already handed out would
    // still refer to the rows of the source model.
    CalcModel(const CalcModel&) = delete;
    CalcModel& operator=(const CalcModel&) = delete;

    void GetCalcState(Vireo::unistring& text, int32_t& start, int32_t& length) const override;
    void SetCalcState(const Vireo::unistring& text, int32_t start, int32_t length) override;
    std::vector<ICalcCompletionResult*> GetFunctionsList(Vireo::unistring filterText, FunctionFilter filter) override;
    std::vector<ICalcCompletionResult*> GetCompletionResults(const Vireo::unistring& text, int32_t caret,
        int32_t& defaultRow, Vireo::unistring& partial, bool& notGetRequest) override;
    // The row is a bare number, so it has meaning only against the completion list the caller was
    // last given; asking for a new list in between changes what it refers to.
    void CommitCalcCompletion(int32_t row, Vireo::unistring& text, int32_t& start, int32_t& length,
        bool& askAgain) override;
    bool InsertOperator(CalcOperators op) override;
    bool InsertField(const IFieldResult* field) override;
    bool InsertFunction(const ICalcCompletionResult* function) override;
    int GetSelectedTable() const override;
    void UpdateSelectedTable(int index) override;
    void GetListOfTables(std::vector<Vireo::unistring>& names, std::vector<bool>& enabled) override;
    std::vector<IFieldResult*> GetListOfFields(Vireo::unistring filterText, FieldOrderingType ordering) override;
    FieldOrderingType GetCurrentFieldOrdering() const override;
    // Leaves the vector untouched, so a caller that passes a filled one gets its old contents
    // back. FieldCalcModel supplies a real list.
    void GetEvaluateFromTablesList(std::vector<Vireo::unistring>&) const override {}
    bool SetSelectedEvaluateFromTable(int index) override;
    int GetSelectedEvaluateFromTable() const override;
    void GetCalcResultTypeList(std::vector<Vireo::unistring>&) const override {}
    Vireo::unistring GetStringForDataType(int dataType) const override;
    void SetDataType(int) override {}
    Vireo::unistring GetDialogTitle() const override;
    void LaunchStorageOptions() override {}
    bool GetValidate() const override { return false; }
    void SetValidate(bool) override {}
    bool GetDoNotEvaluate() const override { return false; }
    void SetDoNotEvaluate(bool) override {}
    // -1 means that the formula has no repetition count; the setter below drops its value to
    // match. FieldCalcModel overrides both with the field's own count.
    int GetRepetition() const override { return -1; }
    void SetRepetition(int) override {}
    void SetParameter(IScriptStepParameter*) override {}
    void Log(const Vireo::unistring&) override {}
    // Saving and reverting do nothing here; a derived model that holds something open, as
    // FieldCalcModel does with its field, has to override both.
    void SaveChanges() override {}
    void RevertChanges() override {}
    FunctionFilter GetDefaultFunctionFilter() const override;
    void SetDefaultFunctionFilter(FunctionFilter filter) override;
    void SetPanelWidths(const std::vector<int>& widths) override;
    std::vector<int> GetPanelWidths() const override;
    bool HasDefineItem() const override;
    bool IsLayoutItemSelected() const override { return m_layoutItem; }
    bool ShowErrorDialogOnOpen() const override { return m_showErrorOnOpen; }
    void SetShowErrorDialogOnOpen(bool show) override { m_showErrorOnOpen = show; }
    // The observer is not owned. It must outlive the model or be replaced with null before it goes
    // away.
    void SetUIObserver(ICalcUIObserver* observer) override { m_observer = observer; }
    // Always reports failure and writes neither the result nor the error range, so the caller must
    // not read them after false.
    bool Evaluate(const Vireo::unistring&, Vireo::unistring&, int32_t&, int32_t&) override { return false; }
    int GetCalcResultTypeCurrentIndex() const override { return -1; }
    void SetCalcResultTypeCurrentIndex(int) override {}
    void ShowContextualHelp() override;
    Vireo::unistring HelpContextID() const override;

    // The listener base is private: outside code can call this method on a CalcModel but cannot
    // convert the model to an ICatalogChangeListener, and neither can derived models.
    void OnCatalogChange(const Vireo::TNFileUser& file, const Vireo::HBAbstractKey& catalog,
        const Vireo::HBAbstractKey& member) override;
    // This hook and the next two are neutral by default: no override, no change reported, and a
    // name left as it was. FromLayoutCalcModel replaces all three.
    virtual void OverrideTableAliasKey() {}
    virtual bool UpdateOverrideTableKey() { return false; }
    virtual void InsertTableName(Vireo::unistring&) {}
    virtual void SetTablePopup(bool group);

    Vireo::unistring GetPreambleText() const;
    void SetCurrentFieldOrdering(FieldOrderingType ordering);

    uint64_t GetContextTable() const { return m_context; }
    const Vireo::unistring& GetFunctionGetName() const { return m_getName; }
    // These three accessors return references to the live vectors. A reload changes what the
    // caller sees and can invalidate iterators and element pointers, so copy whatever must survive
    // one.
    const std::vector<CalcListData>& GetCalcList() const { return m_calcList; }
    const std::vector<CalcListData>& GetFieldEntries() const { return m_fieldEntries; }
    const std::vector<CalcListData>& GetGetParameters() const { return m_getParameters; }
    // Null as long as no pop-up model has been created. The model keeps ownership of both pop-ups.
    TableAliasPopupModel* GetFieldsPopup() const { return m_fieldsPopup.get(); }
    TableAliasPopupModel* GetContextPopup() const { return m_contextPopup.get(); }
    // The whole formula kept in memory may not grow beyond this.
    bool ReplaceSelection(const Vireo::unistring& text);
    // Selects the first parameter inside an inserted prototype.
    static void ComputeHighlightInFunction(const Vireo::unistring& prototype, int32_t& start, int32_t& length);
    // The field's description: its kind, type, repetitions and comment.
    static Vireo::unistring GetFieldDescription(int fieldType, int dataType, int repetitions,
        const Vireo::unistring& comment);

protected:
    // Virtual calls made while the CalcModel constructor runs reach CalcModel's own hooks.
    // Overrides take part only when this is called from a derived constructor or later.
    void Init(bool group);
    void LoadCalcList();
    void LoadFieldsList(const Vireo::unistring& tableName);
    // Stores the key and nothing else: the calculation and field lists still describe the previous
    // context until they are loaded again.
    void SetContextTable(uint64_t key) { m_context = key; }
    void SetLayoutItemFlag(bool on) { m_layoutItem = on; }
    // The file user is reached through the catalogue held below, so it is available whichever
    // constructor was used.
    Vireo::DBFileUser& GetFileUser() const { return m_catalog.GetFileUser(); }
    const Vireo::DBTableAliasCatalog& GetCatalog() const { return m_catalog; }
    Vireo::DBSchema& GetSchema() const { return m_catalog.GetSchema(); }
    const Vireo::DBCalcScan& GetScanner() const { return m_scanner; }
    // What the models that follow the fields pop-up share: the context
    // becomes its selection (and the lists are reloaded), and context
    // fields are written with their occurrence in front.
    void TakeFieldsPopupSelection();
    bool FollowFieldsPopup();
    void PrefixContextTable(Vireo::unistring& name) const;
    void GetContextPopupNames(std::vector<Vireo::unistring>& out) const;
    // Checks the formula in a context (0: none); with out, the parsed
    // formula is kept there on success.
    Vireo::Error CheckFormula(const Vireo::unistring& text, uint64_t context, uint32_t options,
        std::unique_ptr<Vireo::DBCalcFormula>* out = nullptr) const;
    // Reports a formula error and wraps it for the caller; the range is
    // written when the error carries one.
    std::unique_ptr<NativeScriptError> ReportFormulaError(const Vireo::Error& error, const Vireo::unistring& name,
        int32_t& errorStart, int32_t& errorLength);

private:
    void DestroyCompletionResults();
    void CompleteForPosition(const Vireo::unistring& text, int32_t caret, int words, int32_t& defaultRow);
    void ProcessCalcCompletion(const std::vector<CalcListData>& list, bool asOneToken, bool isCalcList,
        int32_t& defaultRow);
    void GetCalcGetCompletionResults(int32_t& defaultRow);
    bool ReplaceCompletion(const Vireo::unistring& text);

    // Members are initialised in the order of declaration: catalogue, scanner, context. Anything
    // added that depends on the catalogue has to stay below it.
    Vireo::DBTableAliasCatalog m_catalog;
    Vireo::DBCalcScan m_scanner;
    // Has no default value, so each constructor must set it.
    uint64_t m_context;
    std::unique_ptr<TableAliasPopupModel> m_fieldsPopup;
    std::unique_ptr<TableAliasPopupModel> m_contextPopup;
    // Completion rows and function rows have separate owners, so clearing one list leaves pointers
    // into the other valid.
    std::vector<std::unique_ptr<ICalcCompletionResult>> m_completionResults;
    std::vector<std::unique_ptr<ICalcCompletionResult>> m_functionResults;
    std::vector<std::unique_ptr<IFieldResult>> m_fieldResults;
    std::vector<std::unique_ptr<IFieldResult>> m_filteredFieldResults;
    std::vector<CalcListData> m_calcList;
    std::vector<CalcListData> m_fieldEntries;
    std::vector<CalcListData> m_getParameters;
    Vireo::unistring m_requestText;
    Vireo::unistring m_partial;
    Vireo::unistring m_editText;
    // A start of 4 with a length of 3 covers positions 4, 5 and 6; a length of 0 is a bare caret.
    int32_t m_selStart = 0;
    int32_t m_selLength = 0;
    bool m_layoutItem = false;
    Vireo::unistring m_getName;
    bool m_showErrorOnOpen = false;
    ICalcUIObserver* m_observer = nullptr;
};

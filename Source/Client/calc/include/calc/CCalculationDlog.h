#pragma once

#include "dialogs/CTNDialog.h"

#include "Stratum/DBCalcScan.h"
#include "Stratum/HBAbstractKey.h"

#include <memory>

class CHelpLinkControl;
class CMacListCtrl;
class TNFieldListData;
class TNFieldListLayoutMediator;
class TNStringListData;
class TNUserFieldListData;
class XMenu;
struct MacNMHDR;

namespace Vireo {
class DBTableAliasCatalog;
class TNLayout;
}

// The classic Specify Calculation dialog: a formula edit with the field,
// operator and function lists, buttons that insert their titles, the
// pop-up of the occurrence whose fields are listed and the pop-up of the
// formula's context occurrence.
class CCalculationDlog : public CTNDialog {
    MAC_DECLARE_MESSAGE_MAP()
public:
    static constexpr uint32_t kTemplate = 5003;
    static constexpr short kFunctionMenuID = 10011;
    enum Control : short {
        kFieldList = 100, kOperatorList = 101, kFunctionList = 102, kFormula = 103, kUnusedEdit = 999,
        kFirstButton = 111, kParagraphButton = 116, kQuotesButton = 117, kLastButton = 118,
        kTablePopup = 119, kFunctionPopup = 124, kOKCompanion = 126, kContextPopup = 134, kHelpLink = 139,
    };
    static constexpr long kTextLimit = 30000;
    static constexpr long kInsertLimit = 32759;

    CCalculationDlog(Vireo::DBTableAliasCatalog& catalog, bool baseTableDisplay, const Vireo::unistring& formula,
        uint64_t contextAlias, const Vireo::TNLayout* layout, bool parseOption);
    ~CCalculationDlog() override;

    // True when the dialog ended with OK; false without showing it when a
    // control cannot be made.
    bool CallDoModal();
    void GetCalculation(Vireo::unistring& formula, uint64_t& contextAlias) const;

    bool OnInitDialog() override;
    // Closes only when the items read back.
    void OnOK() override;
    bool IsWPF() const override { return false; }

    virtual void HandleParseError(const Vireo::DBError& error, const Vireo::unistring& name);
    virtual void SetItems();
    virtual bool ReadItems();
    virtual uint32_t GetDialogUsage() const { return 0x8000; }
    // In name order among the rows from fromRow on (those of its header).
    virtual void AddCustomFunctions(int fromRow = 0);

    // Replaces the formula's selection; parameters inside the last "(" of
    // the text come out selected. Nothing when the formula would grow past
    // kInsertLimit.
    void InsertText(const Vireo::unistring& text);
    // Refills the function list for a category (the pop-up's item - 1).
    void SetFunctionList(int category);

    static int NestedCount() { return sNestedCount; }
    static int ModalCount() { return sCalcDlgCount; }

protected:
    Vireo::DBTableAliasCatalog& Catalog() const { return *m_catalog; }
    const Vireo::DBCalcScan& Scanner() const { return m_scan; }
    bool ParseOption() const { return m_parseOption; }
    const Vireo::unistring& Formula() const { return m_formula; }
    uint64_t Context() const { return m_context; }

private:
    void OnRelationshipMenu();
    void OnEvaluateFromMenu();
    void OnButtonHit(uint32_t id);
    void OnFieldListDblClick(MacNMHDR* header, int64_t* result);
    void OnOperatorDblClick(MacNMHDR* header, int64_t* result);
    void OnFunctionListDblClick(MacNMHDR* header, int64_t* result);
    void OnFunctionMenu();
    void AddExternals(bool headers);
    void AddTableRows(int16_t table, int category);
    CMacListCtrl* List(short id) const;
    long FirstSelectedRow(short id) const;
    int OccurrenceCount() const;

    Vireo::DBCalcScan m_scan;
    Vireo::DBTableAliasCatalog* m_catalog;
    Vireo::unistring m_formula;
    uint64_t m_context;
    std::unique_ptr<TNFieldListData> m_fields;
    std::unique_ptr<TNUserFieldListData> m_layoutFields;
    std::unique_ptr<TNFieldListLayoutMediator> m_mediator;
    std::unique_ptr<TNStringListData> m_operators;
    std::unique_ptr<TNStringListData> m_functions;
    XMenu* m_categoryMenu = nullptr;
    bool m_baseTableDisplay;
    const Vireo::TNLayout* m_layout;
    bool m_parseOption;

    static int sNestedCount;
    static int sCalcDlgCount;
};

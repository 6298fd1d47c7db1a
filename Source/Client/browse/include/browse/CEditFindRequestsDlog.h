#pragma once

#include "browse/CEditFindRequestsListData.h"
#include "dialogs/CTNDialog.h"

#include "Plinth/unistring.h"
#include "Stratum/DBFieldSpec.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class CMacListCtrl;
class TNFieldListData;
class XMenu;
namespace Vireo {
class DBFieldCatalog;
class DBFileUser;
class DBRequestCursor;
}

// One find request: find or omit, and its criteria, each a field of the
// set's table occurrence with a repetition and a criterion text. Changes
// go into the set at once; the find requests dialog keeps or drops them.
class CEditFindRequestsDlog : public CTNDialog {
    MAC_DECLARE_MESSAGE_MAP()
public:
    static constexpr uint32_t kTemplate = 1539;
    enum : short {
        kActionText = 103, kTablePopup = 104, kActionPopup = 108, kSymbols = 109, kFieldList = 110, kCriterion = 111,
        kCriteriaList = 112, kAdd = 113, kChange = 114, kRemove = 115, kRepetition = 117
    };
    static constexpr short kActionMenu = 10205, kSymbolsMenu = 10201;
    static constexpr long kCriterionLimit = 30000;

    CEditFindRequestsDlog(Vireo::DBFileUser& user, Vireo::DBRequestCursor& set, size_t request, uint64_t alias);
    ~CEditFindRequestsDlog() override;

    long DoModal() override;
    bool OnInitDialog() override;
    void DoDataExchange(CMacDataExchange* exchange) override;
    bool IsWPF() const override { return false; }

    void OnAdd();
    void OnChange();
    void OnRemove();
    void OnActionSel();
    // The table-occurrence pop-up changed: its fields fill the field list.
    void DoRelationsMenu();
    void OnSymbolBtnHit();
    void OnCriteriaListClicked();
    void OnFieldListSel();
    void OnCriteriaEdited();
    void OnCriteriaListKeydown(MacNMHDR* header, int64_t* result);
    // Inserts the symbol of operator n (from 1) at the criterion's selection.
    void InsertSymbol(short n);

private:
    CMacListCtrl* FieldList() const;
    CMacListCtrl* CriteriaList() const;
    void AbleItems();
    void UpdateAddChangeRemoveButtons();
    Vireo::DBError DoAdd();
    Vireo::DBError DoChange();
    Vireo::DBError AddModifyCriteria(const Vireo::unistring& text, bool adding);
    void RemoveSelectedCriterias();
    int HasFieldSpecChanged() const;
    int HasCriteriaChanged() const;
    // Unset (field 0) unless exactly one row is selected.
    Vireo::DBFieldSpec GetFieldSpecFromFieldList() const;
    Vireo::DBFieldSpec GetFieldSpecFromCriteriaList() const;
    bool AccessDenied() const;
    // The criterion's occurrence as the request keeps it (0 the set's own).
    uint64_t Occurrence(const Vireo::DBFieldSpec& spec) const { return spec.alias == m_alias ? 0 : spec.alias; }
    void ShowOccurrence(uint64_t alias);
    bool FocusCriterion();
    void SelectCriterion(int row);
    bool SaveChanges();

    Vireo::DBFileUser& m_user;
    Vireo::DBRequestCursor& m_set;
    size_t m_request;
    uint64_t m_alias;
    // The pop-up's occurrences: the set's own, then those related to it.
    std::vector<uint64_t> m_occurrences;
    uint64_t m_fieldAlias;
    Vireo::unistring m_savedCriterion;
    std::unique_ptr<Vireo::DBFieldCatalog> m_catalog;
    std::unique_ptr<TNFieldListData> m_fieldListData;
    CEditFindRequestsListData m_criteriaListData;
    XMenu* m_actionMenu = nullptr;
    XMenu* m_tableMenu = nullptr;
};

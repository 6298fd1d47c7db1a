#pragma once

#include "importexport/SQLBasePage.h"

#include <vector>

class XDropListCtl;

// The query builder's WHERE page: one comparison at a time, of a column
// with a second column or with one or two values, joined to the clause by
// the chosen connective. Values become literals of the column's type.
class SQLWherePage : public SQLBasePage {
    MAC_DECLARE_DYNAMIC(SQLWherePage)
    MAC_DECLARE_MESSAGE_MAP()
public:
    static constexpr unsigned kTemplate = 4106;
    enum Control {
        kInsert = 100, kTable1 = 105, kColumn1 = 106, kSelectedOnly = 107, kOperator = 108, kWithColumn = 109,
        kWithValue = 110, kTable2 = 111, kColumn2 = 112, kValue = 113, kFrom = 114, kTo = 115, kValues = 116,
        kAnd = 117, kOr = 118, kNot = 119, kAndText = 120
    };
    static constexpr int kOperatorCount = 12;
    static constexpr int kBetween = 9;
    static constexpr int kNoOperand = 10;

    SQLWherePage(Vireo::TNSimpleODBC& connection, SQLQueryNovaSheet& sheet);

    bool OnInitDialog() override;
    void AbleItem() override;
    // Inserts the comparison the pickers show (button 100).
    void InsertComparison();
    bool IsInsertAccepted() const { return m_insertAccepted; }

private:
    void OnTable1();
    void OnTable2();
    void OnSelectedOnly();
    void OnOperator();
    void OnModeRadio();
    void OnNot() { m_pending = false; }
    void OnEditEnded(uint32_t id);
    void OnValues();
    void SyncOpDisplay();
    void FillColumns(int tablePopup);
    XDropListCtl* Popup(int id) const;
    Vireo::unistring PopupText(int id) const;
    void SelectText(int id, const Vireo::unistring& text);
    int Selection(int id) const;

    int m_lastValueField = 0;
    bool m_insertAccepted = true;
    std::vector<Vireo::unistring> m_tables;
    std::vector<Vireo::unistring> m_columns1;
    std::vector<Vireo::unistring> m_columns2;
};

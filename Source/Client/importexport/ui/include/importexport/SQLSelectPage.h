#pragma once

#include "dialogs/CTNPropertyPage.h"

#include <memory>
#include <vector>

class SQLEditCtl;
class SQLQueryNovaSheet;
class XListData;
struct MacNMHDR;

namespace Vireo {
class TNSimpleODBC;
}

// A table's name and schema as the source's catalogue gives them.
struct TablePair {
    Vireo::unistring name;
    Vireo::unistring schema;
};

// The query builder's first page: the source's tables and views (105) and
// the importable columns of the chosen one (106), inserted into the
// statement (102), which this page holds as the master copy.
class SQLSelectPage : public CTNPropertyPage {
    MAC_DECLARE_DYNAMIC(SQLSelectPage)
    MAC_DECLARE_MESSAGE_MAP()
public:
    static constexpr unsigned kTemplate = 4105;
    enum Control { kInsert = 100, kQuery = 102, kClear = 103, kTables = 105, kColumns = 106 };

    SQLSelectPage(const Vireo::unistring& dataSourceName, Vireo::TNSimpleODBC& connection, bool executeOnOK,
        SQLQueryNovaSheet& sheet);
    ~SQLSelectPage() override;

    bool OnInitDialog() override;
    bool OnSetActive() override;
    bool OnKillActive() override;
    void OnDestroy() override;
    virtual SQLEditCtl* GetSqlEditCtl() const;
    virtual bool IsOkayToSwitch();
    bool IsWPF() const override { return false; }
    void AbleItem();
    bool ExecuteSqlQuery();

    // The table names of list 105, in its order.
    std::vector<Vireo::unistring> GetTableNames() const;

private:
    void FillTables();
    void OnTableListSelChanged();
    void OnAddColumn();
    void OnColumnDoubleClick(MacNMHDR*, int64_t*);
    void OnQueryChanged();
    void OnClearQuery();
    long Selected(int list) const;

    SQLQueryNovaSheet* m_sheet;
    Vireo::TNSimpleODBC* m_connection;
    std::unique_ptr<XListData> m_tables;
    std::unique_ptr<XListData> m_columns;
    std::vector<TablePair> m_pairs;
};

#pragma once

#include "importexport/SQLOrderByPage.h"
#include "importexport/SQLSelectPage.h"
#include "importexport/SQLWherePage.h"

#include "dialogs/CTNPropertySheet.h"

namespace Vireo {
class TNSimpleODBC;
}

// The SQL query builder: the SELECT, WHERE and ORDER BY pages over one
// statement on an open connection. DoModal answers 1 when confirmed, and
// the statement is then GetQuery's.
class SQLQueryNovaSheet : public CTNPropertySheet {
    MAC_DECLARE_DYNAMIC(SQLQueryNovaSheet)
public:
    static constexpr uint32_t kTemplate = 4105;

    SQLQueryNovaSheet(const Vireo::unistring& dataSourceName, const Vireo::unistring& query,
        Vireo::TNSimpleODBC& connection, bool executeOnOK);

    long DoModal() override;
    bool OnInitDialog() override;
    bool ConfirmOK() override;
    bool ConfirmCancel() override { return true; }
    bool IsWPF() const override { return false; }

    void AbleItem();
    void SetCtlQuery(const Vireo::unistring& text);
    // Whether the builder may close: criteria set but not inserted are
    // inserted, dropped or keep it open as the user answers.
    bool SaveChanges();

    const Vireo::unistring& GetQuery() const { return m_query; }
    const Vireo::unistring& GetInitialQuery() const { return m_initialQuery; }
    SQLSelectPage& GetSelectPage() { return m_selectPage; }
    SQLWherePage& GetWherePage() { return m_wherePage; }
    SQLOrderByPage& GetOrderByPage() { return m_orderByPage; }

private:
    SQLSelectPage m_selectPage;
    SQLWherePage m_wherePage;
    SQLOrderByPage m_orderByPage;
    Vireo::unistring m_dataSourceName;
    Vireo::unistring m_initialQuery;
    Vireo::unistring m_query;
    bool m_executeOnOK;
};

#pragma once

#include "importexport/ODBCOrderbySelListData.h"
#include "importexport/OrderByListPicker.h"
#include "importexport/SQLBasePage.h"

// The query builder's ORDER BY page: columns of the select list picked
// into an ordered list, each ascending or descending, written into the
// ORDER BY clause.
class SQLOrderByPage : public SQLBasePage {
    MAC_DECLARE_DYNAMIC(SQLOrderByPage)
    MAC_DECLARE_MESSAGE_MAP()
public:
    static constexpr unsigned kTemplate = 4107;
    enum Control { kWrite = 100, kAvailable = 105, kChosen = 110, kAscending = 111, kDescending = 112 };

    SQLOrderByPage(Vireo::TNSimpleODBC& connection, SQLQueryNovaSheet& sheet);

    bool OnInitDialog() override;
    bool OnSetActive() override;
    void OnDestroy() override;
    ODBCOrderbySelListData& GetChosen() { return m_chosen; }

private:
    void LoadAvailableColumns();
    void OnOrderRadio();
    void OnWrite();

    XListData m_available;
    ODBCOrderbySelListData m_chosen;
    OrderByListPicker m_picker;
};

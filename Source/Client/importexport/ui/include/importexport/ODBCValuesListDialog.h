#pragma once

#include "dialogs/CTNDialog.h"

#include "Trellis/TNSimpleODBC.h"

#include <memory>

class XListData;
struct MacNMHDR;

// Lists the distinct values stored in one column of a table of the
// connected source (at most kMaxRows, read for at most a few seconds);
// the picked one is the result.
class ODBCValuesListDialog : public CTNDialog {
    MAC_DECLARE_MESSAGE_MAP()
public:
    static constexpr unsigned kTemplate = 4104;
    enum Control { kPrompt = 100, kList = 101 };
    static constexpr int kMaxRows = 2000;
    static constexpr int kMaxSeconds = 4;

    ODBCValuesListDialog(const Vireo::TNSimpleODBC& connection, const Vireo::unistring& tableName,
        const Vireo::unistring& columnName);
    ~ODBCValuesListDialog() override;

    long DoModal() override;
    bool OnInitDialog() override;
    void OnOK() override;
    void OnDestroy() override;
    bool IsWPF() const override { return false; }
    const Vireo::unistring& GetResult() const { return m_value; }

private:
    void OnDoubleClick(MacNMHDR*, int64_t*);
    long SelectedRow() const;
    void FetchValues();

    Vireo::TNSimpleODBC m_connection;
    const Vireo::unistring& m_table;
    const Vireo::unistring& m_column;
    Vireo::unistring m_value;
    std::unique_ptr<XListData> m_rows;
};

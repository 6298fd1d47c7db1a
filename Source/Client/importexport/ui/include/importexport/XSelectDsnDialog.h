#pragma once

#include "dialogs/CTNDialog.h"

#include <memory>

class XListData;
struct MacNMHDR;

namespace Vireo {
class DBFileUser;
class TNSimpleODBC;
}

// Chooses an ODBC data source by name from the driver manager's list; on
// OK the name becomes the chosen row's.
class XSelectDsnDialog : public CTNDialog {
    MAC_DECLARE_MESSAGE_MAP()
public:
    static constexpr unsigned kTemplate = 4109;
    enum Control { kList = 100, kLocalText = 101, kHostedText = 102 };

    XSelectDsnDialog(Vireo::TNSimpleODBC& connection, Vireo::unistring& dataSourceName, bool okTitleKind,
        const Vireo::DBFileUser* fileUser, bool listFlag);
    ~XSelectDsnDialog() override;

    long DoModal() override;
    bool OnInitDialog() override;
    void OnOK() override;
    void OnDestroy() override;
    bool IsWPF() const override { return false; }

private:
    void OnSelectionChanged();
    void OnDoubleClick(MacNMHDR*, int64_t*);
    long SelectedRow() const;

    Vireo::unistring& m_dataSourceName;
    bool m_okTitleKind;
    const Vireo::DBFileUser* m_fileUser;
    bool m_listFlag;
    std::unique_ptr<XListData> m_rows;
};

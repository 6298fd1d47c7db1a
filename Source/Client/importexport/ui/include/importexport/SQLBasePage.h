#pragma once

#include "dialogs/CTNPropertyPage.h"

class SQLEditCtl;
class SQLQueryNovaSheet;

namespace Vireo {
class TNSimpleODBC;
}

// The WHERE and ORDER BY pages' common part: their own copy of the
// statement (102), kept in step with the SELECT page's, and its clear
// button (103).
class SQLBasePage : public CTNPropertyPage {
    MAC_DECLARE_DYNAMIC(SQLBasePage)
    MAC_DECLARE_MESSAGE_MAP()
public:
    enum Control { kQuery = 102, kClear = 103 };

    SQLBasePage(unsigned templateId, Vireo::TNSimpleODBC& connection, SQLQueryNovaSheet& sheet);

    bool OnInitDialog() override;
    bool OnSetActive() override;
    virtual SQLEditCtl* GetSqlEditCtl() const;
    bool IsWPF() const override { return false; }
    virtual void AbleItem();
    bool IsPending() const { return m_pending; }

protected:
    void SyncSQLField();
    void OnQueryChanged();
    void OnClearQuery();

    SQLQueryNovaSheet* m_sheet;
    Vireo::TNSimpleODBC* m_connection;
    bool m_pending = false;
};

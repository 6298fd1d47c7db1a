#pragma once

#include "schema/EditDataSource_BaseView.h"

#include <memory>

class TNOdbcDataSourceRef;

// The pane of an ODBC data source: the DSN, how the login is given (asked
// for, given here, or single sign-on) and which tables are offered.
class EditDataSource_ODBC_subview : public EditDataSource_BaseView {
    NS_DECLARE_CLASS(EditDataSource_ODBC_subview)
public:
    enum : int {
        kDSNTag = 201, kSpecifyDSNTag = 202, kPromptTag = 203, kSpecifyTag = 204, kSSOTag = 205,
        kUserTag = 209, kSpecifyUserTag = 210, kPasswordTag = 211, kSpecifyPasswordTag = 212, kSPNTag = 213,
        kCatalogTag = 214, kSchemaTag = 215, kTableTag = 216, kTablesTag = 217, kViewsTag = 218,
        kSystemTablesTag = 219
    };
    enum LogonType : int { kPrompt = 0, kSpecify = 1, kSingleSignOn = 2 };
    static constexpr int kMaxFieldLength = 100;

    EditDataSource_ODBC_subview();
    ~EditDataSource_ODBC_subview() override;

    void subviewDidLoad() override;
    void PrepareForDestruction() override;
    int GetAssociatedType() const override { return 1; }
    Vireo::Error SyncChangesToModel(int& tag) override;
    bool GetCheckString(Vireo::unistring& out) const override;
    int GetLogonType() const { return m_logonType; }

    void OnSpecifyDSN(NSObject* sender);
    void OnPromptForUserNamePwd(NSObject* sender);
    void OnSpecifyUserNamePwd(NSObject* sender);
    void OnUseOdbcSSO(NSObject* sender);
    // The user name's formula in the calculation dialog.
    void OnSpecifyUsername(NSObject* sender);

private:
    void ShowDsn();
    void SetLogonType(int type);
    void ResetLogonControls();
    Vireo::unistring Text(int tag) const;
    void SetText(int tag, const Vireo::unistring& text);
    bool Checked(int tag) const;
    void SetChecked(int tag, bool on);
    void Enable(int tag, bool on);

    std::unique_ptr<TNOdbcDataSourceRef> m_odbcRef;
    int m_logonType = kPrompt;
};

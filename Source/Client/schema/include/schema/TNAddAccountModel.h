#pragma once

#include "Plinth/unistring.h"
#include "Stratum/HBAbstractKey.h"

#include <cstdint>
#include <memory>
#include <vector>

class CalcValidatorModel;
class PrivilegeSetUIModel;

namespace Vireo {
class DBCatalog;
class DBFileUser;
class DBPrivilegeExtensionsCatalog;
struct TNScriptStep;
}

// The settings of a step that adds an account: the account name and the
// password as formulas, whether the password must be changed at the first
// login, and the account's privilege set.
class TNAddAccountModel {
public:
    // Where commit stores the settings in the step.
    enum Setting : uint16_t { kAccountNameSetting = 16, kPasswordSetting = 17, kPrivilegeSetSetting = 18 };
    static constexpr uint32_t kPasswordExpireOption = 0x1;

    // The step may be null: the settings are then only kept here.
    TNAddAccountModel(Vireo::DBFileUser& fileUser, Vireo::TNScriptStep* step);
    virtual ~TNAddAccountModel();
    TNAddAccountModel(const TNAddAccountModel&) = delete;
    TNAddAccountModel& operator=(const TNAddAccountModel&) = delete;

    const Vireo::unistring& GetAccountNameCalc() const { return m_accountName; }
    void SetAccountNameCalc(const Vireo::unistring& formula) { m_accountName = formula; }
    const Vireo::unistring& GetPasswordCalc() const { return m_password; }
    void SetPasswordCalc(const Vireo::unistring& formula);
    int32_t GetPasswordExpireCheck() const { return m_passwordExpire; }
    void SetPasswordExpireCheck(int32_t check) { m_passwordExpire = check; }
    Vireo::DBFileUser* GetFileUser() const { return m_fileUser; }
    const Vireo::HBSerialKey<7>& GetPrivilegesKey() const { return m_privilegesKey; }
    void SetPrivilegesKey(const Vireo::HBAbstractKey& key) { m_privilegesKey = key; }

    struct MenuItem {
        Vireo::unistring name;
        bool enabled = true;
    };
    std::vector<MenuItem> GetCatalogUIItemList() const;
    // The chosen set's place in the list, -1 when it is not listed.
    int GetIndexFromPrivilegesKey() const;
    // A place outside the list chooses no set.
    void SetPrivilegesKeyWithIndex(int index);
    Vireo::unistring GetNewPrivilegeMenuItemStr() const;
    void LoadCatalogUIData();
    // Creates a privilege set through its definition dialog and chooses
    // it; false (the error shown) when it could not be made.
    bool AddNewPrivilege();
    std::unique_ptr<CalcValidatorModel> CreateCalcValidatorModel() const;

    // The title of the pop-up's item for no set.
    virtual Vireo::unistring GetPlaceholderLabel() const;
    // Stores the settings in the step; false, storing nothing, without an
    // account name.
    virtual bool CommitSettings();

private:
    Vireo::DBFileUser* m_fileUser;
    Vireo::TNScriptStep* m_step;
    std::unique_ptr<Vireo::DBCatalog> m_privileges;
    std::unique_ptr<Vireo::DBPrivilegeExtensionsCatalog> m_extensions;
    Vireo::HBSerialKey<7> m_privilegesKey;
    std::unique_ptr<PrivilegeSetUIModel> m_catalogUI;
    Vireo::unistring m_accountName;
    Vireo::unistring m_password;
    int32_t m_passwordExpire = 0;
};
